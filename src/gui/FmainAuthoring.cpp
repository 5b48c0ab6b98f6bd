// Handlers of the authoring tab: hole marking, decoys and the editor utilities.
// The question document (the core) decides; these handlers keep the source
// view, the confirmation view, the decoy box and the counters in step with it.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <algorithm>
#include <vector>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QPlainTextEdit>

#include "Cp932Codec.h"
#include "Dialogs.h"
#include "Fmain.h"
#include "LetterCase.h"
#include "MessageBox.h"
#include "TextPositions.h"
#include "authoring/AuthoringTexts.h"
#include "text/AppError.h"
#include "widgets/ColorSwatch.h"
#include "widgets/DeferredTextEdits.h"
#include "widgets/ShownCharacters.h"
#include "widgets/SourceEdit.h"
#include "widgets/UpDown.h"

namespace qv {
namespace {

QString Text(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// A selection that would give an answer with a line break in it.
const char* const kInnerLineBreak =
    "改行をまたぐ範囲には穴を開けられません。一行の中で範囲を選んでください";

// The system's desktop colour has no counterpart on every platform. A pale
// desktop blue stands in for it: red hole text on it keeps a contrast ratio
// above 3:1 (the classic teal gave 1.2:1).
const QColor kDesktopColour(220, 234, 248);

// Runs the program's own changes of the source view: the change notifications
// they cause are not typing.
class GuardedEdit {
 public:
  explicit GuardedEdit(bool& guard) : guard_(guard), previous_(guard) { guard_ = true; }
  ~GuardedEdit() { guard_ = previous_; }
  GuardedEdit(const GuardedEdit&) = delete;
  GuardedEdit& operator=(const GuardedEdit&) = delete;

 private:
  bool& guard_;
  bool previous_;
};

// The widget text of a document range: block separators become '\n'.
QString WidgetText(QTextDocument* document, int from, int to) {
  QTextCursor cursor(document);
  cursor.setPosition(from);
  cursor.setPosition(to, QTextCursor::KeepAnchor);
  QString text = cursor.selectedText();
  text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  text.replace(QChar::LineSeparator, QLatin1Char('\n'));
  return text;
}

// Replaces [from, from + length) of a text edit by text, keeping the
// surrounding formats.
void ReplaceRange(QPlainTextEdit* edit, int from, int length, const QString& text) {
  QTextCursor cursor(edit->document());
  // Inside an edit block the cursor does not lay out the lines it passes;
  // the edit's own line is laid out once, at the end.
  cursor.beginEditBlock();
  cursor.setPosition(from);
  cursor.setPosition(from + length, QTextCursor::KeepAnchor);
  QTextCharFormat format;
  format.setForeground(Qt::black);
  cursor.insertText(text, format);
  cursor.endEditBlock();
}

// Tells the user once which typed or pasted characters Shift-JIS cannot hold.
// The notice comes once the input event is over and does not block, so that
// the keys typed after the character still reach the box typed into.
void ReportReplaced(QWidget* parent, const QString& replaced) {
  if (replaced.isEmpty()) return;
  const QString text =
      QStringLiteral("次の文字はShift-JISで表せないため、「?」に置き換えました。\r\n") + replaced;
  QMetaObject::invokeMethod(
      parent, [parent, text] { MessageBox::Notify(parent, text); }, Qt::QueuedConnection);
}

std::uint32_t HoleRgb(const QColor& colour) { return colour.rgb() & 0xFFFFFFu; }

QColor FromRgb(std::uint32_t rgb) {
  return QColor(static_cast<int>(rgb >> 16 & 0xFF), static_cast<int>(rgb >> 8 & 0xFF), static_cast<int>(rgb & 0xFF));
}

}  // namespace

// ---- helpers shared with the file handlers

void TForm1::ApplyBlankMode(bool on) {
  Document.SetBlankMode(on);
  for (QPushButton* button : {btnAdd, btnRemove, btnRenew}) button->setEnabled(on);
  QPalette palette = reEdit->palette();
  palette.setColor(QPalette::Base, on ? AnaBgColor : QApplication::palette().color(QPalette::Base));
  reEdit->setPalette(palette);
}

void TForm1::LoadSourceText(const SjisString& text, bool showView) {
  LoadSourceText(text, SjisToWidgetText(text), showView);
}

void TForm1::SettleViews() {
  RunAfterSourceChange();
  SourceWork->Finish();
  ViewWork->Finish();
}

void TForm1::RunAfterSourceChange() {
  if (InSourceChange || !AfterSourceChange) return;
  const std::function<void()> work = std::move(AfterSourceChange);
  AfterSourceChange = nullptr;
  work();
}

void TForm1::LoadSourceText(const SjisString& text, const QString& widgetText, bool showView) {
  SourceWork->Drop();
  ViewWork->Drop();
  {
    GuardedEdit guard(EditGuard);
    // The text goes in black in one insertion, so that it is laid out once;
    // colouring it after loading would lay the whole text out again. As with
    // any load, there is nothing to undo afterwards.
    reEdit->clear();
    QTextDocument* document = reEdit->document();
    document->setUndoRedoEnabled(false);
    QTextCharFormat black;
    black.setForeground(Qt::black);
    QTextCursor insertion(document);
    insertion.insertText(widgetText, black);
    document->setUndoRedoEnabled(true);
    QTextCursor caret(document);
    reEdit->setTextCursor(caret);
  }
  SjisString copy;  // made once, with the room the document keeps
  copy.reserve(QuestionDocument::RoomToType(text.size()));
  copy.append(text);
  Document.LoadText(std::move(copy));
  History.Clear();
  HoleColours.clear();
  SourcePositions.Rebuild(Document.Text());
  if (showView) ShowViewFromSource(widgetText);
}

void TForm1::ColourSource(const ByteRange& range, const QColor& colour, bool select) {
  const std::string_view text = Document.Text();
  const int from = static_cast<int>(SourcePositions.CharOf(text, range.start));
  const int to = static_cast<int>(SourcePositions.CharOf(text, range.start + range.length));
  GuardedEdit guard(EditGuard);
  QTextCursor cursor(reEdit->document());
  cursor.setPosition(from);
  cursor.setPosition(to, QTextCursor::KeepAnchor);
  QTextCharFormat format;
  format.setForeground(colour);
  cursor.mergeCharFormat(format);
  if (select) reEdit->setTextCursor(cursor);
}

void TForm1::ColourSourceRanges(const std::vector<ByteRange>& ranges, const QColor& colour) {
  QTextCharFormat format;
  format.setForeground(colour);
  const std::string_view text = Document.Text();
  const CharRange shown = ShownCharacters(reEdit);
  const std::size_t shownFrom = SourcePositions.ByteOf(text, static_cast<std::size_t>(shown.from));
  const std::size_t shownTo = SourcePositions.ByteOf(text, static_cast<std::size_t>(shown.to));
  const int queuedFormat = SourceWork->AddFormat(format);
  SourceWork->Reserve(ranges.size());
  {
    // One edit block for the ranges on screen: laid out once, at its end.
    GuardedEdit guard(EditGuard);
    QTextCursor cursor(reEdit->document());
    cursor.beginEditBlock();
    for (const ByteRange& range : ranges) {
      const std::size_t end = range.start + range.length;
      if (range.length == 0) continue;
      if (end < shownFrom || range.start > shownTo) {
        SourceWork->MergeFormat(range.start, end, queuedFormat);
        continue;
      }
      cursor.setPosition(static_cast<int>(SourcePositions.CharOf(text, range.start)));
      cursor.setPosition(static_cast<int>(SourcePositions.CharOf(text, end)), QTextCursor::KeepAnchor);
      cursor.mergeCharFormat(format);
    }
    cursor.endEditBlock();
  }
  SourceWork->Start();
}

void TForm1::ShowWholeView() {
  ViewWork->Drop();
  reMemo->setPlainText(SjisToWidgetText(Document.View()));
  ViewPositions.Rebuild(Document.View());  // an edit of the view needs it in step
}

void TForm1::ShowViewFromSource(const QString& sourceText) {
  // The view is the source text with the brackets in place of the holes:
  // it is put together from the text the source view was given, without
  // decoding the view again.
  ViewWork->Drop();
  const auto brackets = Document.BracketsInOrder();
  if (!brackets) {
    ShowWholeView();
    return;
  }
  const std::string_view text = Document.Text();
  QString view;
  view.reserve(sourceText.size() + static_cast<qsizetype>(Document.View().size() - text.size()));
  qsizetype done = 0;
  for (const QuestionDocument::BracketSpan& hole : *brackets) {
    const auto from = static_cast<qsizetype>(SourcePositions.CharOf(text, hole.text.start));
    const auto to = static_cast<qsizetype>(SourcePositions.CharOf(text, hole.text.start + hole.text.length));
    view.append(QStringView(sourceText).mid(done, from - done));
    view.append(QLatin1Char('('));
    view.append(QString(static_cast<qsizetype>(hole.width - 2), QLatin1Char(' ')));
    view.append(QLatin1Char(')'));
    done = to;
  }
  view.append(QStringView(sourceText).mid(done));
  // The view opens at its top: the first lines go in now, the rest is
  // appended when the window is idle.
  constexpr qsizetype kFirstPart = 16384;
  qsizetype cut = view.size();
  if (view.size() > 4 * kFirstPart) {
    cut = view.indexOf(QLatin1Char('\n'), kFirstPart);
    if (cut < 0) cut = view.size();
  }
  reMemo->setPlainText(view.first(cut));
  if (cut < view.size()) {
    ViewWork->Append(view.sliced(cut));
    ViewWork->Start();
  }
  ViewPositions.Rebuild(Document.View());  // an edit of the view needs it in step
}

void TForm1::ApplyViewReplacement(const ViewReplacement& replacement) {
  // The document already holds the new view; the map finds the span's
  // characters, old and new, from what changed.
  const auto change = ViewPositions.Replaced(Document.View(), replacement.position, replacement.length,
                                             replacement.text.size());
  if (!change) {
    ShowWholeView();
    return;
  }
  ReplaceRange(reMemo, static_cast<int>(change->charPosition), static_cast<int>(change->removedChars),
               SjisToWidgetText(replacement.text));
}

void TForm1::LoadDecoys(const SjisString& decoys) {
  memFakeData->setPlainText(SjisToWidgetText(decoys));
}

ByteRange TForm1::SourceSelection() {
  const QTextCursor cursor = reEdit->textCursor();
  const std::string_view text = Document.Text();
  const std::size_t start = SourcePositions.ByteOf(text, static_cast<std::size_t>(cursor.selectionStart()));
  const std::size_t end = SourcePositions.ByteOf(text, static_cast<std::size_t>(cursor.selectionEnd()));
  return {start, end - start};
}

SjisString TForm1::SourceSelectedText() const {
  QString text = reEdit->textCursor().selectedText();
  text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  return WidgetTextToSjis(text);
}

void TForm1::ShowHoleCount() { lbAnaNum->setText(QString::number(Document.HoleCount())); }

void TForm1::MakeHoleFromSelection(bool byCtrlKey) {
  if (!reEdit->textCursor().hasSelection()) return;
  SettleViews();
  const ByteRange selection = SourceSelection();
  SyncHoleColours();
  MakeHoleResult result;
  try {
    result = Document.MakeHole(selection.start, selection.length);
  } catch (const AppError& error) {
    MessageBox::ShowError(this, error);
    return;
  }
  switch (result.status) {
    case MakeHoleStatus::Overlap:
      if (!byCtrlKey) MessageBox::Inform(this, Text(authoring_text::kCloseHoleFirst));
      return;
    case MakeHoleStatus::InnerLineBreak:
      if (!byCtrlKey) MessageBox::Inform(this, QString::fromUtf8(kInnerLineBreak));
      return;
    case MakeHoleStatus::EmptySelection:
    case MakeHoleStatus::InvalidSelection:
    case MakeHoleStatus::LineBreakOnly:
      return;
    case MakeHoleStatus::Made:
      break;
  }
  HoleColours.insert(HoleColours.begin() + static_cast<std::ptrdiff_t>(result.index), HoleRgb(AnaFontColor));
  History.RecordHoleAdded(result.index, HoleTableOf(Document.HoleAt(result.index), HoleRgb(AnaFontColor)));
  ColourSource(result.coloured, AnaFontColor, true);
  // The hole stays selected; its colour shows through the selection.
  reEdit->ShowSelectionInTextColour(AnaFontColor);
  if (result.notice != HoleCountNotice::None) {
    MessageBox::Beep();
    MessageBox::Inform(this, Text(NoticeText(result.notice)));
  }
  ShowHoleCount();
  ApplyViewReplacement(result.view);
}

void TForm1::CloseHoleFromSelection() {
  if (!reEdit->textCursor().hasSelection()) return;
  SettleViews();
  const ByteRange selection = SourceSelection();
  SyncHoleColours();
  CloseHoleResult result;
  try {
    result = Document.CloseHole(selection.start, SourceSelectedText(), SameExceptLetterCase);
  } catch (const AppError& error) {
    MessageBox::ShowError(this, error);
    return;
  }
  if (result.status != CloseHoleStatus::Closed) return;
  const std::uint32_t colour = HoleColours[result.index];
  HoleColours.erase(HoleColours.begin() + static_cast<std::ptrdiff_t>(result.index));
  History.RecordHoleRemoved(result.index, HoleTableOf(result.hole, colour));
  ColourSource(result.coloured, Qt::black, true);
  ApplyViewReplacement(result.view);
  ShowHoleCount();
}

HoleTableState TForm1::ShownHoles(int changedAt, int charsRemoved, int charsAdded) {
  SyncHoleColours(changedAt, charsRemoved, charsAdded);
  return HoleTableOf(Document, HoleColours);
}

void TForm1::SyncHoleColours(int changedAt, int charsRemoved, int charsAdded) {
  // The colours are kept along with every hole operation; only holes that
  // came another way (read from a file) are looked up in the view, once.
  if (HoleColours.size() != Document.HoleCount()) HoleColours = ReadHoleColours(changedAt, charsRemoved, charsAdded);
}

std::vector<std::uint32_t> TForm1::ReadHoleColours(int changedAt, int charsRemoved, int charsAdded) {
  std::vector<std::uint32_t> colours;
  colours.reserve(Document.HoleCount());
  const std::string_view text = Document.Text();
  QTextDocument* shown = reEdit->document();
  for (std::size_t i = 0; i < Document.HoleCount(); ++i) {
    QColor colour = AnaFontColor;
    try {
      const ByteRange range = Document.HoleRangeAt(i);
      int at = static_cast<int>(SourcePositions.CharOf(text, range.start));
      // A change already in the view moved the characters after it; a hole
      // whose first character it removed keeps the present hole colour.
      bool known = range.length > 0;
      if (changedAt >= 0 && at >= changedAt) {
        if (at < changedAt + charsRemoved) known = false;
        else at += charsAdded - charsRemoved;
      }
      if (known) {
        QTextCursor cursor(shown);
        cursor.setPosition(std::min(at + 1, shown->characterCount() - 1));
        colour = cursor.charFormat().foreground().color();
      }
    } catch (const AppError&) {
      // A hole read from a file whose numbers are no numbers: shown uncoloured.
      colour = Qt::black;
    }
    colours.push_back(HoleRgb(colour));
  }
  return colours;
}

void TForm1::CarryOutHistoryStep(const HistoryStep& step) {
  {
    GuardedEdit guard(EditGuard);
    QTextCursor block(reEdit->document());
    block.beginEditBlock();
    if (step.text) {
      const SourceReplacement& r = *step.text;
      SourcePositions.ChangedAt(r.position);
      const int from = static_cast<int>(SourcePositions.CharOf(Document.Text(), r.position));
      ReplaceRange(reEdit, from, static_cast<int>(SjisToWidgetText(r.removed).size()),
                   SjisToWidgetText(r.inserted));
    }
    if (step.holesChanged) {
      QTextCursor all(reEdit->document());
      all.select(QTextCursor::Document);
      QTextCharFormat black;
      black.setForeground(Qt::black);
      all.mergeCharFormat(black);
      for (std::size_t i = 0; i < Document.HoleCount(); ++i) {
        try {
          const QColor colour = i < step.holeColours.size() ? FromRgb(step.holeColours[i]) : AnaFontColor;
          ColourSource(Document.HoleRangeAt(i), colour, false);
        } catch (const AppError&) {
          // numbers that are no numbers: the hole stays uncoloured, as on opening
        }
      }
    }
    block.endEditBlock();
    QTextCursor caret(reEdit->document());
    caret.setPosition(static_cast<int>(SourcePositions.CharOf(Document.Text(), step.caret)));
    reEdit->setTextCursor(caret);
  }
  if (step.holesChanged) HoleColours = step.holeColours;
  if (step.blankMode) {
    cbBlankMode->setChecked(*step.blankMode);
    ApplyBlankMode(*step.blankMode);
  }
  ShowWholeView();
  ShowHoleCount();
}

void TForm1::CarryOutStartAgain(const StartAgainResult& result) {
  SettleViews();
  if (result.bySpans) {
    PutBackSpans(result);
    return;
  }
  {
    GuardedEdit guard(EditGuard);
    QTextCursor all(reEdit->document());
    all.select(QTextCursor::Document);
    QTextCharFormat black;
    black.setForeground(Qt::black);
    all.mergeCharFormat(black);
    QTextCursor caret(reEdit->document());
    caret.setPosition(static_cast<int>(result.caret));
    reEdit->setTextCursor(caret);
  }
  ShowWholeView();
  ShowHoleCount();
}

void TForm1::PutBackSpans(const StartAgainResult& result) {
  const std::string_view text = Document.Text();
  QTextCharFormat black;
  black.setForeground(Qt::black);
  const std::vector<RestoredSpan>& spans = result.spans;
  const auto charOf = [&](std::size_t byte) { return static_cast<int>(SourcePositions.CharOf(text, byte)); };
  const auto sjisOf = [&](const RestoredSpan& span) { return text.substr(span.text.start, span.text.length); };
  // Until it is put back, span i starts in the confirmation view at its
  // position in the source view plus added[i], what the brackets before it add.
  std::vector<int> added(spans.size() + 1, 0);
  for (std::size_t i = 0; i < spans.size(); ++i) {
    added[i + 1] = added[i] + static_cast<int>(spans[i].viewChars) -
                   static_cast<int>(CharIndexMap::CharsOfBytes(sjisOf(spans[i])));
  }

  // The source view: the spans on screen go black now, the others when idle.
  // The screen the caret goes to is taken first; the caret follows the
  // colours, so that the new screen is laid out once, in its new colours.
  // From typing detection this waits until the view has finished the key.
  std::vector<ByteRange> ranges;
  ranges.reserve(spans.size());
  for (const RestoredSpan& span : spans) ranges.push_back(span.text);
  AfterSourceChange = [this, ranges = std::move(ranges), caretAt = static_cast<int>(result.caret)] {
    ScrollUpTo(reEdit, caretAt);
    ColourSourceRanges(ranges, Qt::black);
    GuardedEdit guard(EditGuard);
    QTextCursor caret(reEdit->document());
    caret.setPosition(caretAt);
    reEdit->JumpCaret(caret);
  };
  RunAfterSourceChange();

  // The confirmation view: the spans on screen, [first, last), are put back
  // now; the rest are queued from the end backwards, where each keeps its
  // place until it is done.
  const CharRange shown = ShownCharacters(reMemo);
  const auto viewStart = [&](std::size_t i) { return charOf(spans[i].text.start) + added[i]; };
  // The first span for which keep fails (keep holds for a leading run).
  const auto firstFailing = [&](auto keep) {
    std::size_t low = 0, high = spans.size();
    while (low < high) {
      const std::size_t mid = low + (high - low) / 2;
      if (keep(mid)) low = mid + 1;
      else high = mid;
    }
    return low;
  };
  const std::size_t first =
      firstFailing([&](std::size_t i) { return viewStart(i) + static_cast<int>(spans[i].viewChars) < shown.from; });
  const std::size_t last = std::max(first, firstFailing([&](std::size_t i) { return viewStart(i) <= shown.to; }));
  {
    QTextCursor cursor(reMemo->document());
    cursor.beginEditBlock();
    for (std::size_t i = first; i < last; ++i) {
      const int from = charOf(spans[i].text.start) + added[first];
      cursor.setPosition(from);
      cursor.setPosition(from + static_cast<int>(spans[i].viewChars), QTextCursor::KeepAnchor);
      cursor.insertText(SjisToWidgetText(sjisOf(spans[i])), black);
    }
    cursor.endEditBlock();
  }
  const int doneAdded = added[last] - added[first];
  ViewWork->Reserve(spans.size() - (last - first));
  const auto queue = [&](std::size_t i, int offset) {
    const ByteRange& bytes = spans[i].text;
    ViewWork->Replace(bytes.start, bytes.start + bytes.length, offset, static_cast<int>(spans[i].viewChars));
  };
  for (std::size_t i = spans.size(); i-- > last;) queue(i, added[i] - doneAdded);
  for (std::size_t i = first; i-- > 0;) queue(i, added[i]);
  ViewWork->Start();
  ViewPositions = SourcePositions;  // the view is the text again
  ShowHoleCount();
}

// ---- handlers

void TForm1::btnAddClick() { MakeHoleFromSelection(); }

void TForm1::pmMakeBlankClick() {
  if (!cbBlankMode->isChecked()) cbBlankMode->setChecked(true);
  MakeHoleFromSelection();
}

void TForm1::reEditKeyDown(int key) {
  if (!reEdit->textCursor().hasSelection()) return;
  if (key == Qt::Key_Control) MakeHoleFromSelection(true);
  if (key == Qt::Key_Alt) CloseHoleFromSelection();
}

void TForm1::btnRemoveClick() { CloseHoleFromSelection(); }

void TForm1::btnRenewClick() {
  SettleViews();
  const HoleTableState before = ShownHoles();
  CarryOutStartAgain(Document.StartAgain());
  HoleColours.clear();
  if (!before.start.empty()) History.RecordHoleChange(before, HoleTableOf(Document, {}));
}

void TForm1::cbBlankModeClick() { ApplyBlankMode(cbBlankMode->isChecked()); }

void TForm1::reEditChange(int position, int charsRemoved, int charsAdded) {
  if (EditGuard) return;
  // Pre-edit text of an input method is shown, not typed: only what the
  // input method commits is a change.
  if (reEdit->ComposingOnly()) return;
  QTextDocument* document = reEdit->document();
  // The document reports one character too many when the change touches its
  // end (the final block separator); keep to the real text.
  const int length = document->characterCount() - 1;
  charsAdded = std::min(charsAdded, length - position);
  // Work still queued from a change of many holes is done first, where the
  // user's change has moved it.
  SourceWork->ShiftFor(position, std::max(charsRemoved, 0), std::max(charsAdded, 0));
  SettleViews();
  GuardedEdit inChange(InSourceChange);
  const std::string_view oldText = Document.Text();
  const std::size_t bytePos = SourcePositions.ByteOf(oldText, static_cast<std::size_t>(position));
  const std::size_t removedBytes =
      CharIndexMap::BytesOfChars(oldText, bytePos, static_cast<std::size_t>(std::max(charsRemoved, 0)));
  const QString inserted = WidgetText(document, position, position + std::max(charsAdded, 0));
  // What the history needs to bring back: the bytes the change removed, and
  // the holes and blank mode that the typing detection may discard.
  const SjisString removedText(oldText.substr(bytePos, removedBytes));
  const bool blankModeBefore = Document.BlankMode();
  HoleTableState holesBefore;
  if (Document.HoleCount() > 0) holesBefore = ShownHoles(position, charsRemoved, charsAdded);

  // Characters that Shift-JIS cannot hold never enter the text: they become "?".
  QString crlf = inserted;
  crlf.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
  const EncodeResult encoded = Cp932Codec::Instance().Encode(crlf);
  QString shown = inserted;
  if (!encoded.replaced.isEmpty()) {
    shown = SjisToWidgetText(encoded.bytes);
    GuardedEdit guard(EditGuard);
    QTextCursor cursor(document);
    cursor.setPosition(position);
    cursor.setPosition(position + static_cast<int>(inserted.size()), QTextCursor::KeepAnchor);
    cursor.insertText(shown);
    reEdit->setTextCursor(cursor);
  }

  const TypingResult result = Document.ApplyEdit(bytePos, removedBytes, encoded.bytes);
  SourcePositions.Replaced(Document.Text(), bytePos, removedBytes, encoded.bytes.size());
  History.RecordEdit(bytePos, removedText, encoded.bytes, std::move(holesBefore), blankModeBefore);
  if (result.holesDiscarded) HoleColours.clear();
  ReportReplaced(this, encoded.replaced);
  if (result.holesDiscarded) {
    MessageBox::Inform(this, Text(authoring_text::kInputDetected));
    cbBlankMode->setChecked(false);
    ApplyBlankMode(false);
    CarryOutStartAgain(*result.holesDiscarded);
    return;
  }
  if (result.viewEdit) {
    // With no hole the view is the text itself: the same edit at the same place.
    const int end = std::min(position + charsRemoved, reMemo->document()->characterCount() - 1);
    ReplaceRange(reMemo, position, end - position, shown);
    ViewPositions.Replaced(Document.View(), result.viewEdit->position, result.viewEdit->length,
                           result.viewEdit->text.size());
  } else {
    ShowWholeView();
  }
}

void TForm1::edtSpaceChange() {
  try {
    Document.SetSpaceCountFromText(ToSjis(edtSpace->text()));
  } catch (const AppError& error) {
    MessageBox::ShowError(this, error);
  }
}

void TForm1::pmReEditPopup() {
  const bool selected = reEdit->textCursor().hasSelection();
  pmMakeBlank->setEnabled(selected);
  pmRemoveBlank->setEnabled(selected);
  pmCopy->setEnabled(selected);
  pmPaste->setEnabled(true);
  pmUndo->setEnabled(History.CanUndo());
  pmRedo->setEnabled(History.CanRedo());
}

void TForm1::pmUndoClick() {
  SettleViews();
  SyncHoleColours();  // brings the kept hole colours in step with the holes
  if (const auto step = History.Undo(Document, HoleColours)) CarryOutHistoryStep(*step);
}

void TForm1::pmRedoClick() {
  SettleViews();
  SyncHoleColours();
  if (const auto step = History.Redo(Document, HoleColours)) CarryOutHistoryStep(*step);
}

void TForm1::memFakeDataChange() {
  const QString shown = memFakeData->toPlainText();
  QString crlf = shown;
  crlf.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
  const EncodeResult encoded = Cp932Codec::Instance().Encode(crlf);
  const DecoyCleanup cleanup = Document.SetDecoys(encoded.bytes);
  if (cleanup.changed || !encoded.replaced.isEmpty()) {
    // Rewriting the box is itself a change; the nested clean-up finds nothing
    // more to do. The caret keeps its place in what remains.
    const QString cleaned = SjisToWidgetText(cleanup.text);
    int caret = memFakeData->textCursor().position();
    qsizetype common = 0;
    while (common < cleaned.size() && common < shown.size() && cleaned[common] == shown[common]) ++common;
    if (caret > common) caret = std::max<int>(static_cast<int>(common), caret - static_cast<int>(shown.size() - cleaned.size()));
    memFakeData->setPlainText(cleaned);
    QTextCursor cursor = memFakeData->textCursor();
    cursor.setPosition(std::min<int>(caret, static_cast<int>(cleaned.size())));
    memFakeData->setTextCursor(cursor);
    ReportReplaced(this, encoded.replaced);
  }
  lbUsoNum->setText(QString::number(Document.DecoyCount()));
}

void TForm1::Button1Click() {
  SourceWork->Drop();
  ViewWork->Drop();
  {
    GuardedEdit guard(EditGuard);
    reEdit->clear();
  }
  SourcePositions.Reset();
  Document.NewDocument();
  History.Clear();
  HoleColours.clear();
  reMemo->clear();
  ViewPositions.Reset();
  memFakeData->clear();
  AnaFileName.clear();
  cbBlankMode->setChecked(false);
  ApplyBlankMode(false);
  lbAnaNum->setText(QStringLiteral("0"));
  lbUsoNum->setText(QStringLiteral("0"));
}

void TForm1::ChooseBlankModeColour(QColor& setting, ColorSwatch* swatch, std::string_view notice) {
  // One dialog for both settings: it opens with the colour last chosen in it.
  const auto chosen = ColorDialog::getColor(this, LastChosenColour);
  if (!chosen) return;
  LastChosenColour = *chosen;
  MessageBox::Inform(this, Text(notice));
  setting = *chosen;
  swatch->setBrushColor(setting);
}

void TForm1::ShpMColorMouseDown() {
  ChooseBlankModeColour(AnaFontColor, ShpMColor, authoring_text::kNewHoleColourNextTime);
}

void TForm1::ShpBgColorMouseDown() {
  ChooseBlankModeColour(AnaBgColor, ShpBgColor, authoring_text::kNewBackgroundNextTime);
}

void TForm1::btnInitializeClick() {
  AnaBgColor = kDesktopColour;
  ShpBgColor->setBrushColor(AnaBgColor);
  AnaFontColor = QColor(255, 0, 0);
  ShpMColor->setBrushColor(AnaFontColor);
  udSpace->setPosition(2);
}

void TForm1::pmCopyClick() {
  QString text = reEdit->textCursor().selectedText();
  text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  if (!text.isEmpty()) QGuiApplication::clipboard()->setText(text);
}

void TForm1::pmPasteClick() { reEdit->paste(); }

}  // namespace qv
