/*
 * Builds the main window by hand and puts its state into start-up condition. The constructor first
 * creates the controls at fixed pixel positions, then connects their signals to the slots, and
 * last runs FormCreate, which fills in settings, colours and saved options. That order matters:
 * the connections need the control pointers, and a value FormCreate puts into a wired control
 * reaches its handler unless signals are blocked. Afterwards the state is split: Settings holds
 * the record, while the question sentences and two radio choices are read from their controls when
 * CurrentSettings assembles a full copy.
 */
#include "Fmain.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabWidget>
#include <QTextCharFormat>
#include <QTextDocument>

#include "Cp932Codec.h"
#include "Fonts.h"
#include "UserSettings.h"
#include "widgets/ColorSwatch.h"
#include "widgets/RadioGroup.h"
#include "widgets/ConfirmationView.h"
#include "widgets/DeferredTextEdits.h"
#include "widgets/SourceEdit.h"
#include "widgets/TypedLengthLimit.h"
#include "widgets/UpDown.h"

namespace qv {
namespace {

const QString kWindowFont = QStringLiteral("ＭＳ Ｐゴシック");

// Passes args first and the parent last, the order Qt constructors such as QLabel(text, parent)
// use, so W needs a constructor of that shape. The parent owns the result and deletes it; geometry
// is relative to that parent.
template <typename W, typename... Args>
W* Make(QWidget* parent, const char* name, QRect geometry, Args&&... args) {
  auto* w = new W(std::forward<Args>(args)..., parent);
  w->setObjectName(QString::fromLatin1(name));
  w->setGeometry(geometry);
  return w;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, QRect geometry) {
  auto* label = Make<QLabel>(parent, name, geometry, text);
  return label;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text, QRect geometry) {
  return Make<QPushButton>(parent, name, geometry, text);
}

// The frame is decoration around other controls. lower() puts it beneath its siblings, so it
// neither covers them nor takes their mouse clicks.
QFrame* MakeBevel(QWidget* parent, const char* name, QRect geometry) {
  auto* frame = Make<QFrame>(parent, name, geometry);
  frame->setFrameShape(QFrame::StyledPanel);
  frame->setFrameShadow(QFrame::Sunken);
  frame->lower();
  return frame;
}

RadioGroup* MakeRadioGroup(QWidget* parent, const char* name, const QString& caption,
                           const QStringList& items, int index, QRect geometry) {
  auto* group = new RadioGroup(caption, items, index, parent);
  group->setObjectName(QString::fromLatin1(name));
  group->setGeometry(geometry);
  return group;
}

// An edit box; typedLength > 0 limits what the user can type (texts set by
// the program stay whole).
QLineEdit* MakeEdit(QWidget* parent, const char* name, const QString& text, QRect geometry,
                    int typedLength = 0) {
  auto* edit = Make<QLineEdit>(parent, name, geometry);
  // setValidator does not take ownership, so the edit is also made the validator's parent and
  // deletes it when it goes.
  if (typedLength > 0) edit->setValidator(new TypedLengthLimit(typedLength, edit));
  edit->setText(text);
  return edit;
}

// Places the arrows flush against the right edge of associate, so the edit must already have its
// final geometry and share the same parent. QRect::right() is x + width - 1, hence the + 1: for
// edtSpace at x 566 and 50 wide, right() is 615 and the arrows start at 616, 16 wide and as high
// as the box.
UpDown* MakeUpDown(QWidget* parent, const char* name, QLineEdit* associate, int min, int max,
                   int position) {
  auto* updown = new UpDown(associate, min, max, position, parent);
  updown->setObjectName(QString::fromLatin1(name));
  const QRect g = associate->geometry();
  updown->setGeometry(g.right() + 1, g.top(), 16, g.height());
  return updown;
}

// A text holder that stays off screen. The explicit hide() is needed because Qt otherwise shows a
// child together with its parent; the small geometry has no visible effect.
QPlainTextEdit* MakeHiddenMemo(QWidget* parent, const char* name) {
  auto* memo = Make<QPlainTextEdit>(parent, name, QRect(0, 0, 10, 10));
  memo->hide();
  return memo;
}

}  // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("Quorvane"));
  setFont(JapaneseFont(kWindowFont, 12));
  // All positions below are absolute, so the window must not be resized. The tab control leaves a
  // 4-pixel rim: 4 + 728 = 732 of 736 across and 34 + 493 = 527 of 531 down.
  setFixedSize(736, 531);
  CreateControls();
  // Texts and positions set while the controls were created have not reached the slots connected
  // here; those set from now on do.
  WireEvents();
  FormCreate();
  // Centred on the desktop when it opens.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    // availableGeometry leaves out areas such as the taskbar. With 1920 x 1040 free at the origin,
    // its centre is (959, 519), the window's is (367, 265), and the window moves to (592, 254).
    // Without a screen the window system chooses the place.
    const QRect area = screen->availableGeometry();
    move(area.center() - rect().center());
  }
}

