#pragma once

#include <cstddef>

// Where Phrase objects live: bump-allocated slots in large aligned blocks,
// a block freed once every phrase in it has gone. A phrase library of
// 100,000 records then costs a hundred or so allocations to build and to
// drop instead of one per phrase, and dropping it leaves no trail of small
// freed chunks for the allocator to merge later. A phrase kept past its
// library (the current game's) only keeps its own block.
//
// Main thread only, like the rest of the library's objects.
namespace PhraseSlab {

// A slot of `size` bytes; none when the memory cannot be had.
void* allocate(std::size_t size) noexcept;
// Gives back a slot of `size` bytes from allocate().
void release(void* slot, std::size_t size) noexcept;
// The largest slot a block hands out; larger objects use the heap.
constexpr std::size_t kMaxSlot = 256;

// For tests and benchmarks: blocks held now.
std::size_t blockCount();

}  // namespace PhraseSlab
