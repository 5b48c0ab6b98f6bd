#include "GlyphAdvanceTable.h"

#include <QGlyphRun>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QTextOption>
#include <cmath>

#include "Cp932Codec.h"
#include "SingleLineLayout.h"

namespace qv {
namespace {

// Characters that a layout treats by their place in the line (tabs) or that
// draw nothing of their own.
bool IsControl(char16_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// True when the character joins the one before or after it into one grapheme
// (the half-width sound marks ﾞ and ﾟ do): a layout places the cursor only at
// the edges of such a cluster, so the widths of its prefixes are not sums.
bool JoinsANeighbour(QChar c) {
  const QString around = QStringLiteral("x") + c + QStringLiteral("x");
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, around);
  finder.setPosition(1);
  if (!finder.isAtBoundary()) return true;
  finder.setPosition(2);
  return !finder.isAtBoundary();
}

}  // namespace

GlyphAdvanceTable::GlyphAdvanceTable(const QFont& font)
    : font_(font), raw_(QRawFont::fromFont(font)) {
  if (raw_.isValid()) {
    contextual_ = FindContextualGlyphs(raw_.fontTable("GSUB"), raw_.fontTable("GPOS"),
                                       raw_.fontTable("morx"));
  } else {
    contextual_.wholeFace = true;
  }
}

GlyphAdvanceTable::Glyph GlyphAdvanceTable::Learn(std::string_view character) const {
  Glyph g;
  g.known = true;
  const DecodeResult decoded = Cp932Codec::Instance().Decode(character);
  const QString& text = decoded.text;
  if (!decoded.ok() || text.size() != 1 || IsControl(text[0].unicode()) ||
      JoinsANeighbour(text[0])) {
    return g;
  }

  // The character laid out alone, as a whole text is laid out.
  QTextLayout layout(text, font_);
  const QTextLine line = LayOutOneLine(layout);
  g.advance = static_cast<std::int32_t>(std::llround(line.cursorToX(1) * 64.0));

  const QList<QGlyphRun> runs = layout.glyphRuns();
  if (runs.size() != 1 || !(runs[0].rawFont() == raw_)) return g;
  const QList<quint32> indexes = runs[0].glyphIndexes();
  const QList<QPointF> positions = runs[0].positions();
  if (indexes.size() != 1 || positions.size() != 1 || positions[0].x() != 0.0) return g;
  const QList<quint32> mapped = raw_.glyphIndexesForString(text);
  if (contextual_.Contains(indexes[0]) || (mapped.size() == 1 && contextual_.Contains(mapped[0]))) {
    return g;
  }
  g.index = indexes[0];
  g.placed = true;
  return g;
}

}  // namespace qv
