#pragma once
// The selection list of the printing tab: the question files a worksheet is
// built from, each with its answer pattern, in the order they were added.
// Three parallel lists of equal length: row i of each belongs together.
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "text/Sjis.h"

namespace qv {

// The items of rgAnswerPattern (UTF-8); the pattern digit of item i is i + 1.
inline constexpr std::array<const char*, 4> kAnswerPatternItems = {
    "1. 数字選択(20まで)", "2. カタカナ選択", "3. 単語選択穴埋め", "4. 自力記述"};
inline constexpr int kFirstPattern = 1;
inline constexpr int kLastPattern = 4;

class SelectionList {
 public:
  // Full paths as the open dialog returned them.
  const std::vector<SjisString>& slSelectFile() const { return paths_; }
  // The file name part of each path, as lbSelectFile shows it.
  const std::vector<SjisString>& lbSelectFile() const { return names_; }
  // The pattern digit of each row, as lbSelectAP shows it.
  const std::vector<SjisString>& lbSelectAP() const { return digits_; }

  std::size_t size() const { return paths_.size(); }
  bool empty() const { return paths_.empty(); }
  // The row selected in both list boxes, if any.
  std::optional<std::size_t> selectedRow() const { return selected_; }

  // The pattern chosen in rgAnswerPattern, 1 to 4 (1 at start).
  int currentPattern() const { return currentPattern_; }
  SjisString currentPatternDigit() const;

  // Appends one row per path, in order, with the current pattern digit. The
  // selection does not change.
  void AddFiles(const std::vector<SjisString>& paths);

  // Removes the selected row; afterwards no row is selected. Nothing happens
  // when the list is empty or no row is selected.
  void RemoveSelected();

  // Empties all three lists (nothing selected afterwards).
  void RemoveAll();

  // A click on row in either list box: selects it in both and gives it the
  // current pattern digit if it has another. A row outside the list changes
  // nothing.
  void ClickRow(std::size_t row);

  // Makes pattern (1 to 4) the current one and gives it to the selected row, if
  // any. Another number changes nothing.
  void ChoosePattern(int pattern);

  // Opening a project: ClearRows empties the list, AddRow appends a row with
  // the digit as the file gives it.
  void ClearRows();
  void AddRow(std::string_view path, std::string_view digit);

 private:
  std::vector<SjisString> paths_;
  std::vector<SjisString> names_;
  std::vector<SjisString> digits_;
  std::optional<std::size_t> selected_;
  int currentPattern_ = kFirstPattern;
};

}  // namespace qv
