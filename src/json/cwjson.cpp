#include "json/cwjson.h"

#include <atomic>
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

// ---------------------------------------------------------------------------
// Node allocation
//
// Every value is preceded by a header naming the chunk it was cut from (none
// for heap values). A chunk counts its live values and is given back when the
// last one goes and the reader has moved on, so destroying a document costs
// one decrement per node and one release per chunk. A chunk in use belongs to
// one document on one thread, like the document itself; only the cache of
// released chunks is shared.

namespace {

// Values hold pointers, doubles and strings, so pointer alignment is enough
// inside a chunk; heap values keep the full alignment of the global new.
constexpr std::size_t kHeader = sizeof(void*);
constexpr std::size_t kHeapHeader = alignof(std::max_align_t);
static_assert(alignof(String) <= kHeader && alignof(Number) <= kHeader &&
                  alignof(Object) <= kHeader && alignof(Array) <= kHeader,
              "values fit pointer alignment");

struct alignas(std::max_align_t) Chunk {
    std::size_t live;  // values not yet deleted, plus one while the arena uses it
    std::size_t used;
    std::size_t capacity;
    Chunk* nextFree;  // link while the chunk sits in the cache
    char* data() { return reinterpret_cast<char*>(this) + sizeof(Chunk); }
};
static_assert(sizeof(Chunk) % alignof(std::max_align_t) == 0, "chunk data stays aligned");

constexpr std::size_t kFirstChunk = 8192;
constexpr std::size_t kLargestChunk = 65536;
constexpr int kChunkClasses = 4;  // 8, 16, 32 and 64 KB

// Returns the size class of a capacity, or -1 for odd sizes (one oversized
// value), which are not kept.
int chunkClass(std::size_t capacity) {
    std::size_t c = kFirstChunk;
    for (int i = 0; i < kChunkClasses; ++i, c *= 2) {
        if (capacity == c) return i;
    }
    return -1;
}

// Freed chunks kept for the next document. Without it every large document
// lands on memory the allocator has just handed back to the system, and
// faulting those pages in again costs more than reading the text. Bounded,
// so a burst of big documents leaves at most the limit behind.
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

    Chunk* take(std::size_t capacity) {
        int cls = chunkClass(capacity);
        if (cls < 0) return nullptr;
        std::lock_guard<std::mutex> lock(mutex_);
        Chunk* chunk = free_[cls];
        if (chunk) {
            free_[cls] = chunk->nextFree;
            bytes_ -= chunk->capacity;
        }
        return chunk;
    }

