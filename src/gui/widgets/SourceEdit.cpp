#include "widgets/SourceEdit.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPlainTextDocumentLayout>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>

#include "widgets/ShownCharacters.h"

namespace qv {
namespace {

enum class HistoryKey { None, Undo, Redo };

HistoryKey HistoryKeyOf(const QKeyEvent* event) {
  const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
  if (event->key() == Qt::Key_Z && mods == Qt::ControlModifier) return HistoryKey::Undo;
  if (event->key() == Qt::Key_Y && mods == Qt::ControlModifier) return HistoryKey::Redo;
  if (event->key() == Qt::Key_Z && mods == (Qt::ControlModifier | Qt::ShiftModifier)) return HistoryKey::Redo;
  if (event->matches(QKeySequence::Undo)) return HistoryKey::Undo;
  if (event->matches(QKeySequence::Redo)) return HistoryKey::Redo;
  return HistoryKey::None;
}

// The source view's layout: a plain text edit's, but while the caret jumps,
// a line below the screen that is not laid out gives its last known height
// without being laid out.
class JumpingCaretLayout : public QPlainTextDocumentLayout {
 public:
  JumpingCaretLayout(QTextDocument* document, const SourceEdit* edit)
      : QPlainTextDocumentLayout(document), edit_(edit) {}
  bool jumping = false;

  QRectF blockBoundingRect(const QTextBlock& block) const override {
    if (jumping && block.isValid() && block.layout()->lineCount() == 0 && Below(block)) {
      return QRectF(0, 0, 1, std::max(1, block.lineCount()) * edit_->fontMetrics().lineSpacing());
    }
    return QPlainTextDocumentLayout::blockBoundingRect(block);
  }

 private:
  // Below the screen, and not the caret's line, which the text edit measures.
  bool Below(const QTextBlock& block) const {
    return edit_->BelowScreen(block) && block != edit_->textCursor().block();
  }
  const SourceEdit* edit_;
};

}  // namespace

SourceEdit::SourceEdit(QWidget* parent) : QPlainTextEdit(parent) {
  // The layout goes with its document, which the text edit then takes on as
  // it takes any document.
  auto* own = new QTextDocument(this);
  own->setDocumentLayout(new JumpingCaretLayout(own, this));
  setDocument(own);
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setContextMenuPolicy(Qt::CustomContextMenu);
  // The selection's colours change with every new hole. Only the text control
  // draws with them: the viewport and the scroll bars keep their own, so
  // that such a change repaints just what the hole changed, not the whole
  // view with its scroll bars.
  for (QWidget* part : {viewport(), static_cast<QWidget*>(verticalScrollBar()),
                        static_cast<QWidget*>(horizontalScrollBar())}) {
    QPalette own = part->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
      own.setColor(group, QPalette::Highlight, own.color(group, QPalette::Highlight));
      own.setColor(group, QPalette::HighlightedText, own.color(group, QPalette::HighlightedText));
    }
    part->setPalette(own);
  }
  connect(this, &QPlainTextEdit::selectionChanged, this, [this] {
    if (selectionInTextColour_) RestoreSelectionColours();
  });
}

void SourceEdit::JumpCaret(const QTextCursor& cursor) {
  auto* layout = dynamic_cast<JumpingCaretLayout*>(document()->documentLayout());
  // A caret off the screen is scrolled to, which needs the true heights.
  if (!qv::MayShow(this, firstVisibleBlock(), cursor.block())) layout = nullptr;
  if (layout != nullptr) layout->jumping = true;
  setTextCursor(cursor);
  if (layout != nullptr) layout->jumping = false;
}

bool SourceEdit::BelowScreen(const QTextBlock& block) const {
  // The heights of the lines from the top one down to block, as laid out or
  // as last known, against the viewport's.
  QTextBlock line = firstVisibleBlock();
  if (!line.isValid() || block.blockNumber() <= line.blockNumber()) return false;
  const int lineSpacing = std::max(1, fontMetrics().lineSpacing());
  const qreal bottom = viewport()->height() - contentOffset().y();
  qreal y = 0;
  for (; line.isValid() && line != block && y < bottom; line = line.next()) {
    const QTextLayout* layout = line.layout();
    y += layout->lineCount() > 0 ? layout->boundingRect().height() : std::max(1, line.lineCount()) * lineSpacing;
  }
  return y >= bottom;
}

bool SourceEdit::event(QEvent* event) {
  // The undo and redo keys are the owner's: no shortcut elsewhere takes them.
  if (event->type() == QEvent::ShortcutOverride &&
      HistoryKeyOf(static_cast<QKeyEvent*>(event)) != HistoryKey::None) {
    event->accept();
    return true;
  }
  return QPlainTextEdit::event(event);
}

void SourceEdit::keyPressEvent(QKeyEvent* event) {
  emit keyDown(event->key());
  switch (HistoryKeyOf(event)) {
    case HistoryKey::Undo:
      event->accept();
      emit undoKey();
      return;
    case HistoryKey::Redo:
      event->accept();
      emit redoKey();
      return;
    case HistoryKey::None:
      break;
  }
  QPlainTextEdit::keyPressEvent(event);
}

void SourceEdit::inputMethodEvent(QInputMethodEvent* event) {
  const bool wasComposingOnly = composingOnly_;
  composingOnly_ = event->commitString().isEmpty() && event->replacementLength() == 0;
  QPlainTextEdit::inputMethodEvent(event);
  composingOnly_ = wasComposingOnly;
}

void SourceEdit::ShowSelectionInTextColour(const QColor& textColour) {
  const QColor normal = QApplication::palette(this).color(QPalette::Active, QPalette::Highlight);
  // A fifth of the usual highlight over white: pale enough that red and the
  // other hole colours stay readable on it.
  const QColor pale((normal.red() + 4 * 255) / 5, (normal.green() + 4 * 255) / 5, (normal.blue() + 4 * 255) / 5);
  QPalette p = palette();
  for (const auto group : {QPalette::Active, QPalette::Inactive}) {
    p.setColor(group, QPalette::Highlight, pale);
    p.setColor(group, QPalette::HighlightedText, textColour);
  }
  setPalette(p);
  selectionInTextColour_ = true;
}

void SourceEdit::RestoreSelectionColours() {
  selectionInTextColour_ = false;
  const QPalette normal = QApplication::palette(this);
  QPalette p = palette();
  for (const auto group : {QPalette::Active, QPalette::Inactive}) {
    p.setColor(group, QPalette::Highlight, normal.color(group, QPalette::Highlight));
    p.setColor(group, QPalette::HighlightedText, normal.color(group, QPalette::HighlightedText));
  }
  setPalette(p);
}

bool SourceEdit::canInsertFromMimeData(const QMimeData* source) const {
  return source->hasText();
}

void SourceEdit::insertFromMimeData(const QMimeData* source) {
  if (!source->hasText()) return;
  QString text = source->text();
  // Line breaks of any system become the edit's own, so that the text holds
  // no stray CR.
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  emit aboutToInsertText(text);
  textCursor().insertText(text);
}

}  // namespace qv
