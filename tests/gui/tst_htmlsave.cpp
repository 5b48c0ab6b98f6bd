// "Webページで保存" on the printing tab: the preview's checks first, then the
// save dialog with its filter and the overwrite question, then one UTF-8 page.
// Question file sets are written into a temporary folder; every dialog and
// message box is answered through the seams.
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "Cp932Codec.h"
#include "Dialogs.h"
#include "GuiTestSupport.h"
#include "MessageBox.h"
#include "widgets/RadioGroup.h"

using namespace qv;
using qv::test::Find;

namespace {

// Also used to tell which dialog came last. Adding a file to the list opens a dialog too, so
// finding this filter means that the HTML save dialog was really reached.
const QString kHtmlFilter = QStringLiteral("Webページ (*.html)|*.html");

// A file that cannot be opened gives the same empty result as an empty one, so callers compare
// with expected content and check existence separately.
QByteArray ReadBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The worked example: "私はAとBが好きです。" with holes A and B.
QString WriteAbSet(const QString& dir) {
  // In Shift-JIS 私は takes bytes 0 to 3, A is byte 4, と takes 5 and 6, and B is byte 7. These are
  // the starts in the hole file. The path of the hole file is returned, since that is what goes
  // into the list.
  test::WriteSjisFile(dir + "/lesson.txt", QStringLiteral("私はAとBが好きです。\r\n"));
  test::WriteSjisFile(dir + "/lesson.ana", QStringLiteral("2,4,1,A\r\n2,7,1,B\r\n"));
  return dir + "/lesson.ana";
}

// n one-character holes, one per line.
QString WriteManyHoles(const QString& dir, int n) {
  // Each line is "x" and CR LF, 3 bytes, so hole i starts at i * 3. With n = 21 the last one
  // starts at 60.
  QString text, holes;
  for (int i = 0; i < n; ++i) {
    text += QStringLiteral("x\r\n");
    holes += QStringLiteral("2,%1,1,x\r\n").arg(i * 3);
  }
  test::WriteSjisFile(dir + "/many.txt", text);
  test::WriteSjisFile(dir + "/many.ana", holes);
  return dir + "/many.ana";
}

// Patterns count from 1 and the group's items from 0. The pattern is clicked before the file is
// added, so that the new row is made with it.
void AddRow(TForm1& form, const QString& path, int pattern) {
  form.rgAnswerPattern->item(pattern - 1)->click();
  FileDialog::setNextFileNames({path});
  Find<QPushButton>(&form, "btnAddFile")->click();
}

// The click runs the checks, the dialog and the writing before it returns, so names and answers
// must be queued beforehand.
void SaveHtml(TForm1& form) { Find<QPushButton>(&form, "btnHtmlSave")->click(); }

}  // namespace

// QtTest calls init() and cleanup() around each test function, and for a data-driven one around
// each row, so no page or question set carries over.
class TestHtmlSave : public QObject {
  Q_OBJECT
 private slots:
  void init();
  void cleanup();

  void buttonStandsInTheRowOfTheTab();
  void savesOnePageUnderTheChosenName();
  void previewStateIsLeftAsItWas();
  void checksOfThePreviewComeFirst_data();
  void checksOfThePreviewComeFirst();
  void existingFileIsReplacedOnlyOnYes();
  void cancelAndEmptySelectionWriteNothing();
  void fileThatCannotBeCreatedIsReported();

 private:
  // Created in init() and deleted in cleanup(), so path() may be called only between the two.
  QTemporaryDir* dir_ = nullptr;
  // With the system's separators, as the program's dialogs give paths.
  QString path(const QString& name = {}) const {
    return QDir::toNativeSeparators(name.isEmpty() ? dir_->path() : dir_->filePath(name));
  }
};

// If this check fails, QtTest skips the test function, so no test runs without a folder.
void TestHtmlSave::init() {
  dir_ = new QTemporaryDir;
  QVERIFY(dir_->isValid());
}

// Also runs after a failed test, so the folder is removed then too. The forms are local to the
// test functions and are gone by this time.
void TestHtmlSave::cleanup() {
  delete dir_;
  dir_ = nullptr;
}

