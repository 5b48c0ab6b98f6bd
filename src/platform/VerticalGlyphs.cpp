#include "VerticalGlyphs.h"

#include <QByteArray>
#include <QPainterPath>
#include <cmath>


namespace qv {
namespace {

// Whether transform maps outline `from` onto outline `to`, point by point,
// within tolerance pixels.
bool MapsOnto(const QPainterPath& from, const QPainterPath& to, const QTransform& transform,
              double tolerance) {
  if (from.elementCount() != to.elementCount() || from.elementCount() == 0) return false;
  for (int i = 0; i < from.elementCount(); ++i) {
    const QPointF p = transform.map(QPointF(from.elementAt(i)));
    const QPointF q = to.elementAt(i);
    if (std::abs(p.x() - q.x()) > tolerance || std::abs(p.y() - q.y()) > tolerance) return false;
  }
  return true;
}

// The nominal outline moved (or turned a quarter clockwise, then moved) so
// that its bounding box lies on the vertical one's; fitted, also stretched
// to the vertical box's size.
QTransform Aligned(const QRectF& from, const QRectF& to, bool turned, bool fitted = false) {
  QTransform turn;
  if (turned) turn.rotate(90);
  const QRectF box = turn.mapRect(from);
  QTransform t = turn;
  t *= QTransform::fromTranslate(-box.center().x(), -box.center().y());
  if (fitted && box.width() > 0 && box.height() > 0) {
    t *= QTransform::fromScale(to.width() / box.width(), to.height() / box.height());
  }
  t *= QTransform::fromTranslate(to.center().x(), to.center().y());
  return t;
}

// Long one way and the other way long: a dash drawn afresh upright.
bool LongAcross(const QRectF& a, const QRectF& b) {
  constexpr double kLong = 1.5;
  return (a.width() > kLong * a.height() && b.height() > kLong * b.width()) ||
         (a.height() > kLong * a.width() && b.width() > kLong * b.height());
}

bool Near(double a, double b, double tolerance) { return std::abs(a - b) <= tolerance; }

}  // namespace

VerticalGlyphs::VerticalGlyphs(const QRawFont& raw) : raw_(raw), shaper_(raw_) {}

VerticalGlyphs::~VerticalGlyphs() = default;

const VerticalGlyphs::Form& VerticalGlyphs::Of(char32_t character) {
  auto it = forms_.find(character);
  if (it == forms_.end()) it = forms_.emplace(character, Shape(character)).first;
  return it->second;
}

const VerticalGlyphs::Form& VerticalGlyphs::Fitted(char32_t character, char32_t shape) {
  auto it = fitted_.find(character);
  if (it != fitted_.end()) return it->second;
  Form form = Of(shape);
  const VerticalShaper::Result self = shaper_.Shape(character);
  const quint32 own = self.nominal;
  if (self.mapped) {
    const QRectF target = form.transform.mapRect(raw_.pathForGlyph(form.glyph).boundingRect());
    const QRectF from = raw_.pathForGlyph(own).boundingRect();
    if (!from.isEmpty() && !target.isEmpty()) {
      const bool turned = LongAcross(from, target);
      form.transform = Aligned(from, target, turned, true);
      form.glyph = own;
      form.copied = true;
    }
  }
  return fitted_.emplace(character, form).first->second;
}

VerticalGlyphs::Form VerticalGlyphs::Shape(char32_t character) const {
  Form form;
  const VerticalShaper::Result shaped = shaper_.Shape(character);
  const quint32 nominal = shaped.nominal;
  form.glyph = shaped.glyph;
  form.origin = shaped.origin;
  form.vertical = shaped.mapped && shaped.glyph != nominal;
  if (!form.vertical) {
    // No vertical glyph given: the shaper may still turn or move the
    // character's own.
    form.transform = shaped.transform;
    form.vertical = form.copied = !shaped.transform.isIdentity();
    return form;
  }

  const QPainterPath from = raw_.pathForGlyph(nominal);
  const QPainterPath to = raw_.pathForGlyph(form.glyph);
  const QRectF a = from.boundingRect();
  const QRectF b = to.boundingRect();
  const double tolerance = raw_.pixelSize() * 0.02;
  for (const bool turned : {false, true}) {
    const QTransform t = Aligned(a, b, turned);
    if (MapsOnto(from, to, t, tolerance)) {
      form.glyph = nominal;
      form.transform = t;
      form.copied = true;
      return form;
    }
  }
  // Outlines drawn afresh for the vertical form: a box of the same shape, or
  // a long box turned across (a dash), still shows the character where the
  // form stands, fitted to the form's box.
  const bool same = Near(a.width(), b.width(), tolerance) && Near(a.height(), b.height(), tolerance);
  if (same || LongAcross(a, b)) {
    form.transform = Aligned(a, b, !same, true);
    form.glyph = nominal;
    form.copied = true;
  }
  return form;
}

}  // namespace qv
