#pragma once

#include <cstddef>
#include <cstdint>

// The game's seeded random draws (power-up letters, phrases, promotions):
// the current context's one source instead of the C library's global
// generator. Each draw means what an lrand48 draw means, uniform over
// [0, 2^31) from a 48-bit state seeded as srand48 seeds it, so the same seed
// gives the same game. Tests seed it; nothing else in the process can move it.
class RandomSource {
public:
    // The current context's source.
    static RandomSource& shared();

    void seed(long value);
    // Uniform over [0, 2^31).
    long nextLong();
    // nextLong() modulo n, for picking one of n (n above 0).
    std::size_t pick(std::size_t n) { return static_cast<std::size_t>(nextLong()) % n; }

private:
    std::uint64_t state_ = 0x1234ABCD330Eull;
};
