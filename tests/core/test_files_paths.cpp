#include <gtest/gtest.h>

#include <string>

#include "files/PathNames.h"

namespace qv {
namespace {

// 表 and ソ end in the byte "\" (0x5C); inside a folder name they separate nothing.
const std::string kHyo = "\x95\x5C";
const std::string kSo = "\x83\x5C";

struct PathCase {
  std::string path;
  std::string fileName;
  std::string ana;
  std::string uso;
  std::string txt;
};

TEST(PathNames, FileNameAndSiblingsOfChosenPaths) {
  const PathCase cases[] = {
      {"C:\\work\\lesson.txt", "lesson.txt", "C:\\work\\lesson.ana", "C:\\work\\lesson.uso",
       "C:\\work\\lesson.txt"},
      // The first "." ends the base, not the last.
      {"C:\\work\\unit.3.txt", "unit.3.txt", "C:\\work\\unit.ana", "C:\\work\\unit.uso",
       "C:\\work\\unit.txt"},
      {"C:\\work\\lesson", "lesson", "C:\\work\\lesson.ana", "C:\\work\\lesson.uso",
       "C:\\work\\lesson.txt"},
      // A "." in a folder name is not part of the file name.
      {"C:\\v1.2\\lesson", "lesson", "C:\\v1.2\\lesson.ana", "C:\\v1.2\\lesson.uso",
       "C:\\v1.2\\lesson.txt"},
      {"C:\\" + kHyo + "\\lesson.txt", "lesson.txt", "C:\\" + kHyo + "\\lesson.ana",
       "C:\\" + kHyo + "\\lesson.uso", "C:\\" + kHyo + "\\lesson.txt"},
      {"C:\\" + kSo + kSo + "\\a.b.txt", "a.b.txt", "C:\\" + kSo + kSo + "\\a.ana",
       "C:\\" + kSo + kSo + "\\a.uso", "C:\\" + kSo + kSo + "\\a.txt"},
      // A file name that ends in 表 keeps it whole.
      {"C:\\work\\" + kHyo, kHyo, "C:\\work\\" + kHyo + ".ana", "C:\\work\\" + kHyo + ".uso",
       "C:\\work\\" + kHyo + ".txt"},
      // The drive colon separates too.
      {"C:lesson.txt", "lesson.txt", "C:lesson.ana", "C:lesson.uso", "C:lesson.txt"},
      {"/home/t/a.b.ana", "a.b.ana", "/home/t/a.ana", "/home/t/a.uso", "/home/t/a.txt"},
      {"/home/t.d/lesson", "lesson", "/home/t.d/lesson.ana", "/home/t.d/lesson.uso",
       "/home/t.d/lesson.txt"},
      {"a.b.ana", "a.b.ana", "a.ana", "a.uso", "a.txt"},
      {"lesson", "lesson", "lesson.ana", "lesson.uso", "lesson.txt"},
      {".hidden", ".hidden", ".ana", ".uso", ".txt"},
      {"C:\\work\\", "", "C:\\work\\.ana", "C:\\work\\.uso", "C:\\work\\.txt"},
      {"", "", ".ana", ".uso", ".txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(FileNameOfPath(c.path), c.fileName);
    EXPECT_EQ(SiblingPath(c.path, ".ana"), c.ana);
    EXPECT_EQ(SiblingPath(c.path, ".uso"), c.uso);
    EXPECT_EQ(SiblingPath(c.path, ".txt"), c.txt);
  }
}

TEST(PathNames, FileNameOffsetIsJustPastTheLastSeparator) {
  EXPECT_EQ(FileNameOffset("C:\\work\\lesson.txt"), 8u);
  EXPECT_EQ(FileNameOffset("C:\\" + kHyo + "\\x"), 6u);
  EXPECT_EQ(FileNameOffset("C:\\" + kHyo), 3u);
  EXPECT_EQ(FileNameOffset("lesson"), 0u);
  EXPECT_EQ(FileNameOffset("/a/b"), 3u);
}

}  // namespace
}  // namespace qv
