#pragma once
#include <QPlainTextEdit>

namespace qv {

// The source view: a rich edit holding plain text whose only formatting is the
// colour of its characters. Key presses are reported before the edit handles
// them (the Ctrl and Alt keys mark and close holes); pasting takes plain text
// only. Undo and redo keys are passed to the owner, whose history covers the
// hole work as well as the typing.
class SourceEdit : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit SourceEdit(QWidget* parent);

  // True while an input method event that only shows or withdraws pre-edit
  // text (nothing committed) is being handled: the changes it makes to the
  // view are no typing.
  bool ComposingOnly() const { return composingOnly_; }

  // Draws the present selection so that its characters keep their colour
  // (a pale highlight behind the text colour given), until the selection
  // changes.
  void ShowSelectionInTextColour(const QColor& textColour);

  // Sets the caret as setTextCursor does, for a caret put on the screen shown
  // while the old one is far off it (scrolled to with ScrollUpTo, say). The
  // text edit repaints the old caret by measuring its way down to it from the
  // top of the screen, laying out up to two screens of lines nobody sees;
  // here the lines below the screen that are not laid out count with the
  // height they last had.
  void JumpCaret(const QTextCursor& cursor);

  // True when block starts below the screen, going by the heights of the
  // lines above it as laid out, or as they last were for lines not laid out.
  bool BelowScreen(const QTextBlock& block) const;

 signals:
  void keyDown(int key);
  // Ctrl+Z; Ctrl+Y or Ctrl+Shift+Z (and the platform's own undo and redo keys).
  void undoKey();
  void redoKey();
  // Text coming in from the clipboard or a drop, before it is inserted; the
  // owner may replace it (characters that Shift-JIS cannot hold).
  void aboutToInsertText(QString& text);

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  bool canInsertFromMimeData(const QMimeData* source) const override;
  void insertFromMimeData(const QMimeData* source) override;

 private:
  void RestoreSelectionColours();

  bool composingOnly_ = false;
  bool selectionInTextColour_ = false;
};

}  // namespace qv