// FormDestroy runs while the members and child controls still exist. The members are destroyed
// next, and the child widgets last, by the QWidget base.
TForm1::~TForm1() { FormDestroy(); }

void TForm1::CreateControls() {
  Label1 = MakeLabel(this, "Label1", QStringLiteral("Quorvane Ver.1.17"), QRect(10, 8, 300, 20));
  Label1->setFont(JapaneseFont(kWindowFont, 13));
  Label1->setStyleSheet(QStringLiteral("color: navy;"));
  BitBtn1 = MakeButton(this, "BitBtn1", QStringLiteral("閉じる"), QRect(640, 4, 88, 26));
  BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));

  PageControl1 = Make<QTabWidget>(this, "PageControl1", QRect(4, 34, 728, 493));
  // Both pages are made without a parent; addTab below gives them one and with it an owner. They
  // must exist before the two tab methods run, which use them as parent for their controls.
  TabSheet1 = new QWidget;
  TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
  TabSheet2 = new QWidget;
  TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
  PageControl1->addTab(TabSheet1, QStringLiteral("穴埋め問題作成"));
  PageControl1->addTab(TabSheet2, QStringLiteral("穴埋め問題印刷"));
  PageControl1->setCurrentIndex(0);
  CreateAuthoringTab();
  CreatePrintingTab();
  // Comes after CreatePrintingTab, because its controls belong in the print settings box built
  // there.
  CreateVersionsControl();
}

