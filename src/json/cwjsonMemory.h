#pragma once
// Memory held by the JSON model between documents.
//
// The cache is the process's, not a replaceable context's: it holds only
// memory that documents gave back, which no document reads before writing
// it, so nothing of one test's documents reaches the next through it. Tests
// that measure it release it first.

#include <cstddef>

namespace cwjson {

// Node memory freed by one document is kept, up to this many bytes, for the
// next one to read into.
constexpr std::size_t kChunkCacheLimit = 8 * 1024 * 1024;

// Bytes currently kept.
std::size_t cachedChunkBytes();

// Gives the kept memory back, e.g. when the system warns about low memory.
// Documents alive at the time are not affected.
void releaseCachedChunks();

}  // namespace cwjson
