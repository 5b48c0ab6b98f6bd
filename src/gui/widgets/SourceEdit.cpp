#include "widgets/SourceEdit.h"

#include <QKeyEvent>
#include <QMimeData>

namespace qv {

SourceEdit::SourceEdit(QWidget* parent) : QTextEdit(parent) {
  setAcceptRichText(false);
  setLineWrapMode(QTextEdit::WidgetWidth);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setContextMenuPolicy(Qt::CustomContextMenu);
}

void SourceEdit::keyPressEvent(QKeyEvent* event) {
  emit keyDown(event->key());
  QTextEdit::keyPressEvent(event);
}

bool SourceEdit::canInsertFromMimeData(const QMimeData* source) const {
  return source->hasText();
}

void SourceEdit::insertFromMimeData(const QMimeData* source) {
  if (!source->hasText()) return;
  QString text = source->text();
  emit aboutToInsertText(text);
  textCursor().insertText(text);
}

}  // namespace qv
