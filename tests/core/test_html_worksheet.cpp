/*
 * Assembles worksheet sets from short texts, writes them as one HTML page and searches that page
 * for what must and must not be in it. In the fixture, Add sends a text and its holes through
 * AssembleSet with a random source fixed at 0, Write renders a list of versions, and Expected
 * computes the hash a blank should carry. Draws, salt and text conversions are fixed, so the tests
 * can compare exact markup and exact hashes. Add and Write both read settings_ when they are
 * called, so a setting has to be changed before the call it should affect. The later tests also
 * check version marks, the refusal of inconsistent lists and the answer hash by itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "builder/AssembledSets.h"
#include "builder/Assembler.h"
#include "builder/HtmlWorksheet.h"
#include "builder/RandomSource.h"
#include "shell/WorksheetSettings.h"
#include "text/AppError.h"
#include "text/SjisConstants.h"

namespace qv {
namespace {

// A decoder for the few Shift-JIS texts these tests use: ASCII as it is, the
// choice symbols and the fixed texts of the header; anything else fails.
std::string TestUtf8(std::string_view sjis) {
  // Filled on the first call and shared by later ones. The descending order puts a longer key
  // before a shorter one that is its prefix, so the first match in the scan below is the longest.
  static const std::map<std::string, std::string, std::greater<>> known = [] {
    std::map<std::string, std::string, std::greater<>> m;
    const char* circled[] = {"①", "②", "③", "④", "⑤", "⑥", "⑦", "⑧", "⑨", "⑩",
                             "⑪", "⑫", "⑬", "⑭", "⑮", "⑯", "⑰", "⑱", "⑲", "⑳"};
    const char* kana[] = {"ア", "イ", "ウ", "エ", "オ", "カ", "キ", "ク", "ケ", "コ", "サ", "シ", "ス", "セ",
                          "ソ", "タ", "チ", "ツ", "テ", "ト", "ナ", "ニ", "ヌ", "ネ", "ノ", "ハ", "ヒ", "フ",
                          "ヘ", "ホ", "マ", "ミ", "ム", "メ", "モ", "ヤ", "ユ", "ヨ", "ワ", "ヰ", "ヱ", "ヲ"};
    // The bounds 20 and 42 repeat the lengths of the two arrays above, so an array and its loop
    // have to change together. Index i pairs a Shift-JIS symbol with its UTF-8 form.
    for (std::size_t i = 0; i < 20; ++i) m[std::string(sjis::kNumberSymbols[i])] = circled[i];
    for (std::size_t i = 0; i < 42; ++i) m[std::string(sjis::kKanaSymbols[i])] = kana[i];
    m[std::string(sjis::kPrintNumberPrefix)] = "問題No.";
    m[std::string(sjis::kFontGothic)] = "ＭＳ ゴシック";
    m[std::string(sjis::kFontMincho)] = "ＭＳ 明朝";
    return m;
  }();
  std::string out;
  std::size_t i = 0;
  // At each position the table is tried before the single byte. A double-byte symbol is thereby
  // consumed whole, and its second byte, which may look like ASCII, is not copied on its own.
  while (i < sjis.size()) {
    bool found = false;
    for (const auto& [bytes, text] : known) {
      if (sjis.substr(i).starts_with(bytes)) {
        out += text;
        i += bytes.size();
        found = true;
        break;
      }
    }
    if (found) continue;
    const auto c = static_cast<unsigned char>(sjis[i]);
    // Throwing makes a test with an unlisted character fail at once, where copying the byte would
    // put text into the page that is not UTF-8.
    if (c >= 0x80) throw std::runtime_error("unknown Shift-JIS byte in a test text");
    out += sjis[i++];
  }
  return out;
}

// Stands in for NFKC and case folding: ASCII lower case, blanks trimmed.
std::string TestNormalise(std::string_view utf8) {
  std::string s(utf8);
  // Bytes outside A to Z pass unchanged, so multi-byte UTF-8 such as "②" keeps its form.
  std::transform(s.begin(), s.end(), s.begin(), [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  });
  const auto first = s.find_first_not_of(" \t");
  // A text of blanks alone, or an empty one, gives the empty string; without this test substr
  // would be called with npos and throw.
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// Gives 0 whatever the argument, which keeps the order of the choices the same from run to run, so
// the tests can spell out lists and symbols.
class FirstRandom : public RandomSource {
 public:
  int Draw(int) override { return 0; }
};

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  // The search resumes one byte after each hit, so overlapping occurrences count too: "aa" is
  // found twice in "aaa".
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// A hole over `word` in `text` (its first occurrence), factor 2.
Hole HoleOver(const std::string& text, const std::string& word, const std::string& answer = {}) {
  const auto at = text.find(word);
  if (at == std::string::npos) throw std::runtime_error("word not in text");
  // Position and length are in bytes. HoleOver("one two", "two") gives factor 2, start 4, length 3
  // and the answer "two"; a separate answer lets the hidden word and the stored answer differ.
  return Hole{2, static_cast<long long>(at), static_cast<long long>(word.size()), answer.empty() ? word : answer};
}

class HtmlWorksheetTest : public ::testing::Test {
 protected:
  // The three sentences are plain ASCII because TestUtf8 throws on Shift-JIS text outside its
  // table; the font name used here is in that table.
  void SetUp() override {
    settings_.rgRandom = 0;
    settings_.rgBrackets = 0;
    settings_.PrnFontName = std::string(sjis::kFontMincho);
    settings_.QSentence1 = "Choose one.";
    settings_.QSentence2 = "Pick the word.";
    settings_.QSentence3 = "Write it.";
  }

  // The order of the calls is the order of the sets on the page, and so decides how blanks are
  // numbered from one set to the next. Each call starts with a new random source.
  void Add(AssembledSets& sets, int pattern, const std::string& text, const std::vector<Hole>& holes,
           const std::vector<SjisString>& decoys = {}) {
    FirstRandom random;
    sets.Append(AssembleSet(pattern, holes, decoys, text, settings_, random));
  }

  // The writer is built anew for each call, so a test can change settings_ and write the same sets
  // again.
  std::string Write(const std::vector<AssembledSets>& versions) const {
    return HtmlWorksheet(settings_, {TestUtf8, TestNormalise}).Write(versions, kSalt);
  }

  // The hash the page holds for blank n of version v when its answer is `answer`.
  static std::string Expected(int n, const std::string& answer, std::size_t v = 0) {
    // Each version has its own salt, made of kSalt and the version's index, such as "5a1t-0" for
    // the first. The answer is normalised with the same function that Write hands to the page
    // writer; otherwise the hashes could not agree.
    return AnswerHash(AnswerHashInput(std::string(kSalt) + "-" + std::to_string(v), n, TestNormalise(answer)));
  }

  static constexpr std::string_view kSalt = "5a1t";
  WorksheetSettings settings_ = WorksheetSettings::Defaults();
};

TEST_F(HtmlWorksheetTest, TextsAndAnswersAreEscaped) {
  AssembledSets sets;
  settings_.QSentence3 = "Fill <in> & \"check\" 'it'";
  const std::string text = "a<b> & \"q\" 'r' SECRET1 end";
  // The hole covers SECRET1 but its answer is another text, so the checks below can tell a leak of
  // the covered word from a leak of the answer.
  Add(sets, 4, text, {HoleOver(text, "SECRET1", "x<&\"'y")});
  const std::string page = Write({sets});
  EXPECT_NE(page.find("Fill &lt;in&gt; &amp; &quot;check&quot; &#39;it&#39;"), std::string::npos);
  EXPECT_NE(page.find("a&lt;b&gt; &amp; &quot;q&quot; &#39;r&#39; "), std::string::npos);
  EXPECT_EQ(page.find("<b>"), std::string::npos);
  EXPECT_EQ(page.find("<in>"), std::string::npos);
  // The answer is nowhere, neither raw nor escaped; only its hash is.
  EXPECT_EQ(page.find("x<&"), std::string::npos);
  EXPECT_EQ(page.find("x&lt;&amp;"), std::string::npos);
  EXPECT_EQ(page.find("SECRET1"), std::string::npos);
  // The hash is taken over the answer as it stands, not over its escaped form.
  EXPECT_NE(page.find("data-answer=\"" + Expected(1, "x<&\"'y") + "\""), std::string::npos);
}

TEST_F(HtmlWorksheetTest, ChoiceWordsAndOptionValuesAreEscaped) {
  AssembledSets sets;
  const std::string text = "one TWO three";
  // Both the right answer and the decoy hold markup characters, because both end up as an option
  // and as a list entry.
  Add(sets, 3, text, {HoleOver(text, "TWO", "<t&o>")}, {"\"q\"'"});
  const std::string page = Write({sets});
  EXPECT_NE(page.find("<option value=\"&lt;t&amp;o&gt;\">&lt;t&amp;o&gt;</option>"), std::string::npos);
  EXPECT_NE(page.find("<option value=\"&quot;q&quot;&#39;\">"), std::string::npos);
  EXPECT_NE(page.find("<li>&lt;t&amp;o&gt;</li>"), std::string::npos);
  EXPECT_EQ(page.find("<t&o>"), std::string::npos);
}

TEST_F(HtmlWorksheetTest, EveryBlankIsAControlInReadingOrderWithItsLabel) {
  AssembledSets sets;
  const std::string first = "alpha beta\r\ngamma delta";
  // Hole-table order differs from reading order: numbering follows the text.
  Add(sets, 1, first, {HoleOver(first, "delta"), HoleOver(first, "alpha"), HoleOver(first, "beta")});
  const std::string second = "one two";
  Add(sets, 2, second, {HoleOver(second, "two")});
  const std::string third = "red green blue";
  Add(sets, 4, third, {HoleOver(third, "red"), HoleOver(third, "blue")});
  const std::string page = Write({sets});

  // The sets have 3, 1 and 2 blanks, 6 in all. Patterns 1 and 2 give drop-downs, 3 + 1 = 4, and
  // pattern 4 gives the 2 text fields.
  EXPECT_EQ(Count(page, "class=\"blank\""), 6u);
  EXPECT_EQ(Count(page, "<select "), 4u);
  EXPECT_EQ(Count(page, "<input type=\"text\" aria-label="), 2u);
  std::size_t last = 0;
  for (int n = 1; n <= 6; ++n) {
    const std::string label = "aria-label=\"空欄" + std::to_string(n) + "\"";
    EXPECT_EQ(Count(page, label), 1u) << label;
    const std::size_t at = page.find(label);
    // Each label has to lie further on in the page than the one before, which ties the numbers 1
    // to 6 to the reading order.
    EXPECT_GT(at, last) << label;
    last = at;
  }
  // Set 1 without shuffling: alpha is ②, beta ③, delta ①; keys in reading order.
  EXPECT_NE(page.find("data-blank=\"1\" data-answer=\"" + Expected(1, "②") + "\""), std::string::npos);
  EXPECT_NE(page.find("data-blank=\"2\" data-answer=\"" + Expected(2, "③") + "\""), std::string::npos);
  EXPECT_NE(page.find("data-blank=\"3\" data-answer=\"" + Expected(3, "①") + "\""), std::string::npos);
  // Numbering runs on over the sets: the only blank of the second set is number 4, not 1.
  EXPECT_NE(page.find("data-blank=\"4\" data-answer=\"" + Expected(4, "ア") + "\""), std::string::npos);
  EXPECT_NE(page.find("data-blank=\"5\" data-answer=\"" + Expected(5, "red") + "\""), std::string::npos);
  EXPECT_NE(page.find("data-blank=\"6\" data-answer=\"" + Expected(6, "blue") + "\""), std::string::npos);
  // The drop-downs offer the symbols; the framed list shows the choices.
  EXPECT_NE(page.find("<option value=\"①\">①</option><option value=\"②\">②</option>"
                      "<option value=\"③\">③</option></select>"),
            std::string::npos);
  // The symbols follow the order of the hole table, delta, alpha, beta, while the blanks are
  // numbered by their place in the text. This is why blank 1, alpha, has the answer ②.
  EXPECT_NE(page.find("<ul class=\"choices\" aria-label=\"選択肢\"><li>①delta</li><li>②alpha</li><li>③beta</li></ul>"),
            std::string::npos);
  EXPECT_NE(page.find("<li>ア two</li>"), std::string::npos);
  // The text around the blanks stays, on its own lines.
  EXPECT_NE(page.find("<div class=\"line\">gamma <span class=\"blank\""), std::string::npos);
  EXPECT_NE(page.find("<div class=\"line\">one <span"), std::string::npos);
  // Free-writing answers are not in the page; the rule for them is said once.
  EXPECT_EQ(page.find("red"), std::string::npos);
  // The search covers the whole page, style and script included, so those parts may not contain
  // "red" or "blue" either.
  EXPECT_EQ(page.find("blue"), std::string::npos);
  EXPECT_EQ(Count(page, "class=\"rule\""), 1u);
}

TEST_F(HtmlWorksheetTest, NoAnswerSheetInThePage) {
  AssembledSets sets;
  const std::string text = "sun and moon";
  Add(sets, 1, text, {HoleOver(text, "sun"), HoleOver(text, "moon")});
  const std::string page = Write({sets});
  // The answer lines of the paper ("( ① )") are not written.
  EXPECT_EQ(page.find("( ①"), std::string::npos);
  EXPECT_EQ(page.find("( ②"), std::string::npos);
  // The hash of a wrong symbol is not the stored one.
  EXPECT_EQ(page.find(Expected(1, "②")), std::string::npos);
  EXPECT_NE(page.find(Expected(1, "①")), std::string::npos);
}

TEST_F(HtmlWorksheetTest, FreeWritingFieldIsAsWideAsThePrintedBracket) {
  AssembledSets sets;
  // factor 2 over 4 bytes: 8 half-width blanks, 4 em; over 1 byte: 2 blanks, at least 2 em.
  const std::string text = "abcd e";
  Add(sets, 4, text, {HoleOver(text, "abcd"), HoleOver(text, "e")});
  const std::string page = Write({sets});
  EXPECT_NE(page.find("style=\"width: 4em\"><span class=\"gap\" style=\"width: 4em\">"), std::string::npos);
  // The minimum of 2 em applies to the field only; the gap inside it keeps the printed width, 2
  // half-width blanks or 1 em. For the wider blank above both widths are 4 em.
  EXPECT_NE(page.find("style=\"width: 2em\"><span class=\"gap\" style=\"width: 1em\">"), std::string::npos);
}

TEST_F(HtmlWorksheetTest, PageIsSelfContainedJapaneseAndOffline) {
  AssembledSets sets;
  const std::string text = "x y";
  Add(sets, 2, text, {HoleOver(text, "y")});
  const std::string page = Write({sets});
  EXPECT_TRUE(page.starts_with("<!DOCTYPE html>\n<html lang=\"ja\">"));
  EXPECT_NE(page.find("<meta charset=\"utf-8\">"), std::string::npos);
  EXPECT_NE(page.find("default-src 'none'"), std::string::npos);
  // These are plain text searches over the page, so none of the strings may appear even in a
  // script comment. Browsers offer crypto.subtle only in secure contexts, so a page that should
  // work wherever it is opened cannot count on it.
  for (const char* fetch : {"http:", "https:", "<link", "src=", "@import", "url(", "crypto.subtle"}) {
    EXPECT_EQ(page.find(fetch), std::string::npos) << fetch;
  }
  EXPECT_EQ(Count(page, "<style>"), 1u);
  EXPECT_EQ(Count(page, "<script>"), 1u);
  // The project's face first, then faces of the reader's system.
  EXPECT_NE(page.find("--text-face: \"ＭＳ 明朝\", \"Hiragino Mincho ProN\""), std::string::npos);
  EXPECT_NE(page.find("\"IPAexMincho\""), std::string::npos);
  EXPECT_NE(page.find(">答え合わせ</button>"), std::string::npos);
  EXPECT_NE(page.find(">やり直す</button>"), std::string::npos);
  // Sizes follow the reader's text size; printing hides the controls.
  EXPECT_EQ(page.find("px;"), std::string::npos);
  EXPECT_NE(page.find("@media print"), std::string::npos);
}

TEST_F(HtmlWorksheetTest, FaceNameCannotLeaveItsStyle) {
  settings_.PrnFontName = "Face\"</style><script>alert(1)</script>";
  AssembledSets sets;
  // A version without sets can still be written, which is enough to look at the style.
  const std::string page = Write({sets});
  EXPECT_EQ(Count(page, "</style>"), 1u);
  EXPECT_EQ(Count(page, "<script>"), 1u);
  // In a CSS string \22 stands for the quote and \3c for "<", and the blank after each ends the
  // escape and is not part of the name. With no "<" left, the HTML parser finds no closing tag
  // inside the name, and the counts above stay at 1.
  EXPECT_NE(page.find("\"Face\\22 \\3c /style>\\3c script>alert(1)\\3c /script>\""), std::string::npos);
}

TEST_F(HtmlWorksheetTest, HeaderFollowsThePrintNumberAndNameBox) {
  AssembledSets sets;
  settings_.PrnNum = 12;
  std::string page = Write({sets});
  EXPECT_NE(page.find("<p class=\"number\">問題No.12</p>"), std::string::npos);
  EXPECT_NE(page.find("<label class=\"name\">氏名<input"), std::string::npos);
  // With both switches at 0 neither element is written at all, not even empty.
  settings_.PrintNumOn = 0;
  settings_.NameBoxOn = 0;
  page = Write({sets});
  EXPECT_EQ(page.find("class=\"number\""), std::string::npos);
  EXPECT_EQ(page.find("class=\"name\""), std::string::npos);
}

TEST_F(HtmlWorksheetTest, SeveralVersionsEachWithItsMarkAndOwnCheck) {
  std::vector<AssembledSets> versions(3);
  const std::string text = "cat dog";
  // The versions are equal in content, so differences between them on the page come from the
  // version index alone.
  for (AssembledSets& sets : versions) Add(sets, 1, text, {HoleOver(text, "dog")}, {"cow"});
  settings_.PrnNum = 5;
  const std::string page = Write(versions);
  EXPECT_EQ(Count(page, "<section class=\"version\""), 3u);
  EXPECT_EQ(Count(page, "class=\"check\""), 3u);
  for (std::size_t v = 0; v < 3; ++v) {
    const std::string mark = VersionMark(v);
    EXPECT_NE(page.find("問題No.5-" + mark + "</p>"), std::string::npos) << mark;
    EXPECT_NE(page.find("<h2 class=\"version-mark\">" + mark + "版</h2>"), std::string::npos) << mark;
    EXPECT_NE(page.find("data-salt=\"5a1t-" + std::to_string(v) + "\""), std::string::npos);
    // The answer is ① in each version, yet the hash differs because the salt ends in the version's
    // index.
    EXPECT_NE(page.find(Expected(1, "①", v)), std::string::npos);
  }
  settings_.PrintNumOn = 0;
  // Without the print number the mark stands alone in its place, here B for the second version.
  EXPECT_NE(Write(versions).find("<p class=\"number\">B</p>"), std::string::npos);

  // One version carries no mark.
  const std::string single = Write({versions[0]});
  EXPECT_EQ(single.find("<h2 class=\"version-mark\""), std::string::npos);
  EXPECT_EQ(single.find("問題No.5-"), std::string::npos);
}

// Indexes start at 0. After the 26 single letters the marks go on with two, so index 26 is AA.
TEST(VersionMarkTest, LettersThenPairs) {
  EXPECT_EQ(VersionMark(0), "A");
  EXPECT_EQ(VersionMark(25), "Z");
  EXPECT_EQ(VersionMark(26), "AA");
}

TEST_F(HtmlWorksheetTest, ListsOutOfStepAreRefusedBeforeWriting) {
  AssembledSets sets;
  const std::string text = "a b";
  Add(sets, 4, text, {HoleOver(text, "b")});
  // Each bad case is made from a fresh copy of valid sets, so exactly one thing is out of step in
  // it.
  AssembledSets noPlaces = sets;
  noPlaces.slBlankPlaces.clear();
  EXPECT_THROW(Write({noPlaces}), AppError);
  AssembledSets badPlace = sets;
  // Column 40 lies past the end of this short line, so no bracket can stand there.
  badPlace.slBlankPlaces[0][0].column = 40;
  EXPECT_THROW(Write({badPlace}), AppError);
}

TEST(AnswerHashTest, DependsOnEveryByteAndKeepsItsForm) {
  const std::string base = AnswerHash(AnswerHashInput("salt", 1, "answer"));
  // regex_match has to cover the whole string: exactly 16 lower-case hex digits, so a small value
  // needs its leading zeros.
  EXPECT_TRUE(std::regex_match(base, std::regex("[0-9a-f]{16}")));
  EXPECT_EQ(base, AnswerHash(AnswerHashInput("salt", 1, "answer")));
  EXPECT_NE(base, AnswerHash(AnswerHashInput("salt", 2, "answer")));
  EXPECT_NE(base, AnswerHash(AnswerHashInput("salT", 1, "answer")));
  EXPECT_NE(base, AnswerHash(AnswerHashInput("salt", 1, "answeR")));
  // A zero byte counts as content, so the hash has to go by the length of the input and not stop
  // at the first zero.
  EXPECT_NE(AnswerHash(""), AnswerHash(std::string(1, '\0')));
}

}  // namespace
}  // namespace qv