// Compares positions instead of fixed numbers, so the row may be moved as a whole. geometry() is
// relative to the parent widget, so these comparisons mean something only among buttons on the
// same tab.
void TestHtmlSave::buttonStandsInTheRowOfTheTab() {
  auto form = test::MakeForm();
  auto* button = Find<QPushButton>(form.get(), "btnHtmlSave");
  QCOMPARE(button->text(), QStringLiteral("Webページで保存"));
  QCOMPARE(button->parentWidget(), form->TabSheet2);
  // In the top row, between the copy button and the preview, overlapping neither.
  for (const char* name : {"btnCpyClipB", "btnPreview", "btnProjectSave"}) {
    const QRect other = Find<QPushButton>(form.get(), name)->geometry();
    QVERIFY2(!button->geometry().intersects(other), name);
    QCOMPARE(button->geometry().top(), other.top());
    QCOMPARE(button->geometry().height(), other.height());
  }
  QVERIFY(button->geometry().left() > Find<QPushButton>(form.get(), "btnCpyClipB")->geometry().right());
  QVERIFY(button->geometry().right() < Find<QPushButton>(form.get(), "btnPreview")->geometry().left());
  // Its caption fits.
  QVERIFY(button->sizeHint().width() <= button->width() + 8);
}

void TestHtmlSave::savesOnePageUnderTheChosenName() {
  auto form = test::MakeForm();
  form->rgRandom->item(0)->click();
  AddRow(*form, WriteAbSet(path()), 1);
  Find<QLineEdit>(form.get(), "edPrnNum")->setText(QStringLiteral("9"));
  // A name typed without its extension gets ".html".
  FileDialog::setNextFileName(path("sheet"));
  SaveHtml(*form);

  QCOMPARE(FileDialog::lastFilter(), kHtmlFilter);
  QVERIFY(MessageBox::takeShown().isEmpty());
  const QByteArray bytes = ReadBytes(path("sheet.html"));
  // Validity is checked on the raw bytes, because QString::fromUtf8 replaces bad sequences without
  // an error and would hide them.
  QVERIFY(IsValidUtf8(bytes.toStdString()));
  const QString page = QString::fromUtf8(bytes);
  QVERIFY(page.startsWith(QStringLiteral("<!DOCTYPE html>\n<html lang=\"ja\">")));
  QVERIFY(page.contains(QStringLiteral("<p class=\"number\">問題No.9</p>")));
  QVERIFY(page.contains(QStringLiteral("私は<span class=\"blank\" data-blank=\"1\"")));
  // Two holes must give two blanks. The next checks want them numbered and the choices listed, and
  // rule out the plain-text bracket form of a blank.
  QCOMPARE(page.count(QStringLiteral("class=\"blank\"")), 2);
  QVERIFY(page.contains(QStringLiteral("aria-label=\"空欄2\"")));
  QVERIFY(page.contains(QStringLiteral("<li>①A</li><li>②B</li>")));
  QVERIFY(!page.contains(QStringLiteral("( ①")));
  QCOMPARE(QDir(path()).entryList({QStringLiteral("*.html")}), QStringList{QStringLiteral("sheet.html")});
}

// Saving a page shares the preview's checks but must not act like a preview. A print number raised
// by the save, for instance, would change the next printed sheet.
void TestHtmlSave::previewStateIsLeftAsItWas() {
  auto form = test::MakeForm();
  AddRow(*form, WriteAbSet(path()), 4);
  FileDialog::setNextFileName(path("a.html"));
  SaveHtml(*form);
  QVERIFY(QFile::exists(path("a.html")));
  // No preview ran: no created text, no copy button, no working lists, and the
  // print number as it was.
  QVERIFY(form->Created.Empty());
  QVERIFY(!Find<QPushButton>(form.get(), "btnCpyClipB")->isEnabled());
  QVERIFY(form->Worksheet.empty());
  QCOMPARE(Find<QLineEdit>(form.get(), "edPrnNum")->text(), QStringLiteral("1"));
  QCOMPARE(form->plPrev1->PageCount(), 0);
}

void TestHtmlSave::checksOfThePreviewComeFirst_data() {
  QTest::addColumn<QString>("what");
  QTest::addColumn<QString>("message");
  // The limit is 20 choices, so the test makes 21 holes, the smallest number that must be refused.
  QTest::newRow("too many for pattern 1") << "many" << "many.ana\r\nの記号選択肢データ数が20を超えているので印刷できません。";
  QTest::newRow("text file gone") << "notext" << "lesson.txt\r\nが見つからないので印刷できません。";
  QTest::newRow("hole file gone") << "nohole" << "lesson.ana\r\nが見つからないので印刷できません。";
  QTest::newRow("no whole number") << "badnumber" << "'x' は整数ではありません";
}

