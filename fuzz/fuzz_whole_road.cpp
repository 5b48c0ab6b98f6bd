// The whole road of one worksheet from fuzzed files: a question text, its hole
// file and decoy file, a pattern and the worksheet settings are assembled as a
// preview assembles a selected set, laid out on pages with a fixed-width
// measurer and recorded as created-problem text.
//
// Input: text NUL hole file NUL decoy file NUL controls. The controls' bytes
// give, in order: the pattern digit, random order, brackets of one width,
// print number and name box switches (low bit each), a random seed byte, then
// the line pitch, the four margins, the font size and the print number as
// 32-bit numbers (every value a box accepts, no range check, as typed).
//
// Stops on a broken promise besides sanitizer reports and hangs: an error
// other than a conversion error of a hole field, question and answer texts of
// different line counts, an answer key that is not one per hole, a document
// of fewer than two pages, or created-problem text without its markers.
#include <cstddef>
#include <cstdint>
#include <random>
#include <string_view>
#include <vector>

#include "FuzzInput.h"
#include "builder/AssembledSets.h"
#include "builder/Assembler.h"
#include "builder/CreatedText.h"
#include "builder/PreviewDocument.h"
#include "builder/RandomSource.h"
#include "builder/TextMeasurer.h"
#include "builder/WorksheetDrawer.h"
#include "files/QuestionFileSet.h"
#include "shell/WorksheetSettings.h"
#include "text/AppError.h"
#include "text/SjisConstants.h"

namespace {

// Every byte 10 page units wide, as in the layout tests.
class FixedWidth : public qv::TextMeasurer {
 public:
  double Width(std::string_view text, const qv::FontSpec&) const override {
    return 10.0 * static_cast<double>(text.size());
  }
};

bool Contains(const std::vector<qv::SjisString>& lines, std::string_view line) {
  for (const auto& l : lines) {
    if (l == line) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using qv::fuzz::Check;
  const auto parts = qv::fuzz::CutAtNul(std::string_view(reinterpret_cast<const char*>(data), size), 4);
  const std::string_view text = parts[0];
  qv::fuzz::ByteReader controls(parts[3]);

  const int pattern = 1 + controls.Byte() % 4;
  qv::WorksheetSettings settings = qv::WorksheetSettings::Defaults();
  settings.rgRandom = controls.Byte() & 1;
  settings.rgBrackets = controls.Byte() & 1;
  settings.PrintNumOn = controls.Byte() & 1;
  settings.NameBoxOn = controls.Byte() & 1;
  qv::StandardRandomSource random(controls.Byte());
  settings.LinePitch = controls.Int32();
  settings.MarginTop = controls.Int32();
  settings.MarginBottom = controls.Int32();
  settings.MarginLeft = controls.Int32();
  settings.MarginRight = controls.Int32();
  settings.PrnFontSize = controls.Int32();
  settings.PrnNum = controls.Int32();

  // As the preview reads a set: the hole file's non-empty lines, checked
  // against the pattern's limit, then converted; the decoys only for patterns
  // with choices.
  const std::vector<qv::SjisString> holeLines = qv::ParseHoleFileText(parts[1]).lines;
  const int limit = qv::ChoiceLimit(pattern);
  if (limit > 0 && holeLines.size() > static_cast<std::size_t>(limit)) return 0;
  std::vector<qv::Hole> holes;
  try {
    holes = qv::ParseHoles(holeLines);
  } catch (const qv::AppError& e) {
    Check(e.kind() == qv::AppError::Kind::NotInteger);
    return 0;
  }
  std::vector<qv::SjisString> decoys;
  if (limit > 0) decoys = qv::DecoyLinesOf(parts[2]);

  qv::AssembledSets sets;
  sets.Clear();
  qv::SetAssembly set = qv::AssembleSet(pattern, holes, decoys, text, settings, random);
  Check(set.questionLines.size() == set.answerLines.size());
  Check(set.answerKey.size() == holes.size());
  if (limit > 0) {
    Check(set.choices.size() >= holes.size());
    Check(set.choices.size() <= static_cast<std::size_t>(limit));
  } else {
    Check(set.choices.empty());
  }
  sets.Append(std::move(set));

  FixedWidth measurer;
  qv::PreviewDocument document(measurer);
  qv::CreatedText created;
  qv::WorksheetDrawer(document, settings).DrawDocument(sets, created);
  Check(document.PageCount() >= 2);
  Check(!document.IsOpen());
  Check(Contains(created.Lines(), qv::sjis::kMarkerQuestionText));
  Check(Contains(created.Lines(), qv::sjis::kMarkerAnswerText));
  return 0;
}
