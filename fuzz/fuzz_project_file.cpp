// Feeds a project file's bytes to the project reading.
//
// Stops on a broken promise besides sanitizer reports: a failure other than
// the conversion error of the font size or the index error of a missing line
// (with the index of that line), or a project read whole that does not come
// back the same once written and read again.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzInput.h"
#include "files/ProjectFile.h"
#include "files/TextFile.h"
#include "text/AppError.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using qv::fuzz::Check;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  qv::ProjectContent content;
  qv::ProjectContentTarget target(content);
  try {
    qv::ApplyProject(bytes, target);
  } catch (const qv::AppError& e) {
    if (e.kind() == qv::AppError::Kind::IndexOutOfRange) {
      const auto lines = qv::SplitFileLines(bytes);
      Check(lines.size() < 4);
      Check(e.index() == static_cast<long long>(lines.size()));
    } else {
      Check(e.kind() == qv::AppError::Kind::NotInteger);
    }
    return 0;
  }
  for (const auto& row : content.rows) Check(row.digit.find(',') == std::string_view::npos);

  const qv::SjisString written = qv::FormatProject(content);
  qv::ProjectContent again;
  qv::ProjectContentTarget againTarget(again);
  qv::ApplyProject(written, againTarget);
  Check(again == content);
  Check(qv::FormatProject(again) == written);
  return 0;
}
