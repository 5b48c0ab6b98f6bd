/*
 * Stores assembled sets in flat lists of lines and copies one set's lines back out. Append moves a
 * set's lines to the ends of the question and answer lists and records the new end in the table of
 * starts, which both line getters read through one helper. Clear leaves a leading 0 in that table,
 * because the next start is counted from its last entry.
 */
#include "builder/AssembledSets.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "text/AppError.h"

namespace qv {
namespace {

std::vector<SjisString> LinesOf(const std::vector<SjisString>& lines,
                                const std::vector<std::size_t>& starts, std::size_t set) {
  // A set needs its own start and the one after it: starts of 0, 5 and 9 serve sets 0 and 1, while
  // set 2 throws.
  if (set + 1 >= starts.size()) throw AppError::IndexOutOfRange(static_cast<long long>(set));
  const std::size_t begin = starts[set];
  const std::size_t end = starts[set + 1];
  if (begin > end || end > lines.size()) {
    throw AppError::IndexOutOfRange(static_cast<long long>(end));
  }
  return {lines.begin() + static_cast<std::ptrdiff_t>(begin),
          lines.begin() + static_cast<std::ptrdiff_t>(end)};
}

}  // namespace

void AssembledSets::Clear() {
  slQuestionText.clear();
  slAnswerText.clear();
  slSetLineStart.assign(1, 0);
  slChoiceLine.clear();
  slAnswerKey.clear();
  patterns.clear();
  slBlankPlaces.clear();
  slRuby.clear();
}

void AssembledSets::Append(SetAssembly set) {
  if (slSetLineStart.empty()) slSetLineStart.push_back(0);
  // Both sheets pair their lines by set through one table of starts, so a set
  // always owns as many question lines as answer lines.
  const std::size_t lineCount = std::max(set.questionLines.size(), set.answerLines.size());
  // The shorter list is padded with empty lines: 5 question lines and 7 answer lines both become
  // 7.
  set.questionLines.resize(lineCount);
  set.answerLines.resize(lineCount);
  slQuestionText.insert(slQuestionText.end(), std::make_move_iterator(set.questionLines.begin()),
                        std::make_move_iterator(set.questionLines.end()));
  slAnswerText.insert(slAnswerText.end(), std::make_move_iterator(set.answerLines.begin()),
                      std::make_move_iterator(set.answerLines.end()));
  slSetLineStart.push_back(slSetLineStart.back() + lineCount);
  slChoiceLine.push_back(std::move(set.choices));
  slAnswerKey.push_back(std::move(set.answerKey));
  patterns.push_back(set.pattern);
  slBlankPlaces.push_back(std::move(set.blanks));
  slRuby.push_back(std::move(set.ruby));
}

std::vector<SjisString> AssembledSets::QuestionLines(std::size_t set) const {
  return LinesOf(slQuestionText, slSetLineStart, set);
}

std::vector<SjisString> AssembledSets::AnswerLines(std::size_t set) const {
  return LinesOf(slAnswerText, slSetLineStart, set);
}

}  // namespace qv
