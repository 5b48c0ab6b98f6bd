// Reproducible worksheets: with --seed and SOURCE_DATE_EPOCH, separate runs of
// the program write byte-identical PDFs that record the given date.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTimeZone>

#include "ExportFixture.h"
#include "SourceDateEpoch.h"

namespace qv::exporter {
namespace {

// Runs the program from the repository root (the sample's paths are relative
// to it) with SOURCE_DATE_EPOCH set to epoch, or unset when epoch is null.
int RunProgram(const QStringList& args, const QByteArray& epoch, QString* err = nullptr) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // The inherited variable goes first, so a null epoch means unset even when the test run itself
  // has SOURCE_DATE_EPOCH in its environment. An empty but non-null array is still inserted, as a
  // variable set to nothing, which the program has to refuse.
  env.remove(QStringLiteral("SOURCE_DATE_EPOCH"));
  if (!epoch.isNull()) env.insert(QStringLiteral("SOURCE_DATE_EPOCH"), QString::fromLatin1(epoch));
  p.setProcessEnvironment(env);
  p.setWorkingDirectory(QStringLiteral(QV_SOURCE_DIR));
  p.start(QStringLiteral(QV_EXPORT_BIN), args);
  // A run that cannot start, crashes or takes longer than two minutes gives -1, which no test
  // expects. In the case here err is left as it was, so the failure message may be empty.
  if (!p.waitForFinished(120000)) return -1;
  if (err) *err = QString::fromUtf8(p.readAllStandardError());
  return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

TEST(Reproducible, SeedAndSourceDateEpochGiveTheSameBytesInEveryRun) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // Separate processes: the font objects' order and the date are what
  // differed from run to run.
  QList<QByteArray> pdfs;
  for (int run = 0; run < 3; ++run) {
    const QString pdf = dir.filePath(QStringLiteral("run%1.pdf").arg(run));
    QString err;
    ASSERT_EQ(RunProgram({QStringLiteral("examples/sample.prj"), QStringLiteral("-o"), pdf,
                          QStringLiteral("--seed"), QStringLiteral("7")},
                         QByteArrayLiteral("1700000000"), &err),
              0)
        << err.toStdString();
    pdfs.push_back(ReadAll(pdf));
  }
  // Three empty reads would compare equal, so the first file must hold something before the
  // comparisons mean anything.
  ASSERT_FALSE(pdfs[0].isEmpty());
  EXPECT_EQ(pdfs[0], pdfs[1]);
  EXPECT_EQ(pdfs[0], pdfs[2]);
  // 1700000000 is 2023-11-14 22:13:20 UTC.
  EXPECT_TRUE(pdfs[0].contains("/CreationDate (D:20231114221320Z)"));

  // Another date changes the date and nothing else.
  const QString other = dir.filePath(QStringLiteral("other.pdf"));
  ASSERT_EQ(RunProgram({QStringLiteral("examples/sample.prj"), QStringLiteral("-o"), other,
                        QStringLiteral("--seed"), QStringLiteral("7")},
                       QByteArrayLiteral("0")),
            0);
  QByteArray otherBytes = ReadAll(other);
  ASSERT_TRUE(otherBytes.contains("/CreationDate (D:19700101000000Z)"));
  // Both dates are 17 characters long, so replacing one by the other moves no later byte and the
  // offsets recorded in the PDF still agree. What remains after the replacement must equal the
  // first run byte for byte.
  otherBytes.replace("D:19700101000000Z", "D:20231114221320Z");
  EXPECT_EQ(otherBytes, pdfs[0]);
}

TEST(Reproducible, AMalformedSourceDateEpochStopsTheExportAndWritesNothing) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString pdf = dir.filePath(QStringLiteral("w.pdf"));
  // All the values share one output path, so a file left by any of them is noticed. The empty
  // value belongs here: set to nothing is an error, while unset is not.
  for (const QByteArray& bad : {QByteArrayLiteral("yesterday"), QByteArrayLiteral("-5"),
                                QByteArrayLiteral(""), QByteArrayLiteral("1e9")}) {
    QString err;
    EXPECT_EQ(RunProgram({QStringLiteral("examples/sample.prj"), QStringLiteral("-o"), pdf}, bad, &err), 1)
        << bad.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("SOURCE_DATE_EPOCH"))) << err.toStdString();
    EXPECT_FALSE(QFile::exists(pdf));
  }
}

TEST(Reproducible, SourceDateEpochValues) {
  struct Case {
    QByteArray value;
    bool date;
    bool error;
    qint64 seconds;
  };
  // Each row expects one of three outcomes: neither date nor error when the variable is unset, a
  // date, or an error. The seconds count only in rows with a date. The last value has 23 digits
  // and does not fit in 64 bits, so it must be refused, not wrapped round.
  const Case cases[] = {
      {QByteArray(), false, false, 0},          // not set
      {QByteArrayLiteral("0"), true, false, 0},
      {QByteArrayLiteral("1700000000"), true, false, 1700000000},
      {QByteArrayLiteral("253402300799"), true, false, 253402300799LL},  // 9999-12-31T23:59:59Z
      {QByteArrayLiteral("253402300800"), false, true, 0},  // a five-digit year
      {QByteArrayLiteral(""), false, true, 0},
      {QByteArrayLiteral(" 12"), false, true, 0},
      {QByteArrayLiteral("+12"), false, true, 0},
      {QByteArrayLiteral("-1"), false, true, 0},
      {QByteArrayLiteral("12s"), false, true, 0},
      {QByteArrayLiteral("99999999999999999999999"), false, true, 0},
  };
  for (const Case& c : cases) {
    const SourceDate d = ParseSourceDateEpoch(c.value);
    EXPECT_EQ(d.date.has_value(), c.date) << c.value.toStdString();
    EXPECT_EQ(!d.error.isEmpty(), c.error) << c.value.toStdString();
    if (d.date) {
      EXPECT_EQ(d.date->toSecsSinceEpoch(), c.seconds);
      // The seconds since the epoch are the same in every time zone, so the zone needs a check of
      // its own.
      EXPECT_EQ(d.date->timeZone(), QTimeZone::utc());
    }
  }
}

}  // namespace
}  // namespace qv::exporter
