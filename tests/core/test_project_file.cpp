/*
 * Checks how project files are formatted, saved and read back, and how the set paths in them are
 * resolved. Reading goes through a ProjectTarget: ApplyProject parses the bytes and calls the
 * target once for each value in file order, so what was applied before an error stays applied.
 * RecordingTarget writes those calls down as text, which lets the tests check order and stopping
 * point, while ProjectContentTarget fills a ProjectContent for comparing whole projects. Saving
 * always ends in a .prj file beside the given name, and a failed save leaves the old file in
 * place. The last tests change the process's current folder, because relative set paths are looked
 * up from there first.
 */
#include <gtest/gtest.h>

#include "FailingFileOps.h"
#include "TempFolder.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "files/ProjectFile.h"
#include "text/AppError.h"
#include "text/SjisConstants.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// The second byte, 0x5C, is the ASCII backslash. In a path it shows whether the code steps by
// whole characters, since a search by bytes would find a folder separator inside this one.
const std::string kHyo = "\x95\x5C";  // 表

// Records every call, in order, as one line of text.
class RecordingTarget : public ProjectTarget {
 public:
  std::vector<std::string> calls;
  void ClearRows() override { calls.push_back("clear"); }
  void SetFontName(const SjisString& name) override { calls.push_back("name=" + name); }
  void SetFontSize(std::int32_t points) override {
    calls.push_back("size=" + std::to_string(points));
  }
  void SetBoxText(int box, const SjisString& text) override {
    calls.push_back("box" + std::to_string(box) + "=" + text);
  }
  void SetSentence(int index, const SjisString& text) override {
    calls.push_back("sentence" + std::to_string(index) + "=" + text);
  }
  void AddRow(const SjisString& path, const SjisString& digit) override {
    calls.push_back("row=" + path + "|" + digit);
  }
};

using Calls = std::vector<std::string>;

// Applies bytes and returns the error's kind and its text or index ("" when none).
std::string ApplyAndDescribe(const std::string& bytes, RecordingTarget& target) {
  // Turns an AppError into a short text so that error cases fit into tables; exceptions of other
  // types pass through and fail the test.
  try {
    ApplyProject(bytes, target);
    return "";
  } catch (const AppError& e) {
    if (e.kind() == AppError::Kind::IndexOutOfRange) return "index " + std::to_string(e.index());
    if (e.kind() == AppError::Kind::NotInteger) return "not integer '" + e.subject() + "'";
    return "other";
  }
}

ProjectContent DefaultProject() {
  ProjectContent p;
  p.fontName = std::string(sjis::kFontMincho);
  p.fontSize = 11;
  // In the order of the kBox indexes: row pitch, top, bottom, left, right. The texts stay strings,
  // because a project stores whatever the boxes hold.
  p.boxTexts = {"60", "30", "30", "30", "30"};
  p.sentences = {std::string(sjis::kDefaultSentence1), std::string(sjis::kDefaultSentence2),
                 std::string(sjis::kDefaultSentence3)};
  return p;
}

class ProjectFiles : public ::testing::Test {
 protected:
  std::string PathOf(const std::string& name) const { return folder_.PathOf(name); }
  std::string Get(const std::string& name) const { return folder_.Get(name); }
  void Put(const std::string& name, const std::string& bytes) const { folder_.Put(name, bytes); }

  test::TempFolder folder_{"qv_prj_"};
  // Refers to the path held by folder_, so it must be declared after it.
  const fs::path& dir_ = folder_.dir();
};

TEST(ProjectFormat, DefaultSettingsWithOneRow) {
  ProjectContent p = DefaultProject();
  p.rows = {{"C:\\work\\lesson.ana", "1"}};
  // The file is one settings line, three sentence lines and then one line for each row, each ended
  // by CR LF, the last one too.
  const std::string expected = std::string(sjis::kFontMincho) + ",11,60,30,30,30,30\r\n" +
                               std::string(sjis::kDefaultSentence1) + "\r\n" +
                               std::string(sjis::kDefaultSentence2) + "\r\n" +
                               std::string(sjis::kDefaultSentence3) + "\r\n" +
                               "C:\\work\\lesson.ana,1\r\n";
  EXPECT_EQ(FormatProject(p), expected);
}

