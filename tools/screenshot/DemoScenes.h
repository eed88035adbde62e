#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/Geometry.h"

namespace stage {
class Scene;
}

// Small scenes built from the placeholder art, for the screenshot tool, the
// window and the drawing benchmark.
namespace demo {

struct Display {
    stage::Size framePixels{640, 1008};
    float contentScale = 2;
    stage::Size design{320, 504};
};

// Sets the director up as the game's start-up does (content scale, design
// resolution shown whole) and puts the generated art of that scale first on
// the search path; loads the shared sheets. False (logged) when the art is
// missing.
bool setUpDisplay(const Display& display, const std::string& generatedAssets);

// More scenes (the game's own screens, once they exist) register a builder
// under a name; a registered name replaces a built-in one.
void registerScene(const std::string& name, std::function<stage::Scene*()> build);

std::vector<std::string> sceneNames();
// An autoreleased scene, or none (logged) for an unknown name. "sheet:NAME"
// lays out every frame of one sprite sheet.
stage::Scene* buildScene(const std::string& name);

}  // namespace demo
