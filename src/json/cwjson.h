#pragma once
// The game's JSON document model: reader, linked document tree and printer.
// Moves travel between devices in the printed form, so the layout is fixed.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace cwjson {

class Value;
class Root;
class Object;
class Array;
class String;
class Number;
class Boolean;
class Null;

// Every reader and lookup failure; callers catch this one type.
class JsonError : public std::runtime_error {
public:
    explicit JsonError(const std::string& message) : std::runtime_error(message) {}
};

// An absent or mistyped value (lookups and conversions).
class JsonNull : public JsonError {
public:
    explicit JsonNull(const std::string& message) : JsonError(message) {}
};

// Containers deeper than this are refused by the reader; real documents are
// under ten levels deep, and the limit keeps recursion far from the stack end.
constexpr int kMaxDepth = 512;

enum Type { TypeRoot = 0, TypeObject, TypeArray, TypeString, TypeNumber, TypeBoolean, TypeNull };

class Visitor {
public:
    virtual ~Visitor() = default;
    virtual bool enter(const Value&) { return true; }
    virtual bool visit(const Value&) { return true; }
    virtual bool visit(const String&) { return true; }
    virtual bool visit(const Number&) { return true; }
    virtual bool visit(const Boolean&) { return true; }
    virtual bool visit(const Null&) { return true; }
    virtual bool exit(const Value&) { return true; }
};

namespace detail {
class Arena;
// Selects the constructors the reader uses: no name, nothing to copy.
struct ReadTag {};
}  // namespace detail

class Value {
public:
    explicit Value(const std::string& name = std::string());
    Value(const Value&) = delete;
    Value& operator=(const Value&) = delete;
    // Destroys every descendant (without recursion) and leaves the parent's
    // list consistent when the value is still linked.
    virtual ~Value();

    // Values made with `new` come from the heap. Values read from text live in
    // their document's arena, which the document frees at once; `delete` on
    // one of those only runs its destructor.
    static void* operator new(std::size_t size);
    static void operator delete(void* pointer, std::size_t size);

    virtual int getType() const = 0;

    virtual Boolean& toBoolean();
    virtual Number& toNumber();
    virtual String& toString();
    virtual Array& toArray();
    virtual Object& toObject();
    virtual const Boolean& toBoolean() const;
    virtual const Number& toNumber() const;
    virtual const String& toString() const;
    virtual const Array& toArray() const;
    virtual const Object& toObject() const;

    virtual bool traverse(Visitor& visitor) const = 0;
    // Deep copy without links: kind, value and member names.
    virtual Value* clone() const = 0;

    bool isNull() const { return getType() == TypeNull; }

    std::string getName() const { return std::string(nameView()); }
    std::string_view nameView() const;
    void setName(const std::string& name) { setName(std::string_view(name)); }
    void setName(const char* name) { setName(std::string_view(name ? name : "")); }
    void setName(std::string_view name);
    // Siblings are linked one way and the last child links back to its
    // container: the parent of a value and its previous sibling are found by
    // walking its list, so they cost the length of that list.
    Value* getParent() const;
    Value* getFirstChild() const;
    Value* getLastChild() const;
    Value* getPrev() const;
    Value* getNext() const {
        return (next_ & kParentTag) ? nullptr : reinterpret_cast<Value*>(next_);
    }
    std::size_t getChildCount() const;
    bool isLinked() const { return next_ != 0; }

protected:
    // Where a text (a name or a string's value) is kept: in the node itself
    // when short, borrowed from the document's arena, or owned on the heap.
    enum Storage : std::uint8_t { Inline = 0, Borrowed = 1, Owned = 2 };
    static constexpr std::uintptr_t kParentTag = 1;
    static constexpr std::uint8_t kArenaNode = 0x10;

    Value(Type type, const std::string& name);
    explicit Value(Type type) : type_(type) {}
    bool isContainer() const { return type_ <= TypeArray; }

    // List surgery shared by the containers; `value` must be unlinked.
    void appendChild(Value* value);
    void insertChildAfter(Value* value, Value* prev);          // prev null: at the front
    void replaceChild(Value* prev, Value* old, Value* value);  // destroys `old`
    void unlinkChild(Value* prev, Value* value);
    void unlinkChild(Value* value);
    // Refuses a value owned elsewhere, or one that would contain its container.
    void checkLinkable(const Value* value) const;
    // Copies the children of `from` into this container (iteratively).
    void cloneChildrenFrom(const Value& from);
    bool traverseChildren(Visitor& visitor) const;
    // Destroys an unlinked value and all of its descendants without recursion.
    static void destroyTree(Value* value);

    std::uint8_t textStorage(int shift) const { return (flags_ >> shift) & 3; }
    void setTextStorage(int shift, Storage storage) {
        flags_ = static_cast<std::uint8_t>((flags_ & ~(3 << shift)) | (storage << shift));
    }
    static constexpr int kNameShift = 0;
    static constexpr int kValueShift = 2;

private:
    friend class Reader;
    friend class Root;
    friend class detail::Arena;
    void destroyChildren();
    static void dispose(Value* leaf);

