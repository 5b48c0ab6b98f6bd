#pragma once
// The worksheet project the benchmarks share: 100 question file sets of about
// 2 KB of text, each with 20 holes and 10 decoys, made with the program's own
// document and writers, and a project that selects them with the four answer
// patterns in turn.
#include <filesystem>
#include <string>
#include <vector>

#include "authoring/QuestionDocument.h"
#include "builder/Assembler.h"
#include "files/ProjectFile.h"
#include "files/QuestionFileSet.h"
#include "files/TextFile.h"
#include "text/RubyNotation.h"
#include "text/SjisConstants.h"

namespace qv::bench {

inline constexpr int kSets = 100;
inline constexpr int kHoles = 20;
inline constexpr int kDecoys = 10;

// The text with a reading in the Aozora Bunko notation after every run of
// kanji: two hiragana per kanji.
inline SjisString WithReadings(std::string_view text) {
  constexpr std::string_view kKana = "\x82\xE6\x82\xDD";  // よみ
  SjisString out;
  std::size_t run = 0;  // kanji in the run just written
  for (std::size_t pos = 0; pos <= text.size();) {
    const bool kanji = pos < text.size() && BaseKindOf(text.substr(pos)) == BaseKind::Kanji;
    if (!kanji && run > 0) {
      out += "\x81\x73";  // 《
      for (std::size_t i = 0; i < run; ++i) out += kKana;
      out += "\x81\x74";  // 》
      run = 0;
    }
    if (pos == text.size()) break;
    const std::size_t len = CharLength(text, pos);
    out.append(text.substr(pos, len));
    if (kanji) ++run;
    pos += len;
  }
  return out;
}

// One set: 20 lines of Japanese sentences around a term; each term a hole.
// With readings, every run of kanji carries one.
inline void WriteBenchSet(const std::filesystem::path& dir, int set, bool readings = false) {
  SjisString text;
  std::vector<std::string> terms;
  for (int line = 0; line < kHoles; ++line) {
    const std::string term = "term" + std::to_string(set) + "x" + std::to_string(line);
    terms.push_back(term);
    text += SjisString(sjis::kDefaultSentence1) + " " + term + " " +
            SjisString(sjis::kDefaultSentence3) + "\r\n";
  }
  if (readings) text = WithReadings(text);
  QuestionDocument doc;
  doc.LoadText(text);
  for (const std::string& term : terms) doc.MakeHole(doc.Text().find(term), term.size());
  std::string decoys;
  for (int d = 0; d < kDecoys; ++d) decoys += (d ? "\r\n" : "") + std::string("decoy") + std::to_string(d);
  doc.SetDecoys(decoys);

  QuestionSetContent content;
  content.text = doc.Text();
  for (std::size_t i = 0; i < doc.HoleCount(); ++i) content.holes.push_back(doc.HoleAt(i));
  content.decoys = doc.Decoys();
  WriteQuestionFileSet((dir / ("set" + std::to_string(set) + ".txt")).string(), content, BytesAsNativePath);
}

// Writes the sets into dir and returns the rows of the selection list.
inline std::vector<SelectedSet> WriteBenchSets(const std::filesystem::path& dir, int sets = kSets,
                                               bool readings = false) {
  std::vector<SelectedSet> rows;
  for (int set = 0; set < sets; ++set) {
    WriteBenchSet(dir, set, readings);
    rows.push_back({(dir / ("set" + std::to_string(set) + ".ana")).string(), std::to_string(set % 4 + 1)});
  }
  return rows;
}

// Writes the sets (100 unless told) and a project selecting them; returns the
// project's path.
inline std::filesystem::path WriteBenchProject(const std::filesystem::path& dir, int sets = kSets) {
  ProjectContent project;
  project.fontName = SjisString(sjis::kFontMincho);
  project.fontSize = 11;
  project.boxTexts = {"60", "30", "30", "30", "30"};
  project.sentences = {SjisString(sjis::kDefaultSentence1), SjisString(sjis::kDefaultSentence2),
                       SjisString(sjis::kDefaultSentence3)};
  for (const SelectedSet& row : WriteBenchSets(dir, sets)) project.rows.push_back({row.path, row.pattern});
  return WriteProjectFile((dir / "big.prj").string(), project, BytesAsNativePath);
}

}  // namespace qv::bench
