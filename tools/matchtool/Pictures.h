#pragma once

#include <string>

#include "MatchTool.h"

namespace matchtool {

// The real game scene headless, rebuilding a game move by move as the
// mover's device opens it after sending. Each move's screen (board and
// header) goes to DIR/move-NNN.png, the header's points and totals into the
// report, and a header that disagrees with the controller's scoreboard is
// an error of that move. Runs after the explainer is gone: both own the
// shared controller. False with the reason when DIR cannot be written.
struct PictureOptions {
    std::string dir;
    int width = 320;  // frame pixels: the tall screen at content scale 1
    int height = 504;
};

bool drawPictures(const std::string& contentDir, const PictureOptions& options, Report& report,
                  std::string& error);

// Whether this build has the headless scene (it needs the screen driver).
bool picturesAvailable();

}  // namespace matchtool