    std::uintptr_t next_ = 0;  // next sibling, or the container | kParentTag
    char name_[8] = {};        // the name itself, or a pointer to it
    std::uint32_t nameLength_ = 0;
    std::uint8_t type_;
    std::uint8_t flags_ = 0;

protected:
    std::uint8_t small_ = 0;  // room for a boolean's value

private:
    friend class Container;
};

// Values that hold children: the document, objects and arrays.
class Container : public Value {
public:
    ~Container() override;

protected:
    Container(Type type, const std::string& name) : Value(type, name) {}
    explicit Container(Type type) : Value(type) {}

private:
    friend class Value;
    friend class Reader;
    friend class Root;
    Value* first_ = nullptr;
    Value* last_ = nullptr;
    std::size_t count_ = 0;
};

inline Value* Value::getFirstChild() const {
    return isContainer() ? static_cast<const Container*>(this)->first_ : nullptr;
}
inline Value* Value::getLastChild() const {
    return isContainer() ? static_cast<const Container*>(this)->last_ : nullptr;
}
inline std::size_t Value::getChildCount() const {
    return isContainer() ? static_cast<const Container*>(this)->count_ : 0;
}

class String : public Value {
public:
    explicit String(const std::string& value = std::string(),
                    const std::string& name = std::string());
    ~String() override;
    int getType() const override { return TypeString; }
    String& toString() override { return *this; }
    const String& toString() const override { return *this; }
    bool traverse(Visitor& visitor) const override { return visitor.visit(*this); }
    Value* clone() const override;
    std::string getValue() const { return std::string(view()); }
    std::string_view view() const;
    void setValue(const std::string& value) { setValue(std::string_view(value)); }
    void setValue(const char* value) { setValue(std::string_view(value ? value : "")); }
    void setValue(std::string_view value);

private:
    friend class Reader;
    explicit String(detail::ReadTag) : Value(TypeString) {}
    static constexpr std::size_t kInline = 12;
    std::uint32_t length_ = 0;
    char value_[kInline] = {};  // the text itself, or (from byte 4) a pointer to it
};

class Number : public Value {
public:
    explicit Number(double value = 0, const std::string& name = std::string())
        : Value(TypeNumber, name), value_(value) {}
    int getType() const override { return TypeNumber; }
    Number& toNumber() override { return *this; }
    const Number& toNumber() const override { return *this; }
    bool traverse(Visitor& visitor) const override { return visitor.visit(*this); }
    Value* clone() const override { return new Number(value_, getName()); }
    double getValue() const { return value_; }
    void setValue(double value) { value_ = value; }

private:
    friend class Reader;
    Number(detail::ReadTag, double value) : Value(TypeNumber), value_(value) {}
    double value_;
};

class Boolean : public Value {
public:
    explicit Boolean(bool value = false, const std::string& name = std::string())
        : Value(TypeBoolean, name) {
        small_ = value;
    }
    int getType() const override { return TypeBoolean; }
    Boolean& toBoolean() override { return *this; }
    const Boolean& toBoolean() const override { return *this; }
    bool traverse(Visitor& visitor) const override { return visitor.visit(*this); }
    Value* clone() const override { return new Boolean(getValue(), getName()); }
    bool getValue() const { return small_ != 0; }
    void setValue(bool value) { small_ = value; }

private:
    friend class Reader;
    Boolean(detail::ReadTag, bool value) : Value(TypeBoolean) { small_ = value; }
};

class Null : public Value {
public:
    explicit Null(const std::string& name = std::string()) : Value(TypeNull, name) {}
    int getType() const override { return TypeNull; }
    bool traverse(Visitor& visitor) const override { return visitor.visit(*this); }
    Value* clone() const override { return new Null(getName()); }

private:
    friend class Reader;
    explicit Null(detail::ReadTag) : Value(TypeNull) {}
};

class Object : public Container {
public:
    explicit Object(const std::string& name = std::string()) : Container(TypeObject, name) {}
    int getType() const override { return TypeObject; }
    Object& toObject() override { return *this; }
    const Object& toObject() const override { return *this; }
    bool traverse(Visitor& visitor) const override;
    Value* clone() const override;

    // First member of that name; JsonNull "value not found: <name>" otherwise.
    Value& getValue(const std::string& name);
    const Value& getValue(const std::string& name) const;
    // Null when absent.
    Value* findValue(const std::string& name) const;
    String& getString(const std::string& name) { return getValue(name).toString(); }
    const String& getString(const std::string& name) const { return getValue(name).toString(); }
    Number& getNumber(const std::string& name) { return getValue(name).toNumber(); }
    const Number& getNumber(const std::string& name) const { return getValue(name).toNumber(); }

