// Saves that lose nothing, the POSIX part: a real full disk (a tmpfs), mode
// bits kept and links written through.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "SafeSaveFixture.h"
#include "files/FileSetWriter.h"
#include "files/ProjectFile.h"
#include "files/QuestionFileSet.h"
#include "text/AppError.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using test::SafeSave;
using test::kOldDecoys;
using test::kOldHoles;
using test::kOldText;
using test::kSetNames;
using test::ModeOf;
using test::NewSet;

// A real full disk: a small tmpfs, which only root may mount.
class SetSaveDiskFull : public SafeSave, public ::testing::WithParamInterface<const char*> {};

TEST_P(SetSaveDiskFull, TheOldSetStaysExactlyAsItWas) {
  if (::geteuid() != 0) {
    GTEST_SKIP() << "a full disk is made with a small tmpfs, which needs root; the injected "
                    "failures of SetSaveDamage cover the same steps";
  }
  // The mount covers the folder with an empty file system of 64 KB, so files put there from now on
  // share that small space.
  if (::mount("tmpfs", folder_.dir().c_str(), "tmpfs", 0, "size=64k") != 0) {
    GTEST_SKIP() << "no tmpfs can be mounted here: " << std::strerror(errno);
  }
  struct Unmount {
    const fs::path& dir;
    // Runs when the test body ends, also after a failed check returns early, and so before the
    // fixture's TempFolder deletes the directory, which cannot be removed while it is a mount
    // point. MNT_DETACH lets go even if something still holds the folder open.
    ~Unmount() { ::umount2(dir.c_str(), MNT_DETACH); }
  } unmount{folder_.dir()};

  // Has to follow the mount: files put earlier would be hidden beneath it.
  PutOldSet();
  // 128 KB is twice the whole disk, so the file given this content cannot fit, however little the
  // others take.
  const std::string big(128 * 1024, 'x');
  QuestionSetContent content = NewSet();
  const std::string failing = GetParam();
  if (failing == "lesson.txt") content.text = big;
  // The hole file is formatted from rows, so its bulk goes in as one row's answer field.
  if (failing == "lesson.ana") content.holes.push_back({"1", "0", "1", big});
  if (failing == "lesson.uso") content.decoys = big;
  ExpectSaveFails(content, FileOps::System(), failing, ENOSPC);
  // Compares the folder's names as well as the contents, so a temporary file left by the failed
  // save would show here.
  ExpectOldSet();
  // With room again the same save goes through.
  WriteQuestionFileSet(folder_.PathOf("lesson.txt"), NewSet(), nullptr);
  EXPECT_EQ(folder_.Get("lesson.uso"), NewSet().decoys);
}

INSTANTIATE_TEST_SUITE_P(WhichFileFills, SetSaveDiskFull,
                         ::testing::Values("lesson.txt", "lesson.ana", "lesson.uso"),
                         [](const auto& info) {
                           // Turns "lesson.txt" into "txt": googletest allows letters, digits and
                           // underscores in a parameter name, and a dot would be refused.
                           return std::string(info.param).substr(std::string("lesson.").size());
                         });

// --- Mode bits and links --------------------------------------------------------

TEST_F(SafeSave, ReplacedFilesKeepTheirModeBits) {
  PutOldSet();
  // Three different modes, so that a file given a sibling's mode or the default one is noticed.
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
  // New files ask for 0666, and the mask 027 leaves 0640 of it. The mask belongs to the whole
  // process, so it is put back right after the save.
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
  // A relative target is resolved from the folder the link stands in, not from the working
  // directory.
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
  // NewSet(false) has empty decoys, so the save must take lesson.uso away. What goes is the link's
  // own entry; its target keeps the old bytes.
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
  // The path given ends in .txt, yet the project is written to set1.prj beside it, here through
  // the link.
  WriteProjectFile(folder_.PathOf("set1.txt"), content, nullptr);
  EXPECT_TRUE(fs::is_symlink(folder_.dir() / "set1.prj"));
  EXPECT_EQ(folder_.Get("real/p.prj"), FormatProject(content));
  EXPECT_EQ(ModeOf(folder_.dir() / "real/p.prj"), 0640u);
}

}  // namespace
}  // namespace qv
