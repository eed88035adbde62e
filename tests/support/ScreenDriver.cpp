/*
 * Runs the game in a test process and reads back what it did. The constructor installs the host,
 * makes a fresh context, launches the app and loads the art; the destructor takes this down in a
 * fixed order. Time moves through advance, which the input object also calls to step frames for
 * its touches. Tree queries mostly forward to stage::probe, sounds and purchases are read from the
 * host's call record, and pictures pass from a capture through matchesReference to samePicture.
 * The director, the art caches and the installed host are shared by the process, which is why the
 * order of setup and teardown matters.
 */
#include "ScreenDriver.h"

#include <gtest/gtest.h>
#include <jni.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "FreshContext.h"
#include "app/AppDelegate.h"
#include "base/FileUtils.h"
#include "base/Log.h"
#include "base/Ref.h"
#include "cairo/CairoRenderer.h"
#include "cairo/Capture.h"
#include "core/Director.h"
#include "core/Label.h"
#include "core/Layer.h"
#include "core/Sprite.h"
#include "core/Texture.h"
#include "game/DisplaySettings.h"
#include "game/GameController.h"
#include "game/SceneController.h"

// The host's back button, as the app reaches it.
extern "C" JNIEXPORT jboolean JNICALL
Java_com_orvane_tovi_jni_VantorJNIBridge_canHandleBackButton(JNIEnv*, jclass);

using stage::Director;
using stage::Node;
using stage::Point;

namespace {

const char* kSheets[] = {"atlas_game_01", "atlas_game_02"};

// The art of one content scale is loaded at a time: frames of the same name
// differ in size between the two.
float& loadedArtScale() {
    // Starts at 0, which differs from a real content scale, so the first loadArt clears the
    // caches. Being static, the value outlives a driver, and a later driver at the same scale
    // keeps the cached art.
    static float scale = 0;
    return scale;
}

void loadArt(float contentScale, const std::string& language) {
    // A scale of 2 or more takes the hd art, anything below it the sd art. The search paths must
    // be set before the loads below, which name their files without a directory.
    const std::string dir =
        std::string(TOVI_GENERATED_ASSETS) + (contentScale >= 2 ? "/hd" : "/sd");
    stage::FileUtils::sharedFileUtils()->setSearchPaths({dir, std::string(TOVI_ASSETS)});
    auto* frames = stage::SpriteFrameCache::sharedSpriteFrameCache();
    if (loadedArtScale() != contentScale) {
        // Frames and textures are both dropped, so that nothing of the old scale is found under a
        // name the new scale also uses.
        frames->removeSpriteFrames();
        stage::TextureCache::sharedTextureCache()->removeAllTextures();
        loadedArtScale() = contentScale;
    }
    // The first use of the scene controller loads the sheets itself; later
    // drivers load them again after a change of scale.
    SceneController::sharedController();
    for (const char* sheet : kSheets) {
        SceneController::addSpriteFrames(std::string(sheet) + ".plist",
                                         std::string(sheet) + ".png");
    }
    // An empty language falls back to English: "" gives atlas_game_loc_en, "fr" gives
    // atlas_game_loc_fr.
    const std::string loc = "atlas_game_loc_" + (language.empty() ? "en" : language);
    SceneController::addSpriteFrames(loc + ".plist", loc + ".png");
    frames->addSpriteFramesWithFile("atlas_ftue_01.plist");
    frames->addSpriteFramesWithFile("atlas_buster_01.plist");
    DisplaySettings::init();
}

}  // namespace

// Prints the running scene's tree once per test, at its first failed assertion.
struct ScreenDriver::FailureDump : public ::testing::EmptyTestEventListener {
    const ScreenDriver* driver = nullptr;
    bool printed = false;
    void OnTestPartResult(const ::testing::TestPartResult& result) override {
        if (printed || !result.failed() || !driver) return;
        // The flag belongs to this driver's listener, so later failures print nothing more, while
        // a new driver can print again.
        printed = true;
        std::fprintf(stderr, "--- node tree at the failure ---\n%s---\n",
                     driver->dumpTree().c_str());
    }
};