// Coordinates here are relative to the page, not the window. The order of creation is also the
// order in which the Tab key visits the controls, so moving a block changes keyboard navigation.
void TForm1::CreateAuthoringTab() {
  QWidget* t = TabSheet1;
  Label4 = MakeLabel(t, "Label4", QStringLiteral("作成欄"), QRect(8, 4, 200, 18));
  reEdit = Make<SourceEdit>(t, "reEdit", QRect(8, 22, 540, 236));
  reEdit->setFont(JapaneseFont(kWindowFont, 16));

  cbBlankMode = Make<QCheckBox>(t, "cbBlankMode", QRect(8, 264, 110, 24), QStringLiteral("穴開けモード"));
  btnAdd = MakeButton(t, "btnAdd", QStringLiteral("穴を開ける"), QRect(124, 262, 100, 28));
  btnRemove = MakeButton(t, "btnRemove", QStringLiteral("穴を塞ぐ"), QRect(230, 262, 100, 28));
  btnRenew = MakeButton(t, "btnRenew", QStringLiteral("始めから"), QRect(336, 262, 100, 28));
  // Matches cbBlankMode, which starts unchecked: these buttons belong to blank mode and go on and
  // off with it through ApplyBlankMode.
  for (auto* b : {btnAdd, btnRemove, btnRenew}) b->setEnabled(false);

  Label5 = MakeLabel(t, "Label5", QStringLiteral("確認欄"), QRect(8, 294, 200, 18));
  reMemo = Make<ConfirmationView>(t, "reMemo", QRect(8, 312, 390, 146));
  reMemo->setReadOnly(true);
  reMemo->setFont(JapaneseFont(kWindowFont, 16));
  reMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The program alone changes the view: nothing there is for undoing, and an
  // undo history would keep every bracket ever put in.
  reMemo->setUndoRedoEnabled(false);
  // Work queued for both views is placed by the source text's positions and
  // puts text back in black.
  QTextCharFormat black;
  black.setForeground(Qt::black);
  // Turns a byte offset in the document's text into a widget position. The two differ as soon as
  // the text holds Japanese: in code page 932 "あ" is two bytes but one position, so byte 2 of "あい"
  // is position 1. Capturing this rather than the text makes each call use the state of that
  // moment.
  const auto sourceChar = [this](std::size_t byte) {
    return static_cast<int>(SourcePositions.CharOf(Document.Text(), byte));
  };
  // Hands out a view of the characters, not a copy, so a caller must not keep it across a change
  // of the text.
  const auto sourceText = [this] { return std::string_view(Document.Text()); };
  // The source queue gets EditGuard because changes of reEdit's document arrive in reEditChange.
  // WireEvents connects nothing to the confirmation view's document, so its queue gets nullptr.
  // Both are children of the window, which deletes them.
  SourceWork =
      new DeferredTextEdits(reEdit->document(), reEdit->viewport(), black, sourceChar, sourceText, &EditGuard, this);
  ViewWork = new DeferredTextEdits(reMemo->document(), reMemo->viewport(), black, sourceChar, sourceText, nullptr, this);

  Label24 = MakeLabel(t, "Label24", QStringLiteral("誤答ﾃﾞｰﾀ"), QRect(406, 294, 140, 18));
  memFakeData = Make<QPlainTextEdit>(t, "memFakeData", QRect(406, 312, 142, 146));
  memFakeData->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memFakeData->setLineWrapMode(QPlainTextEdit::WidgetWidth);

  Bevel2 = MakeBevel(t, "Bevel2", QRect(556, 6, 160, 452));
  Button1 = MakeButton(t, "Button1", QStringLiteral("新規作成"), QRect(566, 18, 140, 28));
  btnFileOpen = MakeButton(t, "btnFileOpen", QStringLiteral("ﾌｧｲﾙを開く"), QRect(566, 54, 140, 28));
  btnFileSave = MakeButton(t, "btnFileSave", QStringLiteral("ﾌｧｲﾙを保存"), QRect(566, 90, 140, 28));

  Label25 = MakeLabel(t, "Label25", QStringLiteral("穴の数"), QRect(566, 134, 64, 18));
  lbAnaNum = MakeLabel(t, "lbAnaNum", QStringLiteral("0"), QRect(566, 152, 64, 20));
  Label28 = MakeLabel(t, "Label28", QStringLiteral("誤答数"), QRect(642, 134, 64, 18));
  lbUsoNum = MakeLabel(t, "lbUsoNum", QStringLiteral("0"), QRect(642, 152, 64, 20));
  for (auto* l : {Label25, lbAnaNum, Label28, lbUsoNum}) l->setAlignment(Qt::AlignCenter);
  // The comma makes both calls one statement, so both run for each label without braces.
  for (auto* l : {lbAnaNum, lbUsoNum}) l->setFrameShape(QFrame::Panel), l->setFrameShadow(QFrame::Sunken);

  Label2 = MakeLabel(t, "Label2", QStringLiteral("挿入空白数"), QRect(566, 190, 140, 18));
  edtSpace = MakeEdit(t, "edtSpace", QStringLiteral("2"), QRect(566, 208, 50, 24));
  // The start position 2 repeats the text "2" given to the box above; change the two together.
  udSpace = MakeUpDown(t, "udSpace", edtSpace, 1, 10, 2);

  Label7 = MakeLabel(t, "Label7", QStringLiteral("穴開け文字色"), QRect(566, 250, 140, 18));
  ShpMColor = Make<ColorSwatch>(t, "ShpMColor", QRect(566, 268, 140, 24));
  Label6 = MakeLabel(t, "Label6", QStringLiteral("穴開け背景色"), QRect(566, 302, 140, 18));
  ShpBgColor = Make<ColorSwatch>(t, "ShpBgColor", QRect(566, 320, 140, 24));
  btnInitialize = MakeButton(t, "btnInitialize", QStringLiteral("初期設定"), QRect(566, 362, 140, 28));

  memFile = MakeHiddenMemo(t, "memFile");

  // The menu has no place on the page: the context menu handler in WireEvents opens it at the
  // mouse. It owns the actions added to it.
  pmReEdit = new QMenu(this);
  pmReEdit->setObjectName(QStringLiteral("pmReEdit"));
  pmMakeBlank = pmReEdit->addAction(QStringLiteral("穴を開ける"));
  pmMakeBlank->setObjectName(QStringLiteral("pmMakeBlank"));
  pmRemoveBlank = pmReEdit->addAction(QStringLiteral("穴を塞ぐ"));
  pmRemoveBlank->setObjectName(QStringLiteral("pmRemoveBlank"));
  pmCopy = pmReEdit->addAction(QStringLiteral("コピー"));
  pmCopy->setObjectName(QStringLiteral("pmCopy"));
  pmPaste = pmReEdit->addAction(QStringLiteral("貼り付け"));
  pmPaste->setObjectName(QStringLiteral("pmPaste"));
  pmReEdit->addSeparator();
  pmUndo = pmReEdit->addAction(QStringLiteral("元に戻す"));
  pmUndo->setObjectName(QStringLiteral("pmUndo"));
  pmRedo = pmReEdit->addAction(QStringLiteral("やり直し"));
  pmRedo->setObjectName(QStringLiteral("pmRedo"));
}

