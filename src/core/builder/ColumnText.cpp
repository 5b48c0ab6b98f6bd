#include "builder/ColumnText.h"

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

std::vector<ColumnUnit> ColumnUnitsOf(std::string_view text) {
  std::vector<ColumnUnit> units;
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
          units.push_back(unit);
          unit = ColumnUnit{unit.end, unit.end + digits, ColumnUnitKind::Combined};
        }
      }
    }
    pos = unit.end;
    units.push_back(unit);
  }
  return units;
}

double ColumnCellLength(const TextMeasurer& rowMeasurer, const FontSpec& font) {
  return rowMeasurer.Width(kFullWidthProbe, font);
}

std::vector<ColumnUnit> LayOutColumn(std::string_view text, const TextMeasurer& rowMeasurer,
                                     const FontSpec& font) {
  std::vector<ColumnUnit> units = ColumnUnitsOf(text);
  const double cell = ColumnCellLength(rowMeasurer, font);
  double at = 0.0;
  for (ColumnUnit& unit : units) {
    unit.offset = at;
    switch (unit.kind) {
      case ColumnUnitKind::Upright:
      case ColumnUnitKind::Combined: unit.advance = cell; break;
      case ColumnUnitKind::Turned:
      case ColumnUnitKind::Blank:
        unit.advance = rowMeasurer.Width(text.substr(unit.begin, unit.end - unit.begin), font);
        break;
    }
    at += unit.advance;
  }
  return units;
}

double ColumnMeasurer::Width(std::string_view text, const FontSpec& font) const {
  const std::vector<ColumnUnit> units = LayOutColumn(text, rows_, font);
  return units.empty() ? 0.0 : units.back().offset + units.back().advance;
}

std::vector<double> ColumnMeasurer::PrefixWidths(std::string_view text, const FontSpec& font) const {
  std::vector<double> widths;
  widths.reserve(text.size());
  const double cell = ColumnCellLength(rows_, font);
  double at = 0.0;
  for (const ColumnUnit& unit : ColumnUnitsOf(text)) {
    const std::string_view part = text.substr(unit.begin, unit.end - unit.begin);
    switch (unit.kind) {
      case ColumnUnitKind::Upright:
        at += cell;
        widths.push_back(at);
        break;
      case ColumnUnitKind::Combined:
        at += cell;
        for (std::size_t i = 0; i < part.size(); ++i) widths.push_back(at);
        break;
      case ColumnUnitKind::Turned:
      case ColumnUnitKind::Blank: {
        const std::vector<double> run = rows_.PrefixWidths(part, font);
        for (const double w : run) widths.push_back(at + w);
        at += run.empty() ? 0.0 : run.back();
        break;
      }
    }
  }
  return widths;
}

}  // namespace qv
