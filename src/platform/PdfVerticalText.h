#pragma once
// Columns of a PDF that copy, search and read column by column.
//
// QPdfWriter knows no vertical writing: each upright glyph of a column is a
// text object of its own, "BT /Fn size Tf 1 0 0 -1 0 0 Tm ox oy Td <cid> Tj
// ET", under a cm that puts the text position at the lower left corner of its
// cell's em box (ColumnRenderer draws it so: that is where poppler takes a
// vertical character to stand), and a reader takes every one for a
// horizontal word and mixes neighbouring columns. Here those glyphs are
// switched to a vertical (Identity-V) copy of their font: "0 0 Td", and the
// glyph's offset from the text position given as the CID's position vector
// in the font's /W2, so that the glyph is painted exactly where it was while
// readers see a column of characters, top to bottom. The copy shares the
// embedded font program and the ToUnicode map. Turned glyphs (brackets,
// dashes, Latin runs) and digits side by side stay as they are.
#include <QByteArray>
#include <QString>
#include <vector>

#include "builder/DisplayList.h"

namespace qv {

// Rewrites a PDF that QPdfWriter wrote so that its upright column glyphs read
// vertically. Returns false, leaving the bytes untouched, when there is no
// such glyph or the file holds anything this reading does not expect.
bool RewriteVerticalText(QByteArray& pdf);

// The same on a PDF file; a file it does not rewrite stays as it is, and so
// does one it cannot write back whole. Returns false only when the file could
// not be read or written back.
bool RewriteVerticalTextOfFile(const QString& path);

// Whether the pages hold text set in columns: those of a vertical sheet, whose
// PDF is rewritten (a page without columns is left as QPdfWriter wrote it).
bool HoldsColumns(const std::vector<Page>& pages);

}  // namespace qv