void TForm1::CreatePrintingTab() {
  QWidget* t = TabSheet2;
  btnProjectOpen = MakeButton(t, "btnProjectOpen", QStringLiteral("ﾌﾟﾛｼﾞｪｸﾄを開く"), QRect(8, 8, 130, 28));
  btnProjectSave = MakeButton(t, "btnProjectSave", QStringLiteral("ﾌﾟﾛｼﾞｪｸﾄを保存"), QRect(144, 8, 130, 28));
  btnCpyClipB = MakeButton(t, "btnCpyClipB", QStringLiteral("作成問題をｸﾘｯﾌﾟﾎﾞｰﾄﾞへ"), QRect(280, 8, 170, 28));
  btnCpyClipB->setEnabled(false);
  // Beside the preview, its left edge on that of the print settings' box;
  // created before the preview so that Tab reaches the buttons left to right.
  btnHtmlSave = MakeButton(t, "btnHtmlSave", QStringLiteral("Webページで保存"), QRect(456, 8, 134, 28));
  btnPreview = MakeButton(t, "btnPreview", QStringLiteral("プレビュー"), QRect(596, 8, 120, 28));

  Bevel3 = MakeBevel(t, "Bevel3", QRect(8, 44, 440, 228));
  Label3 = MakeLabel(t, "Label3", QStringLiteral("穴埋め問題の選択"), QRect(16, 48, 200, 18));
  rgAnswerPattern = MakeRadioGroup(
      t, "rgAnswerPattern", QStringLiteral("選択肢の方式"),
      {QStringLiteral("1. 数字選択(20まで)"), QStringLiteral("2. カタカナ選択"),
       QStringLiteral("3. 単語選択穴埋め"), QStringLiteral("4. 自力記述")},
      0, QRect(16, 70, 150, 120));
  btnAddFile = MakeButton(t, "btnAddFile", QStringLiteral("追加→"), QRect(174, 88, 100, 28));
  btnRemoveFile = MakeButton(t, "btnRemoveFile", QStringLiteral("←取り除く"), QRect(174, 124, 100, 28));
  btnRemoveAll = MakeButton(t, "btnRemoveAll", QStringLiteral("<=全部取り除く"), QRect(174, 160, 100, 28));
  Label8 = MakeLabel(t, "Label8", QStringLiteral("選択ファイル名"), QRect(282, 50, 120, 18));
  lbSelectFile = Make<QListWidget>(t, "lbSelectFile", QRect(282, 68, 122, 196));
  Label9 = MakeLabel(t, "Label9", QStringLiteral("方式"), QRect(406, 50, 36, 18));
  // Same top and height as lbSelectFile, so that a row here stands beside the file it belongs to.
  lbSelectAP = Make<QListWidget>(t, "lbSelectAP", QRect(406, 68, 36, 196));

  // The order matters: index 0 is "なし" and 1 is "あり", so the item index serves directly as an
  // off/on flag. The start indexes of rgPrintNum and rgNameBox must agree with PrintNumOn and
  // NameBoxOn, which FormCreate sets to 1 without asking the controls.
  const QStringList noYes{QStringLiteral("なし"), QStringLiteral("あり")};
  rgPrintNum = MakeRadioGroup(t, "rgPrintNum", QStringLiteral("ﾌﾟﾘﾝﾄ番号の有無"), noYes, 1,
                              QRect(8, 278, 104, 60));
  lbPrintNum = MakeLabel(t, "lbPrintNum", QStringLiteral("ﾌﾟﾘﾝﾄ番号"), QRect(116, 284, 70, 18));
  // Left empty until FormCreate writes the starting number into it.
  edPrnNum = MakeEdit(t, "edPrnNum", QString(), QRect(116, 304, 60, 24));
  rgNameBox = MakeRadioGroup(t, "rgNameBox", QStringLiteral("氏名欄の有無"), noYes, 1,
                             QRect(184, 278, 84, 60));
  rgRandom = MakeRadioGroup(t, "rgRandom", QStringLiteral("選択肢のﾗﾝﾀﾞﾑ"), noYes, 1,
                            QRect(274, 278, 84, 60));
  rgBrackets = MakeRadioGroup(t, "rgBrackets", QStringLiteral("( )幅一定化"), noYes, 0,
                              QRect(364, 278, 84, 60));

  Bevel4 = MakeBevel(t, "Bevel4", QRect(456, 44, 260, 294));
  Label10 = MakeLabel(t, "Label10", QStringLiteral("印刷の設定"), QRect(464, 48, 200, 18));
  btnFontStyle = MakeButton(t, "btnFontStyle", QStringLiteral("文字の種類とサイズ設定"), QRect(464, 70, 200, 28));
  lFontName = MakeLabel(t, "lFontName", QString(), QRect(464, 104, 244, 18));
  lFontSize = MakeLabel(t, "lFontSize", QString(), QRect(464, 124, 130, 18));
  Label14 = MakeLabel(t, "Label14", QStringLiteral("行間"), QRect(464, 156, 40, 18));
  edRowSize = MakeEdit(t, "edRowSize", QStringLiteral("60"), QRect(508, 152, 44, 24));
  udLinePitch = MakeUpDown(t, "udLinePitch", edRowSize, 0, 300, 60);
  Label13 = MakeLabel(t, "Label13", QStringLiteral("mm"), QRect(574, 156, 40, 18));
  Label19 = MakeLabel(t, "Label19", QStringLiteral("マージン"), QRect(464, 186, 100, 18));
  cbTypeset = Make<QCheckBox>(t, "cbTypeset", QRect(604, 184, 104, 22), QStringLiteral("体裁を整える"));
  cbTypeset->setToolTip(QStringLiteral("行頭・行末の禁則を守り、括弧や選択肢を2行に分けません"));
  cbRuby = Make<QCheckBox>(t, "cbRuby", QRect(596, 122, 54, 22), QStringLiteral("ルビ"));
  cbRuby->setToolTip(QStringLiteral("青空文庫の記法（漢字《かんじ》）の読みを、漢字の上に小さく付けます"));
  cbVertical = Make<QCheckBox>(t, "cbVertical", QRect(652, 122, 62, 22), QStringLiteral("縦書き"));
  cbVertical->setToolTip(QStringLiteral("問題用紙と解答用紙を縦書き（右から左へ）にします"));

  // One row of the margin table. The double pointers hold the addresses of the window's members,
  // so the loop below can store each created control in its member.
  struct MarginRow {
    QLabel** caption;
    const char* captionName;
    const char* captionText;
    QLineEdit** edit;
    const char* editName;
    int typedLength;
    UpDown** updown;
    const char* updownName;
    int min, max;
    QLabel** range;
    const char* rangeName;
    const char* rangeText;
  };
  // The limits stand twice in each row, as min and max for the arrows and as text for the label,
  // and must be changed together. The typed length is the digit count of the maximum: 3 for 119, 2
  // for 32.
  const MarginRow rows[] = {
      {&Label15, "Label15", "上端", &edTopMargin, "edTopMargin", 3, &udTopMargin, "udTopMargin", 21, 119,
       &Label20, "Label20", "mm (21～119)"},
      {&Label16, "Label16", "下端", &edBottomMargin, "edBottomMargin", 3, &udBottomMargin, "udBottomMargin",
       18, 119, &Label21, "Label21", "mm (18～119)"},
      {&Label17, "Label17", "左端", &edLeftMargin, "edLeftMargin", 2, &udLeftMargin, "udLeftMargin", 15, 32,
       &Label22, "Label22", "mm (15～ 32)"},
      {&Label18, "Label18", "右端", &edRightMargin, "edRightMargin", 2, &udRightMargin, "udRightMargin", 15,
       32, &Label23, "Label23", "mm (15～ 32)"},
  };
  // The rows start at 208, 238, 268 and 298; the last box ends at 322, inside Bevel4, which ends
  // at 338.
  int y = 208;
  // Within a row the edit must come before its arrows, since MakeUpDown reads the edit's geometry:
  // the box spans 520 to 559, the arrows 560 to 575, and the range label starts at 584. The common
  // start value 30 lies within all four ranges.
  for (const MarginRow& row : rows) {
    *row.caption = MakeLabel(t, row.captionName, QString::fromUtf8(row.captionText), QRect(480, y + 4, 40, 18));
    *row.edit = MakeEdit(t, row.editName, QStringLiteral("30"), QRect(520, y, 40, 24), row.typedLength);
    *row.updown = MakeUpDown(t, row.updownName, *row.edit, row.min, row.max, 30);
    *row.range = MakeLabel(t, row.rangeName, QString::fromUtf8(row.rangeText), QRect(584, y + 4, 120, 18));
    y += 30;
  }

  const QFont sentenceFont = JapaneseFont(kWindowFont, 15);
  Label26 = MakeLabel(t, "Label26", QStringLiteral("選択肢の方式１・２の問題文"), QRect(8, 342, 300, 16));
  edQSentence1 = MakeEdit(t, "edQSentence1", FromSjis(Settings.QSentence1), QRect(8, 358, 708, 24));
  Label11 = MakeLabel(t, "Label11", QStringLiteral("選択肢の方式３の問題文"), QRect(8, 384, 300, 16));
  edQSentence2 = MakeEdit(t, "edQSentence2", QString(), QRect(8, 400, 708, 24));
  Label12 = MakeLabel(t, "Label12", QStringLiteral("選択肢の方式４の問題文"), QRect(8, 426, 300, 16));
  edQSentence3 = MakeEdit(t, "edQSentence3", QString(), QRect(8, 442, 708, 24));
  // Taken straight from Defaults(), because Settings receives its defaults only later, in
  // FormCreate. The sentences are stored in code page 932 and decoded for the boxes.
  const WorksheetSettings defaults = WorksheetSettings::Defaults();
  edQSentence1->setText(FromSjis(defaults.QSentence1));
  edQSentence2->setText(FromSjis(defaults.QSentence2));
  edQSentence3->setText(FromSjis(defaults.QSentence3));
  for (auto* e : {edQSentence1, edQSentence2, edQSentence3}) e->setFont(sentenceFont);

  memQD = MakeHiddenMemo(t, "memQD");
  // Without wrapping, each line of the text stays one line, and the fixed-pitch face keeps its
  // columns aligned.
  memQD->setLineWrapMode(QPlainTextEdit::NoWrap);
  memQD->setFont(JapaneseFont(QStringLiteral("ＭＳ ゴシック"), 11));
  memPrev = MakeHiddenMemo(t, "memPrev");
}

