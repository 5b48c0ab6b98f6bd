#pragma once
// The whole road of one worksheet from fuzzed files, shared by the targets that
// feed it settings of different ranges: a question text, its hole file and
// decoy file, a pattern and the worksheet settings are assembled as a preview
// assembles a selected set, laid out on pages with a fixed-width measurer and
// recorded as created-problem text.
//
// Input: text NUL hole file NUL decoy file NUL controls. The controls' first
// bytes give, in order: the pattern digit, random order, brackets of one width,
// print number and name box switches (low bit each) and a random seed byte;
// each target reads the numbers that follow in its own ranges.
//
// Stops on a broken promise besides sanitizer reports and hangs: an error
// other than a conversion error of a hole field, question and answer texts of
// different line counts, an answer key that is not one per hole, a document
// of fewer than two pages, or created-problem text without its markers.
#include <cstddef>
#include <cstdint>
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
#include "shell/WorksheetOptions.h"
#include "shell/WorksheetSettings.h"
#include "text/AppError.h"
#include "text/Sjis.h"
#include "text/SjisConstants.h"

namespace qv::fuzz {

// Every byte 10 page units wide, as in the layout tests. The prefixes are
// measured in one pass, as the Qt measurer does, so that the run's time goes
// to the layout rather than to the fake.
class FixedWidth : public TextMeasurer {
 public:
  double Width(std::string_view text, const FontSpec&) const override {
    return 10.0 * static_cast<double>(text.size());
  }
  std::vector<double> PrefixWidths(std::string_view text, const FontSpec&) const override {
    std::vector<double> widths;
    widths.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
      pos += CharLength(text, pos);
      widths.push_back(10.0 * static_cast<double>(pos));
    }
    return widths;
  }
};

struct RoadInput {
  std::string_view text;
  std::string_view holeFile;
  std::string_view decoyFile;
  int pattern = 4;
  std::uint8_t seed = 0;
  WorksheetSettings settings = WorksheetSettings::Defaults();
  WorksheetOptions options;
};

// Cuts the input into its files and reads the switches; `controls` is left at
// the numbers.
inline RoadInput ReadRoadInput(const std::uint8_t* data, std::size_t size, ByteReader& controls) {
  const auto parts = CutAtNul(std::string_view(reinterpret_cast<const char*>(data), size), 4);
  RoadInput in;
  in.text = parts[0];
  in.holeFile = parts[1];
  in.decoyFile = parts[2];
  controls = ByteReader(parts[3]);
  in.pattern = 1 + controls.Byte() % 4;
  in.settings.rgRandom = controls.Byte() & 1;
  in.settings.rgBrackets = controls.Byte() & 1;
  in.settings.PrintNumOn = controls.Byte() & 1;
  in.settings.NameBoxOn = controls.Byte() & 1;
  in.seed = controls.Byte();
  return in;
}

inline bool Contains(const std::vector<SjisString>& lines, std::string_view line) {
  for (const auto& l : lines) {
    if (l == line) return true;
  }
  return false;
}

// Assembles the set and draws the document on `document`. Whatever the
// document throws goes through to the caller.
inline void RunRoad(const RoadInput& in, PreviewDocument& document) {
  // As the preview reads a set: the hole file's non-empty lines, checked
  // against the pattern's limit, then converted; the decoys only for patterns
  // with choices.
  const std::vector<SjisString> holeLines = ParseHoleFileText(in.holeFile).lines;
  const int limit = ChoiceLimit(in.pattern);
  if (limit > 0 && holeLines.size() > static_cast<std::size_t>(limit)) return;
  std::vector<Hole> holes;
  try {
    holes = ParseHoles(holeLines);
  } catch (const AppError& e) {
    Check(e.kind() == AppError::Kind::NotInteger);
    return;
  }
  std::vector<SjisString> decoys;
  if (limit > 0) decoys = DecoyLinesOf(in.decoyFile);

  StandardRandomSource random(in.seed);
  AssembledSets sets;
  sets.Clear();
  SetAssembly set = AssembleSet(in.pattern, holes, decoys, in.text, in.settings, random);
  Check(set.questionLines.size() == set.answerLines.size());
  Check(set.answerKey.size() == holes.size());
  if (limit > 0) {
    Check(set.choices.size() >= holes.size());
    Check(set.choices.size() <= static_cast<std::size_t>(limit));
  } else {
    Check(set.choices.empty());
  }
  sets.Append(std::move(set));

  CreatedText created;
  WorksheetDrawer(document, in.settings, in.options).DrawDocument(sets, created);
  Check(document.PageCount() >= 2);
  Check(!document.IsOpen());
  Check(Contains(created.Lines(), sjis::kMarkerQuestionText));
  Check(Contains(created.Lines(), sjis::kMarkerAnswerText));
}

}  // namespace qv::fuzz
