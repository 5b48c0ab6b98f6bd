#pragma once
// The glyph and the advance of each character of one font, learnt by shaping
// the character once, the first time it is asked for. A text whose characters
// all have a placed glyph is laid out and drawn from this table alone: its
// glyphs stand one after the other at the sums of the advances before them,
// exactly where shaping the whole text would put them (the face is checked for
// lookups that act across characters, see ContextualGlyphs).
#include <QFont>
#include <QRawFont>
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "ContextualGlyphs.h"

namespace qv {

class GlyphAdvanceTable {
 public:
  struct Glyph {
    // Advance in 1/64 pixel of the table's font (the unit Qt's layout sums in).
    std::int32_t advance = 0;
    std::uint32_t index = 0;  // glyph index in RawFont()
    // False when the character must be shaped with its neighbours: a control
    // character, bytes that are no valid character, a character that joins a
    // neighbour into one grapheme, a glyph from another face than the font's
    // own, or a glyph that may change by context.
    bool placed = false;
    bool known = false;
  };

  explicit GlyphAdvanceTable(const QFont& font);
  GlyphAdvanceTable(const GlyphAdvanceTable&) = delete;
  GlyphAdvanceTable& operator=(const GlyphAdvanceTable&) = delete;

  // One character of Shift-JIS text, of the length CharLength gives (1 or 2 bytes).
  const Glyph& Of(std::string_view character) {
    const unsigned char first = static_cast<unsigned char>(character[0]);
    const unsigned page = character.size() == 1 ? 0 : first;
    const unsigned slot =
        character.size() == 1 ? first : static_cast<unsigned char>(character[1]);
    std::unique_ptr<Page>& p = pages_[page];
    if (!p) p = std::make_unique<Page>();
    Glyph& g = (*p)[slot];
    if (!g.known) g = Learn(character);
    return g;
  }

  const QRawFont& RawFont() const { return raw_; }
  // True when the face shapes some characters by context (not every
  // character can be placed from the table).
  const ContextualGlyphs& Contextual() const { return contextual_; }

 private:
  using Page = std::array<Glyph, 256>;

  Glyph Learn(std::string_view character) const;

  QFont font_;
  QRawFont raw_;
  ContextualGlyphs contextual_;
  // By first byte for double-byte characters, page 0 for single bytes.
  std::array<std::unique_ptr<Page>, 256> pages_;
};

}  // namespace qv
