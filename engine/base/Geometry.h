/*
 * Small float value types for positions, extents and axis-aligned rectangles, with parsers that
 * build them from text. Default construction gives zeros, which is also the result of a failed
 * parse, so a caller cannot tell malformed text from a real "{0, 0}".
 */
#pragma once

#include <string>

namespace stage {

struct Point {
    float x = 0;
    float y = 0;
    Point() = default;
    Point(float x_, float y_) : x(x_), y(y_) {}
    Point operator+(const Point& o) const { return {x + o.x, y + o.y}; }
    Point operator-(const Point& o) const { return {x - o.x, y - o.y}; }
    Point operator*(float s) const { return {x * s, y * s}; }
    // Compares floats exactly, so points reached by different arithmetic may differ in the last
    // bits, and a NaN coordinate makes a point unequal even to itself.
    bool operator==(const Point& o) const { return x == o.x && y == o.y; }
    bool operator!=(const Point& o) const { return !(*this == o); }
    float length() const;
    float distance(const Point& o) const { return (*this - o).length(); }
};

struct Size {
    float width = 0;
    float height = 0;
    Size() = default;
    Size(float w, float h) : width(w), height(h) {}
    bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    bool operator!=(const Size& o) const { return !(*this == o); }
};

// Stores origin and size and derives the edges on each call. The tests below expect sizes that are
// not negative: with a negative width getMinX exceeds getMaxX and no point is contained.
struct Rect {
    Point origin;
    Size size;
    Rect() = default;
    Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    float getMinX() const { return origin.x; }
    float getMaxX() const { return origin.x + size.width; }
    float getMidX() const { return origin.x + size.width / 2; }
    float getMinY() const { return origin.y; }
    float getMaxY() const { return origin.y + size.height; }
    float getMidY() const { return origin.y + size.height / 2; }
    // Edges included, as touch hit-testing expects.
    bool containsPoint(const Point& p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    // Looks for a gap on either axis. Touching edges count as intersecting: x ranges 0 to 10 and
    // 10 to 20 meet at 10, since 10 < 10 is false.
    bool intersectsRect(const Rect& r) const {
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
    bool operator!=(const Rect& o) const { return !(*this == o); }
};

// "{160, 240}" -> (160, 240); anything malformed -> (0, 0).
Point pointFromString(const std::string& text);
// "{{x, y}, {w, h}}" -> rect; malformed -> zero rect.
Rect rectFromString(const std::string& text);
// "{w, h}" -> size; malformed -> zero size.
Size sizeFromString(const std::string& text);

}  // namespace stage
