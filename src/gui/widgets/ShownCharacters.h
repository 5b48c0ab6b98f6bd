#pragma once
class QPlainTextEdit;

namespace qv {

// The characters a text edit shows, [from, to), with as many again above and
// below: a change of many spans makes these at once and leaves the rest for
// idle time.
struct CharRange {
  int from = 0;
  int to = 0;
};
CharRange ShownCharacters(const QPlainTextEdit* edit);

}  // namespace qv
