/*
 * Turns the selected rows into the question lines, answer lines, choices and answer keys of a
 * worksheet. For each row in order, the set's files are read and checked first; then the holes
 * become byte spans, and the same spans drive the blank brackets, the answer brackets and the
 * recorded bracket places. One random source serves all rows, so the row order decides which draws
 * a set gets. A row that cannot be printed comes back as a failure value, while broken index rules
 * inside the assembly throw AppError.
 */
#include "builder/Assembler.h"

#include <algorithm>
#include <numeric>

#include "files/HoleLine.h"
#include "files/PathNames.h"
#include "builder/RubyAssembly.h"
#include "files/TextFile.h"
#include "text/NumberFromText.h"
#include "text/SjisConstants.h"

namespace qv {
namespace {

constexpr std::string_view kFixedBracket = "(    )";

// These texts follow the file name and a line break in the message, which is why they begin in
// mid-sentence.
constexpr const char* kTooManyNumberChoices =
    "の記号選択肢データ数が20を超えているので印刷できません。";
constexpr const char* kTooManyKanaChoices =
    "のカタカナ記号選択肢データ数が42を超えているので印刷できません。";
constexpr const char* kTooManyWordChoices =
    "の正答選択肢データ数が100を超えているので印刷できません。";
constexpr const char* kFileNotFound = "が見つからないので印刷できません。";
constexpr const char* kUnknownPattern = "の選択肢の方式が正しくないので印刷できません。";

// Asked only for patterns that have a limit, so the default case stands for pattern 3.
const char* TooManyText(int pattern) {
  switch (pattern) {
    case 1: return kTooManyNumberChoices;
    case 2: return kTooManyKanaChoices;
    default: return kTooManyWordChoices;
  }
}

// Dropping empty lines matters for the limits: the number of lines left is taken as the number of
// holes, and an empty decoy line would otherwise become an empty choice.
std::vector<SjisString> NonEmptyLines(std::string_view bytes) {
  std::vector<SjisString> lines = SplitLines(bytes);
  std::erase_if(lines, [](const SjisString& line) { return line.empty(); });
  return lines;
}

AssemblyFailure Failure(AssemblyFailure::Reason reason, std::size_t row,
                        std::string_view path, const char* text) {
  return AssemblyFailure{reason, row, FileNameOfPath(path), text};
}

// The indices of the spans in order of their start.
std::vector<std::size_t> OrderOfStarts(const std::vector<std::pair<std::size_t, std::size_t>>& spans) {
  std::vector<std::size_t> order(spans.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  // Spans that start at one byte are placed empty one first: HoleSpans puts a
  // hole that starts where an empty one sits behind it, whatever their order
  // in the file.
  std::stable_sort(order.begin(), order.end(),
                   [&spans](std::size_t a, std::size_t b) { return spans[a] < spans[b]; });
  return order;
}

// Negative positions are settled before the cast, which would turn them into huge values and give
// the end of the text. For a size of 10, -3 gives 0 and 25 gives 10.
std::size_t ClampToText(long long pos, std::size_t size) {
  if (pos <= 0) return 0;
  return static_cast<unsigned long long>(pos) >= size ? size : static_cast<std::size_t>(pos);
}

}  // namespace

// A result of 0 means that the pattern has no choice list, and callers test for that before
// comparing. For patterns 1 and 2 the limit is the size of the symbol table itself, so a position
// below the limit always has a symbol.
int ChoiceLimit(int pattern) {
  switch (pattern) {
    case 1: return static_cast<int>(sjis::kNumberSymbols.size());
    case 2: return static_cast<int>(sjis::kKanaSymbols.size());
    case 3: return kChoiceOrderSize;
    default: return 0;
  }
}

AppError AssemblyFailure::Message() const {
  return AppError::Message(fileName, std::string(kCrLf) + text);
}

std::vector<Hole> ParseHoles(const std::vector<SjisString>& lines) {
  std::vector<Hole> holes;
  holes.reserve(lines.size());
  for (const SjisString& line : lines) {
    if (line.empty()) continue;
    HoleLine fields = ParseHoleLine(line);
    Hole hole;
    hole.factor = NumberFromText(fields.space);
    hole.start = NumberFromText(fields.start);
    hole.length = NumberFromText(fields.length);
    hole.answer = std::move(fields.answer);
    holes.push_back(std::move(hole));
  }
  return holes;
}

// Entry i of the result belongs to holes[i], although the spans are worked out in order of start.
// Spans lie inside the text and never overlap. In a single-byte text of 20 bytes, holes at 4 with
// length 6 and at 8 with length 4 give 4 to 10 and 10 to 12.
std::vector<std::pair<std::size_t, std::size_t>> HoleSpans(std::string_view text,
                                                           const std::vector<Hole>& holes) {
  std::vector<std::pair<std::size_t, std::size_t>> spans(holes.size());
  // Holes are kept in order of start; should a file say otherwise, they are
  // placed in that order all the same, so that no bracket lands in another.
  std::vector<std::size_t> order(holes.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&holes](std::size_t a, std::size_t b) {
    return holes[a].start < holes[b].start;
  });
  std::size_t previousEnd = 0;
  for (const std::size_t i : order) {
    const Hole& hole = holes[i];
    const long long length = std::max(hole.length, 0LL);
    // The start is rounded down and the end up, so a double-byte character cut by the hole's
    // numbers is covered whole.
    std::size_t begin = FloorToCharBoundary(text, ClampToText(hole.start, text.size()));
    std::size_t end = CeilToCharBoundary(text, ClampToText(hole.start + length, text.size()));
    // Only the part behind the previous hole is kept; a hole lying wholly inside the previous one
    // shrinks to an empty span at that hole's end and still gets its bracket.
    begin = std::max(begin, previousEnd);
    end = std::max(end, begin);
    spans[i] = {begin, end};
    previousEnd = end;
  }
  return spans;
}

// Copies the stretches between the spans and puts replacement i in place of span i. For "abcdef"
// with the span 1 to 3 and the replacement "(  )", the result is "a(  )def".
SjisString ReplaceSpans(std::string_view text,
                        const std::vector<std::pair<std::size_t, std::size_t>>& spans,
                        const std::vector<SjisString>& replacements) {
  const std::vector<std::size_t> order = OrderOfStarts(spans);
  std::size_t extra = 0;
  for (const SjisString& r : replacements) extra += r.size();
  SjisString out;
  out.reserve(text.size() + extra);
  std::size_t copied = 0;
  for (const std::size_t i : order) {
    const auto [begin, end] = spans[i];
    // After sorting, a start before the copied end means overlapping spans; the unsigned
    // subtraction below would then wrap around.
    if (begin < copied || end < begin || end > text.size()) {
      throw AppError::IndexOutOfRange(static_cast<long long>(begin));
    }
    out.append(text.substr(copied, begin - copied));
    out += replacements.at(i);
    copied = end;
  }
  out.append(text.substr(copied));
  return out;
}

std::vector<BlankPlace> PlaceReplacements(std::string_view text,
                                          const std::vector<std::pair<std::size_t, std::size_t>>& spans,
                                          const std::vector<SjisString>& replacements) {
  const std::vector<std::size_t> order = OrderOfStarts(spans);
  std::vector<BlankPlace> places(spans.size());
  // Walks the original text once, counting line breaks as SplitLines does; a
  // replacement holds no line break, so the line of its start is its line.
  std::size_t line = 0;
  long long lineStart = 0;  // in the replaced text
  long long growth = 0;     // bytes the replacements before the position added
  std::size_t i = 0;
  for (const std::size_t k : order) {
    const auto [begin, end] = spans[k];
    if (begin < i || end < begin || end > text.size()) {
      throw AppError::IndexOutOfRange(static_cast<long long>(begin));
    }
    while (i < begin) {
      const char c = text[i];
      if (c == '\r' || c == '\n') {
        // A CR whose LF a replacement takes (or pushes away) stands alone.
        const bool pair = c == '\r' && i + 1 < begin && text[i + 1] == '\n';
        i += pair ? 2 : 1;
        ++line;
        // Both this value and the position of a replacement include the growth so far, so their
        // difference is a column of the replaced line.
        lineStart = static_cast<long long>(i) + growth;
      } else {
        i += CharLength(text, i);
      }
    }
    const SjisString& replacement = replacements.at(k);
    const long long at = static_cast<long long>(begin) + growth;
    places[k] = BlankPlace{line, static_cast<std::size_t>(at - lineStart), replacement.size()};
    // Growth is signed because a bracket can be shorter than what it covers: 10 bytes replaced by
    // 6 count as -4.
    growth += static_cast<long long>(replacement.size()) - static_cast<long long>(end - begin);
    // Jumping to the end of the span skips any line breaks inside it; they are gone from the
    // replaced text and must not be counted.
    i = end;
  }
  return places;
}

// The blanks are the covered bytes times the factor: 6 bytes at factor 2 give 12 blanks and a
// bracket of 14 bytes. The factor is capped at kMaxSpaceFactor, and a factor of zero or less gives
// "()". With fixed width, both the length and the factor are ignored.
SjisString BlankBracket(std::size_t spanLength, long long factor, bool fixedWidth) {
  if (fixedWidth) return SjisString(kFixedBracket);
  const long long perPosition = std::min(factor, kMaxSpaceFactor);
  long long blanks = 0;
  if (perPosition > 0) blanks = static_cast<long long>(spanLength) * perPosition;
  SjisString bracket = "(";
  bracket.append(static_cast<std::size_t>(std::max(blanks, 0LL)), ' ');
  bracket += ")";
  return bracket;
}

SjisString AnswerBracket(std::string_view key) {
  SjisString bracket = "( ";
  bracket += key;
  bracket += " )";
  return bracket;
}

// Entry k of the result is the position that item k takes. Shuffling swaps each entry in turn with
// a drawn one, using exactly n draws; without it nothing is drawn. For n = 3 and draws 2, 0, 1 the
// order goes from 0 1 2 through 2 1 0 and 1 2 0 to 1 0 2, so item 0 lands in position 1.
std::vector<int> MakeChoiceOrder(int n, bool shuffle, RandomSource& random) {
  std::vector<int> order(static_cast<std::size_t>(std::max(n, 0)));
  std::iota(order.begin(), order.end(), 0);
  if (shuffle) {
    for (int k = 0; k < n; ++k) {
      const int j = random.Draw(n);
      if (j < 0 || j >= n) throw AppError::IndexOutOfRange(j);
      std::swap(order[static_cast<std::size_t>(k)], order[static_cast<std::size_t>(j)]);
    }
  }
  return order;
}

SetAssembly AssembleSet(int pattern, const std::vector<Hole>& holes,
                         const std::vector<SjisString>& decoys, std::string_view text,
                         const WorksheetSettings& settings, RandomSource& random, bool ruby) {
  SetAssembly set;
  set.pattern = pattern;
  const int limit = ChoiceLimit(pattern);
  const bool hasChoices = limit > 0;
  const auto h = static_cast<long long>(holes.size());
  // More holes than the limit would make the room left for decoys negative, so this must be
  // settled before it is computed.
  if (hasChoices && h > limit) throw AppError::IndexOutOfRange(limit);

  std::vector<int> choiceOrder;
  if (hasChoices) {
    // The choice material: the answers in hole order, then the decoys that fit.
    const auto used = static_cast<std::size_t>(
        std::min(static_cast<long long>(decoys.size()), limit - h));
    // With a limit of 20, 17 holes and 5 decoys, only the first 3 decoys are used. The list holds
    // pointers into the holes and decoys, which must stay unchanged until the choices are built.
    std::vector<const SjisString*> material;
    material.reserve(holes.size() + used);
    for (const Hole& hole : holes) material.push_back(&hole.answer);
    for (std::size_t i = 0; i < used; ++i) material.push_back(&decoys[i]);

    const int n = static_cast<int>(material.size());
    choiceOrder = MakeChoiceOrder(n, settings.rgRandom == 1, random);
    std::vector<const SjisString*> byPosition(material.size());
    for (std::size_t k = 0; k < material.size(); ++k) {
      // The order maps items to positions, so it indexes the target here. Reading it the other way
      // round would put the choices out of step with the answer key below.
      byPosition[static_cast<std::size_t>(choiceOrder[k])] = material[k];
    }
    set.choices.reserve(byPosition.size());
    for (std::size_t p = 0; p < byPosition.size(); ++p) {
      switch (pattern) {
        case 1: set.choices.push_back(SjisString(sjis::kNumberSymbols[p]) + *byPosition[p]); break;
        case 2: set.choices.push_back(SjisString(sjis::kKanaSymbols[p]) + " " + *byPosition[p]); break;
        default: set.choices.push_back(*byPosition[p]); break;
      }
    }
  }

  set.answerKey.reserve(holes.size());
  for (std::size_t k = 0; k < holes.size(); ++k) {
    // The answers come first in the material, so hole k is item k and its position gives the
    // symbol printed before its answer. The order stays empty for pattern 4, which like pattern 3
    // uses the answer itself as the key.
    switch (pattern) {
      case 1: set.answerKey.emplace_back(sjis::kNumberSymbols[static_cast<std::size_t>(choiceOrder[k])]); break;
      case 2: set.answerKey.emplace_back(sjis::kKanaSymbols[static_cast<std::size_t>(choiceOrder[k])]); break;
      default: set.answerKey.push_back(holes[k].answer); break;
    }
  }

  const auto spans = HoleSpans(text, holes);
  const bool fixedWidth = settings.rgBrackets == 1;
  std::vector<SjisString> blanks;
  std::vector<SjisString> answers;
  blanks.reserve(holes.size());
  answers.reserve(holes.size());
  for (std::size_t k = 0; k < holes.size(); ++k) {
    // The width follows the span actually covered, not the length in the hole file, so a hole cut
    // short by the text's end or by its neighbour gets fewer blanks.
    blanks.push_back(BlankBracket(spans[k].second - spans[k].first, holes[k].factor, fixedWidth));
    answers.push_back(AnswerBracket(set.answerKey[k]));
  }
  set.questionLines = SplitLines(ReplaceSpans(text, spans, blanks));
  // The places hold only for the question lines, and only if the spans and blanks are the same as
  // in the replacement above; answer brackets have other widths.
  set.blanks = PlaceReplacements(text, spans, blanks);
  set.answerLines = SplitLines(ReplaceSpans(text, spans, answers));
  if (ruby) {
    RubyLines question = SetRubyLines(text, spans, blanks, true);
    set.ruby.questionLines = std::move(question.lines);
    set.ruby.blanks = std::move(question.blanks);
    set.ruby.answerLines = SetRubyLines(text, spans, answers, true).lines;
  }
  return set;
}

// The order of the checks decides which failure is reported when several apply: hole file,
// pattern, number of holes, then text file. An unknown pattern or too many holes is reported under
// the hole file's name, a missing text under the text file's name.
std::variant<SetSource, AssemblyFailure> ReadSelectedSet(std::size_t row, const SelectedSet& selected,
                                                         const PathMapper& toNative) {
  using Reason = AssemblyFailure::Reason;
  const SjisString& anaPath = selected.path;

  const FileRef anaFile{toNative(anaPath), anaPath};
  if (!FileExists(anaFile)) return Failure(Reason::MissingHoleFile, row, anaPath, kFileNotFound);
  const std::vector<SjisString> holeLines = NonEmptyLines(ReadWholeFile(anaFile));

  SetSource source;
  source.pattern = NumberFromText(selected.pattern);
  if (source.pattern < 1 || source.pattern > 4) {
    return Failure(Reason::UnknownPattern, row, anaPath, kUnknownPattern);
  }
  const int limit = ChoiceLimit(source.pattern);
  // Checked before any hole is parsed, so an overfull set comes back as a printable failure and
  // does not reach the throwing check in AssembleSet. Pattern 4, with limit 0, takes any number of
  // holes.
  if (limit > 0 && holeLines.size() > static_cast<std::size_t>(limit)) {
    return Failure(Reason::TooManyHoles, row, anaPath, TooManyText(source.pattern));
  }

  source.holes = ParseHoles(holeLines);

  if (limit > 0) {
    const SjisString usoPath = SiblingPath(anaPath, ".uso");
    const FileRef usoFile{toNative(usoPath), usoPath};
    // Decoys are optional: without the file the list stays empty and the choices are the answers
    // alone.
    if (FileExists(usoFile)) source.decoys = NonEmptyLines(ReadWholeFile(usoFile));
  }

  const SjisString txtPath = SiblingPath(anaPath, ".txt");
  const FileRef txtFile{toNative(txtPath), txtPath};
  if (!FileExists(txtFile)) return Failure(Reason::MissingTextFile, row, txtPath, kFileNotFound);
  source.text = ReadWholeFile(txtFile);
  return source;
}

// Returns nothing on success. The first row that fails ends the run, and the sets of the rows
// before it remain in the lists, so a caller must look at the result before using them.
std::optional<AssemblyFailure> AssembleWorksheet(const std::vector<SelectedSet>& rows,
                                                 const WorksheetSettings& settings,
                                                 RandomSource& random, const PathMapper& toNative,
                                                 AssembledSets& lists, bool ruby) {
  lists.Clear();
  for (std::size_t row = 0; row < rows.size(); ++row) {
    std::variant<SetSource, AssemblyFailure> read = ReadSelectedSet(row, rows[row], toNative);
    if (auto* failure = std::get_if<AssemblyFailure>(&read)) return std::move(*failure);
    const SetSource& source = std::get<SetSource>(read);
    lists.Append(AssembleSet(source.pattern, source.holes, source.decoys, source.text, settings, random, ruby));
  }
  return std::nullopt;
}

}  // namespace qv
