#pragma once
// The main window: both tabs with every control, the state of the run, and one
// handler per control event. Handlers stay thin: the logic is in the core.
#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "authoring/AuthoringHistory.h"
#include "authoring/QuestionDocument.h"
#include "text/CharIndex.h"
#include "builder/AssembledSets.h"
#include "builder/CreatedText.h"
#include "builder/RandomSource.h"
#include "setup/SelectionList.h"
#include "shell/WorksheetOptions.h"
#include "shell/WorksheetSettings.h"
#include "TplPrev.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QAction;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace qv {

class ColorSwatch;
class DeferredTextEdits;
class RadioGroup;
class SourceEdit;
class UpDown;
class UserSettings;

class TForm1 : public QWidget {
  Q_OBJECT
 public:
  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  // ---- above the tabs
  QLabel* Label1;
  QPushButton* BitBtn1;
  QTabWidget* PageControl1;

  // ---- authoring tab "穴埋め問題作成"
  QWidget* TabSheet1;
  QLabel* Label4;
  SourceEdit* reEdit;
  QCheckBox* cbBlankMode;
  QPushButton* btnAdd;
  QPushButton* btnRemove;
  QPushButton* btnRenew;
  QLabel* Label24;
  QPlainTextEdit* memFakeData;
  QLabel* Label5;
  QPlainTextEdit* reMemo;
  QFrame* Bevel2;
  QPushButton* Button1;
  QPushButton* btnFileOpen;
  QPushButton* btnFileSave;
  QLabel* Label25;
  QLabel* lbAnaNum;
  QLabel* Label28;
  QLabel* lbUsoNum;
  QLabel* Label2;
  QLineEdit* edtSpace;
  UpDown* udSpace;
  QLabel* Label7;
  ColorSwatch* ShpMColor;
  QLabel* Label6;
  ColorSwatch* ShpBgColor;
  QPushButton* btnInitialize;
  QPlainTextEdit* memFile;
  QMenu* pmReEdit;
  QAction* pmMakeBlank;
  QAction* pmRemoveBlank;
  QAction* pmCopy;
  QAction* pmPaste;
  QAction* pmUndo;
  QAction* pmRedo;

  // ---- printing tab "穴埋め問題印刷"
  QWidget* TabSheet2;
  QPushButton* btnProjectOpen;
  QPushButton* btnProjectSave;
  QPushButton* btnCpyClipB;
  QPushButton* btnPreview;
  QPushButton* btnHtmlSave;
  QLabel* Label3;
  QFrame* Bevel3;
  RadioGroup* rgAnswerPattern;
  QPushButton* btnAddFile;
  QPushButton* btnRemoveFile;
  QPushButton* btnRemoveAll;
  QLabel* Label8;
  QListWidget* lbSelectFile;
  QLabel* Label9;
  QListWidget* lbSelectAP;
  RadioGroup* rgPrintNum;
  QLabel* lbPrintNum;
  QLineEdit* edPrnNum;
  RadioGroup* rgNameBox;
  RadioGroup* rgRandom;
  RadioGroup* rgBrackets;
  QLabel* Label10;
  QFrame* Bevel4;
  QPushButton* btnFontStyle;
  QLabel* lFontName;
  QLabel* lFontSize;
  QLabel* Label14;
  QLineEdit* edRowSize;
  UpDown* udLinePitch;
  QLabel* Label13;
  QLabel* Label19;
  QLabel* Label15;
  QLabel* Label16;
  QLabel* Label17;
  QLabel* Label18;
  QLineEdit* edTopMargin;
  QLineEdit* edBottomMargin;
  QLineEdit* edLeftMargin;
  QLineEdit* edRightMargin;
  QCheckBox* cbTypeset;
  QCheckBox* cbRuby;
  QCheckBox* cbVertical;
  UpDown* udTopMargin;
  UpDown* udBottomMargin;
  UpDown* udLeftMargin;
  UpDown* udRightMargin;
  QLabel* Label20;
  QLabel* Label21;
  QLabel* Label22;
  QLabel* Label23;
  QLabel* Label26;
  QLineEdit* edQSentence1;
  QLabel* Label11;
  QLineEdit* edQSentence2;
  QLabel* Label12;
  QLineEdit* edQSentence3;
  QPlainTextEdit* memQD;
  QPlainTextEdit* memPrev;