// Several slots take fewer arguments than their signal sends, such as clicked(bool); Qt drops the
// surplus. A slot may serve several signals, so a change to one can affect a button, a menu item
// and a key together.
void TForm1::WireEvents() {
  connect(BitBtn1, &QPushButton::clicked, this, &QWidget::close);

  connect(btnAdd, &QPushButton::clicked, this, &TForm1::btnAddClick);
  connect(pmMakeBlank, &QAction::triggered, this, &TForm1::pmMakeBlankClick);
  connect(reEdit, &SourceEdit::keyDown, this, &TForm1::reEditKeyDown);
  connect(btnRemove, &QPushButton::clicked, this, &TForm1::btnRemoveClick);
  connect(pmRemoveBlank, &QAction::triggered, this, &TForm1::btnRemoveClick);
  connect(btnRenew, &QPushButton::clicked, this, &TForm1::btnRenewClick);
  connect(cbBlankMode, &QCheckBox::toggled, this, &TForm1::cbBlankModeClick);
  connect(edtSpace, &QLineEdit::textChanged, this, &TForm1::edtSpaceChange);
  // For one edit Qt sends contentsChange first, with position and counts, and contentsChanged
  // after it. So reEditChange has handled the edit before RunAfterSourceChange runs. Format
  // changes are reported too, not just typing. The connections belong to this document object:
  // giving reEdit another one would lose them.
  connect(reEdit->document(), &QTextDocument::contentsChange, this, &TForm1::reEditChange);
  connect(reEdit->document(), &QTextDocument::contentsChanged, this, &TForm1::RunAfterSourceChange);
  // Qt sends this signal only under the CustomContextMenu policy, and for a scroll area pos is in
  // viewport coordinates, hence the mapping through viewport(). pmReEditPopup runs first, so
  // whatever it changes in the menu is in place when it opens; popup() returns without waiting for
  // a choice.
  connect(reEdit, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    pmReEditPopup();
    pmReEdit->popup(reEdit->viewport()->mapToGlobal(pos));
  });
  connect(memFakeData, &QPlainTextEdit::textChanged, this, &TForm1::memFakeDataChange);
  connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
  connect(ShpMColor, &ColorSwatch::mouseDown, this, &TForm1::ShpMColorMouseDown);
  connect(ShpBgColor, &ColorSwatch::mouseDown, this, &TForm1::ShpBgColorMouseDown);
  connect(btnInitialize, &QPushButton::clicked, this, &TForm1::btnInitializeClick);
  connect(pmCopy, &QAction::triggered, this, &TForm1::pmCopyClick);
  connect(pmPaste, &QAction::triggered, this, &TForm1::pmPasteClick);
  connect(pmUndo, &QAction::triggered, this, &TForm1::pmUndoClick);
  connect(pmRedo, &QAction::triggered, this, &TForm1::pmRedoClick);
  // The keys lead to the same slots as the menu items, so both ways of undoing go through one
  // path.
  connect(reEdit, &SourceEdit::undoKey, this, &TForm1::pmUndoClick);
  connect(reEdit, &SourceEdit::redoKey, this, &TForm1::pmRedoClick);
  connect(btnFileSave, &QPushButton::clicked, this, &TForm1::btnFileSaveClick);
  connect(btnFileOpen, &QPushButton::clicked, this, &TForm1::btnFileOpenClick);

  connect(btnProjectSave, &QPushButton::clicked, this, &TForm1::btnProjectSaveClick);
  connect(btnProjectOpen, &QPushButton::clicked, this, &TForm1::btnProjectOpenClick);
  connect(btnAddFile, &QPushButton::clicked, this, &TForm1::btnAddFileClick);
  connect(btnRemoveFile, &QPushButton::clicked, this, &TForm1::btnRemoveFileClick);
  connect(btnRemoveAll, &QPushButton::clicked, this, &TForm1::btnRemoveAllClick);
  // Two signals share the slot: currentRowChanged covers the keyboard and changes by the program,
  // itemClicked a click on the row that is already current. A click on another row raises both, so
  // the slot must bear being called twice for one click. The same holds for lbSelectAP.
  connect(lbSelectFile, &QListWidget::currentRowChanged, this, &TForm1::lbSelectFileClick);
  connect(lbSelectFile, &QListWidget::itemClicked, this, &TForm1::lbSelectFileClick);
  connect(lbSelectAP, &QListWidget::currentRowChanged, this, &TForm1::lbSelectAPClick);
  connect(lbSelectAP, &QListWidget::itemClicked, this, &TForm1::lbSelectAPClick);
  connect(rgAnswerPattern, &RadioGroup::clicked, this, &TForm1::rgAnswerPatternClick);
  connect(btnFontStyle, &QPushButton::clicked, this, &TForm1::btnFontStyleClick);
  // textChanged, unlike textEdited, also reports text set by the program. These handlers therefore
  // see half-typed and empty texts as well as values written by code.
  connect(edRowSize, &QLineEdit::textChanged, this, &TForm1::edRowSizeChange);
  connect(edTopMargin, &QLineEdit::textChanged, this, &TForm1::edTopMarginChange);
  connect(edBottomMargin, &QLineEdit::textChanged, this, &TForm1::edBottomMarginChange);
  connect(edLeftMargin, &QLineEdit::textChanged, this, &TForm1::edLeftMarginChange);
  connect(edRightMargin, &QLineEdit::textChanged, this, &TForm1::edRightMarginChange);
  connect(edPrnNum, &QLineEdit::textChanged, this, &TForm1::edPrnNumChange);
  connect(rgPrintNum, &RadioGroup::clicked, this, &TForm1::rgPrintNumClick);
  connect(rgNameBox, &RadioGroup::clicked, this, &TForm1::rgNameBoxClick);
  // toggled also fires when setChecked changes the state from code, which is why FormCreate blocks
  // signals while it sets these boxes.
  connect(cbTypeset, &QCheckBox::toggled, this, &TForm1::cbTypesetClick);
  connect(cbRuby, &QCheckBox::toggled, this, &TForm1::cbRubyClick);
  connect(cbVertical, &QCheckBox::toggled, this, &TForm1::cbVerticalClick);
  connect(btnPreview, &QPushButton::clicked, this, &TForm1::btnPreviewClick);
  connect(btnCpyClipB, &QPushButton::clicked, this, &TForm1::btnCpyClipBClick);
  connect(btnHtmlSave, &QPushButton::clicked, this, &TForm1::btnHtmlSaveClick);
}

