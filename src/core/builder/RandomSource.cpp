#include "builder/RandomSource.h"

#include <chrono>

namespace qv {
namespace {

std::uint32_t ClockSeed() {
  const auto ticks = std::chrono::system_clock::now().time_since_epoch().count();
  const auto wide = static_cast<std::uint64_t>(ticks);
  return static_cast<std::uint32_t>(wide ^ (wide >> 32));
}

}  // namespace

StandardRandomSource::StandardRandomSource() : StandardRandomSource(ClockSeed()) {}

StandardRandomSource::StandardRandomSource(std::uint32_t seed) : seed_(seed), engine_(seed) {}

int StandardRandomSource::Draw(int n) {
  if (n <= 1) return 0;
  const auto range = static_cast<std::uint64_t>(n);
  // The largest multiple of n that fits in the engine's 2^32 outputs; values
  // at or above it are drawn again so that every result is equally likely.
  const std::uint64_t span = std::uint64_t{1} << 32;
  const std::uint64_t limit = span - span % range;
  std::uint64_t value = 0;
  do {
    value = static_cast<std::uint64_t>(engine_());
  } while (value >= limit);
  return static_cast<int>(value % range);
}

}  // namespace qv
