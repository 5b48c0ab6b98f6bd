#pragma once
// One character shaped top to bottom: the glyph the font's vertical forms
// (its `vert` feature) put in the cell and where its origin lies. HarfBuzz
// does it where the build has it (harfbuzz/); without it (no-harfbuzz/) the
// character's own glyph is turned or moved as vertical text sets the usual
// characters (brackets, dashes, 、。, small kana).
#include <QPointF>
#include <QRawFont>
#include <QTransform>
#include <memory>

namespace qv {

class VerticalShaper {
 public:
  struct Result {
    quint32 glyph = 0;    // the glyph for the cell
    quint32 nominal = 0;  // the glyph the font maps the character to
    bool mapped = false;  // the font has a glyph for the character
    QPointF origin;       // the glyph's origin from the cell's top centre, pixels of the raw font
    // Applied to the nominal glyph when no vertical glyph is given (glyph ==
    // nominal): the turn or move of the character's vertical form.
    QTransform transform;
  };

  explicit VerticalShaper(const QRawFont& raw);
  ~VerticalShaper();
  VerticalShaper(const VerticalShaper&) = delete;
  VerticalShaper& operator=(const VerticalShaper&) = delete;

  Result Shape(char32_t character) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace qv
