// A worksheet in several versions on the pages: each version's two sheets from
// a new page with the version in the header, then the marking key; the
// created-problem text version by version.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "FixedWidthMeasurer.h"
#include "KeyPageReader.h"
#include "builder/MarkingKey.h"
#include "builder/PreviewDocument.h"
#include "builder/Versions.h"
#include "builder/WorksheetDrawer.h"
#include "text/AppError.h"
#include "text/SjisConstants.h"

namespace qv {
namespace {

using test::FixedWidth;

const std::string kMQ(sjis::kMarkerQuestionText);
const std::string kMQC(sjis::kMarkerQuestionChoices);
const std::string kMA(sjis::kMarkerAnswerText);
const std::string kMAC(sjis::kMarkerAnswerChoices);
const std::string kTitle = "\x89\xF0\x93\x9A\x88\xEA\x97\x97";  // 解答一覧
// The literal is split around the letter because a hex escape takes in all hex digits that follow.
// Unsplit, the A or B would become part of the escape before it.
const std::string kHeadingA = "\x81\x79" "A" "\x94\xC5\x81\x7A";  // 【A版】
const std::string kHeadingB = "\x81\x79" "B" "\x94\xC5\x81\x7A";  // 【B版】

// p counts from 0 and must lie within the symbol table; the tests here go up to 19.
std::string Symbol(std::size_t p) { return std::string(sjis::kNumberSymbols[p]); }
std::string PrintNumber(int n) { return std::string(sjis::kPrintNumberPrefix) + std::to_string(n); }

// With the default settings: margins 30 mm on A4.
constexpr int kLeft = 300, kRight = 1800, kTop = 300, kBottom = 2670;

// One set as the assembly makes it, with the keys given.
SetAssembly Set(int pattern, std::vector<std::string> question, std::vector<std::string> answer,
                std::vector<std::string> choices, std::vector<std::string> keys) {
  SetAssembly set;
  set.pattern = pattern;
  set.questionLines = std::move(question);
  set.answerLines = std::move(answer);
  set.choices = std::move(choices);
  set.answerKey = std::move(keys);
  return set;
}

// Version `v` of a small worksheet: a numbered set of three holes whose
// choices turn one place further in every version, and a free-writing set.
AssembledSets Version(std::size_t v, std::size_t lines = 1) {
  AssembledSets sets;
  std::vector<std::string> choices(3), keys(3);
  for (std::size_t k = 0; k < 3; ++k) {
    // Hole k gets the symbol k + v places along, wrapping at three. In version 1 the holes 0, 1
    // and 2 get symbols 1, 2 and 0, so the choices in symbol order are w2, w0, w1. Key and choice
    // are set from the same p, which keeps them matched.
    const std::size_t p = (k + v) % 3;
    keys[k] = Symbol(p);
    choices[p] = Symbol(p) + "w" + std::to_string(k);
  }
  // lines must be at least 1, because front() needs an element. The first line carries what tells
  // the versions apart; the rest stay plain "q" and "a", which the tests look for on continuation
  // pages.
  std::vector<std::string> question(lines, "q"), answer(lines, "a");
  question.front() = "q" + std::to_string(v);
  answer.front() = "(" + keys[0] + ")(" + keys[1] + ")(" + keys[2] + ")";
  sets.Append(Set(1, question, answer, choices, keys));
  // This set is the same in each version, so its row in the key holds one word throughout.
  sets.Append(Set(4, {"free"}, {"( word )"}, {}, {"word"}));
  return sets;
}

std::vector<AssembledSets> Versions(std::size_t count, std::size_t lines = 1) {
  std::vector<AssembledSets> out;
  for (std::size_t v = 0; v < count; ++v) out.push_back(Version(v, lines));
  return out;
}

// Every operation of every page, written out.
std::string Dump(const PreviewDocument& doc) {
  // Turning the pages into one string lets a test compare place, text, font and pen width of two
  // drawings with a single check.
  std::ostringstream out;
  for (std::size_t page = 0; page < doc.Pages().size(); ++page) {
    out << "page " << page << "\n";
    for (const DrawOp& op : doc.Pages()[page].ops) {
      if (const auto* t = std::get_if<TextOp>(&op)) {
        out << "T " << t->x << ' ' << t->y << ' ' << t->text << ' ' << t->font.name << ' '
            << t->font.height << ' ' << t->transparent << "\n";
      } else if (const auto* l = std::get_if<LineOp>(&op)) {
        out << "L " << l->x1 << ' ' << l->y1 << ' ' << l->x2 << ' ' << l->y2 << ' ' << l->pen.width << "\n";
      }
    }
  }
  return out.str();
}

class DrawerVersionsTest : public ::testing::Test {
 protected:
  // A fixed print number makes the header text known. s_ is a member so that a test can change
  // settings before it calls Draw.
  DrawerVersionsTest() : s_(WorksheetSettings::Defaults()) { s_.PrnNum = 5; }

