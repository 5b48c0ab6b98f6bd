/*
 * Assembles the versions of a worksheet and supplies their letters, headings and notices.
 * AssembleVersions reads the source of each row while it builds version A, keeps the sources and
 * builds the further versions from them without reading again. All draws come from one
 * RandomSource, so the order of the AssembleSet calls decides what a seed gives. When a further
 * version could not differ, it stops after A and sets a collapse reason, which CollapseNotice
 * turns into text.
 */
#include "builder/Versions.h"

#include <algorithm>
#include <variant>

#include "shell/WorksheetOptions.h"

namespace qv {
namespace {

constexpr std::string_view kOpenBracket = "\x81\x79";      // 【
constexpr std::string_view kVersionClose = "\x94\xC5\x81\x7A";  // 版】

constexpr const char* kNothingToShuffle =
    "並べ替える選択肢がないので、どの版も同じになります。1版だけ作ります。";
constexpr const char* kShuffleOff =
    "選択肢のﾗﾝﾀﾞﾑが「なし」なので、どの版も同じになります。1版だけ作ります。";

// How often a version is drawn before one that repeats an earlier order is kept.
constexpr int kDrawsPerVersion = 20;

// Compares the choice lists of all sets at once: one set in a different order is enough to make a
// version new.
bool SameOrderAsAnEarlierVersion(const AssembledSets& version, const std::vector<AssembledSets>& earlier) {
  return std::any_of(earlier.begin(), earlier.end(), [&version](const AssembledSets& other) {
    return other.slChoiceLine == version.slChoiceLine;
  });
}

}  // namespace

SjisString VersionLetter(std::size_t index) {
  // Indexes above 25 also give Z, so the letter stays within A to Z.
  return SjisString(1, static_cast<char>('A' + std::min<std::size_t>(index, 25)));
}

SjisString VersionHeading(std::size_t index) {
  return SjisString(kOpenBracket) + VersionLetter(index) + SjisString(kVersionClose);
}

const char* CollapseNotice(VersionsCollapse collapse) {
  switch (collapse) {
    case VersionsCollapse::NothingToShuffle: return kNothingToShuffle;
    case VersionsCollapse::ShuffleOff: return kShuffleOff;
    case VersionsCollapse::None: break;
  }
  return "";
}

bool HasChoicesToShuffle(const AssembledSets& sets) {
  return std::any_of(sets.slChoiceLine.begin(), sets.slChoiceLine.end(),
                     [](const std::vector<SjisString>& choices) { return choices.size() >= 2; });
}

VersionsOutcome AssembleVersions(const std::vector<SelectedSet>& rows, const WorksheetSettings& settings,
                                 int count, RandomSource& random, const PathMapper& toNative,
                                 std::vector<AssembledSets>& versions, bool ruby) {
  count = std::clamp(count, 1, WorksheetOptions::kMaxVersions);
  VersionsOutcome outcome;
  versions.assign(1, AssembledSets{});
  AssembledSets& first = versions.front();

  std::vector<SetSource> sources;
  sources.reserve(rows.size());
  for (std::size_t row = 0; row < rows.size(); ++row) {
    std::variant<SetSource, AssemblyFailure> read = ReadSelectedSet(row, rows[row], toNative);
    if (auto* failure = std::get_if<AssemblyFailure>(&read)) {
      outcome.failure = std::move(*failure);
      return outcome;
    }
    SetSource& source = std::get<SetSource>(read);
    // Appending straight into versions.front() is what leaves the earlier sets in place when a
    // later row fails.
    first.Append(AssembleSet(source.pattern, source.holes, source.decoys, source.text, settings, random, ruby));
    sources.push_back(std::move(source));
  }
  if (count == 1) return outcome;

  if (settings.rgRandom != 1) {
    outcome.collapse = VersionsCollapse::ShuffleOff;
    return outcome;
  }
  if (!HasChoicesToShuffle(first)) {
    outcome.collapse = VersionsCollapse::NothingToShuffle;
    return outcome;
  }
  // This may move the elements, so the reference first must not be used from here on.
  versions.reserve(static_cast<std::size_t>(count));
  for (int v = 1; v < count; ++v) {
    // A version that came out in the same order as an earlier one is drawn
    // again, a bounded number of times: with few choices there may be fewer
    // orders than versions.
    AssembledSets version;
    for (int attempt = 0; attempt < kDrawsPerVersion; ++attempt) {
      version.Clear();
      for (const SetSource& source : sources) {
        version.Append(AssembleSet(source.pattern, source.holes, source.decoys, source.text, settings, random, ruby));
      }
      // If all 20 draws repeat an earlier order, the last one is kept. One set with two different
      // choices has only two orders, so a third version ends up here.
      if (!SameOrderAsAnEarlierVersion(version, versions)) break;
    }
    versions.push_back(std::move(version));
  }
  return outcome;
}

}  // namespace qv
