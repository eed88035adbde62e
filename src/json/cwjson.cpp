#include "json/cwjson.h"

#include <sys/mman.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

#include "json/cwjsonMemory.h"

#if defined(__SANITIZE_ADDRESS__)
#define CWJSON_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CWJSON_ASAN 1
#endif
#endif
#ifdef CWJSON_ASAN
#include <sanitizer/asan_interface.h>
#define CWJSON_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define CWJSON_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define CWJSON_POISON(p, n) ((void)(p), (void)(n))
#define CWJSON_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace cwjson {

static_assert(sizeof(const char*) <= 8, "a text pointer fits the name field");

// ---------------------------------------------------------------------------
// Document memory
//
// A document read from text keeps its nodes, names and strings in one arena
// of chunks that it frees at once. Freed chunks of the standard sizes go to a
// bounded cache that the next document reads into; without it every large
// document lands on memory just handed back to the system, and faulting those
// pages in again costs more than reading the text. Large chunks are mapped
// directly, so what a parse costs does not depend on how the allocator was
// left by earlier ones.

namespace detail {

struct alignas(16) Chunk {
    Chunk* next;       // the arena's list, or the cache's
    std::size_t size;  // bytes of the whole chunk, header included
    bool mapped;
    bool touched;  // every page was written once (a chunk from the cache)
    char* data() { return reinterpret_cast<char*>(this) + sizeof(Chunk); }
    std::size_t capacity() const { return size - sizeof(Chunk); }
};

}  // namespace detail

namespace {

using detail::Chunk;

constexpr std::size_t kFirstChunk = 8192;
constexpr int kChunkClasses = 9;  // 8 KB to 2 MB
constexpr std::size_t kLargestChunk = kFirstChunk << (kChunkClasses - 1);
// From this size on, chunks are mapped directly rather than taken from malloc.
constexpr std::size_t kMapFrom = 128 * 1024;
static_assert(kLargestChunk == 2 * 1024 * 1024, "the largest chunk is one large page");
constexpr std::size_t kPage = 4096;
// Fresh mapped memory is faulted in this many bytes at a time, ahead of use:
// one call instead of a fault per page, and never more than the document
// is about to fill.
constexpr std::size_t kPopulateStep = 256 * 1024;

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

// Faults in [from, to) of a mapped chunk; without kernel support the pages
// simply fault in on first use.
void populate(char* from, char* to) {
    static std::atomic<bool> unsupported{false};
    if (unsupported.load(std::memory_order_relaxed)) return;
    auto start = reinterpret_cast<std::uintptr_t>(from) & ~(std::uintptr_t{kPage} - 1);
    auto end = reinterpret_cast<std::uintptr_t>(to);
    if (::madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_WRITE) != 0 &&
        errno == EINVAL) {
        unsupported.store(true, std::memory_order_relaxed);
    }
}

// The size class of a chunk, or -1 for odd sizes (one oversized string),
// which are not kept.
int chunkClass(std::size_t size) {
    std::size_t c = kFirstChunk;
    for (int i = 0; i < kChunkClasses; ++i, c *= 2) {
        if (size == c) return i;
    }
    return -1;
}

Chunk* allocateChunk(std::size_t size) {
    void* memory;
    bool mapped = size >= kMapFrom;
    if (mapped && size == kLargestChunk) {
        // Aligned to its size and marked, so that where the system offers
        // large pages the chunk is one of them: one fault instead of 512.
        void* span =
            ::mmap(nullptr, 2 * size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (span == MAP_FAILED) throw std::bad_alloc();
        auto start = reinterpret_cast<std::uintptr_t>(span);
        auto aligned = (start + size - 1) & ~(std::uintptr_t{size} - 1);
        if (aligned > start) ::munmap(span, aligned - start);
        if (aligned + size < start + 2 * size)
            ::munmap(reinterpret_cast<void*>(aligned + size), start + 2 * size - aligned - size);
        memory = reinterpret_cast<void*>(aligned);
        ::madvise(memory, size, MADV_HUGEPAGE);
    } else if (mapped) {
        memory = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED) throw std::bad_alloc();
    } else {
        memory = std::malloc(size);
        if (!memory) throw std::bad_alloc();
    }
    auto* chunk = static_cast<Chunk*>(memory);
    chunk->next = nullptr;
    chunk->size = size;
    chunk->mapped = mapped;
    chunk->touched = false;
    CWJSON_POISON(chunk->data(), chunk->capacity());
    return chunk;
}

void deallocateChunk(Chunk* chunk) {
    CWJSON_UNPOISON(chunk->data(), chunk->capacity());
    if (chunk->mapped) {
        ::munmap(chunk, chunk->size);
    } else {
        std::free(chunk);
    }
}

// One cache for all threads: a document may die on another thread than the
// one that read it.
class ChunkCache {
public:
    ~ChunkCache() {
        closed_.store(true);
        releaseAll();
    }

    // Set once the cache is destroyed at exit: documents that die later free
    // their chunks directly.
    static bool closed() { return closed_.load(); }

    Chunk* take(std::size_t size) {
        int cls = chunkClass(size);
        if (cls < 0) return nullptr;
        std::lock_guard<std::mutex> lock(mutex_);
        Chunk* chunk = free_[cls];
        if (chunk) {
            free_[cls] = chunk->next;
            bytes_ -= chunk->size;
            chunk->next = nullptr;
        }
        return chunk;
    }

    // False when the chunk is not kept; the caller frees it.
    bool put(Chunk* chunk) {
        int cls = chunkClass(chunk->size);
        if (cls < 0) return false;
        std::lock_guard<std::mutex> lock(mutex_);
        if (bytes_ + chunk->size > kChunkCacheLimit) return false;
        chunk->next = free_[cls];
        free_[cls] = chunk;
        bytes_ += chunk->size;
        return true;
    }

