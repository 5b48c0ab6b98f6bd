// The selection list of the printing tab: adding, removing, clicking rows and
// choosing patterns, with the core list and both list boxes kept in step.
#include <QAbstractItemModel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QDir>
#include <QTest>

#include "Cp932Codec.h"
#include "Dialogs.h"
#include "GuiTestSupport.h"
#include "MessageBox.h"
#include "widgets/RadioGroup.h"

using namespace qv;
using qv::test::Find;
using qv::test::Items;
using qv::test::Texts;

namespace {

struct Window {
  std::unique_ptr<TForm1> form = test::MakeForm();
  QListWidget* files = Find<QListWidget>(form.get(), "lbSelectFile");
  QListWidget* digits = Find<QListWidget>(form.get(), "lbSelectAP");
  RadioGroup* pattern = Find<RadioGroup>(form.get(), "rgAnswerPattern");

  Window() { Find<QTabWidget>(form.get(), "PageControl1")->setCurrentIndex(1); }

  void press(const char* button) {
    QTest::mouseClick(Find<QPushButton>(form.get(), button), Qt::LeftButton);
  }
  void add(const QStringList& paths) {
    FileDialog::setNextFileNames(paths);
    press("btnAddFile");
  }
  void choosePattern(int index) { pattern->item(index)->click(); }
  void clickRow(QListWidget* list, int row) {
    const QPoint at = list->visualItemRect(list->item(row)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
  }
  // The core list and both list boxes agree, row for row and in selection.
  void verifyInStep() const {
    const SelectionList& s = form->Selection;
    QCOMPARE(s.slSelectFile().size(), s.size());
    QCOMPARE(Items(files), Texts(s.lbSelectFile()));
    QCOMPARE(Items(digits), Texts(s.lbSelectAP()));
    const int selected = s.selectedRow() ? static_cast<int>(*s.selectedRow()) : -1;
    QCOMPARE(files->currentRow(), selected);
    QCOMPARE(digits->currentRow(), selected);
    QCOMPARE(files->selectedItems().size(), selected < 0 ? 0 : 1);
    QCOMPARE(digits->selectedItems().size(), selected < 0 ? 0 : 1);
  }
};

// Chosen paths as the list shows them: with the system's separators.
QStringList Native(const QStringList& paths) {
  QStringList out;
  for (const QString& path : paths) out << QDir::toNativeSeparators(path);
  return out;
}

const QStringList kThree{QStringLiteral("/work/q/unit1.ana"), QStringLiteral("/work/q/unit3.ana"),
                         QStringLiteral("/work/q/unit2.ana")};

}  // namespace

class TestSelection : public QObject {
  Q_OBJECT
 private slots:
  void addsSeveralFilesInDialogOrderWithCurrentPattern();
  void addsTheSameFileTwiceAndCancelChangesNothing();
  void showsFileNamePartOfDoubleByteFolders();
  void clickGivesTheRowTheCurrentPatternOnce();
  void keyboardSelectionMarksRow();
  void patternChoiceMarksSelectedRowOnly();
  void removeSelectedRow();
  void removeAll();
};

void TestSelection::addsSeveralFilesInDialogOrderWithCurrentPattern() {
  Window w;
  w.choosePattern(1);
  w.add(kThree);
  QCOMPARE(FileDialog::lastFilter(),
           QStringLiteral("穴埋めファイル(*.ana)|*.ana|すべてのﾌｧｲﾙ(*.*)|*.*"));
  QCOMPARE(Texts(w.form->Selection.slSelectFile()), Native(kThree));
  QCOMPARE(Items(w.files), (QStringList{"unit1.ana", "unit3.ana", "unit2.ana"}));
  QCOMPARE(Items(w.digits), (QStringList{"2", "2", "2"}));
  w.verifyInStep();
  QCOMPARE(w.files->currentRow(), -1);

  // Adding more keeps the selected row where it was.
  w.clickRow(w.files, 1);
  w.choosePattern(3);
  w.add({QStringLiteral("/work/q/unit4.ana")});
  QCOMPARE(Items(w.digits), (QStringList{"2", "4", "2", "4"}));
  QCOMPARE(w.files->currentRow(), 1);
  w.verifyInStep();
  QVERIFY(MessageBox::takeShown().isEmpty());
}

void TestSelection::addsTheSameFileTwiceAndCancelChangesNothing() {
  Window w;
  w.add({kThree[0]});
  w.add({kThree[0]});
  QCOMPARE(Items(w.files), (QStringList{"unit1.ana", "unit1.ana"}));
  QCOMPARE(Items(w.digits), (QStringList{"1", "1"}));

  FileDialog::setNextCancel();
  w.press("btnAddFile");
  QCOMPARE(w.form->Selection.size(), std::size_t{2});
  w.verifyInStep();
  QVERIFY(MessageBox::takeShown().isEmpty());
}

void TestSelection::showsFileNamePartOfDoubleByteFolders() {
  // 表 is 0x95 0x5C in Shift-JIS: its second byte is no separator.
  Window w;
  w.add({QStringLiteral("C:\\表\\lesson.ana"), QStringLiteral("C:\\work\\表.ana"),
         QStringLiteral("D:unit.ana")});
  QCOMPARE(Items(w.files), (QStringList{"lesson.ana", "表.ana", "unit.ana"}));
  QCOMPARE(FromSjis(w.form->Selection.slSelectFile()[0]), QStringLiteral("C:\\表\\lesson.ana"));
  w.verifyInStep();
}

void TestSelection::clickGivesTheRowTheCurrentPatternOnce() {
  Window w;
  w.add(kThree);  // pattern 1
  w.choosePattern(2);
  QCOMPARE(Items(w.digits), (QStringList{"1", "1", "1"}));  // nothing selected

  // A click on a new row makes it current and then reports the click: the
  // row is re-marked once and the other box follows.
  QSignalSpy marks(w.digits->model(), &QAbstractItemModel::dataChanged);
  w.clickRow(w.files, 1);
  QCOMPARE(Items(w.digits), (QStringList{"1", "3", "1"}));
  QCOMPARE(marks.count(), 1);
  QCOMPARE(w.digits->currentRow(), 1);
  w.verifyInStep();

  // Clicking it again changes nothing.
  marks.clear();
  w.clickRow(w.files, 1);
  QCOMPARE(marks.count(), 0);

  // The same from the pattern column.
  w.clickRow(w.digits, 2);
  QCOMPARE(Items(w.digits), (QStringList{"1", "3", "3"}));
  QCOMPARE(w.files->currentRow(), 2);
  w.verifyInStep();

  // A row whose digit already equals the current pattern keeps it.
  w.choosePattern(0);  // row 2 becomes "1"
  marks.clear();
  w.clickRow(w.files, 0);
  QCOMPARE(marks.count(), 0);
  QCOMPARE(Items(w.digits), (QStringList{"1", "3", "1"}));
  w.verifyInStep();
  QVERIFY(MessageBox::takeShown().isEmpty());
}

void TestSelection::keyboardSelectionMarksRow() {
  Window w;
  w.add(kThree);
  w.clickRow(w.digits, 0);
  w.choosePattern(3);  // row 0 becomes "4"
  w.digits->setFocus();
  QTest::keyClick(w.digits, Qt::Key_Down);
  QCOMPARE(w.files->currentRow(), 1);
  QCOMPARE(Items(w.digits), (QStringList{"4", "4", "1"}));
  w.files->setFocus();
  QTest::keyClick(w.files, Qt::Key_Down);
  QCOMPARE(w.digits->currentRow(), 2);
  QCOMPARE(Items(w.digits), (QStringList{"4", "4", "4"}));
  w.verifyInStep();
}

void TestSelection::patternChoiceMarksSelectedRowOnly() {
  Window w;
  w.add(kThree);
  w.choosePattern(2);  // no row selected: nothing changes
  QCOMPARE(Items(w.digits), (QStringList{"1", "1", "1"}));
  QCOMPARE(w.form->Selection.currentPattern(), 3);

  w.clickRow(w.files, 1);
  for (int index : {3, 0, 1, 2}) {
    w.choosePattern(index);
    QCOMPARE(w.digits->item(1)->text(), QString::number(index + 1));
    QCOMPARE(w.form->Selection.lbSelectAP()[1], DecimalText(index + 1));
  }
  QCOMPARE(w.digits->item(0)->text(), QStringLiteral("1"));
  QCOMPARE(w.digits->item(2)->text(), QStringLiteral("1"));
  w.verifyInStep();
}

void TestSelection::removeSelectedRow() {
  Window w;
  // Nothing to remove on an empty list.
  w.press("btnRemoveFile");
  QCOMPARE(w.form->Selection.size(), std::size_t{0});

  w.add(kThree);
  w.press("btnRemoveFile");  // no row selected
  QCOMPARE(w.form->Selection.size(), std::size_t{3});

  w.clickRow(w.files, 1);
  w.press("btnRemoveFile");
  QCOMPARE(Texts(w.form->Selection.slSelectFile()), Native({kThree[0], kThree[2]}));
  QCOMPARE(Items(w.files), (QStringList{"unit1.ana", "unit2.ana"}));
  QCOMPARE(w.files->currentRow(), -1);
  QCOMPARE(w.digits->currentRow(), -1);
  w.verifyInStep();

  // With nothing selected afterwards, a second press does nothing.
  w.press("btnRemoveFile");
  QCOMPARE(w.form->Selection.size(), std::size_t{2});

  // The last row, selected from the pattern column.
  w.clickRow(w.digits, 1);
  w.press("btnRemoveFile");
  QCOMPARE(Items(w.files), (QStringList{"unit1.ana"}));
  w.verifyInStep();
  QVERIFY(MessageBox::takeShown().isEmpty());
}

void TestSelection::removeAll() {
  Window w;
  w.press("btnRemoveAll");
  QCOMPARE(w.form->Selection.size(), std::size_t{0});
  w.add(kThree);
  w.clickRow(w.files, 2);
  w.press("btnRemoveAll");
  QCOMPARE(w.form->Selection.size(), std::size_t{0});
  QCOMPARE(w.files->count(), 0);
  QCOMPARE(w.digits->count(), 0);
  w.verifyInStep();
  // The pattern stays; new rows get it.
  w.add({kThree[0]});
  QCOMPARE(Items(w.digits), (QStringList{"1"}));
  QVERIFY(MessageBox::takeShown().isEmpty());
}

QTEST_MAIN(TestSelection)
#include "tst_selection.moc"
