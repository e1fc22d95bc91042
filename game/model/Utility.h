#pragma once
// Small generic helpers of the tile game.
#include <span>
#include <utility>
#include <vector>

#include "engine/core/Random.h"

namespace okey {

class Utility {
  public:
    // Single-cycle shuffle in place: for i = 0 .. n-2 the element at i is swapped with one drawn
    // uniformly from i+1 .. n-1 (shared random source, Range(i + 1, n)). No element keeps its
    // place; arrays of length 0 or 1 are left as they are.
    template <typename T>
    static void Shuffle(std::span<T> array) {
        const int n = static_cast<int>(array.size());
        for (int i = 0; i + 1 < n; ++i) {
            const int j = engine::Random::Range(i + 1, n);
            std::swap(array[static_cast<size_t>(i)], array[static_cast<size_t>(j)]);
        }
    }
    template <typename T>
    static void Shuffle(std::vector<T>& array) {
        Shuffle(std::span<T>(array));
    }
};

}  // namespace okey