    void releaseAll() {
        Chunk* all[kChunkClasses];
        {
            std::lock_guard<std::mutex> lock(mutex_);
            for (int i = 0; i < kChunkClasses; ++i) {
                all[i] = free_[i];
                free_[i] = nullptr;
            }
            bytes_ = 0;
        }
        for (Chunk* chunk : all) {
            while (chunk) {
                Chunk* next = chunk->next;
                deallocateChunk(chunk);
                chunk = next;
            }
        }
    }

    std::size_t bytes() {
        std::lock_guard<std::mutex> lock(mutex_);
        return bytes_;
    }

private:
    std::mutex mutex_;
    Chunk* free_[kChunkClasses] = {};
    std::size_t bytes_ = 0;
    static std::atomic<bool> closed_;
};

std::atomic<bool> ChunkCache::closed_{false};

// Built on first use, so documents read during static initialization
// elsewhere find it too.
ChunkCache& chunkCache() {
    static ChunkCache cache;
    return cache;
}

Chunk* newChunk(std::size_t size) {
    Chunk* chunk = ChunkCache::closed() ? nullptr : chunkCache().take(size);
    return chunk ? chunk : allocateChunk(size);
}

void freeChunk(Chunk* chunk) {
    // Kept chunks stay poisoned, so a stale pointer into one is still caught.
    CWJSON_POISON(chunk->data(), chunk->capacity());
    chunk->next = nullptr;
    chunk->touched = true;
    if (!ChunkCache::closed() && chunkCache().put(chunk)) return;
    deallocateChunk(chunk);
}

constexpr std::size_t kNodeAlign = alignof(double) > alignof(void*) ? alignof(double)
                                                                    : alignof(void*);

constexpr std::size_t roundUp(std::size_t n, std::size_t to) {
    return (n + to - 1) / to * to;
}

}  // namespace

namespace detail {

class Arena {
public:
    // Nodes take a few times the bytes of their text, so a long text starts
    // with chunks as large as it, up to the largest class.
    explicit Arena(std::size_t textLength) {
        while (nextSize_ < kLargestChunk && nextSize_ < textLength) nextSize_ *= 2;
    }
    ~Arena() {
        while (chunks_) {
            Chunk* next = chunks_->next;
            if (chunkClass(chunks_->size) >= 0) {
                freeChunk(chunks_);
            } else {
                deallocateChunk(chunks_);
            }
            chunks_ = next;
        }
    }
    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;

    // Nodes hold pointers and doubles (which some 32-bit systems align wider).
    void* allocate(std::size_t size) {
        size = roundUp(size, kNodeAlign);
        if (static_cast<std::size_t>(end_ - at_) < size) return allocateSlow(size);
        char* at = at_;
        at_ += size;
        CWJSON_UNPOISON(at, size);
        return at;
    }

    const char* copy(const char* text, std::size_t length) {
        char* to = static_cast<char*>(allocate(length));
        std::memcpy(to, text, length);
        return to;
    }

private:
    void* allocateSlow(std::size_t size) {
        if (chunks_ && end_ < limit_ && static_cast<std::size_t>(limit_ - at_) >= size) {
            // The current chunk has room beyond what was faulted in so far.
            char* from = end_;
            end_ = static_cast<std::size_t>(limit_ - end_) > kPopulateStep ? end_ + kPopulateStep
                                                                           : limit_;
            if (static_cast<std::size_t>(end_ - at_) < size) end_ = limit_;
            populate(from, end_);
            return allocate(size);
        }
        if (size > (nextSize_ - sizeof(Chunk)) / 4) {
            // One very long string gets a chunk of its own; the current chunk
            // goes on serving the small nodes.
            Chunk* own = allocateChunk(roundUp(size + sizeof(Chunk), kPage));
            own->next = chunks_;
            chunks_ = own;
            CWJSON_UNPOISON(own->data(), size);
            return own->data();
        }
        Chunk* chunk = newChunk(nextSize_);
        if (nextSize_ < kLargestChunk) nextSize_ *= 2;
        chunk->next = chunks_;
        chunks_ = chunk;
        at_ = chunk->data();
        limit_ = at_ + chunk->capacity();
        end_ = limit_;
        if (chunk->mapped && !chunk->touched) {
            end_ = chunk->capacity() > kPopulateStep ? at_ + kPopulateStep : limit_;
            populate(at_, end_);
        }
        if (static_cast<std::size_t>(end_ - at_) < size) end_ = limit_;
        char* at = at_;
        at_ += size;
        CWJSON_UNPOISON(at, size);
        return at;
    }

    Chunk* chunks_ = nullptr;
    char* at_ = nullptr;
    char* end_ = nullptr;    // end of the part faulted in
    char* limit_ = nullptr;  // end of the current chunk
    std::size_t nextSize_ = kFirstChunk;
};

}  // namespace detail

std::size_t cachedChunkBytes() {
    return ChunkCache::closed() ? 0 : chunkCache().bytes();
}

void releaseCachedChunks() {
    if (!ChunkCache::closed()) chunkCache().releaseAll();
}

// ---------------------------------------------------------------------------
// Node allocation

