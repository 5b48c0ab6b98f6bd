#pragma once
// Edits of a text document that a change of many holes leaves to do: what the
// user sees is changed at once by the caller, the rest is queued here and done
// in short slices whenever the event loop is idle, starting once the widget
// has painted the change. A few edits are done at once, so that small
// documents never wait.
//
// Queued edits name their places, and the text they put back, by byte
// positions of the source text, turned into widget positions and characters
// only when they are done: the owner keeps the text and its position map
// unchanged while work is queued. Whoever changes the
// document or that text first calls Finish (or Drop, when the whole text is
// replaced); a change the user has already made in the document is passed to
// ShiftFor before that.
#include <QObject>
#include <QString>
#include <QTextCharFormat>
#include <functional>
#include <string_view>
#include <vector>

class QTextDocument;
class QTimer;
class QWidget;

namespace qv {

class DeferredTextEdits : public QObject {
  Q_OBJECT
 public:
  // The widget position of a byte position of the source text.
  using CharOfByte = std::function<int(std::size_t)>;
  // The source text.
  using SourceText = std::function<std::string_view()>;

  // Every edit is made in format. guard, when given, is set while a slice
  // edits the document: its change notifications are the program's own.
  // shownIn is the widget that paints the document.
  DeferredTextEdits(QTextDocument* document, QWidget* shownIn, const QTextCharFormat& format, CharOfByte charOf,
                    SourceText sourceText, bool* guard, QObject* parent);

  // Queues: give [byteFrom, byteTo) the format; replace the removed
  // characters at the place of byteFrom plus offset characters by the source
  // text's [byteFrom, byteTo); append text. Each place is taken after every
  // edit queued before it.
  void MergeFormat(std::size_t byteFrom, std::size_t byteTo);
  // The same with another format, named by what AddFormat gave for it: a
  // change of many holes queues thousands of edits in one format.
  int AddFormat(const QTextCharFormat& format);
  void MergeFormat(std::size_t byteFrom, std::size_t byteTo, int format);
  void Replace(std::size_t byteFrom, std::size_t byteTo, int offset, int removed);
  void Append(const QString& text);
  // Makes room for count more edits about to be queued.
  void Reserve(std::size_t count) { queue_.reserve(queue_.size() + count); }

  // Starts the queued work: all of it now when it is little, otherwise in
  // idle slices.
  void Start();

  // Does everything still queued now.
  void Finish();
  // Forgets everything queued (the document's text is being replaced).
  void Drop();
  bool Pending() const { return Queued() != 0; }

  // The user changed the document at position (removed characters gave way
  // to added ones) while work was queued; the source text and its map are
  // still those from before. Places after the change move along; a span that
  // reaches into it takes the added characters in.
  void ShiftFor(int position, int removed, int added);

  // Edits done at once by Start; more go to idle slices. Appended text comes
  // in pieces of about kAppendPiece characters, so that a long text counts
  // as many edits.
  static constexpr std::size_t kAtOnce = 64;
  static constexpr int kAppendPiece = 2048;

 private:
  enum class Kind : unsigned char { Format, Replace, Append };
  // Kept small: a change of many holes queues one edit for each.
  struct Edit {
    Kind kind = Kind::Append;
    bool placed = false;    // from and to are widget positions already
    int format = 0;         // index in formats_
    std::size_t byteFrom = 0;
    std::size_t byteTo = 0;  // Format, Replace
    int offset = 0;          // Replace
    int removed = 0;         // Replace
    int from = 0;
    int to = 0;
    QString text;            // Append
  };

  std::size_t Queued() const { return queue_.size() - head_; }
  bool eventFilter(QObject* watched, QEvent* event) override;
  void Place(Edit& edit) const;
  std::string_view SourceBytes(const Edit& edit) const;
  void Slice();
  void Apply(std::size_t count);

  QTextDocument* document_;
  QWidget* shownIn_;
  CharOfByte charOf_;
  SourceText sourceText_;
  bool* guard_;
  QTimer* timer_;
  // The queue is queue_[head_, end); formats_[0] is the default format.
  std::vector<Edit> queue_;
  std::size_t head_ = 0;
  std::vector<QTextCharFormat> formats_;
};

}  // namespace qv
