#include "content/PhraseSlab.h"

#include <cstdint>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define TOVI_SLAB_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TOVI_SLAB_ASAN 1
#endif
#endif

#if defined(TOVI_SLAB_ASAN)
#include <sanitizer/asan_interface.h>
#define SLAB_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define SLAB_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define SLAB_POISON(p, n) ((void)(p), (void)(n))
#define SLAB_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace PhraseSlab {

namespace {

// Blocks are aligned to their size, so a slot finds its block by masking.
constexpr std::size_t kBlockBytes = 64 * 1024;
constexpr std::size_t kAlign = alignof(std::max_align_t);

struct Block {
    std::size_t live;  // slots handed out and not yet given back
    std::size_t used;  // bytes from the block's start handed out so far
};
constexpr std::size_t kFirstSlot = (sizeof(Block) + kAlign - 1) / kAlign * kAlign;

Block* current = nullptr;  // the block new slots come from
std::size_t blocks = 0;

Block* blockOf(void* slot) {
    return reinterpret_cast<Block*>(reinterpret_cast<std::uintptr_t>(slot) &
                                    ~static_cast<std::uintptr_t>(kBlockBytes - 1));
}

void freeBlock(Block* block) {
    SLAB_UNPOISON(block, kBlockBytes);
    std::free(block);
    --blocks;
}

Block* newBlock() {
    void* memory = std::aligned_alloc(kBlockBytes, kBlockBytes);
    if (!memory) return nullptr;
    ++blocks;
    Block* block = new (memory) Block{0, kFirstSlot};
    // Untouched slots stay out of bounds for the sanitizer.
    SLAB_POISON(reinterpret_cast<char*>(block) + kFirstSlot, kBlockBytes - kFirstSlot);
    return block;
}

}  // namespace

void* allocate(std::size_t size) noexcept {
    if (size == 0 || size > kMaxSlot) return nullptr;
    size = (size + kAlign - 1) / kAlign * kAlign;
    if (!current || current->used + size > kBlockBytes) {
        Block* fresh = newBlock();
        if (!fresh) return nullptr;
        // A full block goes on living through its slots; one already empty
        // goes now.
        if (current && current->live == 0) freeBlock(current);
        current = fresh;
    }
    char* slot = reinterpret_cast<char*>(current) + current->used;
    current->used += size;
    ++current->live;
    SLAB_UNPOISON(slot, size);
    return slot;
}

void release(void* slot, std::size_t size) noexcept {
    if (!slot) return;
    Block* block = blockOf(slot);
    SLAB_POISON(slot, (size + kAlign - 1) / kAlign * kAlign);
    if (--block->live > 0) return;
    if (block == current) {
        // Empty again: its slots are handed out anew.
        SLAB_POISON(reinterpret_cast<char*>(block) + kFirstSlot, kBlockBytes - kFirstSlot);
        block->used = kFirstSlot;
        return;
    }
    freeBlock(block);
}

std::size_t blockCount() {
    return blocks;
}

}  // namespace PhraseSlab
