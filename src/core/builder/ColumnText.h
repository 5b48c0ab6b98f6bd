#pragma once
// Text set in a column, top to bottom, as Japanese vertical text sets it: the
// units a column is made of and how far each reaches down the column. The
// same units are measured for wrapping (ColumnMeasurer) and drawn by the
// platform, so a column ends where it was measured to end.
//
// - A double-byte character stands upright in a cell one em long; the font's
//   vertical forms (turned brackets, 、。 in the upper right, ...) are the
//   platform's to choose.
// - A half-width "(" or ")" stands as a full-width vertical bracket, one em.
// - A run of one to three half-width digits stands upright side by side in
//   one cell (縦中横), also at the end of a run after a sign ("No.12").
// - Any other run of half-width characters lies turned 90 degrees clockwise,
//   as long as it is wide.
// - A half-width blank is as long as it is wide; nothing is drawn.
#include <cstddef>
#include <string_view>
#include <vector>

#include "builder/DisplayList.h"
#include "builder/TextMeasurer.h"

namespace qv {

enum class ColumnUnitKind {
  Upright,   // one character in its cell (double-byte, or a half-width bracket)
  Combined,  // one to three half-width digits side by side in one cell
  Turned,    // half-width characters turned 90 degrees clockwise
  Blank,     // half-width blanks
};

struct ColumnUnit {
  std::size_t begin = 0;  // bytes [begin, end) of the text
  std::size_t end = 0;
  ColumnUnitKind kind = ColumnUnitKind::Upright;
  double offset = 0.0;   // from the column's top, page units
  double advance = 0.0;  // length down the column
  friend bool operator==(const ColumnUnit&, const ColumnUnit&) = default;
};

// How many half-width digits at the end of a run of half-width characters
// stand upright in one cell: the whole run when it is one to three digits,
// one to three digits after a sign, else none.
std::size_t CombinedDigitsAtEnd(std::string_view run);

// The units of a Shift-JIS text in order, with their kinds (offsets and
// advances left at 0).
std::vector<ColumnUnit> ColumnUnitsOf(std::string_view textSjis);

// The length of one cell: the advance of a full-width character in the font.
double ColumnCellLength(const TextMeasurer& rowMeasurer, const FontSpec& font);

// The units with their offsets and advances, measured with the row measurer.
std::vector<ColumnUnit> LayOutColumn(std::string_view textSjis, const TextMeasurer& rowMeasurer,
                                     const FontSpec& font);

// Lengths down a column in place of widths along a row: what the wrapping of
// rows needs to wrap columns, under the same rules.
class ColumnMeasurer : public TextMeasurer {
 public:
  explicit ColumnMeasurer(const TextMeasurer& rowMeasurer) : rows_(rowMeasurer) {}

  double Width(std::string_view textSjis, const FontSpec& font) const override;
  // The whole advance of a 縦中横 cell counts at its first digit.
  std::vector<double> PrefixWidths(std::string_view textSjis, const FontSpec& font) const override;

  const TextMeasurer& RowMeasurer() const { return rows_; }
  // ColumnCellLength, kept for the last font asked for.
  double CellLength(const FontSpec& font) const;

 private:
  const TextMeasurer& rows_;
  mutable FontSpec cellFont_;
  mutable double cell_ = 0.0;
  mutable bool cellKnown_ = false;
};

}  // namespace qv