namespace {
// Set by the destructor of the value being deleted, for the operator delete
// that follows it: arena memory is given back with its document, not here.
thread_local bool t_deletingArenaNode = false;

static_assert(alignof(Object) <= kNodeAlign && alignof(Array) <= kNodeAlign &&
                  alignof(String) <= kNodeAlign && alignof(Number) <= kNodeAlign &&
                  alignof(Boolean) <= kNodeAlign && alignof(Null) <= kNodeAlign &&
                  alignof(Chunk) % kNodeAlign == 0 && sizeof(Chunk) % kNodeAlign == 0,
              "nodes cut from a chunk stay aligned");

std::size_t nodeSize(int type) {
    switch (type) {
        case TypeObject:
            return sizeof(Object);
        case TypeArray:
            return sizeof(Array);
        case TypeString:
            return sizeof(String);
        case TypeNumber:
            return sizeof(Number);
        case TypeBoolean:
            return sizeof(Boolean);
        case TypeNull:
            return sizeof(Null);
        default:
            return 0;
    }
}

// Text storage shared by names and string values: in place when it fits,
// otherwise a pointer, to the arena (borrowed) or to an owned heap copy.
const char* storedPointer(const char* field) {
    const char* p;
    std::memcpy(&p, field, sizeof p);
    return p;
}

void storePointer(char* field, const char* p) {
    std::memcpy(field, &p, sizeof p);
}

std::uint32_t checkedLength(std::size_t length) {
    if (length > 0xFFFFFFFFu) throw JsonError("string too long");
    return static_cast<std::uint32_t>(length);
}
}  // namespace

void* Value::operator new(std::size_t size) {
    t_deletingArenaNode = false;  // a constructor that throws is followed by delete
    return ::operator new(size);
}

void Value::operator delete(void* pointer, std::size_t size) {
    if (!pointer) return;
    if (t_deletingArenaNode) {
        t_deletingArenaNode = false;
        CWJSON_POISON(pointer, size);
        return;
    }
    ::operator delete(pointer);
}

// ---------------------------------------------------------------------------
// Value: names, links and ownership

Value::Value(const std::string& name) : type_(0xFF) {
    setName(std::string_view(name));
}

Value::Value(Type type, const std::string& name) : type_(static_cast<std::uint8_t>(type)) {
    setName(std::string_view(name));
}

std::string_view Value::nameView() const {
    if (textStorage(kNameShift) == Inline) return std::string_view(name_, nameLength_);
    return std::string_view(storedPointer(name_), nameLength_);
}

void Value::setName(std::string_view name) {
    std::uint32_t length = checkedLength(name.size());
    char* old =
        textStorage(kNameShift) == Owned ? const_cast<char*>(storedPointer(name_)) : nullptr;
    // The new name is in place before the old one goes: it may be a view of it.
    if (length <= sizeof name_) {
        char bytes[sizeof name_] = {};
        if (length) std::memcpy(bytes, name.data(), length);
        std::memcpy(name_, bytes, sizeof name_);
        setTextStorage(kNameShift, Inline);
    } else {
        char* copy = new char[length];
        std::memcpy(copy, name.data(), length);
        storePointer(name_, copy);
        setTextStorage(kNameShift, Owned);
    }
    nameLength_ = length;
    delete[] old;
}

Value::~Value() {
    if (next_) {
        // Deleting a linked value unlinks it.
        Value* parent = getParent();
        parent->unlinkChild(this);
    }
    if (textStorage(kNameShift) == Owned) delete[] storedPointer(name_);
    // Last: read by operator delete, which runs right after.
    t_deletingArenaNode = (flags_ & kArenaNode) != 0;
}

Container::~Container() {
    destroyChildren();
}

Value* Value::getParent() const {
    if (!next_) return nullptr;
    const Value* v = this;
    while (!(v->next_ & kParentTag)) v = reinterpret_cast<const Value*>(v->next_);
    return reinterpret_cast<Value*>(v->next_ & ~kParentTag);
}

Value* Value::getPrev() const {
    Value* parent = getParent();
    if (!parent) return nullptr;
    Value* prev = nullptr;
    for (Value* v = parent->getFirstChild(); v != this; v = v->getNext()) prev = v;
    return prev;
}

// A value with no children and no links: its memory goes back to the heap, or
// stays in its document's arena.
void Value::dispose(Value* leaf) {
    if (!(leaf->flags_ & kArenaNode)) {
        delete leaf;
        return;
    }
    std::size_t size = nodeSize(leaf->type_);
    bool ownsText = leaf->textStorage(kNameShift) == Owned ||
                    (leaf->type_ == TypeString && leaf->textStorage(kValueShift) == Owned);
    if (ownsText) leaf->~Value();
    CWJSON_POISON(leaf, size);
    (void)size;
}

namespace {
// The pending values of a destruction are chained through their sibling
// links, which are plain pointers (never tagged) while it runs.
Value*& pendingLink(std::uintptr_t& next) {
    return reinterpret_cast<Value*&>(next);
}
}  // namespace

void Value::destroyTree(Value* value) {
    // Flatten instead of recursing: a container's children are spliced in
    // front of the pending list before the container goes, so every value is
    // disposed of as a leaf and the stack depth stays constant.
    value->next_ = 0;
    Value* pending = value;
    while (pending) {
        Value* v = pending;
        pending = pendingLink(v->next_);
        if (v->isContainer()) {
            auto* c = static_cast<Container*>(v);
            if (c->first_) {
                pendingLink(c->last_->next_) = pending;
                pending = c->first_;
                c->first_ = c->last_ = nullptr;
                c->count_ = 0;
            }
        }
        v->next_ = 0;
        dispose(v);
    }
}

void Value::destroyChildren() {
    if (!isContainer()) return;
    auto* c = static_cast<Container*>(this);
    if (!c->first_) return;
    Value* first = c->first_;
    c->last_->next_ = 0;
    c->first_ = c->last_ = nullptr;
    c->count_ = 0;
    Value* pending = first;
    while (pending) {
        Value* v = pending;
        pending = pendingLink(v->next_);
        v->next_ = 0;
        destroyTree(v);
    }
}

