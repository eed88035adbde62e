#pragma once
// The game's JSON document model: reader, linked document tree and printer.
// Moves travel between devices in the printed form, so the layout is fixed.

#include <cmath>
#include <cstddef>
#include <limits>
#include <ostream>
#include <stdexcept>
#include <string>
#include <type_traits>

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

class Value {
public:
    explicit Value(const std::string& name = std::string()) : name_(name) {}
    Value(const Value&) = delete;
    Value& operator=(const Value&) = delete;
    // Destroys every descendant (without recursion) and leaves the parent's
    // list consistent when the value is still linked.
    virtual ~Value();

    // Values read from text come from a per-document block allocator: a
    // document is thousands of small nodes that mostly die together. Values
    // made with `new` elsewhere come from the heap; `delete` handles both.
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

    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    Value* getParent() const { return parent_; }
    Value* getFirstChild() const { return first_; }
    Value* getLastChild() const { return last_; }
    Value* getPrev() const { return prev_; }
    Value* getNext() const { return next_; }
    std::size_t getChildCount() const { return count_; }
    bool isLinked() const { return parent_ || prev_ || next_; }

protected:
    // List surgery shared by the containers; `value` must be unlinked.
    void appendChild(Value* value);
    void insertChildBefore(Value* value, Value* before);
    void replaceChild(Value* old, Value* value);  // destroys `old`
    void unlinkChild(Value* value);
    // Refuses a value owned elsewhere, or one that would contain its container.
    void checkLinkable(const Value* value) const;
    // Copies the children of `from` into this container (iteratively).
    void cloneChildrenFrom(const Value& from);
    bool traverseChildren(Visitor& visitor) const;

private:
    friend class Reader;
    std::string name_;
    Value* parent_ = nullptr;
    Value* first_ = nullptr;
    Value* last_ = nullptr;
    Value* prev_ = nullptr;
    Value* next_ = nullptr;
    std::size_t count_ = 0;
};

class String : public Value {
public:
    explicit String(const std::string& value = std::string(),
                    const std::string& name = std::string())
        : Value(name), value_(value) {}
    int getType() const override { return TypeString; }
    String& toString() override { return *this; }
    const String& toString() const override { return *this; }
    bool traverse(Visitor& visitor) const override { return visitor.visit(*this); }
    Value* clone() const override { return new String(value_, getName()); }
    const std::string& getValue() const { return value_; }
    void setValue(const std::string& value) { value_ = value; }

private:
    friend class Reader;
    std::string value_;
};

class Number : public Value {
public:
    explicit Number(double value = 0, const std::string& name = std::string())
        : Value(name), value_(value) {}
    int getType() const override { return TypeNumber; }
    Number& toNumber() override { return *this; }
    const Number& toNumber() const override { return *this; }
    bool traverse(Visitor& visitor) const override { return visitor.visit(*this); }
    Value* clone() const override { return new Number(value_, getName()); }
    double getValue() const { return value_; }
    void setValue(double value) { value_ = value; }

private:
    double value_;
};

class Boolean : public Value {
public:
    explicit Boolean(bool value = false, const std::string& name = std::string())
        : Value(name), value_(value) {}
    int getType() const override { return TypeBoolean; }
    Boolean& toBoolean() override { return *this; }
    const Boolean& toBoolean() const override { return *this; }
    bool traverse(Visitor& visitor) const override { return visitor.visit(*this); }
    Value* clone() const override { return new Boolean(value_, getName()); }
    bool getValue() const { return value_; }
    void setValue(bool value) { value_ = value; }

private:
    bool value_;
};

class Null : public Value {
public:
    explicit Null(const std::string& name = std::string()) : Value(name) {}
    int getType() const override { return TypeNull; }
    bool traverse(Visitor& visitor) const override { return visitor.visit(*this); }
    Value* clone() const override { return new Null(getName()); }
};

class Object : public Value {
public:
    explicit Object(const std::string& name = std::string()) : Value(name) {}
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
};

class Array : public Value {
public:
    enum LinkMode { Append = 0, Insert = 1, Replace = 2 };

    explicit Array(const std::string& name = std::string()) : Value(name) {}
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
    Value* at(std::size_t index) const;
};

class Root : public Value {
public:
    Root() = default;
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
    void begin(const Value& value);
    void indent(int depth);
    std::string& out_;
    bool pretty_;
    int depth_ = 0;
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
