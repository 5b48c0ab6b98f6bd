/*
 * Checks how one chosen path turns into a set of three files (text, holes, decoys) and how that
 * set is written, read back and tidied. The tests without a fixture run the pure steps on byte
 * strings: deriving and refusing names, splitting lines, converting line breaks. The
 * QuestionSetFiles tests run the same rules on real files in a temporary folder and compare raw
 * bytes and folder listings. Both directions meet in the last test, where a saved set goes through
 * the readers and must come back equal.
 */
#include <gtest/gtest.h>

#include "TempFolder.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "files/QuestionFileSet.h"
#include "text/AppError.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// googletest builds a new fixture object for each test, so files put down by one test are not seen
// through the folder_ of another. The helpers take bare names and add the folder; calls that need
// a full path get it from PathOf.
class QuestionSetFiles : public ::testing::Test {
 protected:
  std::string PathOf(const std::string& name) const { return folder_.PathOf(name); }
  FileRef Ref(const std::string& name) const { return MakeFileRef(PathOf(name), nullptr); }
  void Put(const std::string& name, const std::string& bytes) const { folder_.Put(name, bytes); }
  std::string Get(const std::string& name) const { return folder_.Get(name); }
  bool Has(const std::string& name) const { return folder_.Has(name); }

  test::TempFolder folder_{"qv_qset_"};
  // Refers into folder_, so folder_ has to stay declared first: members are initialized in the
  // order of their declaration.
  const fs::path& dir_ = folder_.dir();
};

// The second byte, 0x5C, is also the ASCII backslash, so code that looks for separators byte by
// byte would cut the character in half.
const std::string kHyo = "\x95\x5C";  // 表

// The text keeps a chosen name that has a dot and gets .txt when it has none. The hole and decoy
// names are cut at the first dot of the file name, so unit.3.txt keeps its name but pairs with
// unit.ana and unit.uso. The last case uses 表 as folder and as file name: its 0x5C byte must count
// as a separator in neither place.
TEST(QuestionFileNames, TextHoleAndDecoyNamesFromTheChosenName) {
  struct Case {
    std::string chosen;
    QuestionFileNames names;
  };
  const Case cases[] = {
      {"C:\\work\\lesson.txt",
       {"C:\\work\\lesson.txt", "C:\\work\\lesson.ana", "C:\\work\\lesson.uso"}},
      {"C:\\work\\lesson", {"C:\\work\\lesson.txt", "C:\\work\\lesson.ana", "C:\\work\\lesson.uso"}},
      {"C:\\work\\unit.3.txt",
       {"C:\\work\\unit.3.txt", "C:\\work\\unit.ana", "C:\\work\\unit.uso"}},
      // A "." in the folder does not count as the file name's.
      {"C:\\v.1\\lesson", {"C:\\v.1\\lesson.txt", "C:\\v.1\\lesson.ana", "C:\\v.1\\lesson.uso"}},
      {"C:\\" + kHyo + "\\" + kHyo,
       {"C:\\" + kHyo + "\\" + kHyo + ".txt", "C:\\" + kHyo + "\\" + kHyo + ".ana",
        "C:\\" + kHyo + "\\" + kHyo + ".uso"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chosen);
    EXPECT_EQ(QuestionFileNamesFor(c.chosen), c.names);
  }
}

// For lesson.ana the derived hole name is lesson.ana again, and text and holes would overwrite
// each other in one file. The match ignores letter case and trailing dots and blanks, as Windows
// does when it looks up a name. It concerns just the end of the file name, so lesson.anana and a
// folder called work.ana pass.
TEST(QuestionFileNames, NamesThatMakeTheTextItsOwnHoleOrDecoyFileAreRefused) {
  struct Case {
    std::string chosen;
    SetNameCheck check;
  };
  const Case cases[] = {
      {"C:\\work\\lesson.txt", SetNameCheck::Accepted},
      {"C:\\work\\lesson", SetNameCheck::Accepted},
      {"C:\\work\\unit.3.txt", SetNameCheck::Accepted},
      {"C:\\work\\unit.ana.txt", SetNameCheck::Accepted},  // text unit.ana.txt, holes unit.ana
      {"C:\\work\\lesson.anana", SetNameCheck::Accepted},
      {"C:\\work.ana\\lesson", SetNameCheck::Accepted},
      {"C:\\work\\lesson.ana", SetNameCheck::SameAsHoleFile},
      {"C:\\work\\LESSON.ANA", SetNameCheck::SameAsHoleFile},
      {"C:\\work\\lesson.aNa", SetNameCheck::SameAsHoleFile},
      {"C:\\work\\lesson.ana.", SetNameCheck::SameAsHoleFile},
      {"C:\\work\\lesson.ana .", SetNameCheck::SameAsHoleFile},
      {"C:\\work\\.ana", SetNameCheck::SameAsHoleFile},
      {"/home/t/a.ana", SetNameCheck::SameAsHoleFile},
      {"C:\\" + kHyo + "\\lesson.ana", SetNameCheck::SameAsHoleFile},
      {"C:\\work\\lesson.uso", SetNameCheck::SameAsDecoyFile},
      {"C:\\work\\Lesson.Uso", SetNameCheck::SameAsDecoyFile},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chosen);
    EXPECT_EQ(CheckQuestionSetName(c.chosen), c.check);
  }
  // Accepted has no message, while each refusal text must name the extension that clashes.
  EXPECT_TRUE(SetNameRefusalText(SetNameCheck::Accepted).empty());
  EXPECT_NE(SetNameRefusalText(SetNameCheck::SameAsHoleFile).find(".ana"), std::string::npos);
  EXPECT_NE(SetNameRefusalText(SetNameCheck::SameAsDecoyFile).find(".uso"), std::string::npos);
}

