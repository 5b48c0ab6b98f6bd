#include "PageRenderer.h"

#include <QColor>
#include <QGlyphRun>
#include <QPen>
#include <QTransform>
#include <algorithm>
#include <cstdint>
#include <optional>
#include <tuple>
#include <variant>
#include <vector>

#include "ColumnRenderer.h"
#include "Cp932Codec.h"

namespace qv {
namespace {

QColor ToQColor(Rgb c) { return QColor(c.r, c.g, c.b); }

template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

}  // namespace

void PageRenderer::SetPageUnits(QPainter& painter, double devicePixelsPerUnit, QPointF origin) {
  QTransform t;
  t.translate(origin.x(), origin.y());
  t.scale(devicePixelsPerUnit, devicePixelsPerUnit);
  painter.setTransform(t);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
}

void PageRenderer::Render(QPainter& painter, const Page& page) const {
  // Lines have flat ends; where two lines of one pen meet at an end (the
  // corners of a frame), the corner square is filled so that it is not notched.
  using End = std::tuple<int, int, int, std::uint8_t, std::uint8_t, std::uint8_t>;  // x, y, pen
  std::vector<End> ends;
  for (const DrawOp& op : page.ops) {
    if (const auto* l = std::get_if<LineOp>(&op)) {
      if (l->pen.width <= 1) continue;
      const PenSpec& p = l->pen;
      ends.emplace_back(l->x1, l->y1, p.width, p.color.r, p.color.g, p.color.b);
      ends.emplace_back(l->x2, l->y2, p.width, p.color.r, p.color.g, p.color.b);
    }
  }
  std::sort(ends.begin(), ends.end());
  std::vector<End> corners;
  for (std::size_t i = 1; i < ends.size(); ++i) {
    if (ends[i] == ends[i - 1] && (corners.empty() || corners.back() != ends[i])) {
      corners.push_back(ends[i]);
    }
  }

  for (const DrawOp& op : page.ops) {
    std::visit(Overloaded{[&](const TextOp& t) { DrawTextOp(painter, t); },
                          [&](const LineOp& l) { DrawLineOp(painter, l); }},
               op);
  }
  for (const auto& [x, y, width, r, g, b] : corners) {
    const double half = width / 2.0;
    painter.fillRect(QRectF(x - half, y - half, width, width), QColor(r, g, b));
  }
}

void PageRenderer::DrawTextOp(QPainter& painter, const TextOp& op) const {
  if (op.text.empty() || op.font.height == 0) return;
  if (op.vertical) {
    ColumnRenderer(measurer_).Draw(painter, op);
    return;
  }
  // The text is laid out at kFontLayoutScale times its size (as it was
  // measured) under a transform that scales it back to page units.
  const QFontMetricsF& fm = measurer_.MetricsAtLayoutScale(op.font);
  painter.save();
  painter.translate(op.x, op.y);
  painter.scale(1.0 / kFontLayoutScale, 1.0 / kFontLayoutScale);
  if (!op.transparent) {
    // An opaque brush fills the text cell with the (white) brush colour.
    painter.fillRect(QRectF(0, 0, measurer_.Width(op.text, op.font) * kFontLayoutScale,
                            fm.ascent() + fm.descent()),
                     Qt::white);
  }
  painter.setPen(ToQColor(op.font.color));
  painter.setBrush(Qt::NoBrush);
  // The glyphs the measuring placed are drawn as they are: the text is not
  // shaped again. A text that needs shaping is drawn as text.
  if (const std::optional<QGlyphRun> glyphs = measurer_.PlacedGlyphs(op.text, op.font)) {
    painter.drawGlyphRun(QPointF(0, 0), *glyphs);
  } else {
    painter.setFont(QtFontFor(op.font, kFontLayoutScale));
    painter.drawText(QPointF(0, fm.ascent()), FromSjis(op.text));
  }
  painter.restore();
}

namespace {

QPen PenOf(const PenSpec& stored) {
  QPen pen(ToQColor(stored.color));
  // Width in page units, scaled with the page; width 0 or less is the
  // thinnest line the device can draw.
  pen.setWidthF(stored.width > 0 ? stored.width : 0.0);
  pen.setCosmetic(stored.width <= 0);
  pen.setCapStyle(Qt::FlatCap);
  pen.setJoinStyle(Qt::MiterJoin);
  return pen;
}

}  // namespace

void PageRenderer::DrawLineOp(QPainter& painter, const LineOp& op) {
  painter.setPen(PenOf(op.pen));
  painter.drawLine(QPointF(op.x1, op.y1), QPointF(op.x2, op.y2));
}

}  // namespace qv
