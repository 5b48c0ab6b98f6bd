// The creation date put into a written PDF: the same length, so that the
// cross-reference offsets of the file stay right.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include "PdfExport.h"

namespace qv {
namespace {

TEST(PdfCreationDate, ReplacesQtsDateInUtcKeepingItsLength) {
  struct Case {
    QByteArray written;   // as Qt wrote it
    QByteArray expected;  // after setting 2023-11-14 22:13:20 UTC
    bool ok;
  };
  const Case cases[] = {
      {"/CreationDate (D:20261216074504Z)\n", "/CreationDate (D:20231114221320Z)\n", true},
      {"/CreationDate (D:20261216164504+09'00')\n", "/CreationDate (D:20231114221320+00'00')\n", true},
      {"/CreationDate (D:20261216024504-05'00')\n", "/CreationDate (D:20231114221320+00'00')\n", true},
      {"/Producer (Qt)\n", "/Producer (Qt)\n", false},              // no date
      {"/CreationDate (D:2026)\n", "/CreationDate (D:2026)\n", false},  // not Qt's form
  };
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QDateTime date = QDateTime::fromSecsSinceEpoch(1700000000, QTimeZone::utc());
  for (const Case& c : cases) {
    const QString path = dir.filePath(QStringLiteral("a.pdf"));
    const QByteArray head = "%PDF-1.4\n1 0 obj\n<<\n";
    const QByteArray tail = ">>\nendobj\nstartxref\n123\n%%EOF\n";
    {
      QFile f(path);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
      f.write(head + c.written + tail);
    }
    EXPECT_EQ(SetPdfCreationDate(path, date), c.ok) << c.written.toStdString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), head + c.expected + tail) << c.written.toStdString();
  }
}

}  // namespace
}  // namespace qv
