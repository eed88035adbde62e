#pragma once

#include <string>

#include "ArtGen.h"

namespace artgen {

// Writes <dir>/<name>.fnt (AngelCode text format) and its page
// <dir>/<name>.png: printable ASCII, Latin-1 and the few marks beyond it the
// game's languages use, drawn from `ttfPath` at the font's pixel size, filled with its colour
// inside an outline. False (logged) when the font cannot be opened or a file cannot be written.
bool writeBitmapFont(const FontDef& font, const std::string& ttfPath, const std::string& dir);

}  // namespace artgen
