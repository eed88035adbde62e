// Builds without the screen driver (no tests, no cairo) have no headless scene.
#include "Pictures.h"

namespace matchtool {

bool picturesAvailable() {
    return false;
}

bool drawPictures(const std::string&, const PictureOptions&, Report&, std::string& error) {
    error = "this build has no headless game scene (it needs the tests' screen driver)";
    return false;
}

}  // namespace matchtool
