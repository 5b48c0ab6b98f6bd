#pragma once
#include <QWidget>

class QLineEdit;
class QToolButton;

namespace qv {

// Up and down arrows bound to an edit box. The box may hold any text (a typed
// number outside the range, or no number while the user retypes); the arrows
// step the box's number by one inside [min, max] without wrapping, and write
// the new number into the box. A box holding no number steps from the last
// position. The Up and Down keys in the box do the same.
class UpDown : public QWidget {
  Q_OBJECT
 public:
  UpDown(QLineEdit* associate, int min, int max, int position, QWidget* parent);

  int position() const { return position_; }
  // Sets the position and writes it into the box.
  void setPosition(int position);
  int minimum() const { return min_; }
  int maximum() const { return max_; }

  void stepUp() { step(+1); }
  void stepDown() { step(-1); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void step(int delta);

  QLineEdit* associate_;
  QToolButton* up_;
  QToolButton* down_;
  int min_;
  int max_;
  int position_;
};

}  // namespace qv