  // Builds a new drawer on each call, so changes to s_ count from the next Draw on. doc_ and
  // created_ are reused, and their contents are those of the latest drawing.
  void Draw(const std::vector<AssembledSets>& versions) {
    WorksheetDrawer(doc_, s_).DrawVersions(versions, created_);
  }

  // The text drawn at the top-left corner of the page, or "" when none.
  std::string TopLeftText(int page) const {
    // The position must match exactly, and the first such text in drawing order is returned. at()
    // throws for a page that does not exist, so a missing page is not mistaken for an empty
    // corner.
    for (const DrawOp& op : doc_.Pages().at(static_cast<std::size_t>(page)).ops) {
      const auto* t = std::get_if<TextOp>(&op);
      if (t != nullptr && t->x == kLeft && t->y == kTop) return t->text;
    }
    return "";
  }

  // Gives the texts in the order they were drawn, which need not be their order on the page.
  std::vector<std::string> Texts(int page) const {
    std::vector<std::string> out;
    for (const DrawOp& op : doc_.Pages().at(static_cast<std::size_t>(page)).ops) {
      if (const auto* t = std::get_if<TextOp>(&op)) out.push_back(t->text);
    }
    return out;
  }

  // Declared before doc_, which is built from it; members are initialised in order of declaration.
  FixedWidth m_;
  PreviewDocument doc_{m_};
  WorksheetSettings s_;
  CreatedText created_;
};

// The hyphen joins number and mark, so it appears when both are there. A mark alone stands bare,
// and with neither the result is empty.
TEST(HeaderNumberText, PrintNumberAndVersionMark) {
  struct Case {
    int printNumOn;
    const char* mark;
    std::string expected;
  } cases[] = {
      {1, "", PrintNumber(5)},
      {1, "A", PrintNumber(5) + "-A"},
      {1, "Z", PrintNumber(5) + "-Z"},
      {0, "B", "B"},
      {0, "", ""},
  };
  WorksheetSettings s = WorksheetSettings::Defaults();
  s.PrnNum = 5;
  for (const Case& c : cases) {
    s.PrintNumOn = c.printNumOn;
    EXPECT_EQ(HeaderNumberText(s, c.mark), c.expected) << c.printNumOn << " " << c.mark;
  }
}

TEST_F(DrawerVersionsTest, OneVersionDrawsExactlyTheSingleDocument) {
  // One line keeps each sheet to a page; 70 lines make it run on, so page breaks are compared as
  // well.
  for (const std::size_t lines : {std::size_t{1}, std::size_t{70}}) {
    SCOPED_TRACE(lines);
    const AssembledSets sets = Version(0, lines);
    WorksheetDrawer(doc_, s_).DrawDocument(sets, created_);
    const std::string single = Dump(doc_);
    const SjisString singleText = created_.Text();
    Draw({sets});
    EXPECT_EQ(Dump(doc_), single);
    EXPECT_EQ(created_.Text(), singleText);
    // The text opens with a question marker, so a lone version gets no version heading.
    EXPECT_EQ(created_.Lines().front(), kMQ);
  }
}

TEST_F(DrawerVersionsTest, EachVersionHasItsTwoSheetsMarkedThenTheKeyFollows) {
  Draw(Versions(3));
  // Three versions of two one-page sheets fill pages 0 to 5, and the key is page 6. Version v
  // therefore has its question sheet on page 2v and its answer sheet on 2v + 1.
  ASSERT_EQ(doc_.PageCount(), 3 * 2 + 1);
  const char* letters[] = {"A", "B", "C"};
  for (int v = 0; v < 3; ++v) {
    SCOPED_TRACE(v);
    EXPECT_EQ(TopLeftText(2 * v), PrintNumber(5) + "-" + letters[v]);
    EXPECT_EQ(TopLeftText(2 * v + 1), PrintNumber(5) + "-" + letters[v]);
    // The question sheet of its own version: its text and choices.
    const auto question = Texts(2 * v);
    EXPECT_NE(std::find(question.begin(), question.end(), "q" + std::to_string(v)), question.end());
  }
  // The key page: its title, and the print number.
  const auto key = Texts(6);
  EXPECT_EQ(TopLeftText(6), kTitle);
  EXPECT_NE(std::find(key.begin(), key.end(), PrintNumber(5)), key.end());
}

TEST_F(DrawerVersionsTest, EveryVersionStartsOnANewPageWhateverItsLength) {
  // 70 lines take two pages per sheet.
  Draw(Versions(2, 70));
  // Two versions, two sheets each and two pages a sheet make 8 pages, with one more for the key.
  ASSERT_EQ(doc_.PageCount(), 2 * 4 + 1);
  for (int page = 0; page < 8; ++page) {
    // Sheets begin on the even pages, 0 and 2 for A, 4 and 6 for B. Of the odd ones, 1 and 5
    // continue a question sheet and 3 and 7 an answer sheet, which is what the remainder by 4
    // tells apart.
    if (page % 2 == 0) {
      EXPECT_EQ(TopLeftText(page), PrintNumber(5) + (page < 4 ? "-A" : "-B")) << page;
    } else {
      // A continuation page: the text goes on at the top, without a header.
      EXPECT_EQ(TopLeftText(page), page % 4 == 1 ? "q" : "a") << page;
    }
  }
}

TEST_F(DrawerVersionsTest, TheMarkAloneStandsWhereThePrintNumberWould) {
  struct Case {
    int nameBoxOn;
    // Added to kTop this gives the sentence's height: 440 with the name box, 346 without. A mark
    // that took no room would let the body move up.
    int bodyOffset;  // as with the print number printed
  } cases[] = {{1, 140}, {0, 46}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nameBoxOn);
    s_.PrintNumOn = 0;
    s_.NameBoxOn = c.nameBoxOn;
    Draw(Versions(2));
    EXPECT_EQ(TopLeftText(0), "A");
    // Page 3 is the second sheet of version B, as each version takes two pages.
    EXPECT_EQ(TopLeftText(3), "B");
    // The instruction sentence opens the body.
    for (const DrawOp& op : doc_.Pages()[0].ops) {
      const auto* t = std::get_if<TextOp>(&op);
      if (t != nullptr && t->text == s_.QSentence1) {
        EXPECT_EQ(t->y, kTop + c.bodyOffset);
      }
    }
    // No print number anywhere, the key's title line included.
    for (int page = 0; page < doc_.PageCount(); ++page) {
      for (const std::string& text : Texts(page)) EXPECT_EQ(text.find(PrintNumber(5)), std::string::npos);
    }
  }
}

TEST_F(DrawerVersionsTest, CreatedTextHoldsTheVersionsOneAfterAnother) {
  Draw(Versions(2));
  const std::string c1 = Symbol(0), c2 = Symbol(1), c3 = Symbol(2);
  // Within a version all question blocks come before the answer blocks, and the next heading
  // follows only then. Choices are joined by two blanks for the question and three for the answer.
  // In version B hole 0 has moved to the second symbol, so w0 stands second and its answer line
  // begins with c2.
  const std::vector<SjisString> expected = {
      kHeadingA,
      kMQ, "q0", kMQC, c1 + "w0  " + c2 + "w1  " + c3 + "w2",
      kMQ, "free",
      kMA, "(" + c1 + ")(" + c2 + ")(" + c3 + ")", kMAC, c1 + "w0   " + c2 + "w1   " + c3 + "w2",
      kMA, "( word )",
      kHeadingB,
      kMQ, "q1", kMQC, c1 + "w2  " + c2 + "w0  " + c3 + "w1",
      kMQ, "free",
      kMA, "(" + c2 + ")(" + c3 + ")(" + c1 + ")", kMAC, c1 + "w2   " + c2 + "w0   " + c3 + "w1",
      kMA, "( word )",
  };
  EXPECT_EQ(created_.Lines(), expected);
}

TEST_F(DrawerVersionsTest, VersionsOutOfStepFailBeforeAnythingIsTouched) {
  // Put in beforehand so the test can see that the failing call did not clear it. The versions
  // have to be compared before created_ or doc_ is changed.
  created_.AddBlock(kMQ, {"kept"});
  std::vector<AssembledSets> versions = Versions(2);
  versions[1].slAnswerKey[0].pop_back();  // one blank fewer in version B
  EXPECT_THROW(Draw(versions), AppError);
  EXPECT_EQ(created_.Lines(), (std::vector<SjisString>{kMQ, "kept"}));
  EXPECT_EQ(doc_.PageCount(), 0);
}

// --- The marking key --------------------------------------------------------

TEST(MarkingKeyTable, OneRowPerBlankOneColumnPerVersion) {
  const std::vector<AssembledSets> versions = Versions(3);
  const MarkingKey key = MakeMarkingKey(versions);
  EXPECT_EQ(key.versions, 3u);
  const std::string c1 = Symbol(0), c2 = Symbol(1), c3 = Symbol(2);
  // A row holds the set and the blank, both counted from 1, then one answer per version. Blank 1
  // of set 1 has symbols 0, 1 and 2 in versions A, B and C, because the choices turn one place per
  // version.
  const std::vector<MarkingKeyRow> expected = {
      {1, 1, {c1, c2, c3}},
      {1, 2, {c2, c3, c1}},
      {1, 3, {c3, c1, c2}},
      {2, 1, {"word", "word", "word"}},
  };
  EXPECT_EQ(key.rows, expected);
  EXPECT_EQ(VersionColumnHeading(0), "A\x94\xC5");
  EXPECT_EQ(VersionColumnHeading(25), "Z\x94\xC5");

  // A version with no sets beside one with two cannot share rows, so this throws. An empty list of
  // versions is no error and gives a table without rows.
  std::vector<AssembledSets> fewerSets = Versions(2);
  fewerSets[1] = AssembledSets{};
  EXPECT_THROW(MakeMarkingKey(fewerSets), AppError);
  EXPECT_TRUE(MakeMarkingKey({}).rows.empty());
}

struct KeyCase {
  const char* name;
  std::size_t versions;
  // The test adds one more set, of three words, after these.
  std::size_t sets;      // numbered sets of 20 holes
  std::int32_t fontSize;
  // Found by GoogleTest through the argument type, so a failing case is reported by its name.
  friend void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }
};

