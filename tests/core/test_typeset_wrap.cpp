// Typeset rows: each rule as the rows a text gives without and with it, with
// the fixed-width measurer (a half-width character 10 units, a full-width one
// 20; width 100 holds five full-width characters).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FixedWidthMeasurer.h"
#include "SjisText.h"
#include "builder/TypesetWrap.h"
#include "builder/WorksheetDrawer.h"
#include "builder/WrapLines.h"

namespace qv {
namespace {

using test::FixedWidth;
using test::Sjis;
using Rows = std::vector<std::string>;

constexpr int kWidth = 100;

Rows SjisRows(const Rows& utf8) {
  Rows out;
  for (const std::string& row : utf8) out.push_back(Sjis(row));
  return out;
}

// The rows of one string as the worksheet has always cut them.
Rows PlainRows(const std::string& text) {
  FixedWidth m;
  Rows rows;
  // The loop ends only because each call takes at least one byte of a non-empty rest; a length of
  // 0 would repeat forever.
  for (std::string_view rest = text; !rest.empty();) {
    const std::size_t len = WrapRowLength(rest, kWidth, m, FontSpec{});
    rows.emplace_back(rest.substr(0, len));
    rest.remove_prefix(len);
  }
  return rows;
}

// The rows of one string typeset, keeping its brackets and the extra spans.
Rows TypesetRows(const std::string& text, const std::vector<KeepSpan>& extra = {}) {
  FixedWidth m;
  // Spans are byte offsets into the whole string, not into the row being cut, so they are worked
  // out once here and stay valid for each row.
  const std::vector<KeepSpan> keep = KeepSpansOf(text, extra);
  Rows rows;
  for (std::size_t done = 0; done < text.size();) {
    // The rest of the string is passed together with done, the offset at which it starts, so that
    // its bytes can be matched with the spans of the whole string. Passing 0 each time would put
    // the spans on the wrong characters from the second row on.
    const std::size_t len = TypesetRowLength(std::string_view(text).substr(done), kWidth, m, FontSpec{}, keep, done);
    rows.emplace_back(text.substr(done, len));
    done += len;
  }
  return rows;
}

struct RuleCase {
  const char* what;
  const char* text;  // UTF-8
  Rows before;       // rows without typesetting
  Rows after;        // rows typeset
};

TEST(TypesetRows, EachRuleMovesOnlyWhatItMust) {
  const std::string blanks12(12, ' ');
  // In the first case あいうえお fills the 100 units exactly, so the plain cut leaves 、 to open the
  // second row, while typesetting lets it hang as a sixth character. In あいうえお」か the bracket may
  // not hang, so お moves down with it and the first row keeps only 80 units.
  const RuleCase cases[] = {
      // Characters that may not start a row.
      {"a comma hangs in the margin", "あいうえお、かき", {"あいうえお", "、かき"}, {"あいうえお、", "かき"}},
      {"a full stop hangs in the margin", "あいうえお。かき", {"あいうえお", "。かき"}, {"あいうえお。", "かき"}},
      {"a hanging full stop takes the blank after it", "あいうえお。 かき", {"あいうえお", "。 かき"},
       {"あいうえお。 ", "かき"}},
      {"at most one character hangs: the previous one goes down", "あいうえお。」か",
       {"あいうえお", "。」か"}, {"あいうえ", "お。」か"}},
      {"a closing bracket takes the previous character down", "あいうえお」か", {"あいうえお", "」か"},
       {"あいうえ", "お」か"}},
      {"a small kana", "あいうえおっか", {"あいうえお", "っか"}, {"あいうえ", "おっか"}},
      {"a prolonged sound mark", "あいうえコーヒ", {"あいうえコ", "ーヒ"}, {"あいうえ", "コーヒ"}},
      {"an iteration mark", "あいうえ時々か", {"あいうえ時", "々か"}, {"あいうえ", "時々か"}},
      {"a question mark", "あいうえお？か", {"あいうえお", "？か"}, {"あいうえ", "お？か"}},
      {"a half-width small kana inside a half-width word", "ｱｲｳｴｵｶｷｸｹｺｯｻ", {"ｱｲｳｴｵｶｷｸｹｺ", "ｯｻ"},
       {"ｱｲｳｴｵｶｷｸｹ", "ｺｯｻ"}},
      {"a half-width sound mark", "ｱｲｳｴｵｶｷｸｹｺﾞｻ", {"ｱｲｳｴｵｶｷｸｹｺ", "ﾞｻ"}, {"ｱｲｳｴｵｶｷｸｹ", "ｺﾞｻ"}},
      {"an ASCII full stop", "abcdefghij.", {"abcdefghij", "."}, {"abcdefghi", "j."}},
      // Characters that may not end a row.
      {"an opening bracket goes down", "あいうえ「おか」", {"あいうえ「", "おか」"}, {"あいうえ", "「おか」"}},
      {"an ASCII opening bracket goes down", "abcdefghi(あ)", {"abcdefghi(", "あ)"}, {"abcdefghi", "(あ)"}},
      // Brackets stay whole.
      {"a blank bracket", "あいう(    )か", {"あいう(    ", ")か"}, {"あいう", "(    )か"}},
      {"an answer bracket with a symbol", "あいう( ① )か", {"あいう( ① ", ")か"}, {"あいう", "( ① )か"}},
      {"an answer bracket with a word", "あいう( 蒸発 )か", {"あいう( 蒸", "発 )か"}, {"あいう", "( 蒸発 )か"}},
      {"a row may end after a closing bracket", "あ(  )abcdefgh", {"あ(  ", ")abcdefgh"}, {"あ(  )", "abcdefgh"}},
      // Break points beside the old ones, and what stays as it was.
      {"a row may end before a full-width character", "あいabcdefう", {"あい", "abcdefう"}, {"あいabcdef", "う"}},
      {"ordinary text", "あいうえおかきくけこさ", {"あいうえお", "かきくけこ", "さ"}, {"あいうえお", "かきくけこ", "さ"}},
      {"a word wider than a row", "abcdefghijklmno", {"abcdefghij", "klmno"}, {"abcdefghij", "klmno"}},
      {"without a break that follows the rules, the row ends as before", "。。。。。。。",
       {"。。。。。", "。。"}, {"。。。。。", "。。"}},
  };
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string text = Sjis(c.text);
    EXPECT_EQ(PlainRows(text), SjisRows(c.before));
    EXPECT_EQ(TypesetRows(text), SjisRows(c.after));
  }
  // Only a bracket wider than a row is split.
  const std::string wide = "(" + blanks12 + ")";
  // The bracket takes 14 half-width characters, 140 units, so no row can hold it and the typeset
  // rows must equal the plain ones.
  EXPECT_EQ(TypesetRows(wide), PlainRows(wide));
}

struct ChoiceCase {
  const char* what;
  std::vector<const char*> choices;  // UTF-8
  Rows before;
  Rows after;
};

TEST(TypesetRows, ChoicesStayWhole) {
  // In the first case ①蒸発, two blanks and ② add up to 20 + 40 + 20 + 20 = 100 units, so the plain
  // cut strands ② at the end of the row. The choice spans move it down to its own text, and the
  // two blanks stay behind on the first row.
  const ChoiceCase cases[] = {
      {"numbered choices", {"①蒸発", "②凝結", "③雨"}, {"①蒸発  ②", "凝結  ③雨"}, {"①蒸発  ", "②凝結  ", "③雨"}},
      {"katakana choices hold a blank", {"ア 霧", "イ 雨"}, {"ア 霧  イ ", "雨"}, {"ア 霧  ", "イ 雨"}},
      {"bare words", {"雨", "蒸発する"}, {"雨  蒸発す", "る"}, {"雨  ", "蒸発する"}},
      {"a choice wider than a row is still split", {"①あいうえおかき", "②雨"},
       {"①あいうえ", "おかき  ②", "雨"}, {"①あいうえ", "おかき  ", "②雨"}},
  };
  for (const ChoiceCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<SjisString> choices;
    for (const char* choice : c.choices) choices.push_back(Sjis(choice));
    const std::string line = JoinChoices(choices, 2);
    EXPECT_EQ(PlainRows(line), SjisRows(c.before));
    // The spans are built from the same choices and the same gap of 2 as the line; another gap
    // would put their offsets out of step with its bytes.
    EXPECT_EQ(TypesetRows(line, ChoiceSpans(choices, 2)), SjisRows(c.after));
  }
}

// A span is a pair of Shift-JIS byte offsets, its end one past the closing bracket. In the first
// case 水が takes bytes 0 to 3, the bracket opens at 4 and closes at 9, which gives {4, 10}. Of
// nested brackets only the inner pair is found.
TEST(BracketSpans, FindsBlankAndAnswerBracketsOnly) {
  struct Case {
    const char* text;
    std::vector<KeepSpan> spans;
  } cases[] = {
      {"水が(    )する", {{4, 10}}},
      {"()", {{0, 2}}},
      {"次の(　　)に", {{4, 10}}},
      {"( ① )( ア )", {{0, 6}, {6, 12}}},
      {"( 蒸発 )", {{0, 8}}},
      {"(注)", {}},
      {"( a)", {}},
      {"(a )", {}},
      {")(", {}},
      {"( ( ) )", {{2, 5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(BracketSpans(Sjis(c.text)), c.spans);
  }
}

// WrapLines gets typesetting_ by pointer and rewrites its headKeep as it takes text off the list,
// so a test that calls Wrap again goes on from the spans the last call left.
class TypesetWrapLinesTest : public ::testing::Test {
 protected:
  WrapOutcome Wrap(std::vector<std::string>& list, int y, int bottom) {
    return WrapLines(list, kLeft, kLeft + kWidth, y, bottom, 60, m_, FontSpec{}, &typesetting_);
  }
  static constexpr int kLeft = 300;
  FixedWidth m_;
  Typesetting typesetting_;
};

TEST_F(TypesetWrapLinesTest, ChoiceSpansFollowTheRestToTheNextPage) {
  const std::vector<SjisString> choices{Sjis("①蒸発"), Sjis("②凝結"), Sjis("③雨")};
  std::vector<std::string> list{JoinChoices(choices, 2)};
  typesetting_.headKeep = ChoiceSpans(choices, 2);

  // One row fits: the second choice goes whole to the next page.
  WrapOutcome out = Wrap(list, 1000, 1000);
  EXPECT_EQ(out.rows, (std::vector<WrappedRow>{{kLeft, 1000, Sjis("①蒸発  ")}}));
  EXPECT_EQ(list, (std::vector<std::string>{Sjis("②凝結  ③雨")}));
  // The row drawn took 8 bytes, ①蒸発 and two blanks, so the spans {8, 14} and {16, 20} of the rest
  // move back by 8.
  EXPECT_EQ(typesetting_.headKeep, (std::vector<KeepSpan>{{0, 6}, {8, 12}}));

  out = Wrap(list, 0, 1000);
  EXPECT_EQ(out.rows, (std::vector<WrappedRow>{{kLeft, 0, Sjis("②凝結  ")}, {kLeft, 60, Sjis("③雨")}}));
  EXPECT_TRUE(list.empty());
  EXPECT_TRUE(typesetting_.headKeep.empty());
}

TEST_F(TypesetWrapLinesTest, TheHeadsSpansAreNotCarriedToTheNextString) {
  // The same text twice; only the head keeps "おか" together.
  std::vector<std::string> list{Sjis("あいうえおか"), Sjis("あいうえおか")};
  // おか sits at bytes 8 to 11, after four two-byte characters. The head therefore breaks before お,
  // while the second copy fills its row with five characters.
  typesetting_.headKeep = {{8, 12}};
  const WrapOutcome out = Wrap(list, 0, 1000);
  EXPECT_TRUE(list.empty());
  EXPECT_TRUE(typesetting_.headKeep.empty());
  std::vector<std::string> rows;
  for (const WrappedRow& row : out.rows) rows.push_back(row.text);
  EXPECT_EQ(rows, SjisRows({"あいうえ", "おか", "あいうえお", "か"}));
}

TEST_F(TypesetWrapLinesTest, RowsPlusWhatIsPutBackGiveTheStringUnchanged) {
  const std::string text = Sjis("水は、(    )と「雲」になる。( ① )ああああ") + "  word  " +
                           Sjis("っ々ー。。、、") + "(            )" + Sjis("おわり。");
  std::vector<std::string> list{text};
  typesetting_.headKeep = {{0, 4}, {20, 30}};
  std::string drawn;
  int pages = 0;
  // With rows at 0, 60 and 120 a call draws at most three, and the rest must come back through
  // list and headKeep. The page limit ends the loop if a call stops taking text.
  while (!list.empty() && pages < 100) {
    for (const WrappedRow& row : Wrap(list, 0, 120).rows) drawn += row.text;
    ++pages;
  }
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(drawn, text);
}

TEST(TypesetRowCount, CountsTheRowsOfOneString) {
  FixedWidth m;
  EXPECT_EQ(TypesetRowCount("", kWidth, m, FontSpec{}), 1);
  EXPECT_EQ(TypesetRowCount(Sjis("あいうえお"), kWidth, m, FontSpec{}), 1);
  EXPECT_EQ(TypesetRowCount(Sjis("あいうえお。"), kWidth, m, FontSpec{}), 1);  // the stop hangs
  // あいう and the bracket take 60 units each, 120 in all, so the bracket goes down whole.
  EXPECT_EQ(TypesetRowCount(Sjis("あいう(    )か"), kWidth, m, FontSpec{}), 2);
  EXPECT_EQ(TypesetRowCount(Sjis("あいうえおかきくけこさ"), kWidth, m, FontSpec{}), 3);
}

}  // namespace
}  // namespace qv
