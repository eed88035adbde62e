/*
 * Builds demo screens from sprite frames and fixed coordinates, and finds them by name.
 * setUpDisplay comes first: it sets the frame, scale and design size, puts the art directory for
 * that scale at the head of the search paths and loads the common sheets into the shared frame
 * cache. buildScene then tries the builders other code has registered, next the two fixed screens,
 * and last the "sheet:" names, which load their own sheet. The fixed screens go on without a frame
 * that cannot be found, while an unknown name or sheet gives null.
 */
#include "DemoScenes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "core/Stage.h"

using namespace stage;

namespace demo {

namespace {

const char* kBold = "GothamRnd-Bold.ttf";
// Loaded once by setUpDisplay. Sheets not listed here reach the cache only when sheetScene loads
// them.
const char* kSheets[] = {"atlas_game_01.plist", "atlas_game_02.plist", "atlas_game_loc_en.plist"};

// Returns null and adds nothing when the frame is not there, so callers that scale or turn the
// sprite have to test the result first.
Sprite* sprite(Node* parent, const char* frame, float x, float y, int z = 0) {
    Sprite* s = Sprite::createWithSpriteFrameName(frame);
    if (!s) return nullptr;
    s->setPosition(x, y);
    parent->addChild(s, z);
    return s;
}

// A symmetric picture from its left half, centred on (x, y).
void mirrored(Node* parent, const char* frame, float x, float y, int z = 0) {
    Sprite* left = Sprite::createWithSpriteFrameName(frame);
    Sprite* right = Sprite::createWithSpriteFrameName(frame);
    // Both halves are tested before either is added, so half a picture is never shown.
    if (!left || !right) return;
    const float w = left->getContentSize().width;
    // Each half is moved out by half its own width so that they meet at x. With a half 20 wide and
    // x = 100, the centres are 90 and 110 and the picture covers 80 to 120.
    left->setPosition(x - w / 2, y);
    right->setPosition(x + w / 2, y);
    right->setScaleX(-1);
    parent->addChild(left, z);
    parent->addChild(right, z);
}

// The default z of 2 puts text above the plates drawn at 1. Null when the label cannot be made, as
// with sprite().
LabelTTF* label(Node* parent, const std::string& text, float size, float x, float y,
                Color3B colour = Color3B{255, 255, 255}, int z = 2) {
    LabelTTF* l = LabelTTF::create(text, kBold, size);
    if (!l) return nullptr;
    l->setPosition(x, y);
    l->setColor(colour);
    parent->addChild(l, z);
    return l;
}

// A screen shaped like a turn of the game: the board of tiles, the score
// header, the currency bar, the keyboard and the action bar.
Scene* boardScene() {
    Scene* scene = Scene::create();
    const Size win = Director::sharedDirector()->getWinSize();
    sprite(scene, "gameboard_bg.png", win.width / 2, win.height / 2, -1);

    // Score header and currency bar.
    sprite(scene, "subheader_score_bg.png", win.width / 2, win.height - 60, 1);
    mirrored(scene, "subheader_bg_01.png", win.width / 2, win.height - 21, 1);
    sprite(scene, "common_icon_coin_sm.png", win.width * 0.37f, win.height - 22, 2);
    label(scene, "1,250", 14, win.width * 0.45f, win.height - 22);
    label(scene, "YOU  2,300", 13, win.width * 0.25f, win.height - 60);
    label(scene, "ANNA  1,900", 13, win.width * 0.75f, win.height - 60);
    LabelBMFont* round = LabelBMFont::create("ROUND 1", "bitmapfont_pusab_40.fnt");
    if (round) {
        round->setPosition(win.width / 2, win.height - 88);
        round->setScale(0.5f);
        scene->addChild(round, 3);
    }

    // The board: four rows of ten cells, a phrase on the middle rows.
    Node* board = Node::create();
    // Ties the board to the top edge: the row at y 390 lands 160 below the top at any height, for
    // example at 344 on a screen 504 high. The keyboard and action bar count from the bottom, so a
    // lower screen brings them closer to the board.
    board->setPosition(0, win.height - 504 - 46);
    scene->addChild(board, 1);
    const char* rows[] = {"", "SPIN THE", "WHEEL OF", "WORDS"};
    for (int r = 0; r < 4; ++r) {
        const std::string text = rows[r];
        // Centres the text in ten cells; an odd remainder goes to the right. "SPIN THE" has 8
        // characters and starts at column 1, "WORDS" has 5 and starts at column 2, with three
        // cells free after it.
        const int start = (10 - int(text.size())) / 2;
        for (int c = 0; c < 10; ++c) {
            const float x = float(20 + 31 * c), y = float(390 - 32 * r);
            const int i = c - start;
            // The index is negative left of the text, so the range test has to come before the
            // lookup. An empty row fails it in each column and comes out as empty cells.
            const char ch = (i >= 0 && i < int(text.size())) ? text[std::size_t(i)] : ' ';
            if (ch == ' ') {
                sprite(board, "tile_empty.png", x, y);
            } else if ((c + r) % 3 == 0) {
                // Leaves some letters unturned in a fixed diagonal pattern. In the second row (r =
                // 1), S at column 1 gives 2 and is shown, while P at column 2 gives 3 and stays
                // blank.
                sprite(board, "tile_blank.png", x, y);
            } else {
                mirrored(board, "tile_yellow.png", x, y);
                label(board, std::string(1, ch), 20, x, y - 2, Color3B{40, 40, 60});
            }
        }
    }

    // Keyboard: three rows of seven keys.
    const char* keys = "BCDFGHJKLMNPQRSTVWXYZ";
    // The count must match the 21 letters in keys. The remainder by 7 is the column and the
    // quotient the row: k = 8, the letter L, lands in column 1 of row 1, at x 72 and y 106.
    for (int k = 0; k < 21; ++k) {
        const float x = float(28 + 44 * (k % 7)), y = float(150 - 44 * (k / 7));
        // Key pictures are left halves.
        mirrored(
            scene,
            k % 5 == 3 ? "keyboard_button_yellow_used_down.png" : "keyboard_button_yellow_up.png",
            x, y, 1);
        label(scene, std::string(1, keys[k]), 20, x, y, Color3B{60, 40, 0}, 3);
    }

    // Action bar and a few turned things.
    const char* actions[] = {"action_button_vowel_up.png", "action_spin_button_up.png",
                             "action_button_powerup_up.png"};
    for (int a = 0; a < 3; ++a) {
        // The offsets are -111, 0 and 111 from the middle, which puts the buttons at 49, 160 and
        // 271 on a screen 320 wide.
        Sprite* button = sprite(scene, actions[a], win.width / 2 + float(111 * (a - 1)), 218, 2);
        if (button) button->setScale(a == 1 ? 0.8f : 0.7f);
    }
    // The z values from 4 to 7 stack the rays, the big tile, its letter and the mark in that
    // order.
    Sprite* rays = sprite(scene, "tile_yellow_big_rays.png", win.width / 2, 300, 4);
    if (rays) {
        rays->setRotation(22.5f);
        rays->setOpacity(160);
        rays->setScale(0.6f);
    }
    Sprite* big = sprite(scene, "tile_yellow_big.png", win.width / 2, 300, 5);
    if (big) {
        big->setRotation(-7);
        big->setScale(0.6f);
        // The letter is a child of the scene, not of the tile, so it does not follow the tile's
        // rotation and has to be given the same -7 degrees.
        LabelTTF* letter = label(scene, "E", 44, win.width / 2, 300, Color3B{40, 40, 60}, 6);
        if (letter) letter->setRotation(-7);
    }
    Sprite* mark = sprite(scene, "result_yes.png", win.width / 2 + 26, 326, 7);
    if (mark) mark->setScale(0.5f);
    return scene;
}

// The wheel strip seen through its cover.
Scene* wheelScene() {
    Scene* scene = Scene::create();
    const Size win = Director::sharedDirector()->getWinSize();
    sprite(scene, "gameboard_bg.png", win.width / 2, win.height / 2, -1);
    // The window runs from y 28 to 390. The blocks below are centred at 20, 100 and so on up to
    // 420, so the first and last are cut by its edges. The strip is laid out around x 160, for a
    // design width of 320.
    ClippingRectNode* clip = ClippingRectNode::create(Rect(0, 28, 320, 362));
    scene->addChild(clip, 1);
    const struct {
        const char* bg;
        const char* value;
    } blocks[] = {{"spinner_item_bg_blue.png", "spinner_value_500.png"},
                  {"spinner_item_bg_purple.png", "spinner_value_800.png"},
                  {"spinner_item_bg_black.png", "spinner_value_busted.png"},
                  {"spinner_item_bg_orange.png", "spinner_value_1000.png"},
                  {"spinner_item_bg_white.png", "spinner_value_5000.png"},
                  {"spinner_item_bg_red.png", "spinner_value_loseaturn.png"}};
    for (int i = 0; i < 6; ++i) {
        const float y = float(20 + 80 * i);
        sprite(clip, blocks[i].bg, 160, y);
        Sprite* v = sprite(clip, blocks[i].value, 160, y, 1);
        // Converting one side to std::string makes this a comparison of text; two character
        // pointers would be compared by address.
        if (v && blocks[i].bg == std::string("spinner_item_bg_white.png")) {
            v->setColor(Color3B{200, 40, 40});
        }
    }
    Node* cover = Node::create();
    scene->addChild(cover, 10);
    // 209 is the middle of the clipped window, 28 + 362 / 2, so moving the window means moving the
    // cover and the clickers too.
    mirrored(cover, "spinner_cover_bg.png", 160, 209);
    Sprite* flap = sprite(scene, "spinner_clicker_left.png", 35, 209, 11);
    if (flap) flap->setRotation(-20);
    sprite(scene, "spinner_clicker_right.png", 285, 209, 11);
    Sprite* ff = sprite(scene, "button_fastforward_up.png", 290, 30, 12);
    if (ff) ff->setFlipX(true);
    LayerColor* dim = LayerColor::create(Color4B{0, 0, 0, 90}, win.width, 40);
    // The layer is placed by its lower left corner, so this covers the top 40 units, and the label
    // at height - 20 sits in the middle of the band.
    dim->setPosition(0, win.height - 40);
    scene->addChild(dim, 20);
    label(scene, "FLICK THE WHEEL", 16, win.width / 2, win.height - 20, Color3B{255, 230, 120}, 21);
    return scene;
}

// Every frame of one sheet in a grid, each with its name.
Scene* sheetScene(const std::string& sheet) {
    FileUtils* files = FileUtils::sharedFileUtils();
    const std::string plist = sheet + ".plist";
    const std::string path = files->fullPathForFilename(plist);
    if (!files->isFileExist(path)) {
        stage::log("demo: no sheet %s", plist.c_str());
        return nullptr;
    }
    // The frames go into the shared cache, where the sprites below look them up by name. The file
    // is then read again as a dictionary, to get the list of names.
    SpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(plist);
    Dictionary* dict = files->createDictionaryWithContentsOfFile(path);
    Dictionary* frames = dict->get<Dictionary>("frames");
    if (!frames || frames->empty()) return nullptr;
    Scene* scene = Scene::create();
    const Size win = Director::sharedDirector()->getWinSize();
    scene->addChild(LayerColor::create(Color4B{236, 238, 244, 255}), -1);
    const int n = int(frames->count());
    // Picks a column count that makes cells about square, but at least 2. For 25 frames on 320 by
    // 504 the root is about 3.98, so 4 columns of 80.
    const int cols = std::max(2, int(std::ceil(std::sqrt(float(n) * win.width / win.height))));
    const float cell = win.width / float(cols);
    const int rowsFit = int(win.height / cell);
    // Square cells are kept if enough rows fit; otherwise the height is divided among the rows
    // needed. With 25 frames in 4 columns only 6 rows of 80 fit, room for 24, so 7 rows of 72 are
    // used.
    const float cellH = rowsFit * cols >= n ? cell : win.height / std::ceil(float(n) / float(cols));
    int i = 0;
    for (const std::string& name : frames->keys()) {
        Sprite* s = Sprite::createWithSpriteFrameName(name);
        // Leaves before i is advanced, so a frame without a sprite takes no cell.
        if (!s) continue;
        // Cells fill from left to right and from the top down; y grows upwards, hence the
        // subtraction. The picture sits a little above the middle of its cell to leave room for
        // the name.
        const float x = cell * (float(i % cols) + 0.5f),
                    y = win.height - cellH * (float(i / cols) + 0.45f);
        const Size size = s->getContentSize();
        // Shrinks to 90% of the cell's width and 70% of its height, and never enlarges. In a cell
        // of 80 by 72, a picture of 200 by 100 gets min(1, 0.36, 0.504) = 0.36.
        const float k = std::min({1.0f, cell * 0.9f / size.width, cellH * 0.7f / size.height});
        s->setScale(k);
        s->setPosition(x, y);
        scene->addChild(s, 1);
        LabelTTF* caption = LabelTTF::create(name, "GothamNarrow-Medium.ttf", 7);
        if (!caption) continue;
        caption->setColor(Color3B{60, 60, 80});
        caption->setPosition(x, y - cellH * 0.42f);
        // A name wider than 95% of the cell is shrunk to fit: 152 wide in a cell of 80 gives 0.5.
        // The inner max keeps a caption of no width from causing a division by zero.
        caption->setScale(
            std::min(1.0f, cell * 0.95f / std::max(1.0f, caption->getContentSize().width)));
        scene->addChild(caption, 2);
        ++i;
    }
    return scene;
}

}  // namespace

// False means the art directory lacks its first sheet. The display sizes and search paths have
// already been changed by then and are not put back.
bool setUpDisplay(const Display& display, const std::string& generatedAssets) {
    Director* director = Director::sharedDirector();
    director->setFrameSize(display.framePixels);
    director->setContentScaleFactor(display.contentScale);
    director->setDesignResolutionSize(display.design.width, display.design.height,
                                      ResolutionPolicy::ShowAll);
    const std::string dir = generatedAssets + (display.contentScale >= 2 ? "/hd" : "/sd");
    FileUtils* files = FileUtils::sharedFileUtils();
    // This scale's art first; the other scale's directory must not shadow it.
    std::vector<std::string> paths;
    // Both scale directories are dropped before the right one is put in front, so calling this
    // again, even with another scale, does not pile up entries. Other paths keep their order.
    for (const std::string& p : files->getSearchPaths()) {
        if (p != generatedAssets + "/sd" && p != generatedAssets + "/hd") paths.push_back(p);
    }
    paths.insert(paths.begin(), dir);
    files->setSearchPaths(paths);
    if (!files->isFileExist(dir + "/atlas_game_01.plist")) {
        stage::log("demo: no generated art in %s", dir.c_str());
        return false;
    }
    // Has to follow setSearchPaths, because the sheets are given by bare name and are found
    // through those paths.
    for (const char* sheet : kSheets) {
        SpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(sheet);
    }
    return true;
}

namespace {

// The map lives inside the function so that it is built on first use. Scenes are registered while
// other files' globals are being initialised, in an order C++ does not fix between files, and a
// global map here might not exist yet.
std::map<std::string, std::function<Scene*()>>& registered() {
    static std::map<std::string, std::function<Scene*()>> scenes;
    return scenes;
}

}  // namespace

// Registering a name again replaces the earlier builder.
void registerScene(const std::string& name, std::function<Scene*()> build) {
    registered()[name] = std::move(build);
}

// Built-in names come first, then the registered ones in the map's sorted order. The sheets listed
// are a selection: buildScene takes any sheet whose file can be found.
std::vector<std::string> sceneNames() {
    std::vector<std::string> names = {"board",
                                      "wheel",
                                      "sheet:atlas_game_01",
                                      "sheet:atlas_game_02",
                                      "sheet:atlas_game_loc_en",
                                      "sheet:atlas_ftue_01",
                                      "sheet:atlas_buster_01"};
    for (const auto& entry : registered()) {
        // A registered scene may bear a built-in name, which would otherwise be listed twice.
        if (std::find(names.begin(), names.end(), entry.first) == names.end())
            names.push_back(entry.first);
    }
    return names;
}

Scene* buildScene(const std::string& name) {
    // Looked up before the built-in names, so a scene registered as "board" takes the place of the
    // one here.
    auto found = registered().find(name);
    if (found != registered().end()) return found->second();
    if (name == "board") return boardScene();
    if (name == "wheel") return wheelScene();
    // True only when the name begins with "sheet:", whose six characters are then cut off:
    // "sheet:atlas_ftue_01" leaves "atlas_ftue_01".
    if (name.rfind("sheet:", 0) == 0) {
        const std::string sheet = name.substr(6);
        // Only a bare sheet name is accepted; sheetScene adds the extension and finds the file
        // through the search paths.
        if (sheet.empty() || sheet.find('/') != std::string::npos) {
            stage::log("demo: bad sheet name \"%s\"", sheet.c_str());
            return nullptr;
        }
        return sheetScene(sheet);
    }
    stage::log("demo: no scene named \"%s\"", name.c_str());
    return nullptr;
}

}  // namespace demo
