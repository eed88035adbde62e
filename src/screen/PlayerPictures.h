#pragma once

#include <string>

#include "ui/Styles.h"

namespace stage {
class Node;
}  // namespace stage
class StyledLabelTTF;

// The two players as the score header and the summary's strip show them:
// the host's pictures of the current game, their initials and names.
namespace PlayerPictures {

struct Pair {
    stage::Node* player = nullptr;  // either may be none
    stage::Node* opponent = nullptr;
};

// Both players' pictures of the current game, from the host.
Pair forCurrentGame();
// Scales a picture as the host made it: its default picture carries the
// player's initial, so `initial` shows over it; a loaded photo stands alone.
void fit(stage::Node* picture, float defaultScale, float photoScale, StyledLabelTTF* initial);
// A label in the role's style; none when it could not be made.
StyledLabelTTF* label(const std::string& text, StyleRole role);
// Shows the name (made valid UTF-8), shrunk to at most `most` points wide.
void showName(StyledLabelTTF* label, const std::string& name, float most);

}  // namespace PlayerPictures
