#include "widgets/ShownCharacters.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <algorithm>

namespace qv {
namespace {

// The block at the top of the screen: a plain text edit scrolls by rows.
QTextBlock TopBlock(const QPlainTextEdit* edit) {
  return edit->document()->findBlockByLineNumber(edit->verticalScrollBar()->value());
}

// Rows of text the viewport has room for, the last one partly shown.
int Rows(const QPlainTextEdit* edit) {
  return edit->viewport()->height() / std::max(1, edit->fontMetrics().lineSpacing()) + 1;
}

}  // namespace

CharRange ShownCharacters(const QPlainTextEdit* edit) {
  const int rows = Rows(edit);
  QTextBlock first = TopBlock(edit);
  if (!first.isValid()) first = edit->document()->firstBlock();
  // The screen, then one screen above and one below.
  QTextBlock last = first;
  for (int i = 0; i < 2 * rows && last.next().isValid(); ++i) last = last.next();
  for (int i = 0; i < rows && first.previous().isValid(); ++i) first = first.previous();
  const int end = edit->document()->characterCount() - 1;
  return CharRange{std::clamp(first.position(), 0, end), std::clamp(last.position() + last.length(), 0, end)};
}

bool MayShow(const QPlainTextEdit* edit, const QTextBlock& top, const QTextBlock& block) {
  if (!top.isValid() || !edit->isVisible()) return !top.isValid();
  const int first = top.blockNumber();
  const int number = block.blockNumber();
  return number >= first && number <= first + Rows(edit) + 1;
}

void ScrollUpTo(QPlainTextEdit* edit, int position) {
  const QTextBlock block = edit->document()->findBlock(position);
  if (!block.isValid() || block.blockNumber() >= TopBlock(edit).blockNumber()) return;
  // With the viewport's updates off the text edit only notes the new top
  // block; turning them on again repaints the viewport.
  QWidget* viewport = edit->viewport();
  const bool updates = viewport->updatesEnabled();
  viewport->setUpdatesEnabled(false);
  edit->verticalScrollBar()->setValue(block.firstLineNumber());
  viewport->setUpdatesEnabled(updates);
  viewport->update();
}

}  // namespace qv
