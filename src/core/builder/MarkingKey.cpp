/*
 * Lines up the answers of several versions row by row and draws them as a ruled table over as many
 * pages as they need. The drawer works from one cursor, y_, which Draw places below the title and
 * each table row moves down. Draw fixes the metrics and the column width first, since all rows and
 * edges are computed from them, then hands each band of versions to DrawBand, which sends its rows
 * through DrawRow. The part of the table on one page is a segment: the first row drawn opens it,
 * and CloseSegment adds the vertical rules once its height is known.
 */
#include "builder/MarkingKey.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <utility>

#include "builder/PageArithmetic.h"
#include "builder/PreviewDocument.h"
#include "builder/RubyAssembly.h"
#include "builder/RubyLayout.h"
#include "text/AppError.h"
#include "text/SjisConstants.h"

namespace qv {
namespace {

constexpr std::string_view kTitle = "\x89\xF0\x93\x9A\x88\xEA\x97\x97";  // 解答一覧
constexpr std::string_view kSetHeading = "\x91\xE5\x96\xE2";            // 大問
constexpr std::string_view kBlankHeading = "\x8B\xF3\x97\x93";          // 空欄
constexpr std::string_view kVersionSuffix = "\x94\xC5";                 // 版

// Lengths are in page units of a tenth of a millimetre, so the title is 6 mm high.
constexpr int kTitleHeight = 60;        // as the name box
constexpr int kPrintNumberHeight = 30;  // as in the sheets' header
constexpr int kTitleGap = 40;           // between the title and the table
constexpr int kCellPad = 15;            // between a column's edges and its text
constexpr int kPenWidth = 3;            // as the choice frames
constexpr int kLargestEm = 10000;       // a metre-high font is no layout any more

}  // namespace

// The first version sets the shape that the others must match. Without versions the key stays
// empty, which also keeps front() off an empty vector.
MarkingKey MakeMarkingKey(const std::vector<AssembledSets>& versions) {
  MarkingKey key;
  key.versions = versions.size();
  if (versions.empty()) return key;
  const std::vector<std::vector<SjisString>>& firstKeys = versions.front().slAnswerKey;
  // Set counts are compared for all versions before any set is indexed, because the loops below
  // use the first version's indices on every other version. The exception carries the size that
  // differs.
  for (const AssembledSets& version : versions) {
    if (version.slAnswerKey.size() != firstKeys.size()) {
      throw AppError::IndexOutOfRange(static_cast<long long>(version.slAnswerKey.size()));
    }
  }
  for (std::size_t set = 0; set < firstKeys.size(); ++set) {
    const std::size_t blanks = firstKeys[set].size();
    for (const AssembledSets& version : versions) {
      if (version.slAnswerKey[set].size() != blanks) {
        throw AppError::IndexOutOfRange(static_cast<long long>(version.slAnswerKey[set].size()));
      }
    }
    for (std::size_t blank = 0; blank < blanks; ++blank) {
      MarkingKeyRow row;
      row.set = set + 1;
      row.blank = blank + 1;
      row.answers.reserve(versions.size());
      for (const AssembledSets& version : versions) row.answers.push_back(version.slAnswerKey[set][blank]);
      key.rows.push_back(std::move(row));
    }
  }
  return key;
}

// Letters stop at Z: index 0 gives A, 25 gives Z, and any later column gets Z again instead of a
// character beyond the alphabet.
SjisString VersionColumnHeading(std::size_t index) {
  return SjisString(1, static_cast<char>('A' + std::min<std::size_t>(index, 25))) +
         SjisString(kVersionSuffix);
}

MarkingKeyDrawer::MarkingKeyDrawer(PreviewSurface& surface, const WorksheetSettings& settings,
                                   KeyPageArea area, bool ruby)
    : surface_(surface), settings_(settings), area_(area), ruby_(ruby) {}

// Everything follows from the em. At 10.5 points the font height is -37, so em is 37, pitch 37 * 8
// / 5 = 59, textOffset 11, labelWidth 141, minColumn 178 and maxColumn 474. The height is negated
// as long long, since the smallest int has no positive counterpart in int.
MarkingKeyDrawer::Metrics MarkingKeyDrawer::MetricsFor(double fontSize) {
  Metrics m;
  const long long height = PreviewDocument::FontHeightForPoints(fontSize);
  m.em = static_cast<int>(std::clamp(height < 0 ? -height : height, 1LL, static_cast<long long>(kLargestEm)));
  m.pitch = std::max(1, m.em * 8 / 5);
  m.textOffset = (m.pitch - m.em) / 2;
  // "大問" is two characters wide, a number of three digits one and a half.
  m.labelWidth = 3 * m.em + 2 * kCellPad;
  m.minColumn = 4 * m.em + 2 * kCellPad;
  m.maxColumn = 12 * m.em + 2 * kCellPad;
  return m;
}

// Counts how many columns of the narrowest width fit beside the two label columns. With width 1800
// and the metrics of 10.5 points, room is 1800 - 282 = 1518 and 1518 / 178 gives 8. The early
// return for no versions keeps clamp from getting an upper bound below its lower one.
std::size_t MarkingKeyDrawer::VersionsPerBand(const Metrics& m, int width, std::size_t versions) {
  if (versions == 0) return 0;
  const long long room = static_cast<long long>(width) - 2LL * m.labelWidth;
  const long long fit = room > 0 ? room / m.minColumn : 0;
  return static_cast<std::size_t>(std::clamp(fit, 1LL, static_cast<long long>(versions)));
}

// Shares the room equally, within the two limits. A room of 1518 gives 8 columns 189 each; 3
// columns would get 506 and are held to 474, so the table may end short of the right limit.
int MarkingKeyDrawer::ColumnWidth(const Metrics& m, int width, std::size_t perBand) {
  const long long room = static_cast<long long>(width) - 2LL * m.labelWidth;
  const long long share = perBand > 0 ? room / static_cast<long long>(perBand) : room;
  return static_cast<int>(std::clamp(share, static_cast<long long>(m.minColumn),
                                     static_cast<long long>(m.maxColumn)));
}

void MarkingKeyDrawer::Draw(const MarkingKey& key) {
  m_ = MetricsFor(settings_.PrnFontSize);
  const int width = ClampToInt(static_cast<long long>(area_.right) - area_.left);
  const std::size_t perBand = VersionsPerBand(m_, width, key.versions);
  columnWidth_ = ColumnWidth(m_, width, perBand);

  // The title sets its own font heights on the canvas, so the table's font size has to be set
  // after it.
  DrawTitle();
  y_ = ClampToInt(static_cast<long long>(area_.top) + kTitleHeight + kTitleGap);
  surface_.SetFontName(SjisString(sjis::kFontGothic));
  surface_.SetFontSize(settings_.PrnFontSize);
  surface_.SetPenColor(kBlack);
  surface_.SetPenWidth(kPenWidth);

  // perBand is at least 1 whenever there are versions, so the loop moves on. Ten versions at 8 per
  // band give bands of 8 and 2, one pitch apart.
  for (std::size_t first = 0; first < key.versions; first += perBand) {
    if (first > 0) y_ = ClampToInt(static_cast<long long>(y_) + m_.pitch);
    DrawBand(key, Band{first, std::min(perBand, key.versions - first)});
  }
}

void MarkingKeyDrawer::DrawTitle() {
  PreviewCanvas& canvas = surface_.Canvas();
  canvas.SetFontStyleRegular();
  canvas.SetFontName(SjisString(sjis::kFontGothic));
  canvas.SetFontColor(kBlack);
  canvas.SetBrushClear();
  canvas.SetFontHeight(kTitleHeight);
  surface_.DrawText(area_.left, area_.top, SjisString(kTitle));
  if (settings_.PrintNumOn == 1) {
    canvas.SetFontHeight(kPrintNumberHeight);
    // Lowered by the difference of the two heights, 60 - 30, so that the number's box ends level
    // with the title's.
    surface_.DrawTextRight(area_.right, ClampToInt(static_cast<long long>(area_.top) + kTitleHeight - kPrintNumberHeight),
                           SjisString(sjis::kPrintNumberPrefix) + DecimalText(settings_.PrnNum));
  }
}

// Returns band.count + 3 positions, where cell i lies between edges i and i + 1. The sum runs in
// long long and is clamped only when stored.
std::vector<int> MarkingKeyDrawer::ColumnEdges(Band band) const {
  std::vector<int> edges;
  long long x = area_.left;
  edges.push_back(ClampToInt(x));
  for (int label = 0; label < 2; ++label) {
    x += m_.labelWidth;
    edges.push_back(ClampToInt(x));
  }
  for (std::size_t i = 0; i < band.count; ++i) {
    x += columnWidth_;
    edges.push_back(ClampToInt(x));
  }
  return edges;
}

void MarkingKeyDrawer::DrawBand(const MarkingKey& key, Band band) {
  // The headings and at least one row together, unless the page holds nothing yet.
  if (static_cast<long long>(y_) + 2LL * m_.pitch > area_.bottom && y_ > area_.top) {
    surface_.NewPage();
    y_ = area_.top;
    surface_.SetFontSize(settings_.PrnFontSize);
  }
  // The heading row builds its own cells, so it gets none here. It does not count as a table row,
  // hence rowsOnPage_ starts at 0 after it.
  DrawRow({}, band, true);
  rowsOnPage_ = 0;
  for (const MarkingKeyRow& row : key.rows) {
    std::vector<std::vector<SjisString>> cells;
    cells.reserve(2 + band.count);
    cells.push_back({DecimalText(static_cast<long long>(row.set))});
    cells.push_back({DecimalText(static_cast<long long>(row.blank))});
    for (std::size_t v = band.first; v < band.first + band.count; ++v) {
      cells.push_back({v < row.answers.size() ? row.answers[v] : SjisString()});
    }
    DrawRow(std::move(cells), band, false);
  }
  CloseSegment(band);
}

// Cells come by value because the drawing calls remove from them what they have drawn; what is
// left over is what the next page goes on with.
void MarkingKeyDrawer::DrawRow(std::vector<std::vector<SjisString>> cells, Band band, bool heading) {
  if (heading) {
    cells.clear();
    cells.push_back({SjisString(kSetHeading)});
    cells.push_back({SjisString(kBlankHeading)});
    for (std::size_t v = band.first; v < band.first + band.count; ++v) {
      cells.push_back({VersionColumnHeading(v)});
    }
  } else if (static_cast<long long>(y_) + m_.pitch > area_.bottom && rowsOnPage_ > 0) {
    NewPage(band);
  }

  const std::vector<int> edges = ColumnEdges(band);
  // With readings on, the cells as lines with readings; a row with readings
  // sets its text lower by their height, so that they stay below its rule.
  std::vector<std::vector<RubyLine>> rubyCells;
  int lift = 0;
  if (ruby_) {
    for (const std::vector<SjisString>& cell : cells) {
      std::vector<RubyLine>& lines = rubyCells.emplace_back();
      for (const SjisString& text : cell) {
        lines.push_back(RubyLineOf(text));
        if (!lines.back().rubies.empty()) lift = (m_.em + 1) / 2;
      }
    }
  }
  // One pass per page. All cells start at the same textY and the one reaching lowest sets the
  // row's end. With pitch 59 and textOffset 11, a row at y 100 has its text at 111; one line ends
  // at 170, and taking the offset off again puts the next row at 159.
  for (;;) {
    if (!segmentOpen_) {
      segmentTop_ = y_;
      segmentOpen_ = true;
    }
    const int rowTop = y_;
    const int textY = ClampToInt(static_cast<long long>(rowTop) + m_.textOffset + lift);
    // Text rows stop where the row's last line would end below the bottom
    // limit; the headings are never split.
    const int textBottom = heading ? std::numeric_limits<int>::max() / 2
                                   : ClampToInt(static_cast<long long>(area_.bottom) - m_.pitch + m_.textOffset);
    // Starts at one full line, so a row keeps its height even if no cell has text left to draw.
    long long end = static_cast<long long>(textY) + m_.pitch;
    bool rest = false;
    for (std::size_t i = 0; i < cells.size() && i + 1 < edges.size(); ++i) {
      if (ruby_ ? rubyCells[i].empty() : cells[i].empty()) continue;
      const int x1 = ClampToInt(static_cast<long long>(edges[i]) + kCellPad);
      const int x2 = ClampToInt(static_cast<long long>(edges[i + 1]) - kCellPad);
      if (ruby_) {
        end = std::max<long long>(end, surface_.DrawRubyLines(rubyCells[i], nullptr, x1, x2, textY, textBottom, m_.pitch));
        rest = rest || !rubyCells[i].empty();
      } else {
        end = std::max<long long>(end, surface_.DrawWrappedLines(cells[i], x1, x2, textY, textBottom, m_.pitch, 0));
        rest = rest || !cells[i].empty();
      }
    }
    // Each row draws just its upper rule; the lower one comes from the next row or from
    // CloseSegment.
    Line(edges.front(), rowTop, edges.back(), rowTop);
    y_ = ClampToInt(end - m_.textOffset);
    if (!heading) ++rowsOnPage_;
    if (!rest) return;
    NewPage(band);
  }
}

// The segment must be closed before the surface turns the page, as its rules belong to the old
// page and end at the old y_. The headings then open a new segment at the top.
void MarkingKeyDrawer::NewPage(Band band) {
  CloseSegment(band);
  surface_.NewPage();
  y_ = area_.top;
  surface_.SetFontSize(settings_.PrnFontSize);
  DrawRow({}, band, true);
  rowsOnPage_ = 0;
}

// Clearing segmentOpen_ makes a second call do nothing and lets the next row record a new
// segmentTop_.
void MarkingKeyDrawer::CloseSegment(Band band) {
  if (!segmentOpen_) return;
  const std::vector<int> edges = ColumnEdges(band);
  for (const int x : edges) Line(x, segmentTop_, x, y_);
  Line(edges.front(), y_, edges.back(), y_);
  segmentOpen_ = false;
}

void MarkingKeyDrawer::Line(int x1, int y1, int x2, int y2) {
  PreviewCanvas& canvas = surface_.Canvas();
  canvas.MoveTo(x1, y1);
  canvas.LineTo(x2, y2);
}

}  // namespace qv
