#pragma once
// The runtime's random numbers: one generator for the process.
#include <functional>

namespace plat {

// Seeds the generator from the clock.
void Randomize();
// A whole number uniformly distributed from 0 to range - 1.
int Random(int range);

// Test seam: while set, Random returns what the function gives (nullptr restores the
// generator). Randomize does not remove it.
void SetRandomForTesting(std::function<int(int)> source);

}  // namespace plat