// A refusal is a return value, not an exception, and comes before any file is touched. The content
// has no holes and no decoys, which in an accepted save would delete both files, so their survival
// shows that the deletion was not reached either.
TEST_F(QuestionSetFiles, RefusedNameWritesAndDeletesNothing) {
  Put("lesson.ana", "2,0,1,a\r\n");
  Put("lesson.uso", "old\r\n");
  const QuestionSetContent content{"text", {}, ""};
  EXPECT_EQ(WriteQuestionFileSet(PathOf("lesson.ana"), content, nullptr),
            SetNameCheck::SameAsHoleFile);
  EXPECT_EQ(WriteQuestionFileSet(PathOf("lesson.USO"), content, nullptr),
            SetNameCheck::SameAsDecoyFile);
  EXPECT_EQ(Get("lesson.ana"), "2,0,1,a\r\n");
  EXPECT_EQ(Get("lesson.uso"), "old\r\n");
  // Nothing new, by the names as they are (Windows finds lesson.USO as lesson.uso).
  EXPECT_EQ(folder_.Names(), (std::vector<std::string>{"lesson.ana", "lesson.uso"}));
}

TEST_F(QuestionSetFiles, WritesTheThreeFilesByteForByte) {
  // 表 at 0, "\r\n" at 2, then "Tokyo,a,b": holes over 表 and over "a,b".
  const std::string text = kHyo + "\r\nTokyo,a,b";
  QuestionSetContent content;
  content.text = text;
  // The second and third fields are start and length in bytes: 表 takes 0 and 1, the line break 2
  // and 3, "Tokyo," 4 to 9, so "a,b" starts at 10 and is 3 long.
  content.holes = {{"2", "0", "2", kHyo}, {"3", "10", "3", "a,b"}};
  content.decoys = "Osaka\r\n \r\nKyoto";
  EXPECT_EQ(WriteQuestionFileSet(PathOf("lesson.txt"), content, nullptr), SetNameCheck::Accepted);

  EXPECT_EQ(Get("lesson.txt"), text);  // no line break added at the end
  // The answer is the last field and goes out unquoted, so its comma stands in the line like a
  // field separator. The reader copes by taking all that follows the third comma.
  EXPECT_EQ(Get("lesson.ana"), "2,0,2," + kHyo + "\r\n3,10,3,a,b\r\n");
  // The decoys get no closing line break, whereas each hole line ends in CR LF.
  EXPECT_EQ(Get("lesson.uso"), "Osaka\r\n \r\nKyoto");
  EXPECT_EQ(folder_.Names(), (std::vector<std::string>{"lesson.ana", "lesson.txt", "lesson.uso"}));
}

