/*
 * Checks when a category reports its promotional art as usable and which sprites it then hands
 * out. The fixture writes a frame map to disk, puts a matching texture in the shared cache and has
 * the scripted host offer one category with id 30. A test describes the art with setPromo, asks
 * areAssetsAvailableForCustomCategory, and then looks at the answer and at the file checks the
 * host recorded.
 */
#include <cstdio>
#include <fstream>
#include <string>

#include "ContentFixture.h"
#include "base/FileUtils.h"
#include "base/Value.h"
#include "content/CategoryManager.h"
#include "core/Renderer.h"
#include "core/Sprite.h"
#include "core/Texture.h"

namespace {

// A promotional atlas in the writable cache directory: a frame map naming
// two frames, and its texture (registered with the texture cache directly,
// so no image decoder is needed).
class PromoArtTest : public ScriptedHostTest {
protected:
    PromoArtTest() {
        // The test name keeps the directories apart, because both tests write a sponsor.plist and
        // register a texture under its path.
        dir = ::testing::TempDir() + "promo_cache_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::remove((dir + "/sponsor.plist").c_str());
        std::string mk = "mkdir -p '" + dir + "'";
        EXPECT_EQ(std::system(mk.c_str()), 0);
        stage::FileUtils::sharedFileUtils()->setWritablePath(dir);
        // The temporary stream closes at the end of this statement, so the map is complete before
        // a test reads it. Its textureFileName points outside the directory, yet the first test
        // expects sponsor.png beside the map to be asked for.
        std::ofstream(dir + "/sponsor.plist")
            << R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict>
<key>frames</key><dict>
<key>sponsor_center.png</key><dict><key>x</key><integer>0</integer><key>y</key><integer>0</integer>
<key>width</key><integer>4</integer><key>height</key><integer>4</integer></dict>
<key>sponsor_bg.png</key><dict><key>x</key><integer>4</integer><key>y</key><integer>0</integer>
<key>width</key><integer>4</integer><key>height</key><integer>4</integer></dict>
</dict>
<key>metadata</key><dict><key>format</key><integer>0</integer>
<key>textureFileName</key><string>../../elsewhere.png</string></dict>
</dict></plist>)";
        stage::ImageData image;
        image.width = 8;
        image.height = 4;
        // 8 x 4 pixels of 4 bytes make 128 bytes, and the two 4 x 4 frames at x 0 and x 4 cover
        // them exactly.
        image.rgba.assign(8 * 4 * 4, 255);
        stage::TextureCache::sharedTextureCache()->addImageData(image, dir + "/sponsor.png");

        HostCategoryGood g;
        g.code = "promo";
        g.name = "Promo";
        g.categoryID = 30;
        host.categoryGoods = std::vector<HostCategoryGood>{g};
        category = CategoryManager::sharedManager()->getCategory(30);
    }

    void setPromo(const std::string& atlas, const std::string& center) {
        stage::Dictionary* promo = stage::Dictionary::create();
        promo->setObject(stage::String::create(atlas), "atlas");
        promo->setObject(stage::String::create(center), "center_img");
        promo->setObject(stage::String::create("sponsor_bg.png"), "bg");
        promo->setObject(stage::String::create(""), "fill");
        category->setPromoDict(promo);
        // Without this a category that had loaded once would answer true straight away and skip
        // the new description.
        category->setAreAssetsLoaded(false);
    }

    std::string dir;
    Category* category = nullptr;
};

TEST_F(PromoArtTest, ArtIsAvailableWhenEveryNamedFrameIsInTheAtlas) {
    setPromo("sponsor", "sponsor_center.png");
    ASSERT_TRUE(category->areAssetsAvailableForCustomCategory());
    EXPECT_TRUE(category->getAreAssetsLoaded());
    EXPECT_EQ(host.callsNamed("checkFileAvailable").at(0).args.at(0), dir + "/sponsor.plist");
    EXPECT_EQ(host.callsNamed("checkFileAvailable").at(1).args.at(0), dir + "/sponsor.png");
    stage::Sprite* center = category->getPromoCenterImg();
    ASSERT_NE(center, nullptr);
    EXPECT_EQ(category->getPromoFillImg(), nullptr);    // empty text: none
    EXPECT_EQ(category->getPromoFillBGImg(), nullptr);  // missing: none
    EXPECT_NE(category->getPromoBGImg(), nullptr);

    // Once loaded, the host is not asked again.
    host.clearCalls();
    EXPECT_TRUE(category->areAssetsAvailableForCustomCategory());
    EXPECT_EQ(host.count("checkFileAvailable"), 0u);
}

TEST_F(PromoArtTest, MissingFramesOrFilesMeanNoArt) {
    // Both files are present here, so one unknown frame name is enough to refuse the whole set.
    setPromo("sponsor", "not_in_the_atlas.png");
    EXPECT_FALSE(category->areAssetsAvailableForCustomCategory());

    setPromo("sponsor", "sponsor_center.png");
    // The texture is still in the cache, but the host's answer about the file decides.
    host.missingFiles = {dir + "/sponsor.png"};
    EXPECT_FALSE(category->areAssetsAvailableForCustomCategory());

    host.missingFiles.clear();
    // No file is missing any more, so the refusal comes from the atlas name alone, and the zero
    // count shows it happens before the host is asked.
    setPromo("../sponsor", "sponsor_center.png");
    host.clearCalls();
    EXPECT_FALSE(category->areAssetsAvailableForCustomCategory());
    EXPECT_EQ(host.count("checkFileAvailable"), 0u);

    category->setPromoDict(nullptr);
    EXPECT_FALSE(category->areAssetsAvailableForCustomCategory());
}

}  // namespace