namespace {
const char* const kNotBoolean = "value is not a boolean";
const char* const kNotNumber = "value is not a number";
const char* const kNotString = "value is not a string";
const char* const kNotArray = "value is not an array";
const char* const kNotObject = "value is not an object";
const char* const kAlreadyLinked = "value is already linked to JSON object";
const char* const kOutOfRange = "index out of range";

bool isAncestorOrSelf(const Value* candidate, const Value* node) {
    for (const Value* v = node; v; v = v->getParent()) {
        if (v == candidate) return true;
    }
    return false;
}

Value* shallowCopy(const Value& from) {
    switch (from.getType()) {
        case TypeObject:
            return new Object(from.getName());
        case TypeArray:
            return new Array(from.getName());
        case TypeRoot:
            return new Root();
        default:
            return from.clone();
    }
}
}  // namespace

Boolean& Value::toBoolean() {
    throw JsonNull(kNotBoolean);
}
Number& Value::toNumber() {
    throw JsonNull(kNotNumber);
}
String& Value::toString() {
    throw JsonNull(kNotString);
}
Array& Value::toArray() {
    throw JsonNull(kNotArray);
}
Object& Value::toObject() {
    throw JsonNull(kNotObject);
}
const Boolean& Value::toBoolean() const {
    throw JsonNull(kNotBoolean);
}
const Number& Value::toNumber() const {
    throw JsonNull(kNotNumber);
}
const String& Value::toString() const {
    throw JsonNull(kNotString);
}
const Array& Value::toArray() const {
    throw JsonNull(kNotArray);
}
const Object& Value::toObject() const {
    throw JsonNull(kNotObject);
}

void Value::appendChild(Value* value) {
    auto* c = static_cast<Container*>(this);
    value->next_ = reinterpret_cast<std::uintptr_t>(this) | kParentTag;
    if (c->last_) {
        c->last_->next_ = reinterpret_cast<std::uintptr_t>(value);
    } else {
        c->first_ = value;
    }
    c->last_ = value;
    ++c->count_;
}

void Value::insertChildAfter(Value* value, Value* prev) {
    auto* c = static_cast<Container*>(this);
    if (!prev && !c->first_) {
        appendChild(value);
        return;
    }
    if (prev) {
        value->next_ = prev->next_;
        prev->next_ = reinterpret_cast<std::uintptr_t>(value);
        if (c->last_ == prev) c->last_ = value;
    } else {
        value->next_ = reinterpret_cast<std::uintptr_t>(c->first_);
        c->first_ = value;
    }
    ++c->count_;
}

void Value::replaceChild(Value* prev, Value* old, Value* value) {
    auto* c = static_cast<Container*>(this);
    value->next_ = old->next_;
    if (prev) {
        prev->next_ = reinterpret_cast<std::uintptr_t>(value);
    } else {
        c->first_ = value;
    }
    if (c->last_ == old) c->last_ = value;
    old->next_ = 0;
    destroyTree(old);
}

void Value::unlinkChild(Value* prev, Value* value) {
    auto* c = static_cast<Container*>(this);
    Value* after = value->getNext();
    if (prev) {
        prev->next_ = value->next_;
    } else {
        c->first_ = after;
    }
    if (c->last_ == value) c->last_ = prev;
    value->next_ = 0;
    --c->count_;
}

void Value::unlinkChild(Value* value) {
    Value* prev = nullptr;
    for (Value* v = getFirstChild(); v != value; v = v->getNext()) prev = v;
    unlinkChild(prev, value);
}

void Value::checkLinkable(const Value* value) const {
    if (value->isLinked()) throw JsonError(kAlreadyLinked);
    if (value->getType() == TypeRoot) throw JsonError("a document cannot be a member");
    // Only a value with children can be an ancestor; skipping the walk keeps
    // building deep trees linear.
    if (value == this || (value->getFirstChild() && isAncestorOrSelf(value, this))) {
        throw JsonError("value cannot contain itself");
    }
}

void Value::cloneChildrenFrom(const Value& from) {
    std::vector<std::pair<const Value*, Value*>> pending;
    pending.emplace_back(&from, this);
    while (!pending.empty()) {
        auto [source, target] = pending.back();
        pending.pop_back();
        for (const Value* child = source->getFirstChild(); child; child = child->getNext()) {
            Value* copy = shallowCopy(*child);
            target->appendChild(copy);
            if (child->getFirstChild()) pending.emplace_back(child, copy);
        }
    }
}

bool Value::traverseChildren(Visitor& visitor) const {
    for (const Value* child = getFirstChild(); child; child = child->getNext()) {
        if (!child->traverse(visitor)) break;
    }
    return true;
}

// ---------------------------------------------------------------------------
// String

String::String(const std::string& value, const std::string& name) : Value(TypeString, name) {
    setValue(std::string_view(value));
}

String::~String() {
    if (textStorage(kValueShift) == Owned) delete[] storedPointer(value_ + 4);
}

std::string_view String::view() const {
    if (textStorage(kValueShift) == Inline) return std::string_view(value_, length_);
    return std::string_view(storedPointer(value_ + 4), length_);
}

void String::setValue(std::string_view value) {
    std::uint32_t length = checkedLength(value.size());
    char* old =
        textStorage(kValueShift) == Owned ? const_cast<char*>(storedPointer(value_ + 4)) : nullptr;
    if (length <= kInline) {
        char bytes[kInline] = {};
        if (length) std::memcpy(bytes, value.data(), length);
        std::memcpy(value_, bytes, kInline);
        setTextStorage(kValueShift, Inline);
    } else {
        char* copy = new char[length];
        std::memcpy(copy, value.data(), length);
        storePointer(value_ + 4, copy);
        setTextStorage(kValueShift, Owned);
    }
    length_ = length;
    delete[] old;
}

