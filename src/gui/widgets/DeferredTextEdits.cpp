/*
 * Holds a queue of format, replace and append edits and applies them to the document in the order
 * they came. Start either empties the queue at once or leaves it to a repeating timer, whose Slice
 * calls run until nothing is pending. Both ways end in Apply, which turns byte positions into
 * widget positions through charOf_ just before each edit, unless ShiftFor has already done so.
 */
#include "widgets/DeferredTextEdits.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QWidget>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <algorithm>
#include <utility>

#include "TextPositions.h"

namespace qv {
namespace {

// A slice ends after this long, so that keys and paints come in between.
constexpr qint64 kSliceNanoseconds = 3'000'000;
// Edits between two looks at the clock.
constexpr std::size_t kEditsBetweenLooks = 32;
// The first slice waits for the widget's paint; should none come (a widget
// covered by another), it starts after this many milliseconds.
constexpr int kPaintWaitMs = 50;

}  // namespace

DeferredTextEdits::DeferredTextEdits(QTextDocument* document, QWidget* shownIn, const QTextCharFormat& format,
                                     CharOfByte charOf, SourceText sourceText, bool* guard, QObject* parent)
    : QObject(parent),
      document_(document),
      shownIn_(shownIn),
      charOf_(std::move(charOf)),
      sourceText_(std::move(sourceText)),
      guard_(guard),
      timer_(new QTimer(this)) {
  // Replace and Append leave an edit's format index at 0, so this entry must stay first.
  formats_.push_back(format);
  connect(timer_, &QTimer::timeout, this, &DeferredTextEdits::Slice);
  shownIn_->installEventFilter(this);
}

// Once the interval is 0 the slices are running, and later paints must not restart the timer.
bool DeferredTextEdits::eventFilter(QObject*, QEvent* event) {
  // The change on screen is being painted: the slices may follow.
  if (event->type() == QEvent::Paint && Pending() && timer_->interval() != 0) timer_->start(0);
  return false;
}

void DeferredTextEdits::MergeFormat(std::size_t byteFrom, std::size_t byteTo) { MergeFormat(byteFrom, byteTo, 0); }

// The index is good only until the queue next drains or is dropped, as formats_ then shrinks back
// to the default.
int DeferredTextEdits::AddFormat(const QTextCharFormat& format) {
  formats_.push_back(format);
  return static_cast<int>(formats_.size() - 1);
}

void DeferredTextEdits::MergeFormat(std::size_t byteFrom, std::size_t byteTo, int format) {
  Edit edit;
  edit.format = format;
  edit.kind = Kind::Format;
  edit.byteFrom = byteFrom;
  edit.byteTo = byteTo;
  queue_.push_back(std::move(edit));
}

void DeferredTextEdits::Replace(std::size_t byteFrom, std::size_t byteTo, int offset, int removed) {
  Edit edit;
  edit.kind = Kind::Replace;
  edit.byteFrom = byteFrom;
  edit.offset = offset;
  edit.removed = removed;
  edit.byteTo = byteTo;
  queue_.push_back(std::move(edit));
}

// 5000 characters become pieces of 2048, 2048 and 904; empty text queues nothing.
void DeferredTextEdits::Append(const QString& text) {
  for (qsizetype at = 0; at < text.size(); at += kAppendPiece) {
    Edit edit;
    edit.kind = Kind::Append;
    edit.text = text.mid(at, kAppendPiece);
    queue_.push_back(std::move(edit));
  }
}

// 64 queued edits are done here, 65 wait for the timer. A hidden widget has no paint to wait for,
// so its delay is 0.
void DeferredTextEdits::Start() {
  if (Queued() <= kAtOnce) {
    Finish();
    return;
  }
  if (!timer_->isActive()) timer_->start(shownIn_->isVisible() ? kPaintWaitMs : 0);
}

void DeferredTextEdits::Finish() {
  timer_->stop();
  Apply(Queued());
}

void DeferredTextEdits::Drop() {
  timer_->stop();
  queue_.clear();
  head_ = 0;
  formats_.resize(1);
}

// Both ends are cut to the text, and a reversed range gives an empty view instead of wrapping
// below zero: bytes 8 to 20 of a 10-byte text give 2 bytes.
std::string_view DeferredTextEdits::SourceBytes(const Edit& edit) const {
  const std::string_view text = sourceText_();
  const std::size_t from = std::min(edit.byteFrom, text.size());
  return text.substr(from, std::min(edit.byteTo, text.size()) - std::min(from, edit.byteTo));
}

// Runs once per edit, as a second run would undo what ShiftFor moved. With byteFrom at character
// 10, offset 2 and removed 3, the span is [12, 15).
void DeferredTextEdits::Place(Edit& edit) const {
  if (edit.placed) return;
  edit.from = charOf_(edit.byteFrom) + edit.offset;
  edit.to = edit.kind == Kind::Format ? charOf_(edit.byteTo) : edit.from + edit.removed;
  edit.placed = true;
}

// Places are fixed here while the map still describes the text before the change. With 2
// characters at 10 replaced by 5, [20, 24) becomes [23, 27) and [8, 11) grows to [8, 15). Appends
// find the end when they are done.
void DeferredTextEdits::ShiftFor(int position, int removed, int added) {
  const int delta = added - removed;
  for (std::size_t i = head_; i < queue_.size(); ++i) {
    Edit& edit = queue_[i];
    if (edit.kind == Kind::Append) continue;
    Place(edit);
    edit.from = edit.from < position ? edit.from : std::max(position, edit.from + delta);
    if (edit.to >= position) edit.to = std::max(edit.to + delta, position + added);
  }
}

void DeferredTextEdits::Slice() {
  QElapsedTimer clock;
  clock.start();
  while (Pending() && clock.nsecsElapsed() < kSliceNanoseconds) Apply(kEditsBetweenLooks);
  if (!Pending()) timer_->stop();
}

void DeferredTextEdits::Apply(std::size_t count) {
  count = std::min(count, Queued());
  if (count == 0) return;
  const bool previous = guard_ != nullptr && *guard_;
  if (guard_ != nullptr) *guard_ = true;
  QTextCursor cursor(document_);
  // One edit block: the layout hears of the slice once.
  cursor.beginEditBlock();
  for (std::size_t i = 0; i < count; ++i) {
    Edit& edit = queue_[head_];
    const QTextCharFormat& format = formats_[static_cast<std::size_t>(edit.format)];
    if (edit.kind == Kind::Append) {
      cursor.movePosition(QTextCursor::End);
      cursor.insertText(edit.text, format);
    } else {
      Place(edit);
      // The count includes the final paragraph separator, so the last cursor position is one less;
      // 0 in an empty document.
      const int last = document_->characterCount() - 1;
      cursor.setPosition(std::clamp(edit.from, 0, last));
      cursor.setPosition(std::clamp(edit.to, 0, last), QTextCursor::KeepAnchor);
      if (edit.kind == Kind::Format) cursor.mergeCharFormat(format);
      else cursor.insertText(SjisToWidgetText(SourceBytes(edit)), format);
    }
    edit = Edit{};  // its text is not needed again
    ++head_;
  }
  if (head_ == queue_.size()) {
    queue_.clear();
    head_ = 0;
    formats_.resize(1);
  }
  // The document reports its changes when the block ends, so the guard is put back only
  // afterwards, to the value it had before.
  cursor.endEditBlock();
  if (guard_ != nullptr) *guard_ = previous;
}

}  // namespace qv
