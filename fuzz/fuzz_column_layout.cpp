// Feeds a text to the layout of vertical worksheets: its units down a column
// (upright, 縦中横 digits, turned half-width runs, blanks), their lengths, and
// its lines set in columns on a turned page, wrapped plainly and typeset.
//
// Stops on a broken promise besides sanitizer reports: units that do not
// cover the text one after another, a unit of the wrong kind for its bytes, a
// laid-out unit that does not start where the one before it ends or is not as
// long as its kind makes it, column lengths that are not one per character or
// go back, or columns on the page that are not the text's lines in order.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "FixedWidth.h"
#include "FuzzInput.h"
#include "builder/ColumnSurface.h"
#include "builder/ColumnText.h"
#include "builder/PreviewDocument.h"
#include "builder/TypesetWrap.h"
#include "text/Sjis.h"

namespace {

using qv::ColumnUnitKind;
using qv::fuzz::Check;

constexpr double kCell = 20.0;  // あ in the fixed-width measurer

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

void CheckUnits(std::string_view text, const std::vector<qv::ColumnUnit>& units) {
  std::size_t at = 0;
  for (const qv::ColumnUnit& unit : units) {
    Check(unit.begin == at && unit.begin < unit.end && unit.end <= text.size());
    const std::string_view bytes = text.substr(unit.begin, unit.end - unit.begin);
    switch (unit.kind) {
      case ColumnUnitKind::Upright:
        Check(qv::CharLength(text, unit.begin) == bytes.size());
        Check(bytes.size() == 2 || bytes == "(" || bytes == ")");
        break;
      case ColumnUnitKind::Combined:
        Check(bytes.size() <= 3);
        for (const char c : bytes) Check(IsDigit(c));
        break;
      case ColumnUnitKind::Turned:
        for (std::size_t i = 0; i < bytes.size(); ++i) {
          Check(qv::CharLength(text, unit.begin + i) == 1);
          Check(bytes[i] != ' ' && bytes[i] != '(' && bytes[i] != ')');
        }
        break;
      case ColumnUnitKind::Blank:
        Check(bytes == " ");
        break;
    }
    at = unit.end;
  }
  Check(at == text.size());
}

// The text's lines set in columns on a turned A4 page with the window's
// default margins and pitch, page after page as the worksheet drawer goes on.
std::string ColumnsOf(std::string_view text, bool typeset) {
  const qv::fuzz::FixedWidth measurer;
  qv::PreviewDocument paper(measurer);
  qv::FontSpec body;
  body.height = qv::PreviewDocument::FontHeightForPoints(11);
  qv::ColumnSurface columns(paper, body);
  columns.TopMargin = columns.BottomMargin = columns.LeftMargin = columns.RightMargin = 300;
  columns.StartDocument();
  const int left = columns.LeftMargin;
  const int right = columns.PaperWidth() - columns.RightMargin;
  const int top = columns.TopMargin;
  const int bottom = columns.PaperHeight() - columns.BottomMargin;

  std::vector<qv::SjisString> list = qv::SplitLines(text);
  qv::Typesetting typesetting;
  for (int y = top;;) {
    y = typeset ? columns.DrawTypesetLines(list, typesetting, left, right, y, bottom, 60)
                : columns.DrawWrappedLines(list, left, right, y, bottom, 60, 0);
    if (list.empty()) break;
    columns.NewPage();
    y = top;
  }
  columns.EndDocument();

  std::string drawn;
  for (const qv::Page& page : paper.Pages()) {
    for (const qv::DrawOp& op : page.ops) {
      const auto* textOp = std::get_if<qv::TextOp>(&op);
      Check(textOp != nullptr && textOp->vertical);
      drawn += textOp->text;
    }
  }
  return drawn;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  const std::vector<qv::ColumnUnit> units = qv::ColumnUnitsOf(text);
  CheckUnits(text, units);

  const qv::fuzz::FixedWidth measurer;
  const qv::FontSpec font;
  const std::vector<qv::ColumnUnit> laid = qv::LayOutColumn(text, measurer, font);
  Check(laid.size() == units.size());
  double length = 0.0;
  for (std::size_t i = 0; i < laid.size(); ++i) {
    const qv::ColumnUnit& unit = laid[i];
    Check(unit.begin == units[i].begin && unit.end == units[i].end && unit.kind == units[i].kind);
    Check(unit.offset == length);
    const bool oneCell = unit.kind == ColumnUnitKind::Upright || unit.kind == ColumnUnitKind::Combined;
    Check(unit.advance == (oneCell ? kCell : 10.0 * static_cast<double>(unit.end - unit.begin)));
    length += unit.advance;
  }

  const qv::ColumnMeasurer columns(measurer);
  const std::vector<double> prefixes = columns.PrefixWidths(text, font);
  Check(prefixes.size() == qv::CharStarts(text).size());
  for (std::size_t i = 1; i < prefixes.size(); ++i) Check(prefixes[i - 1] <= prefixes[i]);
  Check((prefixes.empty() ? 0.0 : prefixes.back()) == length);
  Check(columns.Width(text, font) == length);

  std::string lines;
  for (const qv::SjisString& line : qv::SplitLines(text)) lines += line;
  Check(ColumnsOf(text, false) == lines);
  Check(ColumnsOf(text, true) == lines);
  return 0;
}