// No holes or no decoys means that the file must not exist, not that it is written empty. A
// leftover lesson.ana would otherwise be read together with the new text. Deletion stops at the
// names of this set, so other.ana stays.
TEST_F(QuestionSetFiles, NoHolesAndNoDecoysDeleteTheStaleFilesOfTheSet) {
  Put("lesson.ana", "2,0,1,a\r\n");
  Put("lesson.uso", "old\r\n");
  Put("other.ana", "2,0,1,a\r\n");
  WriteQuestionFileSet(PathOf("lesson.txt"), {"abc", {}, ""}, nullptr);
  EXPECT_EQ(Get("lesson.txt"), "abc");
  EXPECT_FALSE(Has("lesson.ana"));
  EXPECT_FALSE(Has("lesson.uso"));
  EXPECT_TRUE(Has("other.ana"));

  // Nothing stale: nothing to delete, no error.
  EXPECT_NO_THROW(WriteQuestionFileSet(PathOf("lesson.txt"), {"", {}, ""}, nullptr));
  // An empty text is still written, as a file of zero bytes; the deletion rule covers holes and
  // decoys alone.
  EXPECT_EQ(Get("lesson.txt"), "");
}

// The two side files are decided one by one: holes are present, so lesson.ana is written, while
// the empty decoys still remove the old lesson.uso.
TEST_F(QuestionSetFiles, HolesWithoutDecoysKeepOnlyTheHoleFile) {
  Put("lesson.uso", "old\r\n");
  WriteQuestionFileSet(PathOf("lesson.txt"), {"abc", {{"1", "1", "1", "b"}}, ""}, nullptr);
  EXPECT_EQ(Get("lesson.ana"), "1,1,1,b\r\n");
  EXPECT_FALSE(Has("lesson.uso"));
}

// The text goes to lesson.txt, so a file that has exactly the chosen name is no part of the set
// and must not be overwritten.
TEST_F(QuestionSetFiles, NameWithoutExtensionWritesTxtAndLeavesTheChosenFileAlone) {
  Put("lesson", "unrelated");
  WriteQuestionFileSet(PathOf("lesson"), {"abc", {{"2", "0", "1", "a"}}, "x"}, nullptr);
  EXPECT_EQ(Get("lesson"), "unrelated");
  EXPECT_EQ(Get("lesson.txt"), "abc");
  EXPECT_EQ(Get("lesson.ana"), "2,0,1,a\r\n");
  EXPECT_EQ(Get("lesson.uso"), "x");
}

TEST_F(QuestionSetFiles, FirstDotNamesTheSet) {
  WriteQuestionFileSet(PathOf("unit.3.txt"), {"abc", {{"2", "0", "1", "a"}}, "x"}, nullptr);
  EXPECT_EQ(Get("unit.3.txt"), "abc");
  EXPECT_EQ(Get("unit.ana"), "2,0,1,a\r\n");
  EXPECT_EQ(Get("unit.uso"), "x");
  // The side files are called unit, but the text keeps its full name, so no unit.txt may appear.
  EXPECT_FALSE(Has("unit.txt"));
  // Opening unit.3.txt finds them again.
  const QuestionFileNames names = QuestionFileNamesFor(PathOf("unit.3.txt"));
  ASSERT_TRUE(ReadHoleFile(MakeFileRef(names.holes, nullptr)).has_value());
  ASSERT_TRUE(ReadDecoyFile(MakeFileRef(names.decoys, nullptr)).has_value());
}

// CR LF is one break, but LF CR is two, so "d\n\re" gives "d", "" and "e". A break ends a line and
// does not separate two: "a\r\n" is one line, and empty input has none. Empty lines are kept here;
// the decoy and hole functions drop them.
TEST(FileLines, EveryLineBreakByteEndsALine) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\n", {"a"}},
      {"\r\n", {""}},
      {"a\r\n\r\nb", {"a", "", "b"}},
      {"a\rb\nc\r\nd\n\re", {"a", "b", "c", "d", "", "e"}},
      {kHyo + "\r\n" + kHyo, {kHyo, kHyo}},
      // A stray lead byte before a line break does not swallow the break.
      {"a\x82\r\nb\x82\nc\xFC\r", {"a\x82", "b\x82", "c\xFC"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(SplitFileLines(c.bytes), c.lines);
  }
}