TEST(ProjectFormat, BoxesInTheOrderPitchTopBottomLeftRight) {
  ProjectContent p = DefaultProject();
  p.fontName = "F";
  p.fontSize = 9;
  // Set by index constant, so the expected line ties each constant to its field in the file.
  p.boxTexts[kBoxRowPitch] = "1";
  p.boxTexts[kBoxTop] = "2";
  p.boxTexts[kBoxBottom] = "3";
  p.boxTexts[kBoxLeft] = "4";
  p.boxTexts[kBoxRight] = "5";
  EXPECT_EQ(ProjectLines(p).front(), "F,9,1,2,3,4,5");
  // Without rows only the settings line and the three sentences remain.
  EXPECT_EQ(ProjectLines(p).size(), 4u);
}

TEST(ProjectPath, AlwaysTheBaseNameWithPrj) {
  EXPECT_EQ(ProjectPathFor("C:\\work\\set1"), "C:\\work\\set1.prj");
  EXPECT_EQ(ProjectPathFor("C:\\work\\set1.txt"), "C:\\work\\set1.prj");
  EXPECT_EQ(ProjectPathFor("C:\\work\\set1.prj"), "C:\\work\\set1.prj");
  // The name is cut at its first dot, so "a.b.c" becomes "a.prj". The backslash byte inside the
  // double-byte folder name must not count as a separator.
  EXPECT_EQ(ProjectPathFor("C:\\" + kHyo + "\\a.b.c"), "C:\\" + kHyo + "\\a.prj");
}

TEST_F(ProjectFiles, SavedProjectReadsBackTheSame) {
  ProjectContent p;
  p.fontName = std::string(sjis::kFontGothic);
  p.fontSize = 14;
  p.boxTexts = {"3a", "", "-5", "07", "x y"};  // box texts as they stand, numbers or not
  p.sentences = {"a,b,c", "", kHyo + ",,"};
  p.rows = {{"C:\\work\\b.ana", "2"},
            {"C:\\work\\a.ana", "4"},
            {"C:\\work\\b.ana", "1"},
            {"C:\\a,b\\" + kHyo + ".ana", "3"}};  // a comma in the path survives

  // The caller may pass any extension; the file is written under the .prj name and that path is
  // returned.
  const std::string written = WriteProjectFile(PathOf("set1.txt"), p, nullptr);
  EXPECT_EQ(written, PathOf("set1.prj"));
  EXPECT_FALSE(fs::exists(dir_ / "set1.txt"));

  ProjectContent back;
  // A row left from before has to disappear on reading, so the comparison also proves that the
  // rows are cleared first.
  back.rows = {{"stale", "1"}};
  ProjectContentTarget target(back);
  ReadProjectFile(MakeFileRef(written, nullptr), target);
  EXPECT_EQ(back, p);
}

TEST_F(ProjectFiles, WritingReplacesAnExistingProject) {
  Put("set1.prj", "old");
  ProjectContent p = DefaultProject();
  WriteProjectFile(PathOf("set1"), p, nullptr);
  EXPECT_EQ(Get("set1.prj"), FormatProject(p));
  // The folder holds nothing but the project afterwards, so no intermediate file may be left
  // behind.
  EXPECT_EQ(folder_.Names(), std::vector<std::string>{"set1.prj"});
}

