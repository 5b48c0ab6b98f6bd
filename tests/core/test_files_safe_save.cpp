// Saves that lose nothing: the question file set replaced all or nothing and
// read-only files left alone, on every system. Mode bits, links and a real
// full disk are POSIX matters: posix/test_files_safe_save_posix.cpp.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "FailingFileOps.h"
#include "SafeSaveFixture.h"
#include "files/FileSetWriter.h"
#include "files/ProjectFile.h"
#include "files/QuestionFileSet.h"
#include "files/SystemFiles.h"
#include "text/AppError.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using namespace file_errors;
using test::FailingFileOps;
using test::SafeSave;
using Step = FailingFileOps::Step;
using test::kOldDecoys;
using test::kOldHoles;
using test::kOldText;
using test::kSetNames;
using test::ModeOf;
using test::NewSet;

// --- All or nothing ---------------------------------------------------------

struct DamageCase {
  // Becomes part of the test's name, where googletest takes letters, digits and underscores but no
  // blanks.
  const char* name;
  Step step;
  const char* failing;  // the file whose step fails
  bool newDecoys;       // false: the new set deletes the stale decoy file
  SystemError err;
};

// Joins the shared save fixture with a parameter, so that one test body runs once for each row of
// the table below.
class SetSaveDamage : public SafeSave, public ::testing::WithParamInterface<DamageCase> {};

// One step on one file is made to fail, and the error that comes out must name that file and carry
// that system error.
TEST_P(SetSaveDamage, TheOldSetStaysExactlyAsItWas) {
  const DamageCase& c = GetParam();
  PutOldSet();
  FailingFileOps ops(c.step, c.failing, c.err);
  ExpectSaveFails(NewSet(c.newDecoys), ops, c.failing, c.err);
  // Shows that the save really reached the chosen step, and did not stop earlier for some other
  // reason.
  EXPECT_TRUE(ops.Failed());
  ExpectOldSet();
}

// The last row breaks a rename although its decoy file is to be deleted: taking a stale file away
// goes through the rename step too.
INSTANTIATE_TEST_SUITE_P(
    WhichFileFails, SetSaveDamage,
    ::testing::Values(
        DamageCase{"TextWriteDiskFull", Step::Write, "lesson.txt", true, kDiskFull},
        DamageCase{"HoleWriteDiskFull", Step::Write, "lesson.ana", true, kDiskFull},
        DamageCase{"DecoyWriteDiskFull", Step::Write, "lesson.uso", true, kDiskFull},
        DamageCase{"HoleFlushFails", Step::Sync, "lesson.ana", true, kIoError},
        DamageCase{"DecoyFlushFails", Step::Sync, "lesson.uso", true, kQuotaExceeded},
        // Renames fail after earlier files were replaced: those are put back.
        DamageCase{"HoleRenameFails", Step::Rename, "lesson.ana", true, kIoError},
        DamageCase{"DecoyRenameFails", Step::Rename, "lesson.uso", true, kIoError},
        // The stale decoy file goes last; when it cannot, the new text and
        // holes are taken back.
        DamageCase{"StaleDecoyDeletionFails", Step::Rename, "lesson.uso", false, kBusy}),
    [](const auto& info) { return std::string(info.param.name); });

// The same save as in StaleDecoyDeletionFails, with nothing failing. The listing proves two things
// at once: the old lesson.uso is gone, and no temporary or backup file is left.
TEST_F(SafeSave, StaleDecoyFileIsDeletedOnlyWithTheNewSetInPlace) {
  PutOldSet();
  WriteQuestionFileSet(folder_.PathOf("lesson.txt"), NewSet(false), nullptr);
  EXPECT_EQ(folder_.Names(), (std::vector<std::string>{"lesson.ana", "lesson.txt"}));
  // Compared with NewSet() although NewSet(false) was saved, so text and holes must not depend on
  // the decoy flag.
  EXPECT_EQ(folder_.Get("lesson.txt"), NewSet().text);
  EXPECT_EQ(folder_.Get("lesson.ana"), FormatHoleFile(NewSet().holes));
}

// --- Read-only files ----------------------------------------------------------

struct ReadOnlyCase {
  const char* name;
  const char* readOnly;
  // When false, the save would delete the decoy file rather than replace it; read-only has to
  // prevent both.
  bool newDecoys;
};

class SetSaveReadOnly : public SafeSave, public ::testing::WithParamInterface<ReadOnlyCase> {};

