// Feeds a source text and a hole file to the hole file reading and to the
// rebuild of the confirmation view.
//
// Input: the text, a NUL byte, then the bytes of the hole file. Without a NUL
// byte the whole input is the hole file and the text is empty.
//
// Besides crashes and sanitizer reports, the target stops on a broken promise:
// a tidied hole file that would be tidied again, an empty or multi-line hole
// line, a hole line that does not survive being split and joined, a hole range
// outside the text, or a view that is neither the derived view nor, after a
// conversion error, the untouched text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "authoring/QuestionDocument.h"
#include "files/HoleLine.h"
#include "files/QuestionFileSet.h"
#include "text/AppError.h"
#include "text/Sjis.h"
#include "FuzzInput.h"

namespace {

using qv::fuzz::Check;

// Commas as the hole line's split sees them (stepping over double-byte
// characters).
std::size_t CommaCount(std::string_view line) {
  std::size_t n = 0;
  for (std::size_t at = qv::FindByte(line, ','); at != std::string_view::npos;
       at = qv::FindByte(line, ',', at + 1)) {
    ++n;
  }
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t cut = input.find('\0');
  const std::string_view text = cut == std::string_view::npos ? std::string_view() : input.substr(0, cut);
  const std::string_view holeBytes = cut == std::string_view::npos ? input : input.substr(cut + 1);

  const qv::HoleFileText parsed = qv::ParseHoleFileText(holeBytes);
  Check(qv::ParseHoleFileText(parsed.tidied).tidied == parsed.tidied);
  Check(qv::ParseHoleFileText(parsed.tidied).lines == parsed.lines);

  qv::QuestionDocument doc;
  doc.LoadText(qv::SjisString(text));
  for (const auto& line : parsed.lines) {
    Check(!line.empty());
    Check(line.find_first_of("\r\n") == std::string::npos);
    const qv::HoleLine hole = qv::ParseHoleLine(line);
    if (CommaCount(line) >= 3) Check(qv::FormatHoleLine(hole) == line);
    doc.AppendHole(hole);
  }
  Check(doc.HoleCount() == parsed.lines.size());

  for (std::size_t i = 0; i < doc.HoleCount(); ++i) {
    try {
      const qv::ByteRange range = doc.HoleRangeAt(i);
      Check(range.start <= doc.Text().size());
      Check(range.length <= doc.Text().size() - range.start);
    } catch (const qv::AppError& e) {
      Check(e.kind() == qv::AppError::Kind::NotInteger);
    }
  }

  try {
    doc.RebuildView();
    Check(doc.View() == doc.DerivedView());
    if (doc.HoleCount() == 0) Check(doc.View() == doc.Text());
  } catch (const qv::AppError& e) {
    Check(e.kind() == qv::AppError::Kind::NotInteger);
    Check(doc.View() == doc.Text());
  }
  return 0;
}