    // Takes ownership. A member of the same name is replaced in place.
    void linkValue(const std::string& name, Value* value);
    // As linkValue, but a refused value is destroyed unless another container
    // owns it.
    void linkValueSafe(const std::string& name, Value* value);

    void setNumber(const std::string& name, double value);
    void setString(const std::string& name, const char* value);
    void setString(const std::string& name, const std::string& value);
    void setBoolean(const std::string& name, bool value);
    void setNull(const std::string& name);
    void setValue(const std::string& name, const Value& value);
    Array& createArray(const std::string& name);
    Object& createObject(const std::string& name);
    void removeValue(const std::string& name);

private:
    friend class Reader;
    explicit Object(detail::ReadTag) : Container(TypeObject) {}
    Value* findWithPrev(std::string_view name, Value*& prev) const;
};

class Array : public Container {
public:
    enum LinkMode { Append = 0, Insert = 1, Replace = 2 };

    explicit Array(const std::string& name = std::string()) : Container(TypeArray, name) {}
    int getType() const override { return TypeArray; }
    Array& toArray() override { return *this; }
    const Array& toArray() const override { return *this; }
    bool traverse(Visitor& visitor) const override;
    Value* clone() const override;

    // JsonNull "index out of range" past the end.
    Value& getValue(std::size_t index);
    const Value& getValue(std::size_t index) const;
    Object& getObject(std::size_t index) { return getValue(index).toObject(); }
    const Object& getObject(std::size_t index) const { return getValue(index).toObject(); }

    void linkValueInt(Value* value, std::size_t index, int mode);
    // As linkValueInt; a refused value is destroyed unless another container
    // owns it.
    void linkValueSafe(Value* value, std::size_t index = 0, int mode = Append);
    void pushNumber(double value);
    void removeValue(std::size_t index);

private:
    friend class Reader;
    explicit Array(detail::ReadTag) : Container(TypeArray) {}
    Value* at(std::size_t index, Value** prev = nullptr) const;
};

class Root : public Container {
public:
    Root() : Container(TypeRoot, std::string()) {}
    ~Root() override;
    int getType() const override { return TypeRoot; }
    bool traverse(Visitor& visitor) const override;
    Value* clone() const override;

    // Replaces the content with the one value read from `text` (NUL-terminated).
    void parse(const char* text);
    // JsonError (not JsonNull) when the content is absent or of another kind.
    Object& getObject();
    Array& getArray();
    const Object& getObject() const;
    const Array& getArray() const;
    Value* getContent() const { return getFirstChild(); }

    void linkValue(Value* value);
    void setValue(const Value& value);
    void print(std::ostream& out, bool pretty) const;
    std::string printToString(bool pretty) const;

private:
    // Destroys the content, and with it the memory of the last text read.
    void clear();
    detail::Arena* arena_ = nullptr;
};

class Printer : public Visitor {
public:
    Printer(std::string& out, bool pretty) : out_(out), pretty_(pretty) {}
    bool enter(const Value& value) override;
    bool visit(const Value& value) override;
    bool visit(const String& value) override;
    bool visit(const Number& value) override;
    bool visit(const Boolean& value) override;
    bool visit(const Null& value) override;
    bool exit(const Value& value) override;

    static void writeEscaped(std::string& out, const std::string& text);
    static void writeNumber(std::string& out, double value);

private:
    static void writeEscapedView(std::string& out, std::string_view text);
    void begin(const Value& value);
    void indent(int depth);
    std::string& out_;
    bool pretty_;
    int depth_ = 0;
    // Per open container: whether it is an object, and whether a child was
    // written; the sibling links alone would make every comma a list walk.
    std::vector<std::uint8_t> open_;
    const char* newline_ = "\n";
    const char* indent_ = "   ";
};

// The one checked conversion from a JSON number to an integer field: the value
// must be finite and, truncated toward zero, fit the target type; otherwise
// JsonError "number out of range". Readers catch it like any other JsonError.
template <class T>
bool tryToInteger(double value, T& out) {
    static_assert(std::is_integral<T>::value, "integer targets only");
    if (!std::isfinite(value)) return false;
    double t = std::trunc(value);
    // Bounds as doubles: min is a power of two (exact), max + 1 likewise.
    const double lo = static_cast<double>(std::numeric_limits<T>::min());
    const double hiExclusive = static_cast<double>(std::numeric_limits<T>::max() / 2 + 1) * 2.0;
    if (t < lo || t >= hiExclusive) return false;
    out = static_cast<T>(t);
    return true;
}

template <class T>
T toInteger(double value) {
    T out{};
    if (!tryToInteger(value, out)) throw JsonError("number out of range");
    return out;
}

template <class T>
T toInteger(const Value& value) {
    return toInteger<T>(value.toNumber().getValue());
}

}  // namespace cwjson

namespace cwjsonUtil {
bool doesKeyExist(const cwjson::Object& object, const std::string& key);
}