    // False when the chunk is not kept; the caller frees it.
    bool put(Chunk* chunk) {
        int cls = chunkClass(chunk->capacity);
        if (cls < 0) return false;
        std::lock_guard<std::mutex> lock(mutex_);
        if (bytes_ + chunk->capacity > kChunkCacheLimit) return false;
        chunk->nextFree = free_[cls];
        free_[cls] = chunk;
        bytes_ += chunk->capacity;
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
                Chunk* next = chunk->nextFree;
                CWJSON_UNPOISON(chunk->data(), chunk->capacity);
                std::free(chunk);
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

void freeChunk(Chunk* chunk) {
    // The whole chunk is poisoned again before it is kept, so a stale pointer
    // into a cached chunk is still caught.
    CWJSON_POISON(chunk->data(), chunk->capacity);
    if (!ChunkCache::closed() && chunkCache().put(chunk)) return;
    CWJSON_UNPOISON(chunk->data(), chunk->capacity);
    std::free(chunk);
}

void releaseChunk(Chunk* chunk) {
    if (--chunk->live == 0) freeChunk(chunk);
}

Chunk* newChunk(std::size_t capacity) {
    Chunk* chunk = ChunkCache::closed() ? nullptr : chunkCache().take(capacity);
    if (!chunk) {
        chunk = static_cast<Chunk*>(std::malloc(sizeof(Chunk) + capacity));
        if (!chunk) throw std::bad_alloc();
        chunk->capacity = capacity;
        CWJSON_POISON(chunk->data(), capacity);
    }
    chunk->live = 1;
    chunk->used = 0;
    chunk->nextFree = nullptr;
    return chunk;
}

class Arena {
public:
    // `textLength` sizes the first chunk: nodes take several times the bytes
    // of their text, so a text longer than a chunk skips the smaller ones.
    explicit Arena(std::size_t textLength) : previous_(current_) {
        current_ = this;
        while (nextCapacity_ < kLargestChunk && nextCapacity_ < textLength) {
            nextCapacity_ *= 2;
        }
    }
    ~Arena() {
        current_ = previous_;
        if (chunk_) releaseChunk(chunk_);
    }
    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;

    static Arena* current() { return current_; }

    void* allocate(std::size_t size) {
        std::size_t block = (kHeader + size + kHeader - 1) / kHeader * kHeader;
        if (!chunk_ || chunk_->capacity - chunk_->used < block) grow(block);
        char* at = chunk_->data() + chunk_->used;
        chunk_->used += block;
        ++chunk_->live;
        CWJSON_UNPOISON(at, kHeader + size);
        *reinterpret_cast<Chunk**>(at) = chunk_;
        return at + kHeader;
    }

private:
    void grow(std::size_t block) {
        // Small documents (a move) stay in one small chunk; big ones (a phrase
        // file) settle on 64 KB chunks.
        std::size_t capacity = nextCapacity_ >= block ? nextCapacity_ : block;
        if (nextCapacity_ < kLargestChunk) nextCapacity_ *= 2;
        Chunk* chunk = newChunk(capacity);
        if (chunk_) releaseChunk(chunk_);
        chunk_ = chunk;
    }

    static thread_local Arena* current_;
    Arena* previous_;
    Chunk* chunk_ = nullptr;
    std::size_t nextCapacity_ = kFirstChunk;
};

thread_local Arena* Arena::current_ = nullptr;

}  // namespace

std::size_t cachedChunkBytes() {
    return ChunkCache::closed() ? 0 : chunkCache().bytes();
}

void releaseCachedChunks() {
    if (!ChunkCache::closed()) chunkCache().releaseAll();
}

void* Value::operator new(std::size_t size) {
    if (Arena* arena = Arena::current()) return arena->allocate(size);
    char* raw = static_cast<char*>(::operator new(kHeapHeader + size));
    *reinterpret_cast<Chunk**>(raw + kHeapHeader - kHeader) = nullptr;
    return raw + kHeapHeader;
}

void Value::operator delete(void* pointer, std::size_t size) {
    if (!pointer) return;
    char* raw = static_cast<char*>(pointer) - kHeader;
    Chunk* chunk = *reinterpret_cast<Chunk**>(raw);
    if (!chunk) {
        ::operator delete(static_cast<char*>(pointer) - kHeapHeader);
        return;
    }
    CWJSON_POISON(raw, kHeader + size);
    releaseChunk(chunk);
}

// ---------------------------------------------------------------------------
// Value: links and ownership

Value::~Value() {
    if (parent_) parent_->unlinkChild(this);
    // Flatten instead of recursing: each child's own children are spliced into
    // this list before the child is deleted, so every delete sees a leaf and
    // the stack depth stays constant however deep the tree is.
    while (first_) {
        Value* child = first_;
        first_ = child->next_;
        if (child->first_) {
            child->last_->next_ = first_;
            if (first_) first_->prev_ = child->last_;
            first_ = child->first_;
        }
        if (first_) first_->prev_ = nullptr;
        child->first_ = child->last_ = nullptr;
        child->parent_ = child->prev_ = child->next_ = nullptr;
        child->count_ = 0;
        delete child;
    }
    last_ = nullptr;
    count_ = 0;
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
    value->parent_ = this;
    value->prev_ = last_;
    value->next_ = nullptr;
    if (last_) {
        last_->next_ = value;
    } else {
        first_ = value;
    }
    last_ = value;
    ++count_;
}

void Value::insertChildBefore(Value* value, Value* before) {
    value->parent_ = this;
    value->next_ = before;
    value->prev_ = before->prev_;
    if (before->prev_) {
        before->prev_->next_ = value;
    } else {
        first_ = value;
    }
    before->prev_ = value;
    ++count_;
}

void Value::replaceChild(Value* old, Value* value) {
    insertChildBefore(value, old);
    unlinkChild(old);
    delete old;
}

void Value::unlinkChild(Value* value) {
    if (value->prev_) {
        value->prev_->next_ = value->next_;
    } else {
        first_ = value->next_;
    }
    if (value->next_) {
        value->next_->prev_ = value->prev_;
    } else {
        last_ = value->prev_;
    }
    value->parent_ = value->prev_ = value->next_ = nullptr;
    --count_;
}

void Value::checkLinkable(const Value* value) const {
    if (value->isLinked()) throw JsonError(kAlreadyLinked);
    if (value->getType() == TypeRoot) throw JsonError("a document cannot be a member");
    // Only a value with children can be an ancestor; skipping the walk keeps
    // building deep trees linear.
    if (value == this || (value->first_ && isAncestorOrSelf(value, this))) {
        throw JsonError("value cannot contain itself");
    }
}

void Value::cloneChildrenFrom(const Value& from) {
    std::vector<std::pair<const Value*, Value*>> pending;
    pending.emplace_back(&from, this);
    while (!pending.empty()) {
        auto [source, target] = pending.back();
        pending.pop_back();
        for (const Value* child = source->first_; child; child = child->next_) {
            Value* copy = shallowCopy(*child);
            target->appendChild(copy);
            if (child->first_) pending.emplace_back(child, copy);
        }
    }
}

bool Value::traverseChildren(Visitor& visitor) const {
    for (const Value* child = first_; child; child = child->next_) {
        if (!child->traverse(visitor)) break;
    }
    return true;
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

Value* Object::findValue(const std::string& name) const {
    for (Value* child = getFirstChild(); child; child = child->getNext()) {
        if (child->getName() == name) return child;
    }
    return nullptr;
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
    if (Value* old = findValue(name)) {
        replaceChild(old, value);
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
    if (Value* found = findValue(name)) {
        unlinkChild(found);
        delete found;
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

Value* Array::at(std::size_t index) const {
    if (index >= getChildCount()) return nullptr;
    Value* child = getFirstChild();
    while (index--) child = child->getNext();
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
            Value* target = at(index);
            if (!target) throw JsonNull(kOutOfRange);
            if (mode == Insert) {
                insertChildBefore(value, target);
            } else {
                replaceChild(target, value);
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
    Value* found = at(index);
    if (!found) throw JsonNull(kOutOfRange);
    unlinkChild(found);
    delete found;
}

// ---------------------------------------------------------------------------
// Reader

class Reader {
public:
    explicit Reader(const char* text) : p_(text) {}

    void readInto(Value& parent) {
        skipSpaces();
        readValue(parent, std::string(), 0);
    }

private:
    const char* p_;

    void skipSpaces() {
        while (*p_ == ' ' || *p_ == '\t' || *p_ == '\n' || *p_ == '\r') ++p_;
    }

    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    // Reads one value and links it to `parent` before reading its children, so
    // what was read stays attached if a later part fails.
    void readValue(Value& parent, std::string&& name, int depth) {
        switch (*p_) {
            case '"':
                attach(parent, readString(), std::move(name));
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
                attach(parent, new Number(readNumber()), std::move(name));
                return;
            case '[':
                readArray(parent, std::move(name), depth + 1);
                return;
            case '{':
                readObject(parent, std::move(name), depth + 1);
                return;
            case 't':
                expectWord("true");
                attach(parent, new Boolean(true), std::move(name));
                return;
            case 'f':
                expectWord("false");
                attach(parent, new Boolean(false), std::move(name));
                return;
            case 'n':
                expectWord("null");
                attach(parent, new Null(), std::move(name));
                return;
            default:
                throw JsonError("unexpected character");
        }
    }

    static void attach(Value& parent, Value* value, std::string&& name) {
        value->name_ = std::move(name);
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

    void readArray(Value& parent, std::string&& name, int depth) {
        checkDepth(depth);
        auto* array = new Array();
        attach(parent, array, std::move(name));
        ++p_;
        skipSpaces();
        if (*p_ != ']') {
            for (;;) {
                readValue(*array, std::string(), depth);
                skipSpaces();
                if (*p_ != ',') break;
                ++p_;
                skipSpaces();
            }
            if (*p_ != ']') throw JsonError("expected ']' or ',' after array element");
        }
        ++p_;
    }

    void readObject(Value& parent, std::string&& name, int depth) {
        checkDepth(depth);
        auto* object = new Object();
        attach(parent, object, std::move(name));
        ++p_;
        skipSpaces();
        if (*p_ != '}') {
            for (;;) {
                skipSpaces();
                // The key's first byte is taken as its opening quote, whatever
                // it is; only the end of the text is refused here.
                if (*p_ == '\0') throw JsonError("unexpected end of text");
                std::string key;
                readStringBody(key);
                skipSpaces();
                if (*p_ != ':') throw JsonError("expected ':' before object value");
                ++p_;
                skipSpaces();
                readValue(*object, std::move(key), depth);
                skipSpaces();
                if (*p_ != ',') break;
                ++p_;
            }
            if (*p_ != '}') throw JsonError("expected '}' or ',' after object element");
        }
        ++p_;
    }

    String* readString() {
        auto* value = new String();
        try {
            readStringBody(value->value_);
        } catch (...) {
            delete value;
            throw;
        }
        return value;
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

    // p_ is on the opening byte. The end of the text ends the string quietly;
    // a backslash as the last byte is refused.
    void readStringBody(std::string& out) {
        ++p_;
        for (;;) {
            const char* run = p_;
            while (*p_ != '"' && *p_ != '\\' && *p_ != '\0') ++p_;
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
    linkValue(nullptr);
    Arena arena(std::strlen(text));
    Reader(text).readInto(*this);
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
    if (old) {
        unlinkChild(old);
        delete old;
    }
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

void Printer::indent(int depth) {
    for (int i = 0; i < depth; ++i) out_ += indent_;
}

void Printer::begin(const Value& value) {
    if (value.getPrev()) {
        out_ += ',';
        if (pretty_) out_ += newline_;
    }
    if (pretty_) indent(depth_);
    const Value* parent = value.getParent();
    if (parent && parent->getType() == TypeObject) {
        writeEscaped(out_, value.getName());
        out_ += pretty_ ? " : " : ":";
    }
}

bool Printer::enter(const Value& value) {
    begin(value);
    out_ += value.getType() == TypeObject ? '{' : '[';
    if (pretty_) out_ += newline_;
    ++depth_;
    return true;
}

bool Printer::exit(const Value& value) {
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
    writeEscaped(out_, value.getValue());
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
