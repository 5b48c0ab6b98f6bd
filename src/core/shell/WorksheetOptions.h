#pragma once
// Choices for a worksheet beyond its settings: the window keeps them in the
// user's settings and the exporter takes them from its command line. A project
// file never holds them, so its format stays as it is. The defaults give the
// worksheet exactly as it has always been built.

namespace qv {

struct WorksheetOptions {
  bool typeset = false;  // Japanese line-breaking rules; brackets and choices kept whole
  int versions = 1;      // versions of the worksheet, 1 to kMaxVersions
  bool ruby = false;     // the reading notation set as readings over the text

  static constexpr int kMaxVersions = 26;
};

}  // namespace qv
