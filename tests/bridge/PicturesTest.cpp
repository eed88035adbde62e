// Profile pictures: the centre of the host's image, or the placeholder tile.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InProcessHost.h"
#include "base/Log.h"
#include "bridge/TOVIBridgeCpp.h"
#include "core/Sprite.h"
#include "core/Texture.h"
#include "ui/ReflectionImageNode.h"

namespace {

// Images are served from the texture cache under their path, so no files are needed.
void cacheImage(const std::string& path, int w, int h) {
    // Four bytes per pixel. The factors are widened before multiplying, so the product isn't
    // computed in int. The fill value doesn't matter, as the tests compare only rectangles and
    // textures.
    stage::ImageData image;
    image.width = w;
    image.height = h;
    image.rgba.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0x7F);
    stage::TextureCache::sharedTextureCache()->addImageData(std::move(image), path);
}

// The texture and frame caches are shared by the whole process, so TearDown empties both. The test
// of the image that doesn't load depends on this: it expects no frame named tile_yellow.png.
class Pictures : public ::testing::Test {
protected:
    void TearDown() override {
        stage::TextureCache::sharedTextureCache()->removeAllTextures();
        stage::SpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFrames();
    }
    InProcessHost host;
    ScopedHost use{host};
    stage::AutoreleasePool pool;
};

struct CropCase {
    int w, h;
    stage::Rect rect;
};

// Each axis is cut on its own: the side is at most 90 and the offset is half of the rest, rounded
// down. So 120x60 gives x = 15 and a 90x60 part, 91 gives offset 0, and 301 gives 211 / 2 = 105.
// Smaller images are used whole.
TEST_F(Pictures, CropsACentredSquareOfAtMostNinety) {
    const std::vector<CropCase> cases = {
        {120, 60, stage::Rect(15, 0, 90, 60)},     {60, 60, stage::Rect(0, 0, 60, 60)},
        {90, 90, stage::Rect(0, 0, 90, 90)},       {91, 200, stage::Rect(0, 55, 90, 90)},
        {300, 301, stage::Rect(105, 105, 90, 90)}, {1, 1, stage::Rect(0, 0, 1, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const std::string path = "/pictures/" + std::to_string(c.w) + "x" + std::to_string(c.h);
        cacheImage(path, c.w, c.h);
        host.currentUserImagePath = path;
        host.opponentImagePath = path;
        for (stage::Node* node : {TOVIBridgeCpp::getCurrentUserFacebookImageForGame(4),
                                  TOVIBridgeCpp::getOpponentFacebookImageForGame(4)}) {
            // The placeholder isn't a Sprite, so a successful cast also shows that the picture was
            // used.
            auto* sprite = dynamic_cast<stage::Sprite*>(node);
            ASSERT_NE(sprite, nullptr);
            EXPECT_EQ(sprite->getTextureRect(), c.rect);
            EXPECT_EQ(sprite->getTexture(),
                      stage::TextureCache::sharedTextureCache()->textureForKey(path));
        }
    }
    EXPECT_EQ(host.last("getOpponentFacebookImageForGame")->args, (std::vector<std::string>{"4"}));
}

// No path is set on the host, so the tile is used. Its frame is 20 wide and 30 high, and the
// mirrored pair stands side by side, which gives 40x30 and two children.
TEST_F(Pictures, NoPictureGivesTheMirroredTile) {
    cacheImage("/sheet", 64, 64);
    auto* sheet = stage::TextureCache::sharedTextureCache()->textureForKey("/sheet");
    stage::SpriteFrameCache::sharedSpriteFrameCache()->addSpriteFrame(
        stage::SpriteFrame::createWithTexture(sheet, stage::Rect(0, 0, 20, 30)), "tile_yellow.png");
    stage::Node* node = TOVIBridgeCpp::getCurrentUserFacebookImageForGame(4);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(dynamic_cast<stage::Sprite*>(node), nullptr);
    EXPECT_NE(dynamic_cast<ReflectionImageNode*>(node), nullptr);
    EXPECT_EQ(node->getContentSize(), stage::Size(40, 30));
    ASSERT_EQ(node->getChildrenCount(), 2u);
}

// Nothing is cached under this path and no tile frame is registered, so both sources fail. The
// caller must still get a node, and both failures are logged.
TEST_F(Pictures, AnImageThatDoesNotLoadFallsBackToTheTile) {
    stage::LogCapture log;
    host.opponentImagePath = "/no/such/picture.png";
    stage::Node* node = TOVIBridgeCpp::getOpponentFacebookImageForGame(4);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(dynamic_cast<stage::Sprite*>(node), nullptr);
    EXPECT_TRUE(
        log.contains("TOVIBridgeCpp: cannot load the profile picture /no/such/picture.png"));
    EXPECT_TRUE(log.contains("TOVIBridgeCpp: no sprite frame tile_yellow.png"));
}

}  // namespace
