/*
 * Stores hole entries in consecutive chunks and finds an index by walking the chunk sizes.
 * Insertion and removal keep the growth sums and total size in step with the entries, so
 * GrowthBefore can skip whole chunks.
 */
#include "authoring/HoleSequence.h"

#include <iterator>
#include <utility>

namespace qv {

// Needs i < size_, as nothing stops the walk after the last chunk. With chunks of 300 and 200
// entries, i = 350 gives chunk 1, offset 50.
std::size_t HoleSequence::ChunkOf(std::size_t& i) const {
  std::size_t c = 0;
  while (i >= chunks_[c].entries.size()) {
    i -= chunks_[c].entries.size();
    ++c;
  }
  return c;
}

const HoleEntry& HoleSequence::operator[](std::size_t i) const {
  const std::size_t c = ChunkOf(i);
  return chunks_[c].entries[i];
}

void HoleSequence::insert(std::size_t i, HoleEntry entry) {
  const long long growth = entry.numbers.Growth();
  if (chunks_.empty()) chunks_.emplace_back();
  std::size_t c = 0;
  // ChunkOf cannot resolve i == size_, so an append goes to the last chunk.
  if (i == size_) {
    c = chunks_.size() - 1;
    i = chunks_[c].entries.size();
  } else {
    c = ChunkOf(i);
  }
  Chunk& chunk = chunks_[c];
  chunk.entries.insert(chunk.entries.begin() + static_cast<std::ptrdiff_t>(i), std::move(entry));
  chunk.growth += growth;
  ++size_;
  if (chunk.entries.size() > kMaxChunk) {
    // Split in halves; the new chunk follows.
    Chunk tail;
    // At 513 entries, 256 stay and 257 move.
    const auto middle = chunk.entries.begin() + static_cast<std::ptrdiff_t>(kMaxChunk / 2);
    tail.entries.assign(std::make_move_iterator(middle), std::make_move_iterator(chunk.entries.end()));
    chunk.entries.erase(middle, chunk.entries.end());
    for (const HoleEntry& moved : tail.entries) tail.growth += moved.numbers.Growth();
    chunk.growth -= tail.growth;
    chunks_.insert(chunks_.begin() + static_cast<std::ptrdiff_t>(c) + 1, std::move(tail));
  }
}

void HoleSequence::erase(std::size_t i) {
  const std::size_t c = ChunkOf(i);
  Chunk& chunk = chunks_[c];
  chunk.growth -= chunk.entries[i].numbers.Growth();
  chunk.entries.erase(chunk.entries.begin() + static_cast<std::ptrdiff_t>(i));
  --size_;
  // PartitionPoint calls back() on chunks, so none may stay empty.
  if (chunk.entries.empty()) chunks_.erase(chunks_.begin() + static_cast<std::ptrdiff_t>(c));
}

void HoleSequence::clear() {
  chunks_.clear();
  size_ = 0;
}

long long HoleSequence::GrowthBefore(std::size_t i) const {
  long long growth = 0;
  for (const Chunk& chunk : chunks_) {
    // At i == size_ every chunk is taken whole, giving the table's total.
    if (i >= chunk.entries.size()) {
      growth += chunk.growth;
      i -= chunk.entries.size();
      continue;
    }
    for (std::size_t k = 0; k < i; ++k) growth += chunk.entries[k].numbers.Growth();
    break;
  }
  return growth;
}

}  // namespace qv
