// What the desktop reads from an installed Quorvane: the desktop entry and the
// metainfo pass their validators, the MIME types recognise hole files by name
// and projects by content (and leave other programs' ".prj" files alone), the
// icons have their sizes, and the manual pages render without warnings.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMimeDatabase>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "Cp932Codec.h"
#include "RunTool.h"

using qv::test::RunTool;
using qv::test::ToolRun;

namespace {

const QString kAppId = QStringLiteral("org.quorvane.Quorvane");
const QString kHoles = QStringLiteral("application/x-quorvane-holes");
const QString kProject = QStringLiteral("application/x-quorvane-project");

// findExecutable searches the PATH and returns an empty string when the program is not installed.
// The tests turn that into a skip, so a machine without the tool does not count as a failure.
QString Tool(const char* name) { return QStandardPaths::findExecutable(QString::fromLatin1(name)); }

// The literals in this file are Unicode, while content detection looks at raw bytes. Test projects
// therefore go through the program's own Shift-JIS conversion before they are written.
QByteArray Sjis(const QString& text) { return QByteArray::fromStdString(qv::ToSjis(text)); }

}  // namespace

// Qt Test runs initTestCase once before the other slots, and a failure there keeps them from
// running. A slot ending in _data fills the table from which the slot of the same name is run,
// once for each row.
class TestDesktopFiles : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase();
  void desktopEntryIsValid();
  void metainfoIsValid();
  void mimeTypes_data();
  void mimeTypes();
  void iconsHaveTheirSizes();
  void manualPagesRenderWithoutWarnings_data();
  void manualPagesRenderWithoutWarnings();

 private:
  // Holds the compiled MIME definitions and has to outlive every lookup. Both directories are
  // deleted with the test object.
  QTemporaryDir mimeRoot_;
  QTemporaryDir files_;
  // Stays false when update-mime-database is not installed. Then only mimeTypes() is skipped and
  // the other tests still run.
  bool mimeReady_ = false;
};

void TestDesktopFiles::initTestCase() {
  QVERIFY(mimeRoot_.isValid() && files_.isValid());
  // The definitions compiled as the package's trigger compiles them, and put
  // before the system's for QMimeDatabase, which has not been used yet.
  const QString packages = mimeRoot_.path() + "/mime/packages";
  // QFile::copy creates no folders, so the packages folder has to exist before the definition is
  // copied into it.
  QVERIFY(QDir().mkpath(packages));
  QVERIFY(QFile::copy(QStringLiteral(QV_DATA_DIR "/") + kAppId + ".mime.xml", packages + "/" + kAppId + ".xml"));
  const QString update = Tool("update-mime-database");
  if (!update.isEmpty()) {
    // The tool is given the mime folder, not packages below it: it reads the packages and writes
    // its compiled files beside them.
    const ToolRun compiled = RunTool(update, {mimeRoot_.path() + "/mime"});
    QVERIFY2(compiled.status == 0, qPrintable(compiled.out));
    mimeReady_ = true;
  }
  // /usr/share stays in the list so that the system's types still compete with the program's own.
  // XDG_DATA_HOME is redirected too, or definitions in the home folder of whoever runs the test
  // could change the result.
  qputenv("XDG_DATA_DIRS", (mimeRoot_.path() + ":/usr/share").toLocal8Bit());
  qputenv("XDG_DATA_HOME", mimeRoot_.path().toLocal8Bit());
}

void TestDesktopFiles::desktopEntryIsValid() {
  const QString validate = Tool("desktop-file-validate");
  if (validate.isEmpty()) QSKIP("desktop-file-validate is missing (Debian package desktop-file-utils)");
  const QString entry = QStringLiteral(QV_DATA_DIR "/") + kAppId + ".desktop";
  const ToolRun run = RunTool(validate, {entry});
  QVERIFY2(run.status == 0, qPrintable(run.out));
  // Hints are allowed (two main categories are asked for); errors and warnings are not.
  QVERIFY2(!run.out.contains(QStringLiteral("error:")) && !run.out.contains(QStringLiteral("warning:")),
           qPrintable(run.out));

  QFile file(entry);
  QVERIFY(file.open(QIODevice::ReadOnly));
  // The checks below compare whole lines, so a changed order of values, a missing final semicolon
  // or a CR before the line feed makes them fail.
  const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
  for (const char* line : {"Name=Quorvane", "Categories=Education;Office;", "Exec=quorvane %f"}) {
    QVERIFY2(lines.contains(QString::fromLatin1(line)), line);
  }
  QVERIFY(lines.contains(QStringLiteral("MimeType=") + kHoles + ";" + kProject + ";"));
  // "^Comment=" does not match "Comment[ja]=", so the two filters count separate lines: exactly
  // one plain comment, and one Japanese comment that must not be empty.
  QVERIFY(lines.filter(QRegularExpression(QStringLiteral("^Comment="))).size() == 1);
  QVERIFY(lines.filter(QRegularExpression(QStringLiteral("^Comment\\[ja\\]=.+"))).size() == 1);
}