ScreenDriver::ScreenDriver(InProcessHost& host) : ScreenDriver(host, Options()) {}

// The order of the steps counts. The host comes first because the launch already makes calls to
// it, and the art comes after the launch because it depends on the director's content scale.
ScreenDriver::ScreenDriver(InProcessHost& host, Options options)
    : host_(host), input_([this] { advance(); }) {
    previousHost_ = TOVIHost::install(&host_);
    context_ = std::make_unique<FreshContext>();
    Director* d = Director::sharedDirector();
    // Ends whatever an earlier user of the shared director left and drops its renderer before the
    // launch sets things up again.
    d->end();
    d->setRenderer(nullptr);
    // Set before the launch, whose call below receives just the pixel size and not the kind of
    // screen.
    GameController::sharedGame()->setIsIphone5(options.tallScreen);
    AppDelegate::applicationDidFinishLaunching(options.framePixels.width,
                                               options.framePixels.height);
    loadArt(d->getContentScaleFactor(), host_.uiLanguage);
    // Calls the app's JNI function directly, with null for the environment and the class, since no
    // Java VM is involved. The comparison turns the jboolean into a bool.
    stage::probe::setBackKeyHandler([] {
        return Java_com_orvane_tovi_jni_VantorJNIBridge_canHandleBackButton(nullptr, nullptr) ==
               JNI_TRUE;
    });
    // gtest takes ownership of an appended listener while dump_ holds it too, so the destructor
    // has to release it from the list before dump_ is destroyed.
    dump_ = std::make_unique<FailureDump>();
    dump_->driver = this;
    ::testing::UnitTest::GetInstance()->listeners().Append(dump_.get());
}

// The listener goes first, so a later failure cannot dump a scene that is being taken down. The
// director ends before the game's context is reset, and the previous host returns last.
ScreenDriver::~ScreenDriver() {
    ::testing::UnitTest::GetInstance()->listeners().Release(dump_.get());
    stage::probe::setBackKeyHandler({});
    Director::sharedDirector()->end();
    // The game goes while its host is still installed.
    context_.reset();
    TOVIHost::install(previousHost_);
}

Director* ScreenDriver::director() const {
    return Director::sharedDirector();
}

stage::Size ScreenDriver::winSize() const {
    return director()->getWinSize();
}

stage::Scene* ScreenDriver::run(stage::Scene* scene) {
    if (!scene) return nullptr;
    // A scene that is queued but not yet current counts too, so a second run before the next frame
    // replaces it instead of starting the director again.
    if (director()->getRunningScene() || director()->getNextScene()) {
        director()->replaceScene(scene);
    } else {
        director()->runWithScene(scene);
    }
    advance();
    return scene;
}

stage::Scene* ScreenDriver::showNode(Node* node) {
    stage::Scene* scene = stage::Scene::create();
    // A null node is allowed and gives an empty scene.
    if (node) scene->addChild(node, 0);
    return run(scene);
}

stage::Scene* ScreenDriver::runningScene() const {
    return director()->getRunningScene();
}

void ScreenDriver::advance(int frames) {
    for (int i = 0; i < frames; ++i) director()->mainLoop(stage::probe::Input::kFrame);
}

void ScreenDriver::advanceSeconds(float seconds) {
    // Rounds to the nearest frame: 0.5 s is 30 frames, 0.01 s is 1, and 0.005 s is none. Negative
    // times are clamped to 0.
    advance(std::max(0, static_cast<int>(std::lround(seconds / stage::probe::Input::kFrame))));
}