void TForm1::FormCreate() {
  // Seeded from the clock once per run: successive builds continue one sequence.
  Random = std::make_unique<StandardRandomSource>();
  // A4 for the program's own printer settings; nothing happens without a printer.
  plSetPrinter1 = std::make_unique<TplSetPrinter>();
  plSetPrinter1->SetPaperSize(9);
  plPrev1 = std::make_unique<TplPrev>();
  // The callback keeps a plain this. That holds because plPrev1 is a member of the window and is
  // destroyed with it.
  plPrev1->OnPrint = [this](int page) { plPrev1Print(page); };
  // Replaces the whole record, so the single fields set below must come after it or they would be
  // overwritten.
  Settings = WorksheetSettings::Defaults();
  Settings.PrnNum = 1;
  AnaFileName.clear();
  PrjFileName.clear();
  // Each colour is kept twice, as the setting and in its swatch on the authoring tab; the two must
  // be set together.
  AnaBgColor = QColor(166, 202, 240);
  ShpBgColor->setBrushColor(AnaBgColor);
  AnaFontColor = QColor(255, 0, 0);
  ShpMColor->setBrushColor(AnaFontColor);
  // Stores the default font back unchanged; the point of the call is to fill the two font labels,
  // which were created empty.
  SetPrintFont(Settings.PrnFontName, Settings.PrnFontSize);
  // The box is already wired, so this runs edPrnNumChange; Settings.PrnNum has its value by then.
  edPrnNum->setText(QString::number(Settings.PrnNum));
  Settings.PrintNumOn = 1;
  Settings.NameBoxOn = 1;
  // The options the user chose in an earlier run.
  LoadVersionsOption();
  // Reads Options, so it has to follow LoadVersionsOption.
  for (auto [box, on] : {std::pair{cbTypeset, Options.typeset}, std::pair{cbRuby, Options.ruby},
                         std::pair{cbVertical, Options.vertical}}) {
    // Without the blocker, ticking a box here would call its click slot as if the user had chosen
    // it. It covers one box and ends with each pass of the loop.
    const QSignalBlocker unchanged(box);
    box->setChecked(on);
  }
}

