/*
 * Every change to the rows passes through all three lists at once, so a row number means the same
 * in each. New rows take the current pattern's digit, and so does the row that is clicked or is
 * selected when the pattern changes.
 */
#include "setup/SelectionList.h"

#include "files/PathNames.h"

namespace qv {

SjisString SelectionList::currentPatternDigit() const { return DecimalText(currentPattern_); }

void SelectionList::AddFiles(const std::vector<SjisString>& paths) {
  const SjisString digit = currentPatternDigit();
  for (const auto& path : paths) AddRow(path, digit);
}

void SelectionList::RemoveSelected() {
  if (empty() || !selected_) return;
  const auto row = static_cast<std::ptrdiff_t>(*selected_);
  paths_.erase(paths_.begin() + row);
  names_.erase(names_.begin() + row);
  digits_.erase(digits_.begin() + row);
  // The old number would now point at the row that moved up, or past the end.
  selected_.reset();
}

void SelectionList::RemoveAll() { ClearRows(); }

void SelectionList::ClickRow(std::size_t row) {
  if (row >= size()) return;
  selected_ = row;
  const SjisString digit = currentPatternDigit();
  if (digits_[row] != digit) digits_[row] = digit;
}

void SelectionList::ChoosePattern(int pattern) {
  if (pattern < kFirstPattern || pattern > kLastPattern) return;
  currentPattern_ = pattern;
  if (!empty() && selected_) digits_[*selected_] = currentPatternDigit();
}

void SelectionList::ClearRows() {
  paths_.clear();
  names_.clear();
  digits_.clear();
  selected_.reset();
}

// Takes the digit as given, with no range check such as ChoosePattern makes.
void SelectionList::AddRow(std::string_view path, std::string_view digit) {
  paths_.emplace_back(path);
  names_.push_back(FileNameOfPath(path));
  digits_.emplace_back(digit);
}

}  // namespace qv
