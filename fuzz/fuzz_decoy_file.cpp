// Feeds a decoy file's bytes to the decoy reading of the open: the lines
// without the empty ones, joined into the decoy box's text.
//
// Stops on a broken promise besides sanitizer reports: an empty line or a line
// with a line break, a join that does not split back into the same lines, or a
// line that is not a piece of the file.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzInput.h"
#include "files/QuestionFileSet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using qv::fuzz::Check;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto lines = qv::DecoyLinesOf(bytes);
  std::size_t total = 0;
  for (const auto& line : lines) {
    Check(!line.empty());
    Check(line.find_first_of("\r\n") == std::string_view::npos);
    Check(bytes.find(line) != std::string_view::npos);
    total += line.size();
  }
  Check(total <= bytes.size());
  const qv::SjisString joined = qv::JoinDecoyLines(lines);
  Check(qv::DecoyLinesOf(joined) == lines);
  Check(qv::JoinDecoyLines(qv::DecoyLinesOf(joined)) == joined);
  return 0;
}
