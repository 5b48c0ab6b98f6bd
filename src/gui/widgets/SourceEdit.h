#pragma once
#include <QPlainTextEdit>

namespace qv {

// The source view: a rich edit holding plain text whose only formatting is the
// colour of its characters. Key presses are reported before the edit handles
// them (the Ctrl and Alt keys mark and close holes); pasting takes plain text
// only.
class SourceEdit : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit SourceEdit(QWidget* parent);

 signals:
  void keyDown(int key);
  // Text coming in from the clipboard or a drop, before it is inserted; the
  // owner may replace it (characters that Shift-JIS cannot hold).
  void aboutToInsertText(QString& text);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool canInsertFromMimeData(const QMimeData* source) const override;
  void insertFromMimeData(const QMimeData* source) override;
};

}  // namespace qv
