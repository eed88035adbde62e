/*
 * Small helpers for showing a player's picture, name and initial, used by both the score header
 * and the summary strip so that the two follow the same rules.
 */
#include "screen/PlayerPictures.h"

#include "bridge/TOVIBridgeCpp.h"
#include "game/GameController.h"
#include "screen/ScreenArt.h"
#include "ui/ReflectionImageNode.h"
#include "ui/StyledLabelTTF.h"

namespace PlayerPictures {

Pair forCurrentGame() {
    const long long gameId =
        static_cast<long long>(GameController::sharedGame()->getCurrentGameId());
    Pair out;
    out.player = TOVIBridgeCpp::getCurrentUserFacebookImageForGame(gameId);
    out.opponent = TOVIBridgeCpp::getOpponentFacebookImageForGame(gameId);
    return out;
}

void fit(stage::Node* picture, float defaultScale, float photoScale, StyledLabelTTF* initial) {
    if (!picture) return;
    // The picture's type tells the two kinds apart: a ReflectionImageNode is the default picture,
    // any other node counts as a loaded photo.
    const bool isDefault = dynamic_cast<ReflectionImageNode*>(picture) != nullptr;
    picture->setScale(isDefault ? defaultScale : photoScale);
    if (initial) initial->setVisible(isDefault);
}

StyledLabelTTF* label(const std::string& text, StyleRole role) {
    return StyledLabelTTF::labelWithString(text, Styles::fontStyle(role));
}

void showName(StyledLabelTTF* label, const std::string& name, float most) {
    if (!label) return;
    label->setString(ScreenArt::validUtf8(name));
    // The width is fitted after the text is set, because it depends on the new text.
    ScreenArt::fitWidth(label, most);
}

}  // namespace PlayerPictures