Value* String::clone() const {
    auto* copy = new String(std::string(), getName());
    copy->setValue(view());
    return copy;
}

// ---------------------------------------------------------------------------
// Object

bool Object::traverse(Visitor& visitor) const {
    if (visitor.enter(*this)) traverseChildren(visitor);
    return visitor.exit(*this);
}

Value* Object::clone() const {
    auto* copy = new Object(getName());
    copy->cloneChildrenFrom(*this);
    return copy;
}

Value* Object::findWithPrev(std::string_view name, Value*& prev) const {
    prev = nullptr;
    for (Value* child = getFirstChild(); child; child = child->getNext()) {
        if (child->nameView() == name) return child;
        prev = child;
    }
    return nullptr;
}

Value* Object::findValue(const std::string& name) const {
    Value* prev;
    return findWithPrev(name, prev);
}

Value& Object::getValue(const std::string& name) {
    Value* found = findValue(name);
    if (!found) throw JsonNull("value not found: " + name);
    return *found;
}

const Value& Object::getValue(const std::string& name) const {
    Value* found = findValue(name);
    if (!found) throw JsonNull("value not found: " + name);
    return *found;
}

void Object::linkValue(const std::string& name, Value* value) {
    if (!value) return;
    checkLinkable(value);
    value->setName(name);
    Value* prev;
    if (Value* old = findWithPrev(name, prev)) {
        replaceChild(prev, old, value);
    } else {
        appendChild(value);
    }
}

void Object::linkValueSafe(const std::string& name, Value* value) {
    try {
        linkValue(name, value);
    } catch (...) {
        // A value owned by another container (or by this one's ancestry) is
        // not ours to destroy.
        if (!value->isLinked() && !isAncestorOrSelf(value, this)) delete value;
        throw;
    }
}

void Object::setNumber(const std::string& name, double value) {
    linkValueSafe(name, new Number(value));
}
void Object::setString(const std::string& name, const char* value) {
    linkValueSafe(name, new String(value ? value : ""));
}
void Object::setString(const std::string& name, const std::string& value) {
    linkValueSafe(name, new String(value));
}
void Object::setBoolean(const std::string& name, bool value) {
    linkValueSafe(name, new Boolean(value));
}
void Object::setNull(const std::string& name) {
    linkValueSafe(name, new Null());
}

void Object::setValue(const std::string& name, const Value& value) {
    if (value.getType() == TypeRoot) {
        const Value* content = static_cast<const Root&>(value).getContent();
        linkValueSafe(name, content ? content->clone() : new Null());
        return;
    }
    linkValueSafe(name, value.clone());
}

Array& Object::createArray(const std::string& name) {
    auto* array = new Array();
    linkValueSafe(name, array);
    return *array;
}

Object& Object::createObject(const std::string& name) {
    auto* object = new Object();
    linkValueSafe(name, object);
    return *object;
}

void Object::removeValue(const std::string& name) {
    Value* prev;
    if (Value* found = findWithPrev(name, prev)) {
        unlinkChild(prev, found);
        destroyTree(found);
    }
}

// ---------------------------------------------------------------------------
// Array

bool Array::traverse(Visitor& visitor) const {
    if (visitor.enter(*this)) traverseChildren(visitor);
    return visitor.exit(*this);
}

Value* Array::clone() const {
    auto* copy = new Array(getName());
    copy->cloneChildrenFrom(*this);
    return copy;
}

Value* Array::at(std::size_t index, Value** prev) const {
    if (index >= getChildCount()) return nullptr;
    Value* before = nullptr;
    Value* child = getFirstChild();
    while (index--) {
        before = child;
        child = child->getNext();
    }
    if (prev) *prev = before;
    return child;
}

Value& Array::getValue(std::size_t index) {
    Value* found = at(index);
    if (!found) throw JsonNull(kOutOfRange);
    return *found;
}

const Value& Array::getValue(std::size_t index) const {
    Value* found = at(index);
    if (!found) throw JsonNull(kOutOfRange);
    return *found;
}

void Array::linkValueInt(Value* value, std::size_t index, int mode) {
    if (!value) return;
    checkLinkable(value);
    switch (mode) {
        case Append:
            appendChild(value);
            return;
        case Insert:
        case Replace: {
            Value* prev = nullptr;
            Value* target = at(index, &prev);
            if (!target) throw JsonNull(kOutOfRange);
            if (mode == Insert) {
                insertChildAfter(value, prev);
            } else {
                replaceChild(prev, target, value);
            }
            return;
        }
        default:
            throw JsonError("unknown link mode");
    }
}

void Array::linkValueSafe(Value* value, std::size_t index, int mode) {
    try {
        linkValueInt(value, index, mode);
    } catch (...) {
        if (value && !value->isLinked() && !isAncestorOrSelf(value, this)) delete value;
        throw;
    }
}

void Array::pushNumber(double value) {
    linkValueSafe(new Number(value));
}

void Array::removeValue(std::size_t index) {
    Value* prev = nullptr;
    Value* found = at(index, &prev);
    if (!found) throw JsonNull(kOutOfRange);
    unlinkChild(prev, found);
    destroyTree(found);
}

// ---------------------------------------------------------------------------
// Reader

namespace {
// Bytes that end the plain run of a string: the closing quote, an escape and
// the end of the text.
struct StopBytes {
    bool stop[256] = {};
    constexpr StopBytes() {
        stop[static_cast<unsigned char>('"')] = true;
        stop[static_cast<unsigned char>('\\')] = true;
        stop[0] = true;
    }
};
constexpr StopBytes kStop;
}  // namespace

