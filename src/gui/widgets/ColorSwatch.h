#pragma once
#include <QColor>
#include <QWidget>

namespace qv {

// A filled rectangle showing a colour; any mouse button pressed on it is
// reported, so that the owner can offer the colour dialog.
class ColorSwatch : public QWidget {
  Q_OBJECT
 public:
  explicit ColorSwatch(QWidget* parent);
  QColor brushColor() const { return color_; }
  void setBrushColor(const QColor& color);

 signals:
  void mouseDown();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QColor color_ = Qt::white;
};

}  // namespace qv
