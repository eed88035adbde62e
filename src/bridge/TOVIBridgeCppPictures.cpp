// Profile pictures: the host names an image file; the game shows its centre.

#include <algorithm>
#include <string>

#include "base/Log.h"
#include "bridge/TOVIBridgeCpp.h"
#include "bridge/TOVIHost.h"
#include "core/Node.h"
#include "core/Sprite.h"
#include "ui/ReflectionImageNode.h"

namespace {

const int kPictureSide = 90;

// The tile shown when there is no picture: the sheet stores its left half,
// drawn whole by the mirror image, centred.
stage::Node* placeholderTile() {
    if (ReflectionImageNode* tile =
            ReflectionImageNode::createWithSpriteFrameName("tile_yellow.png"))
        return tile;
    stage::log("TOVIBridgeCpp: no sprite frame tile_yellow.png");
    return stage::Node::create();
}

stage::Node* profilePicture(const std::string& path) {
    if (path.empty()) return placeholderTile();
    // Loading it once tells the size and leaves the image in the texture cache.
    stage::Sprite* whole = stage::Sprite::create(path);
    if (!whole) {
        stage::log("TOVIBridgeCpp: cannot load the profile picture %s", path.c_str());
        return placeholderTile();
    }
    const int w = static_cast<int>(whole->getContentSize().width);
    const int h = static_cast<int>(whole->getContentSize().height);
    const int x = w < kPictureSide ? 0 : (w - kPictureSide) / 2;
    const int y = h < kPictureSide ? 0 : (h - kPictureSide) / 2;
    const stage::Rect crop(static_cast<float>(x), static_cast<float>(y),
                           static_cast<float>(std::min(w, kPictureSide)),
                           static_cast<float>(std::min(h, kPictureSide)));
    return stage::Sprite::create(path, crop);
}

}  // namespace

stage::Node* TOVIBridgeCpp::getCurrentUserFacebookImageForGame(long long gameId) {
    return profilePicture(TOVIHost::current()->getCurrentUserFacebookImageForGame(gameId));
}

stage::Node* TOVIBridgeCpp::getOpponentFacebookImageForGame(long long gameId) {
    return profilePicture(TOVIHost::current()->getOpponentFacebookImageForGame(gameId));
}
