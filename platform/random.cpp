#include "platform/random.h"

#include <chrono>
#include <random>
#include <utility>

namespace plat {
namespace {

// The process's one generator. Unseeded it gives the same numbers in every run, as the
// runtime did before Randomize.
std::mt19937& Generator() {
  static std::mt19937 generator;
  return generator;
}

std::function<int(int)>& TestSource() {
  static std::function<int(int)> source;
  return source;
}

}  // namespace

void Randomize() {
  const auto now = std::chrono::system_clock::now().time_since_epoch().count();
  std::seed_seq seed{static_cast<unsigned>(now), static_cast<unsigned>(now >> 32)};
  Generator().seed(seed);
}

int Random(int range) {
  if (TestSource()) return TestSource()(range);
  if (range <= 1) return 0;  // the runtime gives 0 for an empty range
  return std::uniform_int_distribution<int>(0, range - 1)(Generator());
}

void SetRandomForTesting(std::function<int(int)> source) { TestSource() = std::move(source); }

}  // namespace plat
