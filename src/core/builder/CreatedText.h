#pragma once
// The created-problem text: while the worksheet is drawn, every set's question
// text and choice line, then every set's answer text and choice line, each
// block headed by its marker line. It is what the copy button puts on the
// clipboard.
#include <string_view>
#include <vector>

#include "text/Sjis.h"

namespace qv {

class CreatedText {
 public:
  void Clear() { lines_.clear(); }
  bool Empty() const { return lines_.empty(); }
  const std::vector<SjisString>& Lines() const { return lines_; }

  // A marker line followed by the block's lines.
  void AddBlock(std::string_view marker, const std::vector<SjisString>& lines);
  // A line of its own, such as the heading of a version.
  void AddLine(std::string_view line) { lines_.emplace_back(line); }

  // The whole text, CR LF after every line (the last one included); empty
  // when there are no lines.
  SjisString Text() const;

 private:
  std::vector<SjisString> lines_;
};

}  // namespace qv
