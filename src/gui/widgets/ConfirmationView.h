#pragma once
#include <QPlainTextEdit>

class QTextBlock;

namespace qv {

// The confirmation view: a plain text edit whose document lays out a changed
// line only when it is on screen. The program changes the view at the place
// the user types in the source view, usually far from what the view shows;
// laying such a line out at once would cost as much as the typing itself and,
// as a wrapped line counts more lines than one not yet laid out, would move
// the scroll bar at every first touch of a line. Lines off screen are laid
// out when they are scrolled to, as any line of a plain text edit is.
class ConfirmationView : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit ConfirmationView(QWidget* parent);

  // True when the block may be on screen.
  bool MayShow(const QTextBlock& block) const;
};

}  // namespace qv