// Lines of zero length are dropped, but a single blank or tab counts as a decoy, so the filter
// must go by length and must not trim.
TEST(DecoyLines, LineEndsOfEveryKindAndNoEmptyLines) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"", {}},
      {"\r\n", {}},
      {"\r\n\n\r", {}},
      {"a", {"a"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\rb\nc\r\nd", {"a", "b", "c", "d"}},
      {"a\r\n\r\n\r\nb", {"a", "b"}},
      {"\n\na\n\n", {"a"}},
      {"a\r\n \r\n\t\r\nb", {"a", " ", "\t", "b"}},  // blanks are a decoy
      {kHyo + "\r\n" + kHyo, {kHyo, kHyo}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(DecoyLinesOf(c.bytes), c.lines);
  }
  // CR LF goes between the lines and not after the last, so a list of one line gets no break.
  EXPECT_EQ(JoinDecoyLines({}), "");
  EXPECT_EQ(JoinDecoyLines({"a"}), "a");
  EXPECT_EQ(JoinDecoyLines({"a", " ", "b"}), "a\r\n \r\nb");
}

// A missing file gives no value instead of an error. Reading drops the empty line in memory, but
// unlike the hole file this one is left untidy on disk.
TEST_F(QuestionSetFiles, DecoyFileIsReadWhenItExists) {
  EXPECT_FALSE(ReadDecoyFile(Ref("lesson.uso")).has_value());
  Put("lesson.uso", "a\r\n\r\nb\n");
  const auto lines = ReadDecoyFile(Ref("lesson.uso"));
  ASSERT_TRUE(lines.has_value());
  EXPECT_EQ(*lines, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(Get("lesson.uso"), "a\r\n\r\nb\n");  // the decoy file is never rewritten
}

// The tidied text holds the kept lines, each closed by CR LF. The third case is already its own
// tidied form; the fourth differs from it just by the missing last break.
TEST(HoleFileText, TidiesToNonEmptyLinesEachEndingInCrLf) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
    std::string tidied;
  };
  const Case cases[] = {
      {"", {}, ""},
      {"\r\n\r\n", {}, ""},
      {"2,0,1,a\r\n", {"2,0,1,a"}, "2,0,1,a\r\n"},
      {"2,0,1,a", {"2,0,1,a"}, "2,0,1,a\r\n"},
      {"2,0,1,a\n\n3,5,2,b\r", {"2,0,1,a", "3,5,2,b"}, "2,0,1,a\r\n3,5,2,b\r\n"},
      {"\r\n2,0,1,a\r\n\r\n", {"2,0,1,a"}, "2,0,1,a\r\n"},
      {"2,0,2," + kHyo + "\r\n", {"2,0,2," + kHyo}, "2,0,2," + kHyo + "\r\n"},
      {"2,0,1,\xA4\xF2\n3,1,1,b", {"2,0,1,\xA4\xF2", "3,1,1,b"},
       "2,0,1,\xA4\xF2\r\n3,1,1,b\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    const HoleFileText parsed = ParseHoleFileText(c.bytes);
    EXPECT_EQ(parsed.lines, c.lines);
    EXPECT_EQ(parsed.tidied, c.tidied);
  }
}

TEST_F(QuestionSetFiles, MissingHoleFileIsNoError) {
  EXPECT_FALSE(ReadHoleFile(Ref("lesson.ana")).has_value());
  // Asking for a missing file must not create one, even though reading a hole file may write to
  // it.
  EXPECT_FALSE(Has("lesson.ana"));
}

TEST_F(QuestionSetFiles, TidyHoleFileIsReadAndNotTouched) {
  Put("lesson.ana", "2,15,3,a,b\r\n1,20,4\r\n");
  // Make the file look old, so that a rewrite would show in its time stamp.
  const auto old = fs::last_write_time(dir_ / "lesson.ana") - std::chrono::hours(24);
  fs::last_write_time(dir_ / "lesson.ana", old);

  const auto read = ReadHoleFile(Ref("lesson.ana"));
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->rewrite, HoleFileRewrite::Unchanged);
  EXPECT_FALSE(read->rewriteError.has_value());
  EXPECT_EQ(read->lines, (std::vector<std::string>{"2,15,3,a,b", "1,20,4"}));
  ASSERT_EQ(read->holes.size(), 2u);
  // With two commas instead of three, "1,20,4", the last part is still taken as the answer, so the
  // third field is the one left empty.
  EXPECT_EQ(read->holes[0], (HoleLine{"2", "15", "3", "a,b"}));
  EXPECT_EQ(read->holes[1], (HoleLine{"1", "20", "", "4"}));  // missing comma: field empty
  // A rewrite would stamp the file a day later than this, a gap that a coarse file system clock
  // cannot hide.
  EXPECT_EQ(fs::last_write_time(dir_ / "lesson.ana"), old);
}

