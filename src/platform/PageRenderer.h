#pragma once
// Draws a stored page (its display list) on any QPainter: the preview window at
// a zoom, a printer or a PDF writer at their resolution.
#include <QPainter>
#include <QPointF>

#include "QtTextMeasurer.h"
#include "builder/DisplayList.h"

namespace qv {

class PageRenderer {
 public:
  explicit PageRenderer(const QtTextMeasurer& measurer) : measurer_(measurer) {}

  // Sets the painter's transform so that one page unit (0.1 mm) is
  // devicePixelsPerUnit device pixels and page point (0, 0) lies at origin
  // (device pixels).
  static void SetPageUnits(QPainter& painter, double devicePixelsPerUnit,
                           QPointF origin = QPointF());
  // Device pixels per page unit for a device of the given resolution (dots per inch).
  static double PixelsPerUnit(double dpi) { return dpi / 254.0; }

  // Draws every operation of the page; the painter must be in page units.
  // The paper itself is not filled.
  void Render(QPainter& painter, const Page& page) const;

  void DrawTextOp(QPainter& painter, const TextOp& op) const;
  static void DrawLineOp(QPainter& painter, const LineOp& op);

 private:
  const QtTextMeasurer& measurer_;
};

}  // namespace qv