class Reader {
public:
    Reader(const char* text, detail::Arena& arena) : p_(text), arena_(arena) {}

    void readInto(Root& root) {
        skipSpaces();
        readValue(root, Name(), 0);
    }

private:
    // A member name as read: its bytes in place when short, else in the arena.
    struct Name {
        char field[8] = {};
        std::uint32_t length = 0;
        Value::Storage storage = Value::Inline;
    };

    const char* p_;
    detail::Arena& arena_;
    std::string scratch_;  // escaped texts are decoded here first

    template <class T, class... Args>
    T* make(Args&&... args) {
        void* memory = arena_.allocate(sizeof(T));
        T* value = ::new (memory) T(detail::ReadTag(), std::forward<Args>(args)...);
        value->flags_ |= Value::kArenaNode;
        return value;
    }

    void skipSpaces() {
        while (*p_ == ' ' || *p_ == '\t' || *p_ == '\n' || *p_ == '\r') ++p_;
    }

    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    // Reads one value and links it to `parent` before reading its children, so
    // what was read stays attached if a later part fails.
    void readValue(Container& parent, const Name& name, int depth) {
        switch (*p_) {
            case '"':
                attach(parent, readString(), name);
                return;
            case '-':
            case '0':
            case '1':
            case '2':
            case '3':
            case '4':
            case '5':
            case '6':
            case '7':
            case '8':
            case '9':
                attach(parent, make<Number>(readNumber()), name);
                return;
            case '[':
                readArray(parent, name, depth + 1);
                return;
            case '{':
                readObject(parent, name, depth + 1);
                return;
            case 't':
                expectWord("true");
                attach(parent, make<Boolean>(true), name);
                return;
            case 'f':
                expectWord("false");
                attach(parent, make<Boolean>(false), name);
                return;
            case 'n':
                expectWord("null");
                attach(parent, make<Null>(), name);
                return;
            default:
                throw JsonError("unexpected character");
        }
    }

    static void attach(Container& parent, Value* value, const Name& name) {
        std::memcpy(value->name_, name.field, sizeof name.field);
        value->nameLength_ = name.length;
        value->setTextStorage(Value::kNameShift, name.storage);
        parent.appendChild(value);
    }

    void expectWord(const char* word) {
        // Compares byte by byte, so a text ending early stops at its NUL.
        for (const char* w = word; *w; ++w, ++p_) {
            if (*p_ != *w) throw JsonError("unexpected character");
        }
    }

    static void checkDepth(int depth) {
        if (depth > kMaxDepth) throw JsonError("nesting too deep");
    }

    void readArray(Container& parent, const Name& name, int depth) {
        checkDepth(depth);
        auto* array = make<Array>();
        attach(parent, array, name);
        ++p_;
        skipSpaces();
        if (*p_ != ']') {
            const Name none;
            for (;;) {
                readValue(*array, none, depth);
                skipSpaces();
                if (*p_ != ',') break;
                ++p_;
                skipSpaces();
            }
            if (*p_ != ']') throw JsonError("expected ']' or ',' after array element");
        }
        ++p_;
    }

    void readObject(Container& parent, const Name& name, int depth) {
        checkDepth(depth);
        auto* object = make<Object>();
        attach(parent, object, name);
        ++p_;
        skipSpaces();
        if (*p_ != '}') {
            Name key;
            for (;;) {
                skipSpaces();
                // The key's first byte is taken as its opening quote, whatever
                // it is; only the end of the text is refused here.
                if (*p_ == '\0') throw JsonError("unexpected end of text");
                std::string_view text = readText();
                key.length = checkedLength(text.size());
                if (text.size() <= sizeof key.field) {
                    std::memset(key.field, 0, sizeof key.field);
                    if (!text.empty()) std::memcpy(key.field, text.data(), text.size());
                    key.storage = Value::Inline;
                } else {
                    storePointer(key.field, arena_.copy(text.data(), text.size()));
                    key.storage = Value::Borrowed;
                }
                skipSpaces();
                if (*p_ != ':') throw JsonError("expected ':' before object value");
                ++p_;
                skipSpaces();
                readValue(*object, key, depth);
                skipSpaces();
                if (*p_ != ',') break;
                ++p_;
            }
            if (*p_ != '}') throw JsonError("expected '}' or ',' after object element");
        }
        ++p_;
    }

    String* readString() {
        std::string_view text = readText();
        auto* value = make<String>();
        value->length_ = checkedLength(text.size());
        if (text.size() <= String::kInline) {
            if (!text.empty()) std::memcpy(value->value_, text.data(), text.size());
        } else {
            storePointer(value->value_ + 4, arena_.copy(text.data(), text.size()));
            value->setTextStorage(Value::kValueShift, Value::Borrowed);
        }
        return value;
    }

    // p_ is on the opening byte. Returns the text read: a view of the input
    // when it holds no escape, else of the decoded copy (valid until the next
    // read). The end of the text ends the string quietly; a backslash as the
    // last byte is refused.
    std::string_view readText() {
        ++p_;
        const char* run = p_;
        while (!kStop.stop[static_cast<unsigned char>(*p_)]) ++p_;
        std::string_view plain(run, static_cast<std::size_t>(p_ - run));
        if (*p_ == '"') {
            ++p_;
            return plain;
        }
        if (*p_ == '\0') return plain;
        scratch_.assign(plain.data(), plain.size());
        readEscaped(scratch_);
        return scratch_;
    }

