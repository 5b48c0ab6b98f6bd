// Printing through a real print system: the test starts a CUPS server of its
// own (its configuration, spool and socket in a temporary folder), adds a PDF
// queue of cups-pdf to it, prints the sample project from the window through
// the preview's print button (the print dialog answered through its seam, the
// real QPrinter and CUPS underneath), waits for the job, and compares the PDF
// that came out of the queue with what quorvane-export makes of the same
// project. It needs root (cupsd, and cups-pdf reads its queue's settings from
// /etc/cups); otherwise it skips.
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "Dialogs.h"
#include "RunTool.h"
#include "GuiTestSupport.h"
#include "MessageBox.h"
#include "PreviewDriver.h"
#include "PreviewWindow.h"
#include "widgets/RadioGroup.h"

using namespace qv;
using qv::test::Find;

using qv::test::RunTool;
using qv::test::ToolRun;

namespace {

const QString kCupsd = QStringLiteral("/usr/sbin/cupsd");
const QString kCupsPdfBackend = QStringLiteral("/usr/lib/cups/backend/cups-pdf");
const QString kCupsPdfPpd = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd");

bool WriteText(const QString& path, const QString& text) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  return file.write(text.toUtf8()) >= 0;
}

// A folder that the scheduler's filters (user lp) may enter or write.
bool MakeFolder(const QString& path, mode_t mode, bool groupLp) {
  if (!QDir().mkpath(path)) return false;
  if (groupLp) {
    const group* lp = getgrnam("lp");
    if (lp == nullptr || chown(QFile::encodeName(path).constData(), 0, lp->gr_gid) != 0) return false;
  }
  return chmod(QFile::encodeName(path).constData(), mode) == 0;
}

// A CUPS server of the test's own, reached through a socket in its folder, with
// one cups-pdf queue. Stopped, and every file it made removed, when destroyed.
class CupsServer {
 public:
  // Empty when the server runs; otherwise why it could not be started.
  QString Start() {
    if (!root_.isValid()) return QStringLiteral("no temporary folder");
    const QString r = root_.path();
    if (!MakeFolder(r, 0755, false) || !MakeFolder(r + "/etc", 0755, true) ||
        !MakeFolder(r + "/spool", 0710, true) || !MakeFolder(r + "/cache", 0770, true) ||
        !MakeFolder(r + "/run", 0755, true) || !MakeFolder(r + "/log", 0755, false) ||
        !MakeFolder(r + "/out", 0755, false)) {
      return QStringLiteral("cannot make the server's folders in %1").arg(r);
    }
    socket_ = r + "/cups.sock";
    const QString cupsd = QStringLiteral(
                              "LogLevel info\nListen %1\nBrowsing Off\nWebInterface No\n"
                              "DefaultAuthType None\n<Location />\n  Order allow,deny\n  Allow all\n"
                              "</Location>\n<Policy default>\n  <Limit All>\n    Order deny,allow\n"
                              "  </Limit>\n</Policy>\n")
                              .arg(socket_);
    const QString files = QStringLiteral(
                              "ServerRoot %1/etc\nRequestRoot %1/spool\nCacheDir %1/cache\n"
                              "StateDir %1/run\nAccessLog %1/log/access_log\nErrorLog %1/log/error_log\n"
                              "PageLog %1/log/page_log\nSystemGroup root\n")
                              .arg(r);
    if (!WriteText(r + "/cupsd.conf", cupsd) || !WriteText(r + "/cups-files.conf", files)) {
      return QStringLiteral("cannot write the server's configuration");
    }
    // cups-pdf reads the settings of the queue its device URI names from /etc/cups.
    queue_ = QStringLiteral("QuorvaneTest%1").arg(getpid());
    pdfConfig_ = QStringLiteral("/etc/cups/cups-pdf-%1.conf").arg(queue_);
    if (!WriteText(pdfConfig_, QStringLiteral("Out %1/out\nSpool %1/pdfspool\nAnonDirName %1/out\n"
                                              "Log %1/log\nGrp root\n")
                                   .arg(r))) {
      return QStringLiteral("cannot write %1").arg(pdfConfig_);
    }

    // The client library, Qt's print support included, finds the server here.
    qputenv("CUPS_SERVER", socket_.toLocal8Bit());
    cupsd_.setProcessChannelMode(QProcess::MergedChannels);
    cupsd_.start(kCupsd, {"-f", "-c", r + "/cupsd.conf", "-s", r + "/cups-files.conf"});
    if (!cupsd_.waitForStarted()) return QStringLiteral("cupsd did not start");
    if (!QTest::qWaitFor([this] { return Running(); }, 30000)) {
      return QStringLiteral("cupsd does not answer: %1").arg(QString::fromUtf8(cupsd_.readAll()));
    }
    // The PDF is turned into PostScript for cups-pdf by pdftocairo, which keeps
    // the text of the Japanese fonts readable in the PDF that comes out.
    const ToolRun added = RunTool(QStringLiteral("lpadmin"),
                              {"-p", queue_, "-E", "-v", "cups-pdf:/" + queue_, "-P", kCupsPdfPpd, "-o",
                               "PageSize=A4", "-o", "pdftops-renderer-default=pdftocairo"});
    if (added.status != 0) return QStringLiteral("lpadmin failed: %1").arg(added.out);
    if (RunTool(QStringLiteral("lpadmin"), {"-d", queue_}).status != 0) {
      return QStringLiteral("cannot make %1 the default printer").arg(queue_);
    }
    return {};
  }

