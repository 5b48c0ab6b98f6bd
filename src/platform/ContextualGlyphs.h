#pragma once
// Which glyphs of a face the default text shaping may change because of their
// neighbours. A text in which none of them occurs shapes into the glyphs and
// advances of its characters taken one by one, so its width is a sum of
// per-character advances. Found from the face's OpenType tables, with kerning
// off (as the pages are laid out).
#include <QByteArray>
#include <cstdint>
#include <unordered_set>

namespace qv {

struct ContextualGlyphs {
  // The face may position or substitute by context anywhere (contextual
  // lookups, mark or cursive positioning, AAT tables, or tables that could not
  // be read): every text must be shaped.
  bool wholeFace = false;
  // Glyphs that may join or change with a neighbour: the later components of
  // ligatures and glyphs with alternates chosen per position.
  std::unordered_set<std::uint32_t> glyphs;

  bool Contains(std::uint32_t glyph) const { return wholeFace || glyphs.count(glyph) != 0; }
};

// From the raw GSUB, GPOS and morx tables of a face (empty when absent).
ContextualGlyphs FindContextualGlyphs(const QByteArray& gsub, const QByteArray& gpos,
                                      const QByteArray& morx);

}  // namespace qv