void TestDesktopFiles::metainfoIsValid() {
  const QString appstream = Tool("appstreamcli");
  if (appstream.isEmpty()) QSKIP("appstreamcli is missing (Debian package appstream)");
  const QString metainfo = QStringLiteral(QV_BUILD_DATA_DIR "/") + kAppId + ".metainfo.xml";
  // Without --no-net the validator would also try the web addresses in the file, and the result
  // would depend on the connection.
  const ToolRun run = RunTool(appstream, {"validate", "--no-net", metainfo});
  QVERIFY2(run.status == 0, qPrintable(run.out));
  QFile file(metainfo);
  QVERIFY(file.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(file.readAll());
  QVERIFY(text.contains(QStringLiteral("<p xml:lang=\"ja\">")));
  QVERIFY(text.contains(QStringLiteral("<caption xml:lang=\"ja\">")));
  // This rejects every @ in the file, so ordinary text such as a mail address would fail here as
  // well.
  QVERIFY(!text.contains(QLatin1Char('@')));  // every placeholder was filled in
  // Every screenshot named is one of those kept for publishing.
  const QRegularExpression image(QStringLiteral("<image>[^<]*/screenshots/([^<]+)</image>"));
  int images = 0;
  // it.next() in the body advances the iterator, which leaves the loop header free to count. An
  // image address ending in /screenshots/main.png captures "main.png".
  for (auto it = image.globalMatch(text); it.hasNext(); ++images) {
    const QString name = it.next().captured(1);
    // A QImage is null both when the file is absent and when it cannot be decoded, so either case
    // fails.
    QVERIFY2(!QImage(QStringLiteral(QV_DATA_DIR "/screenshots/") + name).isNull(), qPrintable(name));
  }
  // Without this check a metainfo file with no matching image would pass, as the loop would never
  // run.
  QVERIFY(images > 0);
}

void TestDesktopFiles::mimeTypes_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QByteArray>("content");
  QTest::addColumn<QString>("type");  // empty: any type but the program's own

  // The rows set1 to set4 share one layout: this settings line, three sentence lines, then any
  // number of lines with a path and a number.
  const QByteArray settings = Sjis(QStringLiteral("ＭＳ 明朝")) + ",11,60,30,30,30,30\r\n";
  const QByteArray sentence = Sjis(QStringLiteral("次の文章の(")) + "...\r\n";
  QTest::newRow("hole file") << "water.ana" << QByteArray("2,0,4,Tokyo\r\n") << kHoles;
  QTest::newRow("hole file in capitals") << "WATER.ANA" << QByteArray("2,0,4,Tokyo\r\n") << kHoles;
  QTest::newRow("project as saved at start")
      << "set1.prj" << settings + sentence + sentence + sentence + "C:\\work\\lesson.ana,1\r\n" << kProject;
  QTest::newRow("project with sentences of its own")
      << "set2.prj" << settings + "Fill in.\r\nWrite.\r\nAnswer.\r\n/home/t/unit.ana,4\r\n" << kProject;
  QTest::newRow("project with Windows paths in capitals")
      << "set3.prj" << settings + "a\r\nb\r\nc\r\nC:\\WORK\\UNIT.ANA,3\r\n" << kProject;
  // With no question file listed, recognition has to succeed on the settings and sentence lines
  // alone.
  QTest::newRow("project without rows") << "set4.prj" << settings + sentence + sentence + sentence << kProject;
  // The content column is unused in this row: mimeTypes() looks for this name and reads the
  // example from the source tree.
  QTest::newRow("the sample") << "sample.prj" << QByteArray() << kProject;
  QTest::newRow("map projection")
      << "roads.prj"
      << QByteArray("PROJCS[\"WGS_1984_UTM_Zone_54N\",GEOGCS[\"GCS_WGS_1984\",DATUM[\"D_WGS_1984\"]]]")
      << QString();
  QTest::newRow("another program's project")
      << "build.prj" << QByteArray("[Project]\r\nName=Robot\r\nFiles=main.c,io.c\r\n") << QString();
  // With no content to go by, the suffix alone must not make a file a project.
  QTest::newRow("empty .prj") << "empty.prj" << QByteArray() << QString();
}