class MarkingKeyPageTest : public DrawerVersionsTest, public ::testing::WithParamInterface<KeyCase> {};

// The table read back from the pages holds every version's answer key: each
// blank's row, in order, with the answer of each version under its heading.
TEST_P(MarkingKeyPageTest, TheTableOnThePagesIsTheVersionsAnswerKeys) {
  const KeyCase c = GetParam();
  s_.PrnFontSize = c.fontSize;
  std::vector<AssembledSets> versions(c.versions);
  for (std::size_t v = 0; v < c.versions; ++v) {
    for (std::size_t set = 0; set < c.sets; ++set) {
      std::vector<std::string> keys;
      std::vector<std::string> choices;
      for (std::size_t k = 0; k < 20; ++k) {
        // The shift by version and set makes neighbouring columns and sets differ, so a swapped
        // answer shows up. For example, k = 19 in version 1 of set 0 gives (19 + 1 + 0) % 20 = 0.
        keys.push_back(Symbol((k + v + set) % 20));
        choices.push_back(Symbol(k) + "c");
      }
      versions[v].Append(Set(1, {"q"}, {"a"}, choices, keys));
    }
    // Words, some long enough to wrap in their column.
    versions[v].Append(Set(3, {"q"}, {"a"}, {"x", "y"},
                           {"short", std::string(60, 'L'), "v" + std::to_string(v)}));
  }
  Draw(versions);
  // Holds as long as each sheet fits on one page, which is why the sets have one line of text
  // each.
  const int keyPage = static_cast<int>(2 * c.versions);
  ASSERT_GT(doc_.PageCount(), keyPage);
  EXPECT_EQ(TopLeftText(keyPage), kTitle);

  const test::KeyTable table = test::ReadKeyTable(doc_, keyPage);
  const MarkingKey key = MakeMarkingKey(versions);
  // Twenty blanks for each numbered set, and three for the set of words.
  ASSERT_EQ(key.rows.size(), 20 * c.sets + 3);
  const std::size_t perBand = MarkingKeyDrawer::VersionsPerBand(
      MarkingKeyDrawer::MetricsFor(c.fontSize), kRight - kLeft, c.versions);
  // Division rounded up, so a last band that is not full still counts. With 10 versions a band, 26
  // versions would give 35 / 10 = 3 bands. perBand must not be 0 here.
  const std::size_t bands = (c.versions + perBand - 1) / perBand;
  std::vector<std::pair<int, int>> order;
  for (std::size_t band = 0; band < bands; ++band) {
    // A band repeats all the rows for its own share of the versions, so the expected order is the
    // whole row list once per band.
    for (const MarkingKeyRow& row : key.rows) order.emplace_back(row.set, row.blank);
  }
  EXPECT_EQ(table.rowOrder, order);
  EXPECT_EQ(table.pagesWithoutHeadings, 0);
  // Each band has headings, and they come again where its rows run on to another page, so there
  // can be more heading rows than bands.
  EXPECT_GE(table.headingRows, static_cast<int>(bands));
  for (const MarkingKeyRow& row : key.rows) {
    const auto& cells = table.cells.at({static_cast<int>(row.set), static_cast<int>(row.blank)});
    // The cells of one row are gathered over all bands, so there must be one entry for each
    // version.
    EXPECT_EQ(cells.size(), c.versions);
    for (std::size_t v = 0; v < c.versions; ++v) {
      std::string drawn;
      // An answer too long for its column is drawn in parts. Joined again they must give the whole
      // key, so wrapping may neither lose nor add a character.
      for (const std::string& part : cells.at(VersionColumnHeading(v))) drawn += part;
      // Set and blank count from 1 in the table but index from 0 in slAnswerKey.
      EXPECT_EQ(drawn, versions[v].slAnswerKey[row.set - 1][row.blank - 1]) << row.set << "-" << row.blank;
    }
  }

  // The grid stays within the limits of the page.
  for (int page = keyPage; page < doc_.PageCount(); ++page) {
    for (const DrawOp& op : doc_.Pages()[static_cast<std::size_t>(page)].ops) {
      if (const auto* l = std::get_if<LineOp>(&op)) {
        // The smaller and larger ends are taken because a line may be drawn in either direction.
        EXPECT_GE(std::min(l->x1, l->x2), kLeft);
        EXPECT_LE(std::max(l->x1, l->x2), kRight);
        EXPECT_GE(std::min(l->y1, l->y2), kTop);
        EXPECT_LE(std::max(l->y1, l->y2), kBottom);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Tables, MarkingKeyPageTest,
    ::testing::Values(KeyCase{"two versions on one page", 2, 1, 11},
                      KeyCase{"rows over several pages", 3, 4, 11},
                      KeyCase{"26 versions in bands", 26, 1, 11},
                      KeyCase{"large print", 5, 2, 24}),
    [](const ::testing::TestParamInfo<KeyCase>& info) {
      // GoogleTest accepts letters, digits and underscores in these names, so the blanks of the
      // readable name are replaced. The names must stay different from one another after that.
      std::string name = info.param.name;
      for (char& ch : name) {
        if (ch == ' ') ch = '_';
      }
      return name;
    });

TEST(MarkingKeyLayout, BandsHoldWhatFitsAndAtLeastOneVersion) {
  const auto m = MarkingKeyDrawer::MetricsFor(11);
  // With 254 units to the inch, 11 points come to 11 * 254 / 72 = 38.8 units, which rounds to 39.
  EXPECT_EQ(m.em, 39);
  EXPECT_GT(m.pitch, m.em);
  const int width = kRight - kLeft;
  const std::size_t perBand = MarkingKeyDrawer::VersionsPerBand(m, width, 26);
  EXPECT_GT(perBand, 1u);
  EXPECT_LT(perBand, 26u);
  // The two label columns and the band's version columns together must not pass the right limit.
  EXPECT_LE(2 * m.labelWidth + static_cast<int>(perBand) * MarkingKeyDrawer::ColumnWidth(m, width, perBand), width);
  EXPECT_EQ(MarkingKeyDrawer::VersionsPerBand(m, width, 2), 2u);
  // Columns never grow past their widest, nor shrink past their narrowest.
  EXPECT_EQ(MarkingKeyDrawer::ColumnWidth(m, width, 1), m.maxColumn);
  // A width of 10 has no room for a column, yet the answer is 1: with 0 the versions could never
  // be divided into bands.
  EXPECT_EQ(MarkingKeyDrawer::VersionsPerBand(m, 10, 5), 1u);
  EXPECT_EQ(MarkingKeyDrawer::ColumnWidth(m, 10, 1), m.minColumn);
}

TEST_F(DrawerVersionsTest, ExtremeSettingsStillEndTheKey) {
  // A page narrower than one column, a font larger than the page.
  for (const auto& [margin, size] : {std::pair{100, 11}, std::pair{30, 2000}, std::pair{30, -5}}) {
    SCOPED_TRACE(std::to_string(margin) + " " + std::to_string(size));
    s_.MarginLeft = margin;
    s_.MarginRight = margin;
    s_.PrnFontSize = size;
    Draw(Versions(4));
    // Four versions need at least 8 pages for their sheets, so a ninth shows that the key was
    // reached.
    EXPECT_GT(doc_.PageCount(), 8);
    // The drawing must also have finished the document, not just stopped adding pages.
    EXPECT_FALSE(doc_.IsOpen());
  }
}

}  // namespace
}  // namespace qv