TEST_F(ProjectFiles, FailedWriteNamesTheProjectFileAndKeepsTheOldOne) {
  Put("set1.prj", "old");
  // The write step is made to fail with a full disk. The error has to name set1.prj, the file
  // really written, and not the set1.txt that was passed in.
  test::FailingFileOps ops(test::FailingFileOps::Step::Write, "set1.prj", file_errors::kDiskFull);
  try {
    WriteProjectFile(PathOf("set1.txt"), DefaultProject(), nullptr, ops);
    FAIL() << "no error";
  } catch (const AppError& e) {
    EXPECT_EQ(e.kind(), AppError::Kind::CannotCreate);
    EXPECT_EQ(e.subject(), PathOf("set1.prj"));
    EXPECT_EQ(e.detail(), FileErrorText(file_errors::kDiskFull));
  }
  EXPECT_EQ(Get("set1.prj"), "old");
  EXPECT_EQ(folder_.Names(), std::vector<std::string>{"set1.prj"});
}

TEST_F(ProjectFiles, UnreadableProjectChangesNothing) {
  RecordingTarget target;
  try {
    ReadProjectFile(MakeFileRef(PathOf("none.prj"), nullptr), target);
    FAIL() << "no error";
  } catch (const AppError& e) {
    EXPECT_EQ(e.kind(), AppError::Kind::CannotOpen);
    EXPECT_EQ(e.subject(), PathOf("none.prj"));
  }
  // Not even "clear" was called: the file has to be read before the target is touched, or a wrong
  // path would empty the user's list.
  EXPECT_TRUE(target.calls.empty());
}

TEST(ProjectRead, AppliesInTheOrderOfTheFile) {
  RecordingTarget target;
  // CR LF, a lone LF and a lone CR each end a line, and the last line needs no ending.
  const std::string bytes = "F,10,60,31,32,33,34\r\nS1\nS2\rS3\r\nC:\\a.ana,2\nC:\\b.ana,3";
  EXPECT_EQ(ApplyAndDescribe(bytes, target), "");
  EXPECT_EQ(target.calls, (Calls{"clear", "name=F", "size=10", "box0=60", "box1=31", "box2=32",
                                 "box3=33", "box4=34", "sentence0=S1", "sentence1=S2",
                                 "sentence2=S3", "row=C:\\a.ana|2", "row=C:\\b.ana|3"}));
}

TEST(ProjectRead, ExactlyFourLinesGiveAnEmptyList) {
  RecordingTarget target;
  // The line end after the third sentence closes that line and does not start an empty one, which
  // would otherwise become an empty row.
  EXPECT_EQ(ApplyAndDescribe("F,10,1,2,3,4,5\r\nS1\r\nS2\r\nS3\r\n", target), "");
  ASSERT_FALSE(target.calls.empty());
  EXPECT_EQ(target.calls.front(), "clear");
  // rfind from position 0 can match only at the start, so this tests for the prefix "row=".
  for (const auto& call : target.calls) EXPECT_NE(call.rfind("row=", 0), 0u) << call;
}

