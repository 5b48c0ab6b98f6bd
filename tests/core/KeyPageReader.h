#pragma once
// Reads the marking key's table back from the stored pages: the rows of text
// cells, each cell assigned to the column whose heading stands above it.
#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include "builder/PreviewDocument.h"

namespace qv::test {

inline const std::string kKeySetHeading = "\x91\xE5\x96\xE2";    // 大問
inline const std::string kKeyBlankHeading = "\x8B\xF3\x97\x93";  // 空欄

struct KeyTable {
  // (set, blank) -> column heading ("A版" ...) -> every text found in that cell.
  std::map<std::pair<int, int>, std::map<std::string, std::vector<std::string>>> cells;
  // The (set, blank) of every data row, in reading order.
  std::vector<std::pair<int, int>> rowOrder;
  int headingRows = 0;
  // Pages (from firstPage on) whose table part does not begin with headings.
  int pagesWithoutHeadings = 0;
};

// Reads the table from page firstPage on. Table text is the text drawn in a
// font given in points (negative height); the title and the print number use
// cell heights.
inline KeyTable ReadKeyTable(const PreviewDocument& doc, int firstPage) {
  struct Cell {
    int page, y, x;
    std::string text;
  };
  std::vector<Cell> cells;
  for (int page = firstPage; page < doc.PageCount(); ++page) {
    for (const DrawOp& op : doc.Pages().at(static_cast<std::size_t>(page)).ops) {
      const auto* t = std::get_if<TextOp>(&op);
      if (t != nullptr && t->font.height < 0) cells.push_back({page, t->y, t->x, t->text});
    }
  }
  std::stable_sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) {
    return std::tie(a.page, a.y, a.x) < std::tie(b.page, b.y, b.x);
  });

  KeyTable table;
  std::map<int, std::string> columnAt;  // x of a column's text -> its heading
  int lastPage = -1;
  std::pair<int, int> current{0, 0};
  for (std::size_t i = 0; i < cells.size();) {
    std::size_t end = i;
    while (end < cells.size() && cells[end].page == cells[i].page && cells[end].y == cells[i].y) ++end;
    const bool newPage = cells[i].page != lastPage;
    lastPage = cells[i].page;
    if (cells[i].text == kKeySetHeading) {
      ++table.headingRows;
      columnAt.clear();
      for (std::size_t c = i; c < end; ++c) columnAt[cells[c].x] = cells[c].text;
    } else {
      if (newPage) ++table.pagesWithoutHeadings;
      // A row holds its set and blank numbers; a row's wrapped continuation
      // holds only the rest of its answers.
      std::map<std::string, std::string> row;
      for (std::size_t c = i; c < end; ++c) row[columnAt[cells[c].x]] = cells[c].text;
      if (row.count(kKeySetHeading) != 0) {
        current = {std::stoi(row[kKeySetHeading]), std::stoi(row[kKeyBlankHeading])};
        if (table.rowOrder.empty() || table.rowOrder.back() != current) table.rowOrder.push_back(current);
      }
      for (const auto& [heading, text] : row) {
        if (heading != kKeySetHeading && heading != kKeyBlankHeading) {
          table.cells[current][heading].push_back(text);
        }
      }
    }
    i = end;
  }
  return table;
}

}  // namespace qv::test
