#pragma once
// Shuffling a list in place (Fisher–Yates from the end): every order is equally likely, and a list of 0 or 1
// elements is left as it is without drawing a number.

#include "engine/core/Random.h"
#include "framework/utils/ThreadSafeRandom.h"

#include <utility>

namespace BaseTemplate::Utils {

struct EnumerableExtensions {
    /// Shuffles any indexable list (size(), operator[]) with numbers from `random`.
    template <class List> static void Shuffle(List& list, Engine::Random& random) {
        int n = static_cast<int>(list.size());
        while (n > 1) {
            const int k = random.Range(0, n);
            --n;
            using std::swap;
            swap(list[static_cast<size_t>(k)], list[static_cast<size_t>(n)]);
        }
    }
    /// Shuffles with the World's own generator (ThreadSafeRandom), leaving the level's shared one alone.
    template <class List> static void Shuffle(List& list, Engine::World& world) {
        Shuffle(list, ThreadSafeRandom::ThisThreadsRandom(world));
    }
};

} // namespace BaseTemplate::Utils
