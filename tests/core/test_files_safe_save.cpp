// Saves that lose nothing: the question file set replaced all or nothing,
// read-only files left alone, mode bits kept and links written through.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "FailingFileOps.h"
#include "TempFolder.h"
#include "files/FileSetWriter.h"
#include "files/ProjectFile.h"
#include "files/QuestionFileSet.h"
#include "text/AppError.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using test::FailingFileOps;
using Step = FailingFileOps::Step;

const std::string kOldText = "old text\r\n";
const std::string kOldHoles = "1,0,3,old\r\n";
const std::string kOldDecoys = "old decoy";
const std::vector<std::string> kSetNames = {"lesson.ana", "lesson.txt", "lesson.uso"};

QuestionSetContent NewSet(bool withDecoys = true) {
  return {"new text, longer than before\r\n", {{"2", "0", "3", "new"}, {"1", "5", "4", "text"}},
          withDecoys ? "decoy one\r\ndecoy two" : ""};
}

unsigned ModeOf(const fs::path& p) {
  struct stat st {};
  ::stat(p.c_str(), &st);
  return st.st_mode & 07777;
}

class SafeSave : public ::testing::Test {
 protected:
  void PutOldSet() const {
    folder_.Put("lesson.txt", kOldText);
    folder_.Put("lesson.ana", kOldHoles);
    folder_.Put("lesson.uso", kOldDecoys);
  }
  // The three old files exactly as they were, and nothing else in the folder.
  void ExpectOldSet() const {
    EXPECT_EQ(folder_.Names(), kSetNames);
    EXPECT_EQ(folder_.Get("lesson.txt"), kOldText);
    EXPECT_EQ(folder_.Get("lesson.ana"), kOldHoles);
    EXPECT_EQ(folder_.Get("lesson.uso"), kOldDecoys);
  }
  // Saves and returns the error, which must be the file error of failingName.
  void ExpectSaveFails(const QuestionSetContent& content, FileOps& ops, const std::string& failingName,
                       int err) const {
    try {
      WriteQuestionFileSet(folder_.PathOf("lesson.txt"), content, nullptr, ops);
      ADD_FAILURE() << "the save did not fail";
    } catch (const AppError& e) {
      EXPECT_EQ(e.kind(), AppError::Kind::CannotCreate);
      EXPECT_EQ(e.subject(), folder_.PathOf(failingName));
      EXPECT_EQ(e.detail(), SystemReason(err));
    }
  }

  test::TempFolder folder_{"qv_safe_"};
};

// --- All or nothing ---------------------------------------------------------

struct DamageCase {
  const char* name;
  Step step;
  const char* failing;  // the file whose step fails
  bool newDecoys;       // false: the new set deletes the stale decoy file
  int err;
};

class SetSaveDamage : public SafeSave, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(SetSaveDamage, TheOldSetStaysExactlyAsItWas) {
  const DamageCase& c = GetParam();
  PutOldSet();
  FailingFileOps ops(c.step, c.failing, c.err);
  ExpectSaveFails(NewSet(c.newDecoys), ops, c.failing, c.err);
  EXPECT_TRUE(ops.Failed());
  ExpectOldSet();
}