TEST(ProjectRead, StopsWhereTheFileGoesWrongKeepingWhatCameBefore) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string error;
    Calls calls;
  };
  const Case cases[] = {
      {"empty file", "", "index 0", {"clear"}},
      {"one line", "F,10,1,2,3,4,5\r\n", "index 1",
       {"clear", "name=F", "size=10", "box0=1", "box1=2", "box2=3", "box3=4", "box4=5"}},
      {"two lines", "F,10,1,2,3,4,5\r\nS1", "index 2",
       {"clear", "name=F", "size=10", "box0=1", "box1=2", "box2=3", "box3=4", "box4=5",
        "sentence0=S1"}},
      {"three lines", "F,10,1,2,3,4,5\nS1\nS2\n", "index 3",
       {"clear", "name=F", "size=10", "box0=1", "box1=2", "box2=3", "box3=4", "box4=5",
        "sentence0=S1", "sentence1=S2"}},
      {"font size not a number", "F,1x,1,2,3,4,5\r\nS1\r\nS2\r\nS3\r\nC:\\a.ana,1\r\n",
       "not integer '1x'", {"clear", "name=F"}},
      {"empty first line", "\r\nS1\r\nS2\r\nS3\r\n", "not integer ''", {"clear", "name="}},
      {"font size with blank", "F, 10,1,2,3,4,5\r\nS1\r\nS2\r\nS3\r\n", "not integer ' 10'",
       {"clear", "name=F"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingTarget target;
    EXPECT_EQ(ApplyAndDescribe(c.bytes, target), c.error);
    EXPECT_EQ(target.calls, c.calls);
  }
}

// Six cuts at most, each at the next comma, and the last box takes the rest: in
// "F,12,1,2,3,4,5,6,7" it gets "5,6,7". A cut that finds no comma gives an empty field and leaves
// the rest for the next, so in "F,12,60" boxes 0 to 3 are empty and box 4 gets "60".
TEST(ProjectRead, SettingsLineIsCutAtItsFirstCommas) {
  struct Case {
    const char* name;
    std::string line;
    Calls calls;  // after "clear", before the sentences
  };
  const Case cases[] = {
      {"box texts kept as text", "F,12,3a,,x,-1,7",
       {"name=F", "size=12", "box0=3a", "box1=", "box2=x", "box3=-1", "box4=7"}},
      {"right box takes the rest", "F,12,1,2,3,4,5,6,7",
       {"name=F", "size=12", "box0=1", "box1=2", "box2=3", "box3=4", "box4=5,6,7"}},
      {"missing commas leave fields empty", "F,12,60",
       {"name=F", "size=12", "box0=", "box1=", "box2=", "box3=", "box4=60"}},
      {"comma in the font name shifts the fields", "A,B,12,1,2,3,4,5",
       {"name=A"}},  // the size field is then "B"
      {"double-byte font name", std::string(sjis::kFontPGothic) + ",11,60,30,30,30,30",
       {"name=" + std::string(sjis::kFontPGothic), "size=11", "box0=60", "box1=30", "box2=30",
        "box3=30", "box4=30"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingTarget target;
    // The result is not checked here, because one case ends in an error; the recorded calls show
    // how far reading came.
    ApplyAndDescribe(c.line + "\r\nS1\r\nS2\r\nS3\r\n", target);
    Calls expected{"clear"};
    expected.insert(expected.end(), c.calls.begin(), c.calls.end());
    // A case with a single call is the one that stops at its size field, so no sentences follow
    // it.
    if (c.calls.size() > 1) {
      expected.insert(expected.end(), {"sentence0=S1", "sentence1=S2", "sentence2=S3"});
    }
    EXPECT_EQ(target.calls, expected);
  }
}

// The path may contain commas but the digit does not, so the last comma is the boundary:
// "C:\a,b\x.ana,2" gives the path "C:\a,b\x.ana" and the digit 2.
TEST(ProjectRead, RowsAreCutAtTheirLastComma) {
  struct Case {
    std::string line;
    std::string row;
  };
  const Case cases[] = {
      {"C:\\work\\lesson.ana,1", "row=C:\\work\\lesson.ana|1"},
      {"C:\\a,b\\x.ana,2", "row=C:\\a,b\\x.ana|2"},
      {"C:\\" + kHyo + "\\x.ana,4", "row=C:\\" + kHyo + "\\x.ana|4"},
      {"C:\\x.ana,", "row=C:\\x.ana|"},
      {",3", "row=|3"},
      {"C:\\x.ana", "row=|C:\\x.ana"},  // no comma: no path, the rest as the digit
      {"", "row=|"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    RecordingTarget target;
    // A known row follows the one under test. It shows that reading goes on after an odd line, and
    // it keeps the empty line from being the end of the file.
    EXPECT_EQ(ApplyAndDescribe("F,1,1,1,1,1,1\r\nS1\r\nS2\r\nS3\r\n" + c.line + "\r\nC:\\z,1\r\n",
                               target),
              "");
    // Guards the index below: size() - 2 is unsigned and would wrap around if there were fewer
    // than two calls.
    ASSERT_GE(target.calls.size(), 2u);
    EXPECT_EQ(target.calls[target.calls.size() - 2], c.row);
    EXPECT_EQ(target.calls.back(), "row=C:\\z|1");
  }
}

TEST(ProjectRead, SentencesAreWholeLines) {
  ProjectContent back;
  ProjectContentTarget target(back);
  // The settings line alone is split at commas; sentences keep theirs, and a line of a single
  // blank stays a blank.
  ApplyProject("F,1,1,1,1,1,1\r\n,a,\r\n" + kHyo + ",x\r\n \r\n", target);
  EXPECT_EQ(back.sentences[0], ",a,");
  EXPECT_EQ(back.sentences[1], kHyo + ",x");
  EXPECT_EQ(back.sentences[2], " ");
  EXPECT_TRUE(back.rows.empty());
}

// --- Set paths of a project opened from elsewhere ---------------------------------

// The program runs in work/, the project is in class/; a set file may be in
// either (or both) folders.
struct SetPathCase {
  const char* name;
  std::string stored;     // the row's path as the project holds it
  bool inWork;            // the file exists from the current folder
  bool besideProject;     // the file exists beside the project
  // "<absolute>" and "<beside>" stand for paths inside the temporary folder, which are known only
  // at run time; the test body replaces them.
  std::string expected;   // the native path, relative to the temporary folder
};

class ProjectSetPathsTest : public ProjectFiles, public ::testing::WithParamInterface<SetPathCase> {
 protected:
  void SetUp() override {
    fs::create_directories(dir_ / "work" / "sets");
    fs::create_directories(dir_ / "class" / "sets");
    previous_ = fs::current_path();
    // The current folder belongs to the whole process, so the old one is saved first and set again
    // in TearDown, which runs before folder_ is destroyed. Put still works after the change
    // because it goes through folder_.
    fs::current_path(dir_ / "work");
  }
  void TearDown() override { fs::current_path(previous_); }
  fs::path previous_;
};

TEST_P(ProjectSetPathsTest, RelativeSetsAreFoundFromTheCurrentFolderFirstThenBesideTheProject) {
  const SetPathCase& c = GetParam();
  const std::string file = "sets/lesson.ana";
  if (c.inWork) Put("work/" + file, "1,0,2,x\r\n");
  if (c.besideProject) Put("class/" + file, "1,0,2,x\r\n");
  const std::string stored = c.stored == "<absolute>" ? PathOf("class/" + file) : c.stored;
  const fs::path expected = c.expected == "<absolute>"  ? fs::path(PathOf("class/" + file))
                            : c.expected == "<beside>" ? dir_ / "class" / file
                                                       : fs::path(c.expected);

  // The resolver tries the current folder, then the project's folder, and falls back to the stored
  // path. A file found from the current folder keeps its relative path; only one found beside the
  // project gets the project's folder in front.
  const NativePathOf resolve = ProjectSetPaths(dir_ / "class", nullptr);
  EXPECT_EQ(resolve(stored), expected);
  // No project: the paths as they are.
  EXPECT_EQ(ProjectSetPaths({}, nullptr)(stored), fs::path(stored));
}

// In the absolute case the named file does not exist, while one with the same relative name lies
// in the current folder. The path still has to come back unchanged, so a missing file is no reason
// to look elsewhere for an absolute path.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProjectSetPathsTest,
    ::testing::Values(
        SetPathCase{"OnlyBesideTheProject", "sets/lesson.ana", false, true, "<beside>"},
        SetPathCase{"CurrentFolderWins", "sets/lesson.ana", true, true, "sets/lesson.ana"},
        SetPathCase{"OnlyInTheCurrentFolder", "sets/lesson.ana", true, false, "sets/lesson.ana"},
        SetPathCase{"NowhereStaysAsStored", "sets/lesson.ana", false, false, "sets/lesson.ana"},
        SetPathCase{"AbsoluteIsNeverMoved", "<absolute>", true, false, "<absolute>"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qv
