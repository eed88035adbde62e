// Profile pictures: the host names an image file; the game shows its centre.

#include <algorithm>
#include <string>

#include "base/Log.h"
#include "bridge/TOVIBridgeCpp.h"
#include "bridge/TOVIHost.h"
#include "core/Node.h"
#include "core/Sprite.h"

namespace {

const int kPictureSide = 90;

// The tile shown when there is no picture: the sheet stores its left half,
// drawn whole as the frame and its mirror image side by side, centred.
stage::Node* placeholderTile() {
    stage::Node* node = stage::Node::create();
    stage::SpriteFrame* frame =
        stage::SpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("tile_yellow.png");
    if (!frame) {
        stage::log("TOVIBridgeCpp: no sprite frame tile_yellow.png");
        return node;
    }
    const stage::Size size = frame->getOriginalSize();
    stage::Sprite* left = stage::Sprite::createWithSpriteFrame(frame);
    stage::Sprite* right = stage::Sprite::createWithSpriteFrame(frame);
    left->setPosition(-size.width / 2, 0);
    right->setScaleX(-1);
    right->setPosition(size.width / 2, 0);
    node->addChild(left, 0);
    node->addChild(right, 0);
    node->setContentSize(stage::Size(2 * size.width, size.height));
    return node;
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
