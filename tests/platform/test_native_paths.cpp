// Paths with Japanese names between the window's texts, the Shift-JIS names
// the files store and the system's own paths: a set in a folder such as
// 先生\デスクトップ\理科 is saved and read back on every system.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "Cp932Codec.h"
#include "NativePaths.h"
#include "files/QuestionFileSet.h"
#include "files/TextFile.h"

namespace qv {
namespace {

TEST(NativePaths, JapaneseNamesGoToTheSystemAndBackWhole) {
  for (const QString& text : {QStringLiteral("C:/Users/先生/デスクトップ/理科/水の循環.txt"),
                              QStringLiteral("/home/先生/理科/①～③.ana"), QStringLiteral("plain/lesson.uso")}) {
    EXPECT_EQ(TextOfNativePath(NativePathOfText(text)), text);
    const SjisPath sjis = SjisPathOf(text);
    EXPECT_TRUE(sjis.lost.isEmpty()) << qPrintable(text);
    EXPECT_EQ(TextOfNativePath(NativePathOfSjis(sjis.bytes)), text);
  }
}

TEST(NativePaths, SetInAFolderWithAJapaneseNameIsSavedAndReadBack) {
  QTemporaryDir temp;
  ASSERT_TRUE(temp.isValid());
  const QString folder = temp.filePath(QStringLiteral("先生/デスクトップ/理科"));
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString textPath = folder + QStringLiteral("/水の循環.txt");
  const SjisPath sjis = SjisPathOf(textPath);
  ASSERT_TRUE(sjis.lost.isEmpty());

  const QuestionSetContent content{ToSjis(QStringLiteral("水は蒸発して雲になる。\r\n")),
                                   {{"1", "0", "2", ToSjis(QStringLiteral("水"))}},
                                   ToSjis(QStringLiteral("氷"))};
  WriteQuestionFileSet(sjis.bytes, content, NativePathOfSjis);

  for (const char* name : {"/水の循環.txt", "/水の循環.ana", "/水の循環.uso"}) {
    EXPECT_TRUE(QFile::exists(folder + QString::fromUtf8(name))) << name;
  }
  EXPECT_EQ(ReadQuestionText(MakeFileRef(sjis.bytes, NativePathOfSjis)), content.text);
  EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 3);
}

}  // namespace
}  // namespace qv