  ~CupsServer() {
    if (cupsd_.state() != QProcess::NotRunning) {
      RunTool(QStringLiteral("lpadmin"), {"-x", queue_});
      cupsd_.terminate();
      if (!cupsd_.waitForFinished(30000)) cupsd_.kill();
      cupsd_.waitForFinished(5000);
    }
    if (!pdfConfig_.isEmpty()) QFile::remove(pdfConfig_);
    qunsetenv("CUPS_SERVER");
  }

  bool Running() const {
    return QFile::exists(socket_) &&
           RunTool(QStringLiteral("lpstat"), {"-r"}).out.contains(QStringLiteral("scheduler is running"));
  }
  // No job of the queue is waiting or being printed.
  bool Idle() const {
    const ToolRun jobs = RunTool(QStringLiteral("lpstat"), {"-o", queue_});
    return jobs.status == 0 && jobs.out.trimmed().isEmpty();
  }
  QString Queue() const { return queue_; }
  QStringList Printed() const {
    QDir out(root_.path() + "/out");
    QStringList pdfs;
    for (const QString& name : out.entryList({"*.pdf"}, QDir::Files, QDir::Name)) pdfs << out.filePath(name);
    return pdfs;
  }
  QString Log() const {
    QFile log(root_.path() + "/log/error_log");
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll().right(4000)) : QString();
  }

 private:
  QTemporaryDir root_{QStringLiteral("/tmp/quorvane-cups-XXXXXX")};
  QString socket_;
  QString queue_;
  QString pdfConfig_;
  mutable QProcess cupsd_;
};

int PageCount(const QString& pdf) {
  const QRegularExpression pages(QStringLiteral("Pages:\\s+(\\d+)"));
  const auto match = pages.match(RunTool(QStringLiteral("pdfinfo"), {pdf}).out);
  return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// The text of one page in drawing order, without blanks and without the
// characters of ASCII: on its way through PostScript the PDF keeps the
// character codes of the Japanese fonts, but those of the small subset that
// holds the Latin letters and digits are lost.
QString JapaneseTextOfPage(const QString& pdf, int page) {
  const QString text = RunTool(QStringLiteral("pdftotext"), {"-raw", "-enc", "UTF-8", "-f",
                                                             QString::number(page), "-l",
                                                             QString::number(page), pdf, "-"})
                           .out;
  QString kept;
  for (const QChar c : text) {
    if (c.unicode() >= 0x80 && !c.isSpace()) kept += c;
  }
  return kept;
}

}  // namespace

class TestCupsPrinting : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase();
  void sampleComesOutOfTheQueueAsTheExporterMakesIt();

 private:
  std::unique_ptr<CupsServer> server_;
};

