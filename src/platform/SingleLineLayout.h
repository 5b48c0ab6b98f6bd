#pragma once
// A text laid out on one line that never wraps: how a run is shaped whole for
// measuring, so that every place that shapes agrees.
#include <QTextLayout>
#include <QTextOption>

namespace qv {

inline QTextLine LayOutOneLine(QTextLayout& layout) {
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  layout.endLayout();
  return line;
}

}  // namespace qv