void TestHtmlSave::checksOfThePreviewComeFirst() {
  QFETCH(QString, what);
  QFETCH(QString, message);
  auto form = test::MakeForm();
  if (what == QStringLiteral("many")) {
    AddRow(*form, WriteManyHoles(path(), 21), 1);
  } else {
    // The row is added while the set is still complete, and the damage is done afterwards. The
    // fault is therefore met by the save and not when the file joins the list.
    const QString ana = WriteAbSet(path());
    AddRow(*form, ana, 1);
    if (what == QStringLiteral("notext")) QVERIFY(QFile::remove(path("lesson.txt")));
    if (what == QStringLiteral("nohole")) QVERIFY(QFile::remove(ana));
    if (what == QStringLiteral("badnumber")) test::WriteSjisFile(ana, QStringLiteral("x,4,1,A\r\n"));
  }
  // Clears beeps left from the setup, so the count below belongs to the save.
  MessageBox::takeBeeps();
  // A usable name is queued on purpose: if the dialog opened in spite of the failed check,
  // never.html would be written and the last check would fail.
  FileDialog::setNextFileName(path("never.html"));
  SaveHtml(*form);

  const QList<MessageBox::Shown> shown = MessageBox::takeShown();
  QCOMPARE(shown.size(), 1);
  QCOMPARE(shown.first().text, message);
  // The limit and missing files are refused with the beep, as in the preview.
  if (what != QStringLiteral("badnumber")) QCOMPARE(MessageBox::takeBeeps(), 1);
  // No name was asked for and nothing was written.
  QVERIFY(FileDialog::lastFilter() != kHtmlFilter);
  QVERIFY(!QFile::exists(path("never.html")));
}

void TestHtmlSave::existingFileIsReplacedOnlyOnYes() {
  auto form = test::MakeForm();
  AddRow(*form, WriteAbSet(path()), 2);
  QFile old(path("old.html"));
  QVERIFY(old.open(QIODevice::WriteOnly));
  old.write("earlier page");
  // Closing flushes the bytes, so the earlier page is complete on disk before the save looks at
  // it.
  old.close();

  FileDialog::setNextFileName(path("old.html"));
  MessageBox::setNextAnswer(MessageBox::Answer::No);
  SaveHtml(*form);
  QList<MessageBox::Shown> shown = MessageBox::takeShown();
  QCOMPARE(shown.size(), 1);
  QCOMPARE(shown.first().kind, MessageBox::Kind::Warning);
  QCOMPARE(shown.first().text, QStringLiteral("old.html\r\nこのファイルは既に存在します。\r\n\r\n上書きしますか？"));
  QCOMPARE(ReadBytes(path("old.html")), QByteArray("earlier page"));

  FileDialog::setNextFileName(path("old.html"));
  MessageBox::setNextAnswer(MessageBox::Answer::Yes);
  SaveHtml(*form);
  // One message, the question itself: a successful replacement adds no further notice.
  QCOMPARE(MessageBox::takeShown().size(), 1);
  QVERIFY(ReadBytes(path("old.html")).startsWith("<!DOCTYPE html>"));
}

// With an empty list the dialog must not open at all. With a row in the list it opens, and the
// cancel ends the save without a message or a file.
void TestHtmlSave::cancelAndEmptySelectionWriteNothing() {
  auto form = test::MakeForm();
  // An empty list: nothing to make, nothing asked.
  SaveHtml(*form);
  QVERIFY(FileDialog::lastFilter() != kHtmlFilter);
  QVERIFY(MessageBox::takeShown().isEmpty());

  AddRow(*form, WriteAbSet(path()), 3);
  FileDialog::setNextCancel();
  SaveHtml(*form);
  QCOMPARE(FileDialog::lastFilter(), kHtmlFilter);
  QVERIFY(MessageBox::takeShown().isEmpty());
  QVERIFY(QDir(path()).entryList({QStringLiteral("*.html")}).isEmpty());
}

// The set itself is sound, so the checks pass and the dialog is answered. The failure comes at
// writing, because the folder in the chosen path does not exist.
void TestHtmlSave::fileThatCannotBeCreatedIsReported() {
  auto form = test::MakeForm();
  AddRow(*form, WriteAbSet(path()), 1);
  FileDialog::setNextFileName(path("no-such-folder/page.html"));
  SaveHtml(*form);
  const QList<MessageBox::Shown> shown = MessageBox::takeShown();
  QCOMPARE(shown.size(), 1);
  // The file error names the file as chosen, as the other saves do.
  QVERIFY2(shown.first().text.startsWith(QStringLiteral("ファイル \"%1\" を作成できません。")
                                             .arg(path("no-such-folder/page.html"))),
           qPrintable(shown.first().text));
}

QTEST_MAIN(TestHtmlSave)
#include "tst_htmlsave.moc"
