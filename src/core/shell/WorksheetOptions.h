#pragma once
// Choices for a worksheet beyond its settings: the window keeps them in the
// user's settings and the exporter takes them from its command line. A project
// file never holds them, so its format stays as it is. The defaults give the
// worksheet exactly as it has always been built.

namespace qv {

struct WorksheetOptions {
  bool typeset = false;  // Japanese line-breaking rules; brackets and choices kept whole
  int versions = 1;      // versions of the worksheet, 1 to kMaxVersions
  bool ruby = false;     // readings in the Aozora Bunko notation set as ruby over their bases
  bool vertical = false; // columns from right to left (tategaki) instead of rows

  static constexpr int kMaxVersions = 26;
};

}  // namespace qv