bool ScreenDriver::advanceUntil(const std::function<bool()>& predicate, int limitFrames) {
    for (int i = 0; i < limitFrames; ++i) {
        if (predicate()) return true;
        advance();
    }
    // One last check after the final frame. With a limit of 3 the predicate is tested up to four
    // times; with 0 it is tested once and no frame runs.
    return predicate();
}

Node* ScreenDriver::find(const std::vector<int>& tagPath, Node* root) const {
    return stage::probe::findByTagPath(root ? root : runningScene(), tagPath);
}

Node* ScreenDriver::findText(const std::string& text, Node* root) const {
    return stage::probe::findByText(root ? root : runningScene(), text);
}

bool ScreenDriver::isShown(const Node* node) const {
    return stage::probe::isShown(node, director());
}

Point ScreenDriver::worldPosition(const Node* node) const {
    return stage::probe::worldPosition(node);
}

Point ScreenDriver::worldCentre(const Node* node) const {
    return stage::probe::worldCentre(node);
}

stage::Rect ScreenDriver::worldBox(const Node* node) const {
    return stage::probe::worldBox(node);
}

// Multiplies per axis from the node up through its ancestors: a node scaled 0.5 under a parent
// scaled 2 gives 1. Rotations in between are not taken into account, and a null node gives (1, 1).
Point ScreenDriver::worldScale(const Node* node) const {
    Point s(1, 1);
    for (const Node* n = node; n; n = n->getParent()) {
        s.x *= n->getScaleX();
        s.y *= n->getScaleY();
    }
    return s;
}

float ScreenDriver::worldRotation(const Node* node) const {
    float r = 0;
    // The sum is not wrapped to a full turn: 270 under 180 gives 450.
    for (const Node* n = node; n; n = n->getParent()) r += n->getRotation();
    return r;
}

int ScreenDriver::opacity(const Node* node) const {
    // The node's own value; the opacity of its parents is not multiplied in.
    return node ? node->getOpacity() : 0;
}

std::string ScreenDriver::text(const Node* node) const {
    return stage::probe::textOf(node);
}

std::string ScreenDriver::dumpTree(const Node* root) const {
    const Node* from = root ? root : runningScene();
    return from ? stage::probe::dumpTree(from) : std::string("(no running scene)\n");
}

std::vector<int> ScreenDriver::sounds() const {
    std::vector<int> out;
    for (const HostCall& c : host_.callsNamed("playSound")) {
        // Arguments are recorded as text. A call without arguments is left out, and text that is
        // not a number would read as 0.
        if (!c.args.empty()) out.push_back(std::atoi(c.args[0].c_str()));
    }
    return out;
}

std::vector<std::string> ScreenDriver::tracking() const {
    std::vector<std::string> out;
    for (const HostCall& c : host_.callsNamed("trackCount")) {
        std::string line;
        // Joins at most the first eight arguments, without padding: "a", "", "c" gives "a||c". A
        // call without arguments still adds an empty line, so the lines match the calls one to
        // one.
        for (std::size_t i = 0; i < 8 && i < c.args.size(); ++i) line += (i ? "|" : "") + c.args[i];
        out.push_back(line);
    }
    return out;
}

std::vector<std::string> ScreenDriver::purchases() const {
    std::vector<std::string> out;
    for (const HostCall& c : host_.calls) {
        // Matches by prefix over the whole record, which keeps purchase calls of different names
        // in the order they were made.
        if (c.name.rfind("purchase", 0) != 0) continue;
        out.push_back(c.name + "(" + (c.args.empty() ? "" : c.args[0]) + ")");
    }
    return out;
}

// --- pictures ---

stage::ImageData ScreenDriver::capture() const {
    return stage::captureScene(*director());
}

stage::ImageData ScreenDriver::captureNode(Node* node, float pixelsPerPoint) const {
    return stage::captureNode(node, pixelsPerPoint);
}

std::string ScreenDriver::referenceDir() {
    return std::string(TOVI_TESTS_DIR) + "/reference";
}