// On POSIX a file's own mode does not stop a rename over it or its deletion, because the rights of
// the folder decide. The save therefore has to look at the file itself before the first change, or
// a read-only file would be replaced without an error.
TEST_P(SetSaveReadOnly, SaveStopsBeforeAnyFileChanges) {
  const ReadOnlyCase& c = GetParam();
  PutOldSet();
  fs::permissions(folder_.dir() / c.readOnly, fs::perms(0444));
  ExpectSaveFails(NewSet(c.newDecoys), FileOps::System(), c.readOnly, kAccessDenied);
  ExpectOldSet();
  // The refused save must not have made the file writable on its way.
  EXPECT_EQ(ModeOf(folder_.dir() / c.readOnly), 0444u);
}

INSTANTIATE_TEST_SUITE_P(
    WhichFileIsReadOnly, SetSaveReadOnly,
    ::testing::Values(ReadOnlyCase{"Text", "lesson.txt", true}, ReadOnlyCase{"Holes", "lesson.ana", true},
                      ReadOnlyCase{"Decoys", "lesson.uso", true},
                      ReadOnlyCase{"StaleDecoysToDelete", "lesson.uso", false}),
    [](const auto& info) { return std::string(info.param.name); });

// The chosen name is set1, but the error must name set1.prj, the file that could not be replaced.
TEST_F(SafeSave, ReadOnlyProjectIsNotReplaced) {
  folder_.Put("set1.prj", "old");
  fs::permissions(folder_.dir() / "set1.prj", fs::perms(0444));
  ProjectContent content;
  content.rows = {{"a.ana", "1"}};
  try {
    WriteProjectFile(folder_.PathOf("set1"), content, nullptr);
    // ADD_FAILURE goes on with the test where FAIL would return, so the checks of the file below
    // still run.
    ADD_FAILURE() << "a read-only project was replaced";
  } catch (const AppError& e) {
    EXPECT_EQ(e.subject(), folder_.PathOf("set1.prj"));
    EXPECT_EQ(e.detail(), FileErrorText(kAccessDenied));
  }
  EXPECT_EQ(folder_.Get("set1.prj"), "old");
  EXPECT_EQ(folder_.Names(), std::vector<std::string>{"set1.prj"});
}

// The folder blocks the hole file, not the text. Since the listing holds the folder alone, no
// unit.txt may remain from the stopped save.
TEST_F(SafeSave, FolderInPlaceOfAFileGivesTheFileError) {
  fs::create_directory(folder_.dir() / "unit.ana");
  try {
    WriteQuestionFileSet(folder_.PathOf("unit.txt"), NewSet(), nullptr);
    ADD_FAILURE() << "no error";
  } catch (const AppError& e) {
    EXPECT_EQ(e.subject(), folder_.PathOf("unit.ana"));
    EXPECT_EQ(e.detail(), FileErrorText(kIsFolder));
  }
  EXPECT_EQ(folder_.Names(), std::vector<std::string>{"unit.ana"});
}

// Here the parent of the wanted path is a plain file. The error still names the lesson.txt that
// was asked for, not the parent that caused it.
TEST_F(SafeSave, FileInPlaceOfTheFolderGivesTheFileError) {
  folder_.Put("notafolder", "x");
  try {
    WriteQuestionFileSet(folder_.PathOf("notafolder/lesson.txt"), NewSet(), nullptr);
    ADD_FAILURE() << "no error";
  } catch (const AppError& e) {
    EXPECT_EQ(e.subject(), folder_.PathOf("notafolder/lesson.txt"));
    EXPECT_EQ(e.detail(), FileErrorText(kNotFolder));
  }
  EXPECT_EQ(folder_.Names(), std::vector<std::string>{"notafolder"});
}

// --- Opening a read-only set ------------------------------------------------------

TEST_F(SafeSave, OpenDoesNotTidyAReadOnlyHoleFile) {
  // Has an empty line and no closing break, so a writable file would be rewritten on opening.
  const std::string untidy = "2,0,1,a\r\n\r\n3,5,2,b";
  folder_.Put("lesson.ana", untidy);
  fs::permissions(folder_.dir() / "lesson.ana", fs::perms(0444));
  const auto read = ReadHoleFile(MakeFileRef(folder_.PathOf("lesson.ana"), nullptr));
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->rewrite, HoleFileRewrite::NotRewritten);
  // A failed rewrite does not stop the open: its error is handed back as a value, next to lines
  // and holes that are already tidied in memory.
  ASSERT_TRUE(read->rewriteError.has_value());
  EXPECT_EQ(read->rewriteError->subject(), folder_.PathOf("lesson.ana"));
  EXPECT_EQ(read->lines, (std::vector<std::string>{"2,0,1,a", "3,5,2,b"}));
  EXPECT_EQ(read->holes.size(), 2u);
  EXPECT_EQ(folder_.Get("lesson.ana"), untidy);
  EXPECT_EQ(ModeOf(folder_.dir() / "lesson.ana"), 0444u);
  EXPECT_EQ(folder_.Names(), std::vector<std::string>{"lesson.ana"});
}

}  // namespace
}  // namespace qv
