#include "builder/ColumnText.h"

#include <algorithm>

#include "text/Sjis.h"

namespace qv {
namespace {

// あ: the probe for the length of a full-width cell.
constexpr std::string_view kFullWidthProbe = "\x82\xA0";
constexpr std::size_t kMaxCombinedDigits = 3;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBracket(char c) { return c == '(' || c == ')'; }

// The single-byte run from pos on that lies turned or stands combined: every
// half-width character except blanks and brackets.
std::size_t RunEnd(std::string_view text, std::size_t pos) {
  while (pos < text.size() && CharLength(text, pos) == 1 && text[pos] != ' ' && !IsBracket(text[pos])) ++pos;
  return pos;
}

}  // namespace

std::size_t CombinedDigitsAtEnd(std::string_view run) {
  std::size_t digits = 0;
  while (digits < run.size() && IsDigit(run[run.size() - 1 - digits])) ++digits;
  if (digits == 0 || digits > kMaxCombinedDigits) return 0;
  if (digits == run.size()) return digits;
  const char before = run[run.size() - 1 - digits];
  const bool sign = !(before >= 'A' && before <= 'Z') && !(before >= 'a' && before <= 'z');
  return sign ? digits : 0;
}

namespace {

// Calls f(unit) for each unit of the text in order (offsets and advances 0),
// without keeping them.
template <class F>
void ForEachUnit(std::string_view text, F&& f) {
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t len = CharLength(text, pos);
    ColumnUnit unit{pos, pos + len, ColumnUnitKind::Upright};
    if (len == 1 && text[pos] == ' ') {
      unit.kind = ColumnUnitKind::Blank;
    } else if (len == 1 && !IsBracket(text[pos])) {
      unit.end = RunEnd(text, pos);
      const std::size_t digits = CombinedDigitsAtEnd(text.substr(pos, unit.end - pos));
      if (digits == unit.end - pos) {
        unit.kind = ColumnUnitKind::Combined;
      } else {
        unit.kind = ColumnUnitKind::Turned;
        if (digits > 0) {
          // A number after a sign ("No.12"): the sign lies turned, the
          // number stands upright.
          unit.end -= digits;
          f(unit);
          unit = ColumnUnit{unit.end, unit.end + digits, ColumnUnitKind::Combined};
        }
      }
    }
    pos = unit.end;
    f(unit);
  }
}

}  // namespace

std::vector<ColumnUnit> ColumnUnitsOf(std::string_view text) {
  std::vector<ColumnUnit> units;
  units.reserve(text.size() / 2 + 1);
  ForEachUnit(text, [&units](const ColumnUnit& unit) { units.push_back(unit); });
  return units;
}

double ColumnCellLength(const TextMeasurer& rowMeasurer, const FontSpec& font) {
  return rowMeasurer.Width(kFullWidthProbe, font);
}

namespace {

// The lengths down the column of the text's prefixes, one per character,
// and, when asked for, its units with their offsets and advances. Half-width
// runs are as long as they are wide: their widths come from one measuring of
// the whole text, taken only when the first such run comes.
std::vector<double> ColumnPrefixes(std::string_view text, const TextMeasurer& rows, const FontSpec& font,
                                   double cell, std::vector<ColumnUnit>* laid) {
  std::vector<double> row;
  bool rowMeasured = false;
  auto rowAt = [&row](std::size_t i) { return i < row.size() ? row[i] : (row.empty() ? 0.0 : row.back()); };
  std::vector<double> lengths;
  lengths.reserve(text.size());
  double at = 0.0;
  ForEachUnit(text, [&](ColumnUnit unit) {
    unit.offset = at;
    const std::size_t bytes = unit.end - unit.begin;
    switch (unit.kind) {
      case ColumnUnitKind::Upright:
        at += cell;
        lengths.push_back(at);
        break;
      case ColumnUnitKind::Combined:
        at += cell;
        lengths.insert(lengths.end(), bytes, at);
        break;
      case ColumnUnitKind::Turned:
      case ColumnUnitKind::Blank: {
        if (!rowMeasured) {
          row = rows.PrefixWidths(text, font);
          rowMeasured = true;
        }
        // Single-byte characters: one character per byte.
        const std::size_t first = lengths.size();
        const double before = first == 0 ? 0.0 : rowAt(first - 1);
        for (std::size_t i = 0; i < bytes; ++i) lengths.push_back(unit.offset + rowAt(first + i) - before);
        at = lengths.back();
        break;
      }
    }
    unit.advance = at - unit.offset;
    if (laid) laid->push_back(unit);
  });
  return lengths;
}

}  // namespace

std::vector<ColumnUnit> LayOutColumn(std::string_view text, const TextMeasurer& rowMeasurer,
                                     const FontSpec& font) {
  std::vector<ColumnUnit> units;
  ColumnPrefixes(text, rowMeasurer, font, ColumnCellLength(rowMeasurer, font), &units);
  return units;
}

double ColumnMeasurer::CellLength(const FontSpec& font) const {
  if (!cellKnown_ || !(cellFont_ == font)) {
    cellFont_ = font;
    cell_ = ColumnCellLength(rows_, font);
    cellKnown_ = true;
  }
  return cell_;
}

double ColumnMeasurer::Width(std::string_view text, const FontSpec& font) const {
  const std::vector<double> lengths = ColumnPrefixes(text, rows_, font, CellLength(font), nullptr);
  return lengths.empty() ? 0.0 : lengths.back();
}

std::vector<double> ColumnMeasurer::PrefixWidths(std::string_view text, const FontSpec& font) const {
  return ColumnPrefixes(text, rows_, font, CellLength(font), nullptr);
}

}  // namespace qv