bool ScreenDriver::matchesReference(const stage::ImageData& image, const std::string& name,
                                    Tolerance tolerance) const {
    std::string why;
    const bool ok = matchesReference(image, name, tolerance, why);
    // Reports a non-fatal test failure, so the test goes on. The overload with `why` reports
    // nothing to gtest and suits a test that expects a mismatch.
    if (!ok) ADD_FAILURE() << "picture " << name << ": " << why;
    return ok;
}

bool ScreenDriver::matchesReference(const stage::ImageData& image, const std::string& name,
                                    Tolerance tolerance, std::string& why) const {
    const std::string path = referenceDir() + "/" + name + ".png";
    // Checked before the update mode, so an empty capture cannot overwrite a reference.
    if (image.width <= 0 || image.height <= 0) {
        why = "nothing was drawn";
        return false;
    }
    const char* update = std::getenv("TOVI_UPDATE_REFERENCES");
    // Unset, empty and "0" mean compare; other values mean write. In write mode nothing is
    // compared and a successful save counts as a match.
    if (update && *update && std::string(update) != "0") {
        if (!stage::savePNG(image, path)) {
            why = "could not write " + path;
            return false;
        }
        std::fprintf(stderr, "wrote reference %s\n", path.c_str());
        return true;
    }
    const stage::ImageData want = stage::loadPNG(path);
    if (want.width == 0) {
        why = "no reference " + path + " (TOVI_UPDATE_REFERENCES=1 writes it)";
        return false;
    }
    if (samePicture(image, want, tolerance, why)) return true;
    why += "; actual in " + name + ".actual.png";
    // The name has no directory in front, so the file lands relative to the working directory.
    stage::savePNG(image, name + ".actual.png");
    return false;
}

bool ScreenDriver::samePicture(const stage::ImageData& image, const stage::ImageData& want,
                               Tolerance tolerance, std::string& why) {
    // The loop below indexes both buffers by the size of `image`, so unequal sizes have to be
    // turned away first.
    if (want.width != image.width || want.height != image.height) {
        why = "size " + std::to_string(image.width) + "x" + std::to_string(image.height) +
              ", reference " + std::to_string(want.width) + "x" + std::to_string(want.height);
        return false;
    }
    // Identical pictures skip the pixel loop and leave `why` untouched.
    if (image.rgba == want.rgba) return true;
    std::size_t differing = 0;
    int worst = 0;
    const std::size_t pixels = image.byteCount() / 4;
    // Raw pointers: this loop runs over every pixel of every picture test,
    // unoptimised in the sanitizer build.
    const std::uint8_t* got = image.rgba.data();
    const std::uint8_t* ref = want.rgba.data();
    // Takes one pixel of four bytes at a time, alpha included, and keeps its largest channel
    // difference. With differences 0, 30, 2 and 0 the pixel's value is 30, and it counts once
    // however many channels are off.
    for (std::size_t p = 0; p < image.byteCount(); p += 4) {
        int most = 0;
        for (std::size_t c = p; c < p + 4; ++c) {
            const int d = got[c] > ref[c] ? got[c] - ref[c] : ref[c] - got[c];
            if (d > most) most = d;
        }
        if (most > worst) worst = most;
        // Strictly greater: at the default of 24, a difference of exactly 24 still passes.
        if (most > tolerance.perChannel) ++differing;
    }
    const double share = pixels ? double(differing) / double(pixels) : 0.0;
    // At 640 x 1008 there are 645120 pixels, so the default share of 0.002 lets 1290 differ and
    // fails at 1291. The size of the worst difference does not affect the verdict; it is only
    // reported.
    if (share <= tolerance.differingShare) return true;
    char text[200];
    std::snprintf(text, sizeof text, "%zu of %zu pixels (%.3f%%) differ by more than %d (worst %d)",
                  differing, pixels, share * 100, tolerance.perChannel, worst);
    why = text;
    return false;
}
