/*
 * Shapes one character top to bottom with HarfBuzz, using tables taken from the QRawFont. Impl
 * builds the HarfBuzz font once and keeps it; each Shape call makes and frees its own buffer. The
 * result carries both the shaped and the nominal glyph, and VerticalGlyphs compares them to see
 * whether the font has a vertical form.
 */
#include "VerticalShaper.h"

#include <QByteArray>

#include <hb-ot.h>
#include <hb.h>

namespace qv {
namespace {

// HarfBuzz reads the font's tables from the QRawFont; each blob owns a copy.
hb_blob_t* TableOf(hb_face_t*, hb_tag_t tag, void* userData) {
  const QRawFont& raw = *static_cast<const QRawFont*>(userData);
  // The tag packs four characters, the first in the top byte; the fifth element ends the string.
  char name[5] = {static_cast<char>(tag >> 24), static_cast<char>(tag >> 16),
                  static_cast<char>(tag >> 8), static_cast<char>(tag), 0};
  auto* data = new QByteArray(raw.fontTable(name));
  if (data->isEmpty()) {
    delete data;
    return nullptr;
  }
  // The blob points into the QByteArray, so the array is freed only by the blob's destroy
  // callback.
  return hb_blob_create(data->constData(), static_cast<unsigned>(data->size()), HB_MEMORY_MODE_READONLY,
                        data, [](void* p) { delete static_cast<QByteArray*>(p); });
}

}  // namespace

struct VerticalShaper::Impl {
  explicit Impl(const QRawFont& r) : raw(r) {
    // HarfBuzz may ask for tables long after this constructor, so it gets the address of the
    // member raw, not of the parameter r.
    hb_face_t* face = hb_face_create_for_tables(TableOf, &raw, nullptr);
    hb_face_set_upem(face, static_cast<unsigned>(raw.unitsPerEm()));
    font = hb_font_create(face);
    // The font holds its own reference to the face, so only this one is dropped.
    hb_face_destroy(face);
  }
  ~Impl() { hb_font_destroy(font); }

  QRawFont raw;
  hb_font_t* font = nullptr;
};

VerticalShaper::VerticalShaper(const QRawFont& raw) : impl_(std::make_unique<Impl>(raw)) {}

VerticalShaper::~VerticalShaper() = default;

VerticalShaper::Result VerticalShaper::Shape(char32_t character) const {
  const QRawFont& raw = impl_->raw;
  Result result;
  hb_buffer_t* buffer = hb_buffer_create();
  const uint32_t text[1] = {character};
  hb_buffer_add_utf32(buffer, text, 1, 0, 1);
  // The vertical direction makes HarfBuzz apply the font's vert feature without it being listed in
  // hb_shape.
  hb_buffer_set_direction(buffer, HB_DIRECTION_TTB);
  hb_buffer_set_script(buffer, HB_SCRIPT_HAN);
  hb_buffer_set_language(buffer, hb_language_from_string("ja", -1));
  hb_shape(impl_->font, buffer, nullptr, 0);
  unsigned count = 0;
  const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
  const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
  hb_codepoint_t nominal = 0;
  result.mapped = hb_font_get_nominal_glyph(impl_->font, character, &nominal);
  result.nominal = nominal;
  if (count == 1) {
    // HarfBuzz places the glyph's origin from the vertical origin (the cell's
    // top centre) in font units, y upwards.
    const double scale = raw.pixelSize() / raw.unitsPerEm();
    result.glyph = info[0].codepoint;
    // With 20 pixels for 1000 units the scale is 0.02: offsets of -500 and -880 give an origin of
    // (-10, 17.6), left of and below the top centre.
    result.origin = QPointF(pos[0].x_offset * scale, -pos[0].y_offset * scale);
  } else {
    // No glyph or several: the nominal one is set upright, centred by the average width.
    result.glyph = nominal;
    result.origin = QPointF(-raw.averageCharWidth() / 2, raw.ascent());
  }
  hb_buffer_destroy(buffer);
  return result;
}

}  // namespace qv
