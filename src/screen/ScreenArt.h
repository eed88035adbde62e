#pragma once

#include <string>

namespace stage {
class Node;
class ParticleSystem;
class Sprite;
}  // namespace stage

// Pictures and texts of the game screen, made so that a missing asset or a
// malformed text from the other device never leaves a hole or a crash.
namespace ScreenArt {

// A sprite of a sheet frame. A missing frame is logged once per name and
// drawn as a small placeholder, so callers never hold none.
stage::Sprite* sprite(const std::string& frame);
// A symmetric picture drawn from its left half; the placeholder as above.
stage::Node* mirrorImage(const std::string& halfFrame);
// A particle effect that removes itself when done; none (logged) when its
// file is missing.
stage::ParticleSystem* particles(const std::string& plist);
// Whether the sheets hold the frame; a missing one is logged once per name.
bool hasFrame(const std::string& frame);
// How many missing frames have been logged (each name once per context).
int missingFrameCount();
// Shrinks the node to at most `most` points wide; never grows it.
void fitWidth(stage::Node* node, float most);

// The text with every malformed UTF-8 sequence replaced by U+FFFD, so that
// peer texts reach labels as valid UTF-8.
std::string validUtf8(const std::string& text);
// The first character of the text, whole (after validUtf8); empty for an
// empty text. A tile or key shows one character whatever it was given.
std::string firstCharacter(const std::string& text);

}  // namespace ScreenArt
