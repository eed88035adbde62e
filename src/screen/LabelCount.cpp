/*
 * Runs a linear count on a points label: start arms it, step writes the values between, and the
 * caller answers Ended with finish, which writes the exact total.
 */
#include "screen/LabelCount.h"

#include <cmath>

#include "bridge/TOVIBridgeCpp.h"
#include "ui/StyledLabelTTF.h"

namespace Points {

std::string withCommas(std::int64_t n) {
    return TOVIBridgeCpp::formatNumberWithCommas(static_cast<long long>(n));
}

std::int64_t saturatingAdd(std::int64_t a, std::int64_t b) {
    std::int64_t out;
    // A sum overflows when both operands share a sign, so b alone tells which limit was passed.
    if (__builtin_add_overflow(a, b, &out)) return b > 0 ? INT64_MAX : INT64_MIN;
    return out;
}

}  // namespace Points

using Points::withCommas;

void LabelCount::start(StyledLabelTTF* l, double from, double to, float seconds) {
    label = l;
    begin = from;
    end = to;
    duration = seconds;
    timer = 0;
    running = true;
}

LabelCount::Step LabelCount::step(float dt) {
    if (!running || !label) return Step::Idle;
    timer += dt;
    // A duration of 0 ends here, before the division by it.
    if (timer >= duration) return Step::Ended;
    const double shown = begin + (timer / duration) * (end - begin);
    label->setString(withCommas(static_cast<std::int64_t>(shown)));
    return Step::Shown;
}

bool LabelCount::finish() {
    if (!running) return false;
    if (label) label->setString(withCommas(std::llround(end)));
    label = nullptr;
    running = false;
    timer = 0;
    return true;
}