void TForm1::FormDestroy() {}

// Works on a copy and leaves Settings as it is. Five fields are overwritten from the controls, so
// whatever Settings holds for them has no effect on the result: with rgBrackets on "なし" the copy
// gets 0. The sentences are encoded back to code page 932, the reverse of how CreatePrintingTab
// filled the boxes.
WorksheetSettings TForm1::CurrentSettings() const {
  WorksheetSettings s = Settings;
  s.QSentence1 = ToSjis(edQSentence1->text());
  s.QSentence2 = ToSjis(edQSentence2->text());
  s.QSentence3 = ToSjis(edQSentence3->text());
  s.rgRandom = rgRandom->itemIndex();
  s.rgBrackets = rgBrackets->itemIndex();
  return s;
}

// Changing the font through this method keeps the stored values and the labels in step; writing
// the fields of Settings directly would leave the old name and size on screen. The name is in code
// page 932 and decoded just for display.
void TForm1::SetPrintFont(const SjisString& name, int size) {
  Settings.PrnFontName = name;
  Settings.PrnFontSize = size;
  lFontName->setText(QString::fromUtf8(kFontNameCaption) + FromSjis(name));
  lFontSize->setText(QString::fromUtf8(kFontSizeCaption) + QString::number(size));
}

}  // namespace qv
