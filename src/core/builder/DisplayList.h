#pragma once
// Stored pages of a preview document: one display list per page, in page units
// (tenths of a millimetre, origin at the paper's top-left corner, y downward).
// The preview window and the printer both draw from these lists, so what is
// previewed is what is printed.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "text/Sjis.h"

namespace qv {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

inline constexpr Rgb kBlack{0, 0, 0};

// The canvas font. height < 0 is the em height (a font size in points turned
// into page units); height > 0 is the height of the whole character cell.
struct FontSpec {
  SjisString name;
  int height = -39;
  bool bold = false;
  bool italic = false;
  Rgb color = kBlack;
  friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

struct PenSpec {
  Rgb color = kBlack;
  int width = 1;  // page units
  friend bool operator==(const PenSpec&, const PenSpec&) = default;
};

// Text with its left edge at x and the top of its cell at y.
struct TextOp {
  int x = 0, y = 0;
  SjisString text;
  FontSpec font;
  bool transparent = true;  // brush style clear: no background fill
  // Set top to bottom in a column one cell wide, x its left edge and y the
  // top of its first cell (ColumnText.h).
  bool vertical = false;
};

// A straight line from (x1, y1) to (x2, y2) with the given pen.
struct LineOp {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  PenSpec pen;
};

using DrawOp = std::variant<TextOp, LineOp>;

struct Page {
  std::vector<DrawOp> ops;
};

}  // namespace qv
