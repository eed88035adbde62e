#include "bridge/RandomSource.h"

#include "bridge/TOVIContext.h"

namespace {
constexpr std::uint64_t kMultiplier = 0x5DEECE66Dull;
constexpr std::uint64_t kIncrement = 0xB;
constexpr std::uint64_t kMask = (1ull << 48) - 1;
}  // namespace

RandomSource& RandomSource::shared() {
    return *TOVIContext::current().get<RandomSource>([] { return new RandomSource(); });
}

void RandomSource::seed(long value) {
    state_ = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(value)) << 16) | 0x330Eu;
}

long RandomSource::nextLong() {
    state_ = (kMultiplier * state_ + kIncrement) & kMask;
    return static_cast<long>(state_ >> 17);
}