// Mixes an empty first line, bare LF breaks with empty lines between them, and a lone CR at the
// end. The lines returned and the bytes on disk must agree afterwards.
TEST_F(QuestionSetFiles, HoleFileWithEmptyLinesIsRewrittenWithoutThem) {
  Put("lesson.ana", "\r\n2,0,1,a\n\n\n3,5,2,b\r");
  const auto read = ReadHoleFile(Ref("lesson.ana"));
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->rewrite, HoleFileRewrite::Rewritten);
  EXPECT_EQ(read->lines, (std::vector<std::string>{"2,0,1,a", "3,5,2,b"}));
  EXPECT_EQ(Get("lesson.ana"), "2,0,1,a\r\n3,5,2,b\r\n");
  // The rewrite leaves no helper file behind.
  EXPECT_EQ(folder_.Names(), std::vector<std::string>{"lesson.ana"});
}

TEST_F(QuestionSetFiles, UnreadableFilesStopTheOpenWithTheirName) {
  fs::create_directory(dir_ / "lesson.ana");  // exists but is no file: not a hole file
  EXPECT_FALSE(ReadHoleFile(Ref("lesson.ana")).has_value());
  // The text must exist for a set to be opened: where the hole and decoy readers return no value,
  // this one throws, and the error carries the full path.
  try {
    ReadQuestionText(Ref("missing.txt"));
    FAIL() << "no error";
  } catch (const AppError& e) {
    EXPECT_EQ(e.kind(), AppError::Kind::CannotOpen);
    EXPECT_EQ(e.subject(), PathOf("missing.txt"));
  }
}

// CR followed by LF has to be taken as a pair, or it would be doubled: "\n\r\r\n\n\r" reads as LF,
// CR, CR LF, LF, CR and gives five breaks, not six. Unlike the hole file, a text without a closing
// break stays without one.
TEST(QuestionText, LineBreaksBecomeCrLfAndNothingIsAdded) {
  struct Case {
    std::string bytes;
    std::string text;
  };
  const Case cases[] = {
      {"", ""},
      {"ab\r\ncd", "ab\r\ncd"},
      {"ab\r\ncd\r\n", "ab\r\ncd\r\n"},
      {"ab\ncd\n", "ab\r\ncd\r\n"},
      {"ab\rcd", "ab\r\ncd"},
      {"\n\r\r\n\n\r", "\r\n\r\n\r\n\r\n\r\n"},
      // A double-byte character whose second byte looks like a letter is kept.
      {kHyo + "\n" + kHyo, kHyo + "\r\n" + kHyo},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(WithCrLfLineBreaks(c.bytes), c.text);
  }
}

TEST_F(QuestionSetFiles, SavedSetReadsBackWhole) {
  QuestionSetContent content;
  content.text = "ab" + kHyo + "cd\r\nef,gh";
  content.holes = {{"1", "2", "2", kHyo}, {"10", "9", "5", "ef,gh"}};
  content.decoys = kHyo + "x\r\n y";
  WriteQuestionFileSet(PathOf("set"), content, nullptr);

  // The chosen name has no extension, so saving and opening must each derive set.txt from it in
  // the same way.
  const QuestionFileNames names = QuestionFileNamesFor(PathOf("set"));
  EXPECT_EQ(ReadQuestionText(MakeFileRef(names.text, nullptr)), content.text);
  const auto holes = ReadHoleFile(MakeFileRef(names.holes, nullptr));
  ASSERT_TRUE(holes.has_value());
  EXPECT_EQ(holes->rewrite, HoleFileRewrite::Unchanged);  // a saved file is already tidy
  EXPECT_EQ(holes->holes, content.holes);
  const auto decoys = ReadDecoyFile(MakeFileRef(names.decoys, nullptr));
  ASSERT_TRUE(decoys.has_value());
  // The reader returns lines, so they are joined again to compare. This round trip is exact
  // because these decoys have no empty line and no closing break, which reading would drop; the
  // blank before "y" must survive.
  EXPECT_EQ(JoinDecoyLines(*decoys), content.decoys);
}

}  // namespace
}  // namespace qv
