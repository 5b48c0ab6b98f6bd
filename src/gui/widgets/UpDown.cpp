/*
 * Steps the number in an edit box from two arrow buttons or from the box's Up and Down keys. Both
 * ways meet in step, which reads the box, and setPosition, which clamps, stores and writes back.
 */
#include "widgets/UpDown.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "text/NumberFromText.h"

namespace qv {

// The starting position is stored as given, neither clamped nor written into the box; setPosition
// does both.
UpDown::UpDown(QLineEdit* associate, int min, int max, int position, QWidget* parent)
    : QWidget(parent),
      associate_(associate),
      up_(new QToolButton(this)),
      down_(new QToolButton(this)),
      min_(min),
      max_(max),
      position_(position) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  up_->setArrowType(Qt::UpArrow);
  down_->setArrowType(Qt::DownArrow);
  up_->setObjectName(QStringLiteral("up"));
  down_->setObjectName(QStringLiteral("down"));
  for (auto* b : {up_, down_}) {
    b->setAutoRepeat(true);
    // Clicking an arrow leaves the keyboard focus in the box.
    b->setFocusPolicy(Qt::NoFocus);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(b);
  }
  connect(up_, &QToolButton::clicked, this, &UpDown::stepUp);
  connect(down_, &QToolButton::clicked, this, &UpDown::stepDown);
  associate_->installEventFilter(this);
}

void UpDown::setPosition(int position) {
  position_ = std::clamp(position, min_, max_);
  associate_->setText(QString::number(position_));
}

void UpDown::step(int delta) {
  // Step from the number the box shows; a box without a number steps from
  // the last position.
  const auto shown = ParseNumber(associate_->text().toStdString());
  // In long long, a step past the largest int is clamped instead of overflowing. With a range of 0
  // to 10, a box showing 50 goes to 10 on either arrow.
  const long long base = shown ? *shown : position_;
  setPosition(static_cast<int>(std::clamp<long long>(base + delta, min_, max_)));
}

bool UpDown::eventFilter(QObject* watched, QEvent* event) {
  if (watched == associate_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
      step(key == Qt::Key_Up ? +1 : -1);
      // The key stops here, so the box does not handle it as well.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace qv