void TestDesktopFiles::mimeTypes() {
  if (!mimeReady_) QSKIP("update-mime-database is missing (Debian package shared-mime-info)");
  QFETCH(QString, name);
  QFETCH(QByteArray, content);
  QFETCH(QString, type);
  QString path = files_.filePath(name);
  if (name == QStringLiteral("sample.prj")) {
    path = QStringLiteral(QV_SOURCE_DIR "/examples/sample.prj");
  } else {
    // The inner scope matters: the destructor closes and flushes the file before the lookup below
    // reads it.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
  }
  const QMimeType found = QMimeDatabase().mimeTypeForFile(path);
  if (type.isEmpty()) {
    QVERIFY2(found.name() != kHoles && found.name() != kProject, qPrintable(found.name()));
  } else {
    QCOMPARE(found.name(), type);
    // The parent type lets programs that handle plain text accept these files too.
    QVERIFY(found.inherits(QStringLiteral("text/plain")));
  }
}

void TestDesktopFiles::iconsHaveTheirSizes() {
  const QString pngs = QStringLiteral(QV_BUILD_DATA_DIR "/icons");
  if (!QDir(pngs).exists()) QSKIP("the PNG icons were not made (rsvg-convert is missing: librsvg2-bin)");
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    // Both %2 marks take the size, so 16 gives a path ending in
    // /16x16/apps/org.quorvane.Quorvane.png.
    const QString file = QStringLiteral("%1/%2x%2/apps/%3.png").arg(pngs).arg(size).arg(kAppId);
    const QImage image(file);
    QVERIFY2(!image.isNull(), qPrintable(file));
    QCOMPARE(image.size(), QSize(size, size));
    // Drawn, not blank: the sheet's outline is opaque, the corners are clear.
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(image.pixel(size / 2, size / 2)), 255);
  }
}

void TestDesktopFiles::manualPagesRenderWithoutWarnings_data() {
  QTest::addColumn<QString>("page");
  QTest::newRow("quorvane") << "quorvane.1";
  QTest::newRow("quorvane-export") << "quorvane-export.1";
}

void TestDesktopFiles::manualPagesRenderWithoutWarnings() {
  QFETCH(QString, page);
  const QString man = Tool("man");
  if (man.isEmpty()) QSKIP("man is missing (Debian package man-db)");
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // A fixed width and locale keep line breaks, and the warnings that depend on them, the same on
  // every machine.
  env.insert(QStringLiteral("MANWIDTH"), QStringLiteral("80"));
  env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
  process.setProcessEnvironment(env);
  process.start(man, {"--warnings", "-E", "UTF-8", "-l", QStringLiteral(QV_DATA_DIR "/man/") + page});
  // False here means that man did not start or was still running after 60 seconds.
  QVERIFY(process.waitForFinished(60000));
  const QString errors = QString::fromUtf8(process.readAllStandardError());
  const QString text = QString::fromUtf8(process.readAllStandardOutput());
  QCOMPARE(process.exitCode(), 0);
  // Formatting warnings go to standard error and need not change the exit code, so both are
  // checked.
  QVERIFY2(errors.isEmpty(), qPrintable(errors));
  for (const char* section : {"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "EXIT STATUS", "SEE ALSO"}) {
    QVERIFY2(text.contains(QString::fromLatin1(section)), section);
  }
}

// The class is declared in a .cpp file, so the moc output has to be included below it to supply
// its meta-object code.
QTEST_MAIN(TestDesktopFiles)
#include "tst_desktop_files.moc"