  // ---- state of the run
  WorksheetSettings Settings;  // the three sentences and the two radio choices live in their controls
  QuestionDocument Document;   // text, hole table, confirmation view, decoys, editor state
  AuthoringHistory History;    // undo and redo of typing and hole work
  QColor AnaBgColor;
  QColor AnaFontColor;
  bool EditGuard = false;
  QString AnaFileName;
  QString PrjFileName;
  SelectionList Selection;     // slSelectFile with its two list boxes
  std::vector<AssembledSets> Worksheet;  // the builder's working lists, one per version (A first)
  CreatedText Created;         // the created-problem text (memPrev)
  std::unique_ptr<RandomSource> Random;  // seeded once at start-up
  bool PrintedFlag = false;
  std::unique_ptr<TplSetPrinter> plSetPrinter1;
  std::unique_ptr<TplPrev> plPrev1;

  // ---- authoring: helpers shared by the authoring and file handlers
  // Blank mode on or off with its effects: the three buttons and the source
  // view's background.
  void ApplyBlankMode(bool on);
  // The program's own replacement of the source text: loaded as plain text,
  // all black, caret at 0, the confirmation view a copy of it (unless the
  // caller shows the view itself, as an open does once its holes are in).
  void LoadSourceText(const SjisString& text, bool showView = true);
  // The same with the text as the widget holds it, already decoded.
  void LoadSourceText(const SjisString& text, const QString& widgetText, bool showView);
  // Colours a byte range of the source text (the program's own change); the
  // range stays selected when select is true.
  void ColourSource(const ByteRange& range, const QColor& colour, bool select);
  // Colours many byte ranges of the source text: those on screen at once,
  // the others when the window is idle (SourceWork).
  void ColourSourceRanges(const std::vector<ByteRange>& ranges, const QColor& colour);
  // Shows the document's confirmation view as a whole.
  void ShowWholeView();
  // The same, put together from the source view's text (as the widget holds
  // it) and the brackets; as a whole from the document when the holes are
  // not in order.
  void ShowViewFromSource(const QString& sourceText);
  // Replaces a span of the confirmation view.
  void ApplyViewReplacement(const ViewReplacement& replacement);
  // Puts the decoys into the decoy box; its clean-up runs as on typed lines.
  void LoadDecoys(const SjisString& decoys);
  // The source view's selection in byte positions, and its text.
  ByteRange SourceSelection();
  SjisString SourceSelectedText() const;
  // Make hole / Close hole on the current selection (buttons, popup items, keys).
  // Started by the Ctrl key, a selection that meets a hole or spans a line
  // break is refused silently: the key goes on to the source view as usual.
  void MakeHoleFromSelection(bool byCtrlKey = false);
  void CloseHoleFromSelection();
  // The hole table with the colour each hole shows in the source view. While
  // the source view already holds a change not yet in the document, from
  // changedAt on (widget positions), charsRemoved characters gave way to
  // charsAdded.
  HoleTableState ShownHoles(int changedAt = -1, int charsRemoved = 0, int charsAdded = 0);
  void SyncHoleColours(int changedAt = -1, int charsRemoved = 0, int charsAdded = 0);
  std::vector<std::uint32_t> ReadHoleColours(int changedAt, int charsRemoved, int charsAdded);
  std::vector<std::uint32_t> HoleColours;  // 0xRRGGBB of each hole, kept by the hole operations
  // Makes the source view, blank mode, the confirmation view and the counter
  // follow an undo or a redo; the caret ends with nothing selected.
  void CarryOutHistoryStep(const HistoryStep& step);
  void CarryOutStartAgain(const StartAgainResult& result);
  // Start again by its spans: colours them black and puts them back in the view.
  void PutBackSpans(const StartAgainResult& result);
  void ShowHoleCount();
  CharIndexMap SourcePositions;  // valid while every text change passes reEditChange
  CharIndexMap ViewPositions;    // the view as the document holds it, queued edits included
  // What a change of many holes left to do off screen in the source view and
  // in the confirmation view, done when the event loop is idle.
  DeferredTextEdits* SourceWork = nullptr;
  DeferredTextEdits* ViewWork = nullptr;
  // Does what is queued for both views now: every change of them by the
  // program starts with it.
  void SettleViews();
  // The source view's part of a discard by typing, left until the view has
  // finished the user's change: an edit made while the view still reports
  // that change counts, for the view, as one change spanning both places.
  bool InSourceChange = false;
  std::function<void()> AfterSourceChange;
  void RunAfterSourceChange();
  QColor LastChosenColour = Qt::black;  // the colour dialog opens with it
  // The colour dialog for a colour setting of blank mode: on a choice, the
  // notice, then the setting and its swatch.
  void ChooseBlankModeColour(QColor& setting, ColorSwatch* swatch, std::string_view notice);

  // ---- question file set
  // Colours the holes of a set just read red (the fixed colour, not the hole
  // colour), in one edit of the source view; stops at a hole whose start or
  // length is no number (AppError).
  void ColourHolesReadFromFile();
  // Opens the question file set of chosen, a path as the open dialog gives it
  // (what "ﾌｧｲﾙを開く" does once a file is chosen).
  void OpenQuestionSet(const QString& chosen);

