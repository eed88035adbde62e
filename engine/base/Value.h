#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "base/Ref.h"

namespace stage {

// Boxed text.
class String : public Ref {
public:
    static String* create(const std::string& text = std::string());
    static String* createWithFormat(const char* format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 1, 2)))
#endif
        ;

    const std::string& getString() const {
        return text_;
    }
    const char* getCString() const {
        return text_.c_str();
    }
    std::size_t length() const {
        return text_.size();
    }
    void setString(const std::string& text) {
        text_ = text;
    }
    bool isEqual(const String* other) const {
        return other && other->text_ == text_;
    }

    // The system library's readings: leading number, 0 when none; values that
    // do not fit are clamped rather than undefined.
    int intValue() const;
    std::int64_t int64Value() const;
    float floatValue() const;
    double doubleValue() const;
    // false for "", "0" and "false"; true otherwise.
    bool boolValue() const;

private:
    friend const String* emptyString();
    explicit String(std::string text) : text_(std::move(text)) {}
    std::string text_;
};

template <class T>
class Boxed : public Ref {
public:
    static Boxed* create(T value) {
        auto* b = new Boxed(value);
        b->autorelease();
        return b;
    }
    T getValue() const { return value_; }
    void setValue(T value) { value_ = value; }

private:
    explicit Boxed(T value) : value_(value) {}
    T value_;
};

using Integer = Boxed<int>;
using Int64 = Boxed<std::int64_t>;
using Float = Boxed<float>;
using Double = Boxed<double>;
using Bool = Boxed<bool>;

// One shared empty text that lives for the process (readers' fallback).
const String* emptyString();

// Clamping text-to-number readers shared by every atoi-style reader.
int textToInt(const char* text);
std::int64_t textToInt64(const char* text);
unsigned int textToUInt(const char* text);

}  // namespace stage
