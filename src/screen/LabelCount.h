#pragma once

#include <cstdint>
#include <string>

class StyledLabelTTF;

namespace Points {
// With the host's thousands separators.
std::string withCommas(std::int64_t n);
// a + b, held at the limits instead of wrapping.
std::int64_t saturatingAdd(std::int64_t a, std::int64_t b);
}  // namespace Points

// A points label counting from one total to another over a while, stepped by
// its layer's schedule. A count that ends, or is ended early, leaves the label
// on its total, so no label is left halfway.
struct LabelCount {
    enum class Step { Idle, Shown, Ended };

    StyledLabelTTF* label = nullptr;  // a child of the layer, not retained
    bool running = false;
    float timer = 0;
    float duration = 0;
    double begin = 0;
    double end = 0;

    void start(StyledLabelTTF* l, double from, double to, float seconds);
    // Moves the count on by dt: Shown with the label on the value between,
    // Ended when the time is up (the layer then finishes it), Idle otherwise.
    Step step(float dt);
    // Puts the label on the total and stops; false when nothing was counting.
    bool finish();
};
