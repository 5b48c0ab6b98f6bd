#pragma once
// The random source of the worksheet builder: a uniformly distributed whole
// number from 0 to n-1. The window holds one for the whole run, seeded once at
// start-up, so that successive previews continue one sequence.
#include <cstdint>
#include <random>

namespace qv {

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  // A whole number from 0 to n-1, each equally likely. n <= 1 gives 0.
  virtual int Draw(int n) = 0;
};

// Mersenne Twister behind an unbiased draw of our own (rejection sampling), so
// that one seed gives the same sequence with every standard library.
class StandardRandomSource : public RandomSource {
 public:
  // Seeded from the clock.
  StandardRandomSource();
  // Seeded with a given number: the same seed gives the same worksheets.
  explicit StandardRandomSource(std::uint32_t seed);

  int Draw(int n) override;

  // The seed in use (the clock's value for the default constructor).
  std::uint32_t seed() const { return seed_; }

 private:
  std::uint32_t seed_;
  std::mt19937 engine_;
};

}  // namespace qv
