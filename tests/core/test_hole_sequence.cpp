// The chunked hole table against a plain vector doing the same: seeded
// inserts and erases far past the chunk size, checked entry by entry, with the
// growth sums, the search and the ordered search.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "authoring/HoleSequence.h"

namespace qv {
namespace {

HoleEntry Entry(std::size_t begin, std::size_t size, std::size_t width) {
  HoleEntry e;
  e.start = std::to_string(begin);
  e.numbers.rangeOk = e.numbers.factorOk = true;
  e.numbers.begin = begin;
  e.numbers.size = size;
  e.numbers.width = width;
  return e;
}

TEST(HoleSequence, StaysEqualToAPlainListThroughSplitsAndEmptiedChunks) {
  HoleSequence sequence;
  std::vector<HoleEntry> model;
  std::mt19937 rng(7);
  for (int step = 0; step < 6000; ++step) {
    // Mostly inserts first, then mostly erases, so that chunks split and empty.
    const bool insert = model.empty() || (rng() % 100) < (step < 4000 ? 80u : 20u);
    if (insert) {
      const std::size_t at = rng() % (model.size() + 1);
      const HoleEntry e = Entry(rng() % 100000, 1 + rng() % 9, 2 + rng() % 40);
      sequence.insert(at, e);
      model.insert(model.begin() + static_cast<std::ptrdiff_t>(at), e);
    } else {
      const std::size_t at = rng() % model.size();
      sequence.erase(at);
      model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
    }
    if (step % 500 != 0) continue;
    ASSERT_EQ(sequence.size(), model.size());
    long long growth = 0;
    for (std::size_t i = 0; i < model.size(); ++i) {
      ASSERT_EQ(sequence[i].start, model[i].start) << "entry " << i << " at step " << step;
      ASSERT_EQ(sequence.GrowthBefore(i), growth) << "entry " << i << " at step " << step;
      growth += model[i].numbers.Growth();
    }
    ASSERT_EQ(sequence.GrowthBefore(model.size()), growth);
    // Half the time a start the list holds, half the time most likely none.
    const SjisString wanted =
        rng() % 2 ? model[rng() % model.size()].start : std::to_string(rng() % 100000);
    const auto inModel = std::find_if(model.begin(), model.end(), [&](const HoleEntry& e) { return e.start == wanted; });
    ASSERT_EQ(sequence.FindIf([&](const HoleEntry& e) { return e.start == wanted; }),
              static_cast<std::size_t>(inModel - model.begin()));
  }
  std::size_t visited = 0;
  sequence.ForEach([&](const HoleEntry& e) { EXPECT_EQ(e.start, model[visited++].start); });
  EXPECT_EQ(visited, model.size());
  sequence.clear();
  EXPECT_TRUE(sequence.empty());
}

TEST(HoleSequence, PartitionPointFindsTheFirstEntryPastAPositionAcrossChunks) {
  HoleSequence sequence;
  for (std::size_t i = 0; i < 2000; ++i) sequence.insert(i, Entry(10 * i, 4, 6));
  for (std::size_t position : {0u, 5u, 10u, 5120u, 5125u, 19990u, 19991u, 30000u}) {
    const std::size_t found =
        sequence.PartitionPoint([&](const HoleEntry& e) { return e.numbers.begin < position; });
    EXPECT_EQ(found, std::min<std::size_t>((position + 9) / 10, 2000)) << position;
  }
}

TEST(HoleSequence, GrowthLeavesOutHolesWithFieldsThatAreNoNumbers) {
  HoleSequence sequence;
  sequence.insert(0, Entry(0, 2, 6));
  HoleEntry bad = Entry(5, 2, 6);
  bad.numbers.factorOk = false;
  sequence.insert(1, bad);
  sequence.insert(2, Entry(9, 2, 6));
  EXPECT_EQ(sequence.GrowthBefore(3), 8);
}

}  // namespace
}  // namespace qv