    static int hexValue(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    // Four hex digits at p; stops at the first non-hex byte (the NUL included).
    static bool readHex4(const char* p, unsigned& code) {
        code = 0;
        for (int i = 0; i < 4; ++i) {
            int h = hexValue(p[i]);
            if (h < 0) return false;
            code = code << 4 | static_cast<unsigned>(h);
        }
        return true;
    }

    static void appendUtf8(std::string& out, unsigned code) {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    // p_ is on a backslash inside a string; appends the rest of the string.
    void readEscaped(std::string& out) {
        for (;;) {
            const char* run = p_;
            while (!kStop.stop[static_cast<unsigned char>(*p_)]) ++p_;
            out.append(run, static_cast<std::size_t>(p_ - run));
            if (*p_ == '"') {
                ++p_;
                return;
            }
            if (*p_ == '\0') return;
            ++p_;  // the backslash
            char c = *p_;
            switch (c) {
                case '\0':
                    throw JsonError("unexpected end of text");
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u':
                    readUnicodeEscape(out);
                    continue;
                default:
                    out += c;
                    break;
            }
            ++p_;
        }
    }

    // p_ is on the 'u'; leaves p_ after the last hex digit used.
    void readUnicodeEscape(std::string& out) {
        unsigned code;
        if (!readHex4(p_ + 1, code)) throw JsonError("bad escaped character");
        p_ += 5;
        if (code == 0 || (code >= 0xDC00 && code <= 0xDFFF)) {
            throw JsonError("bad unicode character");
        }
        if (code >= 0xD800 && code <= 0xDBFF) {
            unsigned low;
            if (p_[0] != '\\' || p_[1] != 'u' || !readHex4(p_ + 2, low)) {
                throw JsonError("expected second unicode surrogate part");
            }
            p_ += 6;
            code = 0x10000 + ((code & 0x3FF) << 10 | (low & 0x3FF));
        }
        appendUtf8(out, code);
    }

    double readNumber() {
        bool negative = false;
        if (*p_ == '-') {
            negative = true;
            ++p_;
        }
        if (*p_ == '0' && isDigit(p_[1])) throw JsonError("leading zeros are not allowed");
        const char* intStart = p_;
        while (isDigit(*p_)) ++p_;
        const char* intEnd = p_;
        const char* fracStart = nullptr;
        const char* fracEnd = nullptr;
        if (*p_ == '.') {
            ++p_;
            if (!isDigit(*p_)) throw JsonError("expected digit after '.'");
            fracStart = p_;
            while (isDigit(*p_)) ++p_;
            fracEnd = p_;
        }
        bool hasExponent = false;
        long exponent = 0;
        if (*p_ == 'e' || *p_ == 'E') {
            ++p_;
            bool expNegative = false;
            if (*p_ == '+' || *p_ == '-') {
                expNegative = *p_ == '-';
                ++p_;
            }
            if (!isDigit(*p_)) throw JsonError("expected digit after 'e' or 'E'");
            hasExponent = true;
            // Saturate: any exponent past this is already far beyond the range
            // of a double, whatever the digits in front of it.
            while (isDigit(*p_)) {
                if (exponent < 100000000) exponent = exponent * 10 + (*p_ - '0');
                ++p_;
            }
            if (expNegative) exponent = -exponent;
        }

        std::size_t intDigits = static_cast<std::size_t>(intEnd - intStart);
        if (!fracStart && !hasExponent && intDigits <= 15) {
            // Exact in a double: the common case of ids, counts and points.
            std::int64_t v = 0;
            for (const char* d = intStart; d != intEnd; ++d) v = v * 10 + (*d - '0');
            double result = static_cast<double>(v);
            return negative ? -result : result;
        }
        return negative ? -convert(intStart, intEnd, fracStart, fracEnd, exponent)
                        : convert(intStart, intEnd, fracStart, fracEnd, exponent);
    }

    // Correctly rounded conversion of the validated digits; a "-" without
    // digits reads as zero.
    static double convert(const char* intStart, const char* intEnd, const char* fracStart,
                          const char* fracEnd, long exponent) {
        std::string text;
        text.reserve(static_cast<std::size_t>(intEnd - intStart) +
                     (fracStart ? static_cast<std::size_t>(fracEnd - fracStart) + 1 : 0) + 16);
        if (intStart == intEnd) {
            text += '0';
        } else {
            text.append(intStart, intEnd);
        }
        if (fracStart) {
            text += '.';
            text.append(fracStart, fracEnd);
        }
        if (exponent != 0) {
            char buf[24];
            auto res = std::to_chars(buf, buf + sizeof buf, exponent);
            text += 'e';
            text.append(buf, res.ptr);
        }
        double value = 0;
        auto res = std::from_chars(text.data(), text.data() + text.size(), value,
                                   std::chars_format::general);
        if (res.ec == std::errc::result_out_of_range) {
            // Decide between overflow and underflow from the position of the
            // first significant digit.
            long magnitude = 0;
            bool found = false;
            for (const char* d = intStart; d != intEnd && !found; ++d) {
                if (*d != '0') {
                    magnitude = static_cast<long>(intEnd - d) - 1;
                    found = true;
                }
            }
            for (const char* d = fracStart; fracStart && d != fracEnd && !found; ++d) {
                if (*d != '0') {
                    magnitude = -static_cast<long>(d - fracStart) - 1;
                    found = true;
                }
            }
            if (!found) return 0;
            return magnitude + exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
        }
        return value;
    }
};

// ---------------------------------------------------------------------------
// Root

Root::~Root() {
    clear();
}

void Root::clear() {
    if (Value* content = getFirstChild()) {
        unlinkChild(nullptr, content);
        destroyTree(content);
    }
    // Every value in the arena belonged to the content: values read from text
    // never move to another container.
    delete arena_;
    arena_ = nullptr;
}

bool Root::traverse(Visitor& visitor) const {
    if (Value* content = getFirstChild()) content->traverse(visitor);
    return true;
}

Value* Root::clone() const {
    auto* copy = new Root();
    copy->cloneChildrenFrom(*this);
    return copy;
}

void Root::parse(const char* text) {
    if (!text) return;
    clear();
    arena_ = new detail::Arena(std::strlen(text));
    Reader(text, *arena_).readInto(*this);
}

Object& Root::getObject() {
    Value* content = getFirstChild();
    if (!content || content->getType() != TypeObject) throw JsonError(kNotObject);
    return static_cast<Object&>(*content);
}

Array& Root::getArray() {
    Value* content = getFirstChild();
    if (!content || content->getType() != TypeArray) throw JsonError(kNotArray);
    return static_cast<Array&>(*content);
}

const Object& Root::getObject() const {
    return const_cast<Root*>(this)->getObject();
}
const Array& Root::getArray() const {
    return const_cast<Root*>(this)->getArray();
}

void Root::linkValue(Value* value) {
    Value* old = getFirstChild();
    if (value && value == old) return;
    if (value) checkLinkable(value);
    clear();
    if (value) appendChild(value);
}

void Root::setValue(const Value& value) {
    if (value.getType() == TypeRoot) {
        if (&value == this) return;
        const Value* content = static_cast<const Root&>(value).getContent();
        linkValue(content ? content->clone() : nullptr);
        return;
    }
    Value* copy = value.clone();
    try {
        linkValue(copy);
    } catch (...) {
        delete copy;
        throw;
    }
}

std::string Root::printToString(bool pretty) const {
    std::string out;
    Printer printer(out, pretty);
    traverse(printer);
    return out;
}

void Root::print(std::ostream& out, bool pretty) const {
    std::string text = printToString(pretty);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// ---------------------------------------------------------------------------
// Printer

namespace {
constexpr std::uint8_t kInObject = 1;
constexpr std::uint8_t kWrote = 2;
}  // namespace

void Printer::indent(int depth) {
    for (int i = 0; i < depth; ++i) out_ += indent_;
}

void Printer::begin(const Value& value) {
    bool hasPrev;
    bool inObject;
    if (open_.empty()) {
        // The value the traversal started from: its own links tell.
        hasPrev = value.getPrev() != nullptr;
        const Value* parent = value.getParent();
        inObject = parent && parent->getType() == TypeObject;
    } else {
        std::uint8_t& top = open_.back();
        hasPrev = (top & kWrote) != 0;
        inObject = (top & kInObject) != 0;
        top |= kWrote;
    }
    if (hasPrev) {
        out_ += ',';
        if (pretty_) out_ += newline_;
    }
    if (pretty_) indent(depth_);
    if (inObject) {
        writeEscapedView(out_, value.nameView());
        out_ += pretty_ ? " : " : ":";
    }
}

bool Printer::enter(const Value& value) {
    begin(value);
    out_ += value.getType() == TypeObject ? '{' : '[';
    if (pretty_) out_ += newline_;
    ++depth_;
    open_.push_back(value.getType() == TypeObject ? kInObject : 0);
    return true;
}

bool Printer::exit(const Value& value) {
    if (!open_.empty()) open_.pop_back();
    --depth_;
    if (pretty_) {
        out_ += newline_;
        indent(depth_);
    }
    out_ += value.getType() == TypeObject ? '}' : ']';
    return true;
}

bool Printer::visit(const Value& value) {
    begin(value);
    out_ += "null";
    return true;
}

bool Printer::visit(const String& value) {
    begin(value);
    writeEscapedView(out_, value.view());
    return true;
}

bool Printer::visit(const Number& value) {
    begin(value);
    writeNumber(out_, value.getValue());
    return true;
}

bool Printer::visit(const Boolean& value) {
    begin(value);
    out_ += value.getValue() ? "true" : "false";
    return true;
}

bool Printer::visit(const Null& value) {
    begin(value);
    out_ += "null";
    return true;
}

void Printer::writeEscaped(std::string& out, const std::string& text) {
    writeEscapedView(out, text);
}

void Printer::writeEscapedView(std::string& out, std::string_view text) {
    static const char kHex[] = "0123456789abcdef";
    out += '"';
    const char* p = text.data();
    const char* end = p + text.size();
    while (p != end) {
        const char* run = p;
        while (p != end && static_cast<unsigned char>(*p) >= 0x20 && *p != '"' && *p != '\\') ++p;
        out.append(run, static_cast<std::size_t>(p - run));
        if (p == end) break;
        unsigned char c = static_cast<unsigned char>(*p++);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += "\\u00";
                out += kHex[c >> 4];
                out += kHex[c & 0xF];
                break;
        }
    }
    out += '"';
}

void Printer::writeNumber(std::string& out, double value) {
    // JSON has no spelling for infinities and NaN; null keeps the text valid.
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char buf[32];
    std::to_chars_result res;
    if (value == std::trunc(value) && std::fabs(value) < 1e15 &&
        !(value == 0 && std::signbit(value))) {
        res = std::to_chars(buf, buf + sizeof buf, static_cast<std::int64_t>(value));
    } else {
        // Same text as printf's %.16g, without depending on the locale.
        res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 16);
        // The two largest doubles round to 16 digits above the largest double
        // and would read back as infinity; they alone get a 17th digit.
        if (std::fabs(value) >= 1.7976931348623155e308) {
            res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 17);
        }
    }
    out.append(buf, res.ptr);
}

}  // namespace cwjson

bool cwjsonUtil::doesKeyExist(const cwjson::Object& object, const std::string& key) {
    try {
        object.getValue(key);
        return true;
    } catch (const cwjson::JsonNull&) {
        return false;
    }
}
