#include "widgets/SourceEdit.h"

#include <QKeyEvent>
#include <QMimeData>

namespace qv {

SourceEdit::SourceEdit(QWidget* parent) : QPlainTextEdit(parent) {
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setContextMenuPolicy(Qt::CustomContextMenu);
}

void SourceEdit::keyPressEvent(QKeyEvent* event) {
  emit keyDown(event->key());
  QPlainTextEdit::keyPressEvent(event);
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
