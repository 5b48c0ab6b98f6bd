// A set's lines with readings on: the notation set as readings, and the three
// kinds of hole over a reading (base and reading, base only, reading only),
// and holes that cut one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SjisText.h"
#include "builder/Assembler.h"
#include "builder/RubyAssembly.h"
#include "shell/WorksheetSettings.h"

namespace qv {
// Failures show the lines' bytes and readings.
void PrintTo(const RubyLine& line, std::ostream* os) {
  *os << "\"" << line.text << "\"";
  // The range is half-open and counts bytes of the line, so [6,12) covers bytes 6 to 11.
  for (const Ruby& r : line.rubies) *os << " [" << r.begin << "," << r.end << ")=" << r.reading;
}

namespace {

using test::Sjis;

// With each draw fixed at 0, an assembly that asks for random numbers gives the same lines on
// every run.
class NoDraws : public RandomSource {
 public:
  int Draw(int) override { return 0; }
};

// A hole over the first `selected` (UTF-8) in the text, answer `answer`.
Hole HoleOver(const std::string& text, const std::string& selected, const std::string& answer) {
  // The text must already be Shift-JIS, since the hole's start and length are counted in bytes of
  // that encoding. Only the first match is taken: in kIeyasu, 徳川家康 starts at byte 8, after これは (6
  // bytes) and ｜ (2), and is 8 bytes long.
  const std::size_t at = text.find(Sjis(selected));
  EXPECT_NE(at, std::string::npos) << selected;
  return Hole{1, static_cast<long long>(at), static_cast<long long>(Sjis(selected).size()),
              Sjis(answer)};
}

// A ruby line written in UTF-8: its text and its readings over bytes.
RubyLine Line(const std::string& text, std::vector<std::pair<std::string, std::string>> rubies = {}) {
  RubyLine line;
  line.text = Sjis(text);
  // Each search starts where the previous base ended, so a base that occurs twice can be listed
  // twice. The readings must therefore be given in text order.
  std::size_t from = 0;
  for (const auto& [base, reading] : rubies) {
    const std::size_t at = line.text.find(Sjis(base), from);
    EXPECT_NE(at, std::string::npos) << base;
    line.rubies.push_back({at, at + Sjis(base).size(), Sjis(reading)});
    from = at + Sjis(base).size();
  }
  return line;
}

class RubyAssemblyTest : public ::testing::Test {
 protected:
  // The expected lines write a hole as half-width parentheses under this setting. The byte counts
  // of the blanks rest on it too, so a change here means working them out again.
  RubyAssemblyTest() : settings_(WorksheetSettings::Defaults()) { settings_.rgBrackets = 1; }

  // The text is converted here, so holes passed along with it must be measured on Sjis(utf8) and
  // not on the UTF-8 literal.
  SetAssembly Assemble(const std::string& utf8, const std::vector<Hole>& holes) {
    NoDraws random;
    return AssembleSet(4, holes, {}, Sjis(utf8), settings_, random, true);
  }

