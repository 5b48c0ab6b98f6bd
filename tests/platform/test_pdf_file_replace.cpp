// A PDF written over a file of the same name: the new file whole, or the old
// one as it was.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include "../core/FailingFileOps.h"
#include "Cp932Codec.h"
#include "PdfExport.h"
#include "TplPrev.h"
#include "NativePaths.h"
#include "WholeFileReplace.h"

namespace qv {
namespace {

QByteArray Read(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool Write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

TEST(PdfExport, ReplacesAFileOfTheSameNameWholeOrLeavesItAsItWas) {
  const QDateTime date = QDateTime::fromSecsSinceEpoch(1700000000, QTimeZone::utc());
  TplPrev sheet;
  sheet.SetForceA4(true);
  sheet.StartDocument();
  sheet.SetFontName(ToSjis(QStringLiteral("ＭＳ 明朝")));
  sheet.DrawText(300, 300, ToSjis(QStringLiteral("吾輩は猫である。")));
  sheet.EndDocument();
  QBuffer expected;
  expected.open(QIODevice::WriteOnly);
  ASSERT_TRUE(WritePdf(sheet, expected, QStringLiteral("印刷プレビュー"), 600, date));

  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("問題.pdf"));
  // An older, longer file: none of its bytes may be left behind the new ones.
  const QByteArray older = QByteArray(expected.data().size() * 3, 'x');
  ASSERT_TRUE(Write(path, older));
  ASSERT_TRUE(WritePdf(sheet, path, QStringLiteral("印刷プレビュー"), 600, {}, date));
  EXPECT_EQ(Read(path), expected.data());
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("問題.pdf")});

  // What cannot be written leaves the file there as it was.
  ASSERT_TRUE(Write(path, older));
  TplPrev empty;
  EXPECT_FALSE(WritePdf(empty, path));
  EXPECT_EQ(Read(path), older);
  // A file without a date of Qt's form is no PDF of ours: left as it is.
  EXPECT_FALSE(SetPdfCreationDate(path, date));
  EXPECT_EQ(Read(path), older);
  EXPECT_FALSE(WritePdf(sheet, dir.filePath(QStringLiteral("無い/問題.pdf"))));
  // A file the teacher made read-only is not written over.
  ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
  EXPECT_FALSE(WritePdf(sheet, path));
  ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
  EXPECT_EQ(Read(path), older);
}

TEST(PdfExport, AFileThatCannotBeFinishedLeavesTheOldOneWhole) {
  using test::FailingFileOps;
  using Step = FailingFileOps::Step;
  struct Case {
    const char* name;
    Step step;
    SystemError err;
  };
  const Case cases[] = {
      {"disk full while writing", Step::Write, file_errors::kDiskFull},
      {"device failing at the flush", Step::Sync, file_errors::kIoError},
      {"file held by another program at the rename", Step::Rename, file_errors::kBusy},
  };
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("問題.pdf"));
  const QByteArray older = "%PDF-1.4 the sheet printed last week";
  for (const Case& c : cases) {
    ASSERT_TRUE(Write(path, older));
    // Names the new file and its temporary beside it alike.
    FailingFileOps ops(c.step, NativePathOfText(path).filename().string(), c.err);
    EXPECT_FALSE(ReplaceWholeFile(path, QByteArray(100000, 'p'), ops)) << c.name;
    EXPECT_TRUE(ops.Failed()) << c.name;
    EXPECT_EQ(Read(path), older) << c.name;
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("問題.pdf")}) << c.name;
  }
}

}  // namespace
}  // namespace qv
