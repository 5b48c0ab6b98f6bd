#pragma once
// A line as the sheets set it with readings: the text the row shows, with no
// notation left in it, and the readings over parts of it.
#include <cstddef>
#include <string>
#include <vector>

#include "text/Sjis.h"

namespace qv {

// A reading over the bytes [begin, end) of a line's text (its base).
struct Ruby {
  std::size_t begin = 0;
  std::size_t end = 0;
  SjisString reading;
  friend bool operator==(const Ruby&, const Ruby&) = default;
};

struct RubyLine {
  SjisString text;
  std::vector<Ruby> rubies;  // in order of their bases, which neither overlap nor are empty
  friend bool operator==(const RubyLine&, const RubyLine&) = default;

  // Appends another line's text and readings.
  void Append(const RubyLine& part);
};

// Where a hole's bracket stands among lines with readings: in line `line`,
// either in its text (ruby is npos; column and length are bytes of the text)
// or as the whole reading of its ruby number `ruby`.
struct RubyBlankPlace {
  std::size_t line = 0;
  std::size_t ruby = std::string::npos;
  std::size_t column = 0;
  std::size_t length = 0;
  friend bool operator==(const RubyBlankPlace&, const RubyBlankPlace&) = default;
};

// What one set's sheets show with readings on.
struct RubySheets {
  std::vector<RubyLine> questionLines;
  std::vector<RubyLine> answerLines;
  std::vector<RubyBlankPlace> blanks;  // one per hole, in hole-table order
};

}  // namespace qv
