#pragma once
// Seeded numbers for tests and benchmarks that build random drawings: a
// 64-bit linear congruential sequence, the same with every standard library
// (unlike the distributions of <random>), so a seed names one drawing.
#include <cstdint>

class SeededRandom {
public:
    explicit SeededRandom(uint64_t seed) : state(seed) {}

    double Unit()
    {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return double(state >> 11) / double(1ull << 53);
    }
    double Uniform(double lo, double hi) { return lo + (hi - lo) * Unit(); }
    int Below(int n) { return static_cast<int>(Unit() * n); }
    bool Chance(double p) { return Unit() < p; }

private:
    uint64_t state;
};
