#pragma once
// Several versions of one worksheet, so that neighbours cannot copy: every
// version is its own assembly of the same sets, with its own choice order. The
// versions A, B, C ... are assembled one after another from successive draws of
// one random source, so one seed gives all of them again; version A is exactly
// the worksheet a single build gives.
#include <cstddef>
#include <optional>
#include <vector>

#include "builder/AssembledSets.h"
#include "builder/Assembler.h"
#include "builder/RandomSource.h"
#include "shell/WorksheetSettings.h"
#include "text/Sjis.h"

namespace qv {

// The letter of version `index` (0 for A ... 25 for Z), half-width.
SjisString VersionLetter(std::size_t index);

// The line that opens a version in the created-problem text: "【A版】".
SjisString VersionHeading(std::size_t index);

// Why fewer versions were built than were asked for.
enum class VersionsCollapse {
  None,              // as many versions as asked for
  NothingToShuffle,  // no set has two or more choices: every version would be the same
  ShuffleOff,        // "選択肢のﾗﾝﾀﾞﾑ" is "なし": every version would be the same
};

// The notice for a collapse (UTF-8); empty for None.
const char* CollapseNotice(VersionsCollapse collapse);

struct VersionsOutcome {
  // The failure that stops the preview, as in a single assembly.
  std::optional<AssemblyFailure> failure;
  VersionsCollapse collapse = VersionsCollapse::None;
};

// True when some set has two or more choices, so that shuffling can make
// versions differ.
bool HasChoicesToShuffle(const AssembledSets& sets);

// Reads every row once and assembles `count` versions (1 to
// WorksheetOptions::kMaxVersions; values outside are brought into it) into
// `versions`, version A first. Version A is assembled row by row as a single
// assembly is, so that a failure leaves in it the sets before, in step; then
// the further versions follow, set after set, drawing on from the same random
// source; a version whose choice order repeats an earlier one is drawn again
// (a bounded number of times). Where the versions would all be the same (see VersionsCollapse), only
// version A is built and the outcome says why. With ruby, every set also holds
// its lines with readings. Throws as AssembleWorksheet.
VersionsOutcome AssembleVersions(const std::vector<SelectedSet>& rows, const WorksheetSettings& settings,
                                 int count, RandomSource& random, const PathMapper& toNative,
                                 std::vector<AssembledSets>& versions, bool ruby = false);

}  // namespace qv
