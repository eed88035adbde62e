#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/Layer.h"

namespace desktop {

// The host's start screen: a title, a few status lines and one button per
// lobby choice. A pressed button only records its choice; the Java loop
// takes it after the frame.
class LobbyScene : public stage::Scene {
public:
    static LobbyScene* create(const std::string& title, const std::vector<std::string>& lines,
                              std::function<void(int)> chosen);
    bool initWithLines(const std::string& title, const std::vector<std::string>& lines,
                       std::function<void(int)> chosen);

    // Button tags, one per choice, so that lookups find them again.
    static constexpr int kButtonTagBase = 9100;
    static constexpr int kStatusTag = 9001;

private:
    std::function<void(int)> chosen_;
};

}  // namespace desktop
