#pragma once
// The vertical forms of one font, as VerticalShaper shapes a character top to
// bottom with the font's `vert` feature (Qt has no vertical layout): the glyph
// that stands in the cell and where its origin lies below the cell's top
// centre.
//
// A vertical form is drawn as the character's own glyph moved or turned onto
// the vertical one wherever the outlines show it is such a copy (the brackets,
// dashes and ellipses are turned, 、。 and small kana moved), so that a PDF
// maps what it shows back to the character; otherwise the vertical glyph
// itself is drawn.
#include <QPointF>
#include <QRawFont>
#include <QTransform>
#include <memory>
#include <unordered_map>

#include "VerticalShaper.h"

namespace qv {

class VerticalGlyphs {
 public:
  struct Form {
    quint32 glyph = 0;       // the glyph to draw
    QTransform transform;    // applied to it about its origin
    QPointF origin;          // its origin from the cell's top centre, pixels of RawFont()
    bool vertical = false;   // the font has a vertical form for the character
    bool copied = false;     // drawn as the character's own glyph moved or turned
  };

  // raw: the font at the size it is drawn at.
  explicit VerticalGlyphs(const QRawFont& raw);
  ~VerticalGlyphs();
  VerticalGlyphs(const VerticalGlyphs&) = delete;
  VerticalGlyphs& operator=(const VerticalGlyphs&) = delete;

  // The form of one character, shaped once.
  const Form& Of(char32_t character);
  // The glyph of `character` fitted onto the vertical form of `shape` (a
  // half-width bracket shown as the full-width vertical one), so that it
  // still copies as itself.
  const Form& Fitted(char32_t character, char32_t shape);
  const QRawFont& RawFont() const { return raw_; }

 private:
  Form Shape(char32_t character) const;

  QRawFont raw_;
  VerticalShaper shaper_;
  std::unordered_map<char32_t, Form> forms_;
  std::unordered_map<char32_t, Form> fitted_;  // by character
};

}  // namespace qv
