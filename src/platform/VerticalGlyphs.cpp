#include "VerticalGlyphs.h"

#include <QByteArray>
#include <QPainterPath>
#include <cmath>

#include <hb-ot.h>
#include <hb.h>

namespace qv {
namespace {

// HarfBuzz reads the font's tables from the QRawFont; each blob owns a copy.
hb_blob_t* TableOf(hb_face_t*, hb_tag_t tag, void* userData) {
  const QRawFont& raw = *static_cast<const QRawFont*>(userData);
  char name[5] = {static_cast<char>(tag >> 24), static_cast<char>(tag >> 16),
                  static_cast<char>(tag >> 8), static_cast<char>(tag), 0};
  auto* data = new QByteArray(raw.fontTable(name));
  if (data->isEmpty()) {
    delete data;
    return nullptr;
  }
  return hb_blob_create(data->constData(), static_cast<unsigned>(data->size()), HB_MEMORY_MODE_READONLY,
                        data, [](void* p) { delete static_cast<QByteArray*>(p); });
}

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

VerticalGlyphs::VerticalGlyphs(const QRawFont& raw) : raw_(raw) {
  hb_face_t* face = hb_face_create_for_tables(TableOf, &raw_, nullptr);
  hb_face_set_upem(face, static_cast<unsigned>(raw_.unitsPerEm()));
  font_ = hb_font_create(face);
  hb_face_destroy(face);
}

VerticalGlyphs::~VerticalGlyphs() { hb_font_destroy(font_); }

const VerticalGlyphs::Form& VerticalGlyphs::Of(char32_t character) {
  auto it = forms_.find(character);
  if (it == forms_.end()) it = forms_.emplace(character, Shape(character)).first;
  return it->second;
}

const VerticalGlyphs::Form& VerticalGlyphs::Fitted(char32_t character, char32_t shape) {
  auto it = fitted_.find(character);
  if (it != fitted_.end()) return it->second;
  Form form = Of(shape);
  hb_codepoint_t own = 0;
  if (hb_font_get_nominal_glyph(font_, character, &own)) {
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
  hb_buffer_t* buffer = hb_buffer_create();
  const uint32_t text[1] = {character};
  hb_buffer_add_utf32(buffer, text, 1, 0, 1);
  hb_buffer_set_direction(buffer, HB_DIRECTION_TTB);
  hb_buffer_set_script(buffer, HB_SCRIPT_HAN);
  hb_buffer_set_language(buffer, hb_language_from_string("ja", -1));
  hb_shape(font_, buffer, nullptr, 0);
  unsigned count = 0;
  const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
  const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
  hb_codepoint_t nominal = 0;
  const bool mapped = hb_font_get_nominal_glyph(font_, character, &nominal);
  if (count == 1) {
    // HarfBuzz places the glyph's origin from the vertical origin (the cell's
    // top centre) in font units, y upwards.
    const double scale = raw_.pixelSize() / raw_.unitsPerEm();
    form.glyph = info[0].codepoint;
    form.origin = QPointF(pos[0].x_offset * scale, -pos[0].y_offset * scale);
    form.vertical = mapped && form.glyph != nominal;
  } else if (mapped) {
    form.glyph = nominal;
    form.origin = QPointF(-raw_.averageCharWidth() / 2, raw_.ascent());
  }
  hb_buffer_destroy(buffer);
  if (!form.vertical) return form;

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
