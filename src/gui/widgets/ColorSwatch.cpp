/*
 * Shows one colour and signals mouse presses; setting a new colour schedules the repaint.
 */
#include "widgets/ColorSwatch.h"

#include <QMouseEvent>
#include <QPainter>

namespace qv {

ColorSwatch::ColorSwatch(QWidget* parent) : QWidget(parent) {
  setCursor(Qt::PointingHandCursor);
}

void ColorSwatch::setBrushColor(const QColor& color) {
  color_ = color;
  update();
}

void ColorSwatch::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(QPen(Qt::black, 1));
  painter.setBrush(color_);
  // The pen adds one pixel right and below, so a 20-wide widget needs a 19-wide rectangle.
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void ColorSwatch::mousePressEvent(QMouseEvent* event) {
  event->accept();
  emit mouseDown();
}

}  // namespace qv
