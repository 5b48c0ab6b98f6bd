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
// each target reads the numbers that follow in its own ranges, then a byte of
// the switches the user's settings keep (OptionsOf).
//
// Stops on a broken promise besides sanitizer reports and hangs: an error
// other than a conversion error of a hole field, question and answer texts of
// different line counts, lines with readings not as many as the plain ones (but
// for the list of marks an Aozora text may begin with, which they leave out),
// an answer key that is not one per hole, a document of fewer than two pages,
// or created-problem text without its markers.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "FixedWidth.h"
#include "FuzzInput.h"
#include "builder/AssembledSets.h"
#include "builder/Assembler.h"
#include "builder/CreatedText.h"
#include "builder/PreviewDocument.h"
#include "builder/RandomSource.h"
#include "builder/RubyLine.h"
#include "builder/WorksheetDrawer.h"
#include "files/QuestionFileSet.h"
#include "shell/WorksheetOptions.h"
#include "shell/WorksheetSettings.h"
#include "text/AppError.h"
#include "text/RubyNotation.h"
#include "text/SjisConstants.h"

namespace qv::fuzz {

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

// The switches beside the print settings, one bit each: "体裁を整える" (bit 0),
// "ルビ" (bit 1) and "縦書き" (bit 2).
inline WorksheetOptions OptionsOf(std::uint8_t bits) {
  WorksheetOptions options;
  options.typeset = bits & 1;
  options.ruby = bits & 2;
  options.vertical = bits & 4;
  return options;
}

// Readings in order over bases that neither overlap nor are empty, inside
// their line's text.
inline void CheckRubyLines(const std::vector<RubyLine>& lines) {
  for (const RubyLine& line : lines) {
    std::size_t after = 0;
    for (const Ruby& ruby : line.rubies) {
      Check(after <= ruby.begin && ruby.begin < ruby.end && ruby.end <= line.text.size());
      after = ruby.end;
    }
  }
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
  SetAssembly set = AssembleSet(in.pattern, holes, decoys, in.text, in.settings, random, in.options.ruby);
  Check(set.questionLines.size() == set.answerLines.size());
  Check(set.answerKey.size() == holes.size());
  if (in.options.ruby) {
    // The list of marks at the head of an Aozora text is left out with its
    // lines; any other text keeps its line count. (The answer lines follow:
    // each sheet's question and answer lines are as many.)
    const std::size_t plain = set.questionLines.size();
    const std::size_t withReadings = set.ruby.questionLines.size();
    Check(AozoraMarksList(in.text) ? withReadings <= plain : withReadings == plain);
    Check(set.ruby.answerLines.size() == withReadings);
    Check(set.ruby.blanks.size() == holes.size());
    CheckRubyLines(set.ruby.questionLines);
    CheckRubyLines(set.ruby.answerLines);
  }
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