  // ---- printing tab set-up and project
  // Row i: the path the open dialog gave for row i of the selection list when
  // code page 932 could not hold it (the list keeps it with "?" in place of the
  // lost characters), else empty. A project refuses to store such a row.
  std::vector<QString> SelectLostPaths;
  // The font last accepted in FontDlg; until then it opens with ＭＳ Ｐゴシック.
  QFont FontDlgFont;
  bool FontDlgAccepted = false;
  // Set while the list boxes are brought in line with Selection, so that the
  // selection changes made there are not taken as clicks.
  bool SelectionGuard = false;
  // Shows Selection in lbSelectFile and lbSelectAP, with its selected row.
  void ShowSelection();
  // Opens the project at chosen (what "ﾌﾟﾛｼﾞｪｸﾄを開く" does once a file is chosen).
  void OpenProject(const QString& chosen);
  // Converts the text of box into field; a text that is no whole number is
  // reported and the field keeps its value.
  void SetNumberFromBox(QLineEdit* box, std::int32_t& field);
  // A click on a row of source (lbSelectFile or lbSelectAP).
  void SelectRowFrom(QListWidget* source);

  // ---- worksheet builder
  // The first phase of "プレビュー" and "Webページで保存": reads and assembles
  // every selected set into lists. A set over its limit, a missing file or a
  // file error is reported here; false then, and nothing is to be made.
  bool AssembleSelection(const WorksheetSettings& settings, std::vector<AssembledSets>& versions);
  // The folder of the project opened last, where its relative rows are found
  // when the current folder has no such file; empty without a project.
  std::filesystem::path ProjectFolder() const;

  // ---- worksheet settings
  // Settings as the builder reads them: the record plus the controls' sentences and choices.
  WorksheetSettings CurrentSettings() const;
  // Stores the print font and refreshes both labels.
  void SetPrintFont(const SjisString& name, int size);
  // Every text a project stores from the printing tab, each with the caption
  // of its box (the font: the face as chosen), for the save's check.
  std::vector<std::pair<QString, QString>> ProjectTextsWithCaptions() const;

  // ---- versions of the worksheet ("版数"), kept in the user's settings
  QLabel* lbVersions;
  QSpinBox* seVersions;
  WorksheetOptions Options;                  // kept in the user's settings between runs, never in a project
  std::unique_ptr<UserSettings> Preferences;  // the user's settings store
  // Creates "版数" with its spin box in the print settings box and wires it.
  void CreateVersionsControl();
  // Shows the number of versions kept in the user's settings.
  void LoadVersionsOption();

 public slots:
  // Start-up and end.
  void FormCreate();
  void FormDestroy();

  // Authoring tab.
  void btnAddClick();
  void pmMakeBlankClick();
  void reEditKeyDown(int key);
  void btnRemoveClick();
  void btnRenewClick();
  void cbBlankModeClick();
  // A change of the source view's text or colours, in widget positions.
  void reEditChange(int position, int charsRemoved, int charsAdded);
  void edtSpaceChange();
  void pmReEditPopup();
  void memFakeDataChange();
  void Button1Click();
  void ShpMColorMouseDown();
  void ShpBgColorMouseDown();
  void btnInitializeClick();
  void pmCopyClick();
  void pmPasteClick();
  // Undo and redo: the popup items and the keys of the source view.
  void pmUndoClick();
  void pmRedoClick();
  void btnFileSaveClick();
  void btnFileOpenClick();

  // Printing tab.
  void btnProjectSaveClick();
  void btnProjectOpenClick();
  void btnAddFileClick();
  void btnRemoveFileClick();
  void btnRemoveAllClick();
  void lbSelectFileClick();
  void lbSelectAPClick();
  void rgAnswerPatternClick();
  void btnFontStyleClick();
  void edRowSizeChange();
  void edTopMarginChange();
  void edBottomMarginChange();
  void edLeftMarginChange();
  void edRightMarginChange();
  void edPrnNumChange();
  void rgPrintNumClick();
  void rgNameBoxClick();
  void cbTypesetClick();
  void cbRubyClick();
  void cbVerticalClick();
  void btnPreviewClick();
  void plPrev1Print(int page);
  void btnCpyClipBClick();
  void seVersionsChange(int versions);
  void btnHtmlSaveClick();

 private:
  void CreateControls();
  // Keeps one of the switches beside the print settings in Options and in the user's settings.
  void StoreSwitch(bool WorksheetOptions::*option, bool on);
  void CreateAuthoringTab();
  void CreatePrintingTab();
  void WireEvents();
};

}  // namespace qv