void TestCupsPrinting::initTestCase() {
  if (geteuid() != 0) {
    QSKIP("skipped: printing through CUPS needs root (it starts its own cupsd and writes a "
          "cups-pdf queue setting in /etc/cups)");
  }
  for (const QString& file : {kCupsd, kCupsPdfBackend, kCupsPdfPpd}) {
    if (!QFile::exists(file)) {
      QSKIP(qPrintable(QStringLiteral("skipped: %1 is missing (Debian packages cups and "
                                      "printer-driver-cups-pdf)")
                           .arg(file)));
    }
  }
  for (const char* tool : {"lpadmin", "lpstat", "pdftotext", "pdfinfo"}) {
    if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty() &&
        !QFile::exists(QStringLiteral("/usr/sbin/") + tool)) {
      QSKIP(qPrintable(QStringLiteral("skipped: %1 is missing").arg(tool)));
    }
  }
  server_ = std::make_unique<CupsServer>();
  const QString failure = server_->Start();
  QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

void TestCupsPrinting::sampleComesOutOfTheQueueAsTheExporterMakesIt() {
  QTemporaryDir work;
  QVERIFY(work.isValid());
  // The sample names its question files relative to the source folder.
  QVERIFY(QDir::setCurrent(QStringLiteral(QV_SOURCE_DIR)));
  QVERIFY2(QPrinterInfo::availablePrinterNames().contains(server_->Queue()),
           qPrintable(QPrinterInfo::availablePrinterNames().join(", ")));

  // The window, made now that the queue exists, asks it for A4 paper at start.
  auto form = test::MakeForm();
  form->rgRandom->item(0)->click();  // choices in their order, as --no-shuffle
  FileDialog::setNextFileNames({QStringLiteral(QV_SOURCE_DIR "/examples/sample.prj")});
  Find<QPushButton>(form.get(), "btnProjectOpen")->click();
  QCOMPARE(MessageBox::takeShown().size(), 0);

  QString askedPrinter;
  PreviewWindow::setPrintDialogOverride([&](QPrinter& printer) {
    askedPrinter = printer.printerName();
    printer.setPrinterName(server_->Queue());
    printer.setPrintRange(QPrinter::AllPages);
    return true;
  });
  int previewPages = 0;
  test::PreviewDriver driver([&](PreviewWindow& w) {
    previewPages = w.pageCount();
    test::Click(w, "btnPrint");
  });
  Find<QPushButton>(form.get(), "btnPreview")->click();
  PreviewWindow::setPrintDialogOverride({});
  QCOMPARE(driver.opened(), 1);
  QCOMPARE(askedPrinter, server_->Queue());  // the dialog opened on the default printer
  QCOMPARE(MessageBox::takeShown().size(), 0);
  // Something was printed: the print number went on.
  QCOMPARE(Find<QLineEdit>(form.get(), "edPrnNum")->text(), QStringLiteral("2"));

  QTRY_VERIFY_WITH_TIMEOUT(server_->Idle() && server_->Printed().size() == 1, 120000);
  const QString printed = server_->Printed().first();

  const QString exported = work.filePath(QStringLiteral("exported.pdf"));
  const ToolRun exporter = RunTool(QStringLiteral(QV_EXPORT_BIN),
                               {"examples/sample.prj", "-o", exported, "--no-shuffle"},
                               QStringLiteral(QV_SOURCE_DIR));
  QVERIFY2(exporter.status == 0, qPrintable(exporter.out));

  const int pages = PageCount(exported);
  QVERIFY(pages >= 2);
  QCOMPARE(previewPages, pages);
  QVERIFY2(PageCount(printed) == pages, qPrintable(server_->Log()));
  for (int page = 1; page <= pages; ++page) {
    const QString want = JapaneseTextOfPage(exported, page);
    QVERIFY(!want.isEmpty());
    QCOMPARE(JapaneseTextOfPage(printed, page), want);
  }
  const QString firstPage = JapaneseTextOfPage(printed, 1);
  QVERIFY2(firstPage.contains(QStringLiteral("水の循環")) &&
               firstPage.contains(QStringLiteral("次の文章の")),
           qPrintable(firstPage));
  const QString size = RunTool(QStringLiteral("pdfinfo"), {printed}).out;
  QVERIFY2(size.contains(QStringLiteral("595 x 842 pts")), qPrintable(size));  // A4
}

QTEST_MAIN(TestCupsPrinting)
#include "tst_cups_printing.moc"
