#pragma once
class QPlainTextEdit;
class QTextBlock;

namespace qv {

// The characters a text edit shows, [from, to), with as many again above and
// below: a change of many spans makes these at once and leaves the rest for
// idle time.
//
// Found without laying anything out: a block takes at least one row, so the
// blocks from the top one down, as many as the viewport has rows, cover the
// screen. Laying the screen out only to find it would be wasted when the
// change that follows makes it to be laid out again.
struct CharRange {
  int from = 0;
  int to = 0;
};
CharRange ShownCharacters(const QPlainTextEdit* edit);

// True when block may be on screen, given the top block: a block takes at
// least one row. A hidden edit shows nothing.
bool MayShow(const QPlainTextEdit* edit, const QTextBlock& top, const QTextBlock& block);

// Scrolls up so that position's block is the top one when it lies above the
// screen, without laying out the blocks between (the text edit measures its
// way there block by block otherwise). Moving the caret to position after a
// change of what is on screen then lays out only the new screen.
void ScrollUpTo(QPlainTextEdit* edit, int position);

}  // namespace qv
