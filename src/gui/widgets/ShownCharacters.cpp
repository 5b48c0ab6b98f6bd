#include "widgets/ShownCharacters.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <algorithm>

namespace qv {

CharRange ShownCharacters(const QPlainTextEdit* edit) {
  const QRect area = edit->viewport()->rect();
  const int top = edit->cursorForPosition(area.topLeft()).block().position();
  const QTextBlock last = edit->cursorForPosition(area.bottomRight()).block();
  const int bottom = last.position() + last.length();
  const int margin = bottom - top;
  const int end = edit->document()->characterCount() - 1;
  return CharRange{std::clamp(top - margin, 0, end), std::clamp(bottom + margin, 0, end)};
}

}  // namespace qv