  WorksheetSettings settings_;
};

// In Shift-JIS bytes: これは 0-6, ｜ 6-8, the base 8-16, 《 16-18, the reading 18-34, 》 34-36, then です.
// The hole tests below place their holes by these offsets.
constexpr const char* kIeyasu = "これは｜徳川家康《とくがわいえやす》です";

TEST_F(RubyAssemblyTest, WithoutHolesTheNotationBecomesReadings) {
  const SetAssembly set = Assemble("吾輩《わがはい》は猫である。\r\n名前《なまえ》はまだない。", {});
  EXPECT_EQ(set.ruby.questionLines,
            (std::vector<RubyLine>{Line("吾輩は猫である。", {{"吾輩", "わがはい"}}),
                                   Line("名前はまだない。", {{"名前", "なまえ"}})}));
  EXPECT_EQ(set.ruby.answerLines, set.ruby.questionLines);
  // The lines the created-problem text holds keep the notation.
  EXPECT_EQ(set.questionLines.front(), Sjis("吾輩《わがはい》は猫である。"));
}

TEST_F(RubyAssemblyTest, OffLeavesTheSetAsItWas) {
  NoDraws random;
  const std::string text = Sjis(kIeyasu);
  const std::vector<Hole> holes{HoleOver(text, "徳川家康", "徳川家康")};
  // The last argument is left out here and true in the next call. The ordinary lines and blanks
  // must match in both, so asking for readings only adds to the result.
  const SetAssembly off = AssembleSet(4, holes, {}, text, settings_, random);
  const SetAssembly on = AssembleSet(4, holes, {}, text, settings_, random, true);
  EXPECT_TRUE(off.ruby.questionLines.empty());
  EXPECT_TRUE(off.ruby.answerLines.empty());
  EXPECT_EQ(off.questionLines, on.questionLines);
  EXPECT_EQ(off.answerLines, on.answerLines);
  EXPECT_EQ(off.blanks, on.blanks);
}

TEST_F(RubyAssemblyTest, NotesAreNeverShownAndAGaijiKeepsItsMark) {
  // The first note vanishes whole. The second vanishes as well, but the ※ before it stays, because
  // it stands in the line for the character the note describes.
  const SetAssembly set = Assemble("猫［＃「猫」に傍点］と※［＃「土＋竒」、第3水準1-15-62］", {});
  EXPECT_EQ(set.ruby.questionLines, (std::vector<RubyLine>{Line("猫と※")}));
}

TEST_F(RubyAssemblyTest, HoleOverBaseAndReadingLeavesTheBracketAlone) {
  // The second selection leaves the ｜ outside the hole. It still must not show in the line, so
  // both selections give the same result.
  for (const char* selected : {"｜徳川家康《とくがわいえやす》", "徳川家康《とくがわいえやす》"}) {
    const std::string text = Sjis(kIeyasu);
    const SetAssembly set = Assemble(kIeyasu, {HoleOver(text, selected, "徳川家康《とくがわいえやす》")});
    EXPECT_EQ(set.ruby.questionLines, (std::vector<RubyLine>{Line("これは(    )です")})) << selected;
    // The answer sheet sets the answer's own reading inside its bracket.
    EXPECT_EQ(set.ruby.answerLines,
              (std::vector<RubyLine>{Line("これは( 徳川家康 )です", {{"徳川家康", "とくがわいえやす"}})}));
    // A place holds the line, the reading it lies in (npos when it lies in the text itself), the
    // start and the length. これは takes 6 bytes and the bracket with its four spaces another 6.
    EXPECT_EQ(set.ruby.blanks, (std::vector<RubyBlankPlace>{{0, std::string::npos, 6, 6}}));
  }
}

TEST_F(RubyAssemblyTest, HoleOverTheBaseKeepsTheReadingOverTheBracket) {
  for (const char* utf8 : {kIeyasu, "これは徳川家康《とくがわいえやす》です"}) {
    const std::string text = Sjis(utf8);
    // The hole starts after the ｜, so the notation around it stays in the text and its reading
    // moves to what replaced the base.
    const SetAssembly set = Assemble(utf8, {HoleOver(text, "徳川家康", "徳川家康")});
    EXPECT_EQ(set.ruby.questionLines,
              (std::vector<RubyLine>{Line("これは(    )です", {{"(    )", "とくがわいえやす"}})}));
    // The reading spans the parentheses and the padding as well: bytes 6-18 here, 12 bytes for the
    // 8 of the answer, against 6-12 in the question line.
    EXPECT_EQ(set.ruby.answerLines,
              (std::vector<RubyLine>{Line("これは( 徳川家康 )です", {{"( 徳川家康 )", "とくがわいえやす"}})}));
    EXPECT_EQ(set.ruby.blanks, (std::vector<RubyBlankPlace>{{0, std::string::npos, 6, 6}}));
  }
}

TEST_F(RubyAssemblyTest, HoleOverTheReadingSetsASmallBracketOverTheBase) {
  // Taking the 《》 into the hole or leaving them out makes no difference: the bracket replaces the
  // reading's text and the base stays as it is.
  for (const char* selected : {"とくがわいえやす", "《とくがわいえやす》"}) {
    const std::string text = Sjis(kIeyasu);
    const SetAssembly set = Assemble(kIeyasu, {HoleOver(text, selected, "とくがわいえやす")});
    EXPECT_EQ(set.ruby.questionLines,
              (std::vector<RubyLine>{Line("これは徳川家康です", {{"徳川家康", "(    )"}})}))
        << selected;
    EXPECT_EQ(set.ruby.answerLines,
              (std::vector<RubyLine>{Line("これは徳川家康です", {{"徳川家康", "( とくがわいえやす )"}})}));
    // The second 0 is the index of the reading on the line, so the start and length count within
    // that reading's own text and not within the line.
    EXPECT_EQ(set.ruby.blanks, (std::vector<RubyBlankPlace>{{0, 0, 0, 6}}));
  }
}

TEST_F(RubyAssemblyTest, HoleOverBothBaseAndReadingApart) {
  const std::string text = Sjis(kIeyasu);
  const SetAssembly set =
      Assemble(kIeyasu, {HoleOver(text, "徳川家康", "徳川家康"), HoleOver(text, "とくがわいえやす", "とくがわいえやす")});
  EXPECT_EQ(set.ruby.questionLines, (std::vector<RubyLine>{Line("これは(    )です", {{"(    )", "(    )"}})}));
  // Two holes on one base give two places: the first in the line's text, the second inside the
  // reading that now stands over the first bracket.
  EXPECT_EQ(set.ruby.blanks,
            (std::vector<RubyBlankPlace>{{0, std::string::npos, 6, 6}, {0, 0, 0, 6}}));
}

TEST_F(RubyAssemblyTest, HoleThatCutsABaseOrAReadingHidesThatReading) {
  const std::string text = Sjis(kIeyasu);
  struct CutCase {
    const char* selected;
    const char* question;
  };
  // A hole that takes part of the notation breaks it, so what is left of the reading goes too
  // instead of showing as text. がわ lies wholly inside the reading, yet its bracket ends up in the
  // line after the base, and とく and いえやす disappear.
  for (const CutCase& c : {CutCase{"川家", "これは徳(    )康です"},
                           CutCase{"康《とく", "これは徳川家(    )です"},
                           CutCase{"がわ", "これは徳川家康(    )です"},
                           CutCase{"は｜徳", "これ(    )川家康です"}}) {
    const SetAssembly set = Assemble(kIeyasu, {HoleOver(text, c.selected, "x")});
    EXPECT_EQ(set.ruby.questionLines, (std::vector<RubyLine>{Line(c.question)})) << c.selected;
  }
  // Another reading on the line keeps its own.
  const std::string two = Sjis("漢字《かんじ》と日本《にほん》");
  // The cut reading goes, but 日本 keeps its own at its new offset: 漢 (2), the bracket (6) and と (2)
  // put it at byte 10.
  const SetAssembly set = Assemble("漢字《かんじ》と日本《にほん》", {HoleOver(two, "字", "字")});
  EXPECT_EQ(set.ruby.questionLines, (std::vector<RubyLine>{Line("漢(    )と日本", {{"日本", "にほん"}})}));
}

TEST_F(RubyAssemblyTest, TheListOfMarksIsLeftOut) {
  const std::string hyphens(55, '-');
  const std::string utf8 = "桃太郎\r\n\r\n" + hyphens + "\r\n《》：ルビ\r\n（例）桃《もも》\r\n" + hyphens +
                           "\r\n\r\n昔《むかし》、\r\n";
  const SetAssembly set = Assemble(utf8, {});
  // The two hyphen lines and the two between them go, which leaves 4 of the 8 lines. The empty
  // lines around the list stay, and the final line break adds no further line.
  EXPECT_EQ(set.ruby.questionLines,
            (std::vector<RubyLine>{Line("桃太郎"), Line(""), Line(""), Line("昔、", {{"昔", "むかし"}})}));
  // The text of the set is the file's text all the same.
  EXPECT_EQ(set.questionLines.size(), 8u);
}

TEST_F(RubyAssemblyTest, LinesFollowTheLinesOfTheReplacedText) {
  // A hole over a line break joins two lines, as in the question lines.
  const std::string utf8 = "漢字《かんじ》\r\n日本《にほん》\r\n";
  const std::string text = Sjis(utf8);
  // The hole is 2 bytes long and covers just the \r\n. It touches neither notation, so both
  // readings survive on the joined line.
  const SetAssembly set = Assemble(utf8, {Hole{1, static_cast<long long>(text.find('\r')), 2, "x"}});
  ASSERT_EQ(set.questionLines.size(), 1u);
  EXPECT_EQ(set.ruby.questionLines,
            (std::vector<RubyLine>{Line("漢字(    )日本", {{"漢字", "かんじ"}, {"日本", "にほん"}})}));
}

TEST(RubyLineOf, AChoiceOrAnAnswer) {
  EXPECT_EQ(RubyLineOf(Sjis("①漢字《かんじ》")), Line("①漢字", {{"漢字", "かんじ"}}));
  EXPECT_EQ(RubyLineOf(Sjis("ア ｜日本語《にほんご》")), Line("ア 日本語", {{"日本語", "にほんご"}}));
  // A reading that is never closed is no notation, so its 《 stays in the text.
  EXPECT_EQ(RubyLineOf(Sjis("漢字《かんじ")), Line("漢字《かんじ"));
  EXPECT_EQ(RubyLineOf(""), RubyLine{});
}

}  // namespace
}  // namespace qv
