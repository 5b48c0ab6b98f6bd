#pragma once
// The marking key of a worksheet built in several versions: one page
// "解答一覧" after the last version with a table of one row per blank (set
// number, blank number) and one column per version, each cell the answer
// symbol or word of that version, so that every version is marked from one
// sheet. It is drawn through the preview component like the sheets.
#include <cstddef>
#include <vector>

#include "builder/AssembledSets.h"
#include "builder/PreviewSurface.h"
#include "shell/WorksheetSettings.h"
#include "text/Sjis.h"

namespace qv {

struct MarkingKeyRow {
  std::size_t set = 0;    // 1 for the first set of the selection
  std::size_t blank = 0;  // 1 for the set's first hole
  std::vector<SjisString> answers;  // one per version, version A first
  friend bool operator==(const MarkingKeyRow&, const MarkingKeyRow&) = default;
};

struct MarkingKey {
  std::size_t versions = 0;
  std::vector<MarkingKeyRow> rows;  // set after set, blank after blank
};

// The table of the versions' answer keys. Every version holds the same sets
// with the same number of holes; versions out of step throw
// AppError::IndexOutOfRange.
MarkingKey MakeMarkingKey(const std::vector<AssembledSets>& versions);

// The heading of version column `index`: "A版", "B版", ...
SjisString VersionColumnHeading(std::size_t index);

// Where the key may be drawn, in page units (the sheets' limits).
struct KeyPageArea {
  int left = 0, right = 0, top = 0, bottom = 0;
};

// Draws the key from the top of the current page: the title "解答一覧" (with
// the print number on its right when it is printed), then the table. When the
// versions do not fit side by side, the table is drawn in bands of versions
// one below the other, each with the set and blank columns again. A table
// longer than a page goes on at the top of the next page below its column
// headings again.
class MarkingKeyDrawer {
 public:
  // With ruby, answers that hold the reading notation show it as readings.
  MarkingKeyDrawer(PreviewSurface& surface, const WorksheetSettings& settings, KeyPageArea area,
                   bool ruby = false);

  void Draw(const MarkingKey& key);

  // Layout in page units for the print font size: the em height, the row
  // pitch, the width of the set and blank columns and the narrowest and
  // widest version column.
  struct Metrics {
    int em = 0, pitch = 0, textOffset = 0, labelWidth = 0, minColumn = 0, maxColumn = 0;
  };
  static Metrics MetricsFor(double fontSize);
  // How many version columns stand side by side within width (at least 1, at
  // most versions), and how wide each is.
  static std::size_t VersionsPerBand(const Metrics& m, int width, std::size_t versions);
  static int ColumnWidth(const Metrics& m, int width, std::size_t perBand);

 private:
  struct Band {
    std::size_t first = 0;  // first version of the band
    std::size_t count = 0;
  };

  void DrawTitle();
  void DrawBand(const MarkingKey& key, Band band);
  // Draws one row of cells from y on; goes on on new pages (with the headings
  // again) while a cell has not been drawn whole.
  void DrawRow(std::vector<std::vector<SjisString>> cells, Band band, bool heading);
  void NewPage(Band band);
  void CloseSegment(Band band);
  void Line(int x1, int y1, int x2, int y2);
  std::vector<int> ColumnEdges(Band band) const;

  PreviewSurface& surface_;
  const WorksheetSettings& settings_;
  KeyPageArea area_;
  bool ruby_ = false;
  Metrics m_;
  int columnWidth_ = 0;
  int y_ = 0;
  int segmentTop_ = 0;  // top of the table's part on the current page
  bool segmentOpen_ = false;
  int rowsOnPage_ = 0;  // rows of the table below its headings on the current page
};

}  // namespace qv