INSTANTIATE_TEST_SUITE_P(
    WhichFileFails, SetSaveDamage,
    ::testing::Values(
        DamageCase{"TextWriteDiskFull", Step::Write, "lesson.txt", true, ENOSPC},
        DamageCase{"HoleWriteDiskFull", Step::Write, "lesson.ana", true, ENOSPC},
        DamageCase{"DecoyWriteDiskFull", Step::Write, "lesson.uso", true, ENOSPC},
        DamageCase{"HoleFlushFails", Step::Sync, "lesson.ana", true, EIO},
        DamageCase{"DecoyFlushFails", Step::Sync, "lesson.uso", true, EDQUOT},
        // Renames fail after earlier files were replaced: those are put back.
        DamageCase{"HoleRenameFails", Step::Rename, "lesson.ana", true, EIO},
        DamageCase{"DecoyRenameFails", Step::Rename, "lesson.uso", true, EIO},
        // The stale decoy file goes last; when it cannot, the new text and
        // holes are taken back.
        DamageCase{"StaleDecoyDeletionFails", Step::Rename, "lesson.uso", false, EBUSY}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SafeSave, StaleDecoyFileIsDeletedOnlyWithTheNewSetInPlace) {
  PutOldSet();
  WriteQuestionFileSet(folder_.PathOf("lesson.txt"), NewSet(false), nullptr);
  EXPECT_EQ(folder_.Names(), (std::vector<std::string>{"lesson.ana", "lesson.txt"}));
  EXPECT_EQ(folder_.Get("lesson.txt"), NewSet().text);
  EXPECT_EQ(folder_.Get("lesson.ana"), FormatHoleFile(NewSet().holes));
}

// A real full disk: a small tmpfs, which only root may mount.
class SetSaveDiskFull : public SafeSave, public ::testing::WithParamInterface<const char*> {};

TEST_P(SetSaveDiskFull, TheOldSetStaysExactlyAsItWas) {
  if (::geteuid() != 0) {
    GTEST_SKIP() << "a full disk is made with a small tmpfs, which needs root; the injected "
                    "failures of SetSaveDamage cover the same steps";
  }
  if (::mount("tmpfs", folder_.dir().c_str(), "tmpfs", 0, "size=64k") != 0) {
    GTEST_SKIP() << "no tmpfs can be mounted here: " << std::strerror(errno);
  }
  struct Unmount {
    const fs::path& dir;
    ~Unmount() { ::umount2(dir.c_str(), MNT_DETACH); }
  } unmount{folder_.dir()};

  PutOldSet();
  const std::string big(128 * 1024, 'x');
  QuestionSetContent content = NewSet();
  const std::string failing = GetParam();
  if (failing == "lesson.txt") content.text = big;
  if (failing == "lesson.ana") content.holes.push_back({"1", "0", "1", big});
  if (failing == "lesson.uso") content.decoys = big;
  ExpectSaveFails(content, FileOps::System(), failing, ENOSPC);
  ExpectOldSet();
  // With room again the same save goes through.
  WriteQuestionFileSet(folder_.PathOf("lesson.txt"), NewSet(), nullptr);
  EXPECT_EQ(folder_.Get("lesson.uso"), NewSet().decoys);
}

INSTANTIATE_TEST_SUITE_P(WhichFileFills, SetSaveDiskFull,
                         ::testing::Values("lesson.txt", "lesson.ana", "lesson.uso"),
                         [](const auto& info) {
                           return std::string(info.param).substr(std::string("lesson.").size());
                         });

// --- Read-only files ----------------------------------------------------------

struct ReadOnlyCase {
  const char* name;
  const char* readOnly;
  bool newDecoys;
};

class SetSaveReadOnly : public SafeSave, public ::testing::WithParamInterface<ReadOnlyCase> {};

TEST_P(SetSaveReadOnly, SaveStopsBeforeAnyFileChanges) {
  const ReadOnlyCase& c = GetParam();
  PutOldSet();
  fs::permissions(folder_.dir() / c.readOnly, fs::perms(0444));
  ExpectSaveFails(NewSet(c.newDecoys), FileOps::System(), c.readOnly, EACCES);
  ExpectOldSet();
  EXPECT_EQ(ModeOf(folder_.dir() / c.readOnly), 0444u);
}

INSTANTIATE_TEST_SUITE_P(
    WhichFileIsReadOnly, SetSaveReadOnly,
    ::testing::Values(ReadOnlyCase{"Text", "lesson.txt", true}, ReadOnlyCase{"Holes", "lesson.ana", true},
                      ReadOnlyCase{"Decoys", "lesson.uso", true},
                      ReadOnlyCase{"StaleDecoysToDelete", "lesson.uso", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SafeSave, ReadOnlyProjectIsNotReplaced) {
  folder_.Put("set1.prj", "old");
  fs::permissions(folder_.dir() / "set1.prj", fs::perms(0444));
  ProjectContent content;
  content.rows = {{"a.ana", "1"}};
  try {
    WriteProjectFile(folder_.PathOf("set1"), content, nullptr);
    ADD_FAILURE() << "a read-only project was replaced";
  } catch (const AppError& e) {
    EXPECT_EQ(e.subject(), folder_.PathOf("set1.prj"));
    EXPECT_EQ(e.detail(), SystemReason(EACCES));
  }
  EXPECT_EQ(folder_.Get("set1.prj"), "old");
  EXPECT_EQ(folder_.Names(), std::vector<std::string>{"set1.prj"});
}

TEST_F(SafeSave, FolderInPlaceOfAFileGivesTheFileError) {
  fs::create_directory(folder_.dir() / "unit.ana");
  try {
    WriteQuestionFileSet(folder_.PathOf("unit.txt"), NewSet(), nullptr);
    ADD_FAILURE() << "no error";
  } catch (const AppError& e) {
    EXPECT_EQ(e.subject(), folder_.PathOf("unit.ana"));
    EXPECT_EQ(e.detail(), SystemReason(EISDIR));
  }
  EXPECT_EQ(folder_.Names(), std::vector<std::string>{"unit.ana"});
}

TEST_F(SafeSave, FileInPlaceOfTheFolderGivesTheFileError) {
  folder_.Put("notafolder", "x");
  try {
    WriteQuestionFileSet(folder_.PathOf("notafolder/lesson.txt"), NewSet(), nullptr);
    ADD_FAILURE() << "no error";
  } catch (const AppError& e) {
    EXPECT_EQ(e.subject(), folder_.PathOf("notafolder/lesson.txt"));
    EXPECT_EQ(e.detail(), SystemReason(ENOTDIR));
  }
  EXPECT_EQ(folder_.Names(), std::vector<std::string>{"notafolder"});
}

// --- Mode bits and links --------------------------------------------------------

TEST_F(SafeSave, ReplacedFilesKeepTheirModeBits) {
  PutOldSet();
  const std::pair<const char*, unsigned> modes[] = {
      {"lesson.txt", 0640}, {"lesson.ana", 0600}, {"lesson.uso", 0604}};
  for (const auto& [name, mode] : modes) fs::permissions(folder_.dir() / name, fs::perms(mode));
  WriteQuestionFileSet(folder_.PathOf("lesson.txt"), NewSet(), nullptr);
  for (const auto& [name, mode] : modes) {
    SCOPED_TRACE(name);
    EXPECT_EQ(ModeOf(folder_.dir() / name), mode);
  }
  EXPECT_EQ(folder_.Get("lesson.uso"), NewSet().decoys);
  EXPECT_EQ(folder_.Names(), kSetNames);
}

TEST_F(SafeSave, NewFilesGetTheModeOfNewFiles) {
  const mode_t previous = ::umask(027);
  WriteQuestionFileSet(folder_.PathOf("lesson.txt"), NewSet(), nullptr);
  ::umask(previous);
  for (const auto& name : kSetNames) EXPECT_EQ(ModeOf(folder_.dir() / name), 0640u) << name;
}

TEST_F(SafeSave, LinksAreWrittenThroughAndStayLinks) {
  // lesson.txt: a relative link into another folder; lesson.ana: an absolute
  // link; lesson.uso: a link to a file that does not exist yet.
  fs::create_directory(folder_.dir() / "real");
  folder_.Put("real/text.txt", kOldText);
  folder_.Put("real/holes.ana", kOldHoles);
  fs::permissions(folder_.dir() / "real/holes.ana", fs::perms(0640));
  fs::create_symlink("real/text.txt", folder_.dir() / "lesson.txt");
  fs::create_symlink(folder_.dir() / "real/holes.ana", folder_.dir() / "lesson.ana");
  fs::create_symlink("real/decoys.uso", folder_.dir() / "lesson.uso");

  WriteQuestionFileSet(folder_.PathOf("lesson.txt"), NewSet(), nullptr);
  for (const auto& name : kSetNames) EXPECT_TRUE(fs::is_symlink(folder_.dir() / name)) << name;
  EXPECT_EQ(folder_.Get("real/text.txt"), NewSet().text);
  EXPECT_EQ(folder_.Get("real/holes.ana"), FormatHoleFile(NewSet().holes));
  EXPECT_EQ(folder_.Get("real/decoys.uso"), NewSet().decoys);
  EXPECT_EQ(ModeOf(folder_.dir() / "real/holes.ana"), 0640u);
  EXPECT_EQ(folder_.Names(), (std::vector<std::string>{"lesson.ana", "lesson.txt", "lesson.uso", "real"}));
}

TEST_F(SafeSave, StaleDecoyLinkIsRemovedAndItsFileKept) {
  fs::create_directory(folder_.dir() / "real");
  folder_.Put("real/decoys.uso", kOldDecoys);
  fs::create_symlink("real/decoys.uso", folder_.dir() / "lesson.uso");
  WriteQuestionFileSet(folder_.PathOf("lesson.txt"), NewSet(false), nullptr);
  EXPECT_FALSE(fs::is_symlink(folder_.dir() / "lesson.uso"));
  EXPECT_EQ(folder_.Get("real/decoys.uso"), kOldDecoys);
}

TEST_F(SafeSave, ProjectKeepsItsModeAndLink) {
  fs::create_directory(folder_.dir() / "real");
  folder_.Put("real/p.prj", "old");
  fs::permissions(folder_.dir() / "real/p.prj", fs::perms(0640));
  fs::create_symlink("real/p.prj", folder_.dir() / "set1.prj");
  ProjectContent content;
  content.rows = {{"a.ana", "1"}};
  WriteProjectFile(folder_.PathOf("set1.txt"), content, nullptr);
  EXPECT_TRUE(fs::is_symlink(folder_.dir() / "set1.prj"));
  EXPECT_EQ(folder_.Get("real/p.prj"), FormatProject(content));
  EXPECT_EQ(ModeOf(folder_.dir() / "real/p.prj"), 0640u);
}

// --- Opening a read-only set ------------------------------------------------------

TEST_F(SafeSave, OpenDoesNotTidyAReadOnlyHoleFile) {
  const std::string untidy = "2,0,1,a\r\n\r\n3,5,2,b";
  folder_.Put("lesson.ana", untidy);
  fs::permissions(folder_.dir() / "lesson.ana", fs::perms(0444));
  const auto read = ReadHoleFile(MakeFileRef(folder_.PathOf("lesson.ana"), nullptr));
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->rewrite, HoleFileRewrite::NotRewritten);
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
