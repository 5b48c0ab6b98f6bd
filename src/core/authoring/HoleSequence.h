#pragma once
// The hole table's entries in index order, kept in chunks of a few hundred so
// that making or closing a hole moves a chunk's entries, not the whole table,
// and the view shift before a hole adds up chunk sums, not every hole. With
// 50,000 holes an insertion touches about a hundred chunk counts and at most
// one chunk.
#include <cstddef>
#include <vector>

#include "text/Sjis.h"

namespace qv {

// Numbers of one hole, converted once when the hole enters the table. The
// source text does not change while holes exist, so the limited range stays
// valid for the hole's life.
struct HoleNumbers {
  bool rangeOk = false;   // start and length are numbers
  bool factorOk = false;  // the factor is a number
  std::size_t begin = 0;  // start and length limited to the text and to
  std::size_t size = 0;   // character boundaries (when rangeOk)
  std::size_t width = 0;  // bracket width: 2 + blanks (when both are ok)

  // What the hole adds to the length of the view: bracket minus covered text
  // (0 while a field is no number).
  long long Growth() const {
    return rangeOk && factorOk ? static_cast<long long>(width) - static_cast<long long>(size) : 0;
  }
};

// One hole as the hole file holds it, fields as text, with its numbers.
struct HoleEntry {
  SjisString space;
  SjisString start;
  SjisString length;
  SjisString answer;
  HoleNumbers numbers;
};

class HoleSequence {
 public:
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  const HoleEntry& operator[](std::size_t i) const;
  void insert(std::size_t i, HoleEntry entry);
  void erase(std::size_t i);
  void clear();

  // The sum of Growth() over the entries before index i.
  long long GrowthBefore(std::size_t i) const;

  // The first index whose entry fails keep, for a keep that holds for a
  // leading run of the entries and fails for the rest.
  template <class Keep>
  std::size_t PartitionPoint(Keep keep) const {
    std::size_t index = 0;
    for (const Chunk& chunk : chunks_) {
      if (keep(chunk.entries.back())) {
        index += chunk.entries.size();
        continue;
      }
      std::size_t low = 0, high = chunk.entries.size();
      while (low < high) {
        const std::size_t mid = (low + high) / 2;
        if (keep(chunk.entries[mid])) low = mid + 1;
        else high = mid;
      }
      return index + low;
    }
    return index;
  }

  // The index of the first entry for which found holds, or size().
  template <class Found>
  std::size_t FindIf(Found found) const {
    std::size_t index = 0;
    for (const Chunk& chunk : chunks_) {
      for (const HoleEntry& entry : chunk.entries) {
        if (found(entry)) return index;
        ++index;
      }
    }
    return index;
  }

  // Calls visit(entry) for every entry in index order.
  template <class Visit>
  void ForEach(Visit visit) const {
    for (const Chunk& chunk : chunks_) {
      for (const HoleEntry& entry : chunk.entries) visit(entry);
    }
  }

 private:
  static constexpr std::size_t kMaxChunk = 512;

  struct Chunk {
    std::vector<HoleEntry> entries;
    long long growth = 0;  // sum of Growth() over entries
  };

  // The chunk that holds index i (i < size), and i's offset in it.
  std::size_t ChunkOf(std::size_t& i) const;

  std::vector<Chunk> chunks_;
  std::size_t size_ = 0;
};

}  // namespace qv
