/*
 * Runs one wheel: it builds the rows for the current round, answers the strip's questions about
 * them and turns the row the strip lands on into a score or a bonus. Strip and landing code both
 * index wheelBlocks_, so the strip must be reloaded when those rows are swapped. A landing counts
 * just while awaitingResult_ is set; allowSpinnerTouch sets it and the landing clears it.
 * bonusBusterType_ decides how a landing is scored. Later steps are delayed actions on the wheel
 * layer's node.
 */
#include "game/SpinnerController.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "base/FileUtils.h"
#include "base/Log.h"
#include "base/NotificationCenter.h"
#include "bridge/TOVIBridgeCpp.h"
#include "content/ContentPath.h"
#include "core/Action.h"
#include "core/Director.h"
#include "core/Sprite.h"
#include "game/DisplaySettings.h"
#include "game/GameController.h"
#include "game/ProtoSpinner.h"
#include "game/ProtoSpinnerManager.h"
#include "game/SceneController.h"
#include "records/GameData.h"
#include "records/MoveData.h"
#include "screen/GameScene.h"
#include "ui/StyledLabelTTF.h"
#include "ui/Styles.h"
#include "ui/TableBlockStyled.h"

namespace {

// Strips on a tall screen are as high as on a short one.
constexpr float kTallScreenExtra = 88.0f;
constexpr float kAllowTouchDelay = 1.0f;
constexpr float kBusterDelay = 2.0f;
constexpr float kHideDelay = 1.5f;
constexpr float kBlinkSeconds = 1.5f;
constexpr unsigned kBlinkTimes = 6;
constexpr float kBackgroundScaleX = 1.2f;

struct TutorialBlock {
    int value;
    SpinnerBlockColor color;
};
// The tutorial's wheel in display order. buildWheelBlocks returns before its random turn, so these
// sixteen rows keep this order.
constexpr TutorialBlock kTutorialWheel[] = {
    {900, SpinnerBlockColorPurple}, {500, SpinnerBlockColorBlue},
    {800, SpinnerBlockColorPurple}, {1000, SpinnerBlockColorOrange},
    {700, SpinnerBlockColorPurple}, {500, SpinnerBlockColorBlue},
    {900, SpinnerBlockColorPurple}, {5000, SpinnerBlockColorWhite},
    {600, SpinnerBlockColorBlue},   {700, SpinnerBlockColorPurple},
    {500, SpinnerBlockColorBlue},   {2500, SpinnerBlockColorOrange},
    {800, SpinnerBlockColorPurple}, {500, SpinnerBlockColorBlue},
    {700, SpinnerBlockColorPurple}, {1000, SpinnerBlockColorOrange},
};

// A draw from the library's one random source, in [0, n).
unsigned draw(unsigned n) {
    // n must not be 0. The cast keeps a negative random number from giving a negative remainder:
    // -1 becomes 4294967295, and modulo 3 that is 0.
    return static_cast<std::uint32_t>(TOVIBridgeCpp::getRandomInt()) % n;
}

std::string decimal(long long v) {
    return std::to_string(v);
}

GameScene* runningGameScene() {
    SceneController* sc = SceneController::sharedController();
    // Null while another scene, such as the store, is the running one, even though the game scene
    // still exists.
    return sc->isGameSceneRunning() ? sc->getGameScene() : nullptr;
}

// The value a row stands for when its picture cannot be drawn.
std::string fallbackText(WheelBlockData* data) {
    ProtoSpinnerBlock* block = data->getSpinnerBlock();
    if (!block) return std::string();
    // A custom block's text says more than its number; without a text the number is shown, as for
    // the other types.
    if (block->isCustom() && !block->getCustomText().empty()) return block->getCustomText();
    return decimal(block->getValue());
}

stage::Node* wheelLabel(const std::string& text) {
    return StyledLabelTTF::create(text, Styles::fontStyle(StyleRole::WheelFont));
}

// A picture from the writable cache directory; none for a name that is not a
// plain file name or a file that does not load.
stage::Sprite* cacheSprite(const std::string& name) {
    const std::string path =
        ContentPath::join(stage::FileUtils::sharedFileUtils()->getWritablePath(), name);
    if (path.empty()) {
        stage::log("SpinnerController: cache file name \"%s\" refused", name.c_str());
        return nullptr;
    }
    stage::Sprite* sprite = stage::Sprite::create(path);
    if (!sprite) stage::log("SpinnerController: cache file \"%s\" did not load", name.c_str());
    return sprite;
}

}  // namespace

SpinnerController* SpinnerController::controllerWithLayer(SpinnerView* layer) {
    auto* c = new SpinnerController();
    // A failed init is deleted directly, as it is not autoreleased yet. A caller that keeps the
    // controller must retain it.
    if (c->initWithLayer(layer)) {
        c->autorelease();
        return c;
    }
    delete c;
    return nullptr;
}

bool SpinnerController::initWithLayer(SpinnerView* layer) {
    if (!layer) return false;
    stage::Size size = stage::Director::sharedDirector()->getWinSize();
    if (TOVIBridgeCpp::isIphone5()) size.height -= kTallScreenExtra;
    delegate_ = layer;
    tableLayer_ = layer->createStrip(this, size);
    if (!tableLayer_ || !tableLayer_->getStripNode()) return false;
    stripNode_ = tableLayer_->getStripNode();
    // The strip node is also the sender the observer below is tied to, so it is held until the
    // destructor has removed that observer.
    stripNode_->retain();
    wheelBlocks_ = stage::Array::create();
    wheelBlocks_->retain();
    buildWheelBlocks();
    // The strip posts its own rest with itself as the object, so another
    // wheel's strip never reaches this controller.
    stage::NotificationCenter::sharedNotificationCenter()->addObserver(
        this, kFinishedSpinning, [this](stage::Ref* sender) { finishedSpinning(sender); },
        stripNode_);
    return true;
}

SpinnerController::~SpinnerController() {
    // The observer's callback holds a plain pointer to this controller, so it has to be removed
    // before the members go.
    stage::NotificationCenter::sharedNotificationCenter()->removeAllObservers(this);
    stage::safeRelease(stripNode_);
    stage::safeRelease(wheelBlocks_);
}

// --- the wheel ---

WheelBlockData* SpinnerController::addBlock(stage::Array* rows, ProtoSpinnerBlock* block,
                                            int shownValue) {
    WheelBlockData* data = WheelBlockData::wheelBlockData();
    data->setSpinnerBlock(block);
    data->setDataType(DataTypeFrameName);
    // shownValue only picks the picture. Scoring reads the block's own value, so a busted row can
    // show the busted picture whatever value the block carries.
    data->setBlockDisplay(getValueAssetCCString(shownValue));
    data->setBgImgName(getBlockColorAssetCCString(block->getBlockColor()));
    rows->addObject(data);
    return data;
}

void SpinnerController::buildWheelBlocks() {
    // The array is emptied and refilled, not replaced, so the one retained at init stays in use.
    wheelBlocks_->removeAllObjects();
    GameController* gc = GameController::sharedGame();
    if (gc->getInTutorial()) {
        for (const TutorialBlock& t : kTutorialWheel) {
            ProtoSpinnerBlock* block = ProtoSpinnerBlock::protoSpinnerBlock();
            block->setBlockType(SpinnerBlockNumber);
            block->setValue(t.value);
            block->setBlockColor(t.color);
            addBlock(wheelBlocks_, block, t.value);
        }
        return;
    }

    // Starts over for the new round, so a higher value from an earlier wheel does not linger.
    highestValue_ = 0;
    const int round = static_cast<int>(gc->getCurrentRound());
    ProtoSpinner* wheel = ProtoSpinnerManager::sharedManager()->getSpinnerByRound(round);
    if (!wheel || !wheel->getBlocks()) {
        stage::log("SpinnerController: no wheel for round %d", round);
        return;
    }
    int busted = 0;
    int lost = 0;
    for (stage::Ref* r : *wheel->getBlocks()) {
        auto* block = dynamic_cast<ProtoSpinnerBlock*>(r);
        if (!block) continue;
        switch (block->getBlockType()) {
            case SpinnerBlockCustom: {
                // A custom block with any of its four files missing gets no row. The tests in this
                // switch must agree with isWheelAvailable, which predicts whether a row will
                // exist.
                if (!areAssetsAvailableForCustomSpinnerBlock(block)) break;
                WheelBlockData* data = WheelBlockData::wheelBlockData();
                data->setSpinnerBlock(block);
                data->setDataType(DataTypeCacheFile);
                data->setBlockDisplay(block->getCustomSpinAssetFG());
                data->setBgImgName(block->getCustomSpinAssetBG());
                wheelBlocks_->addObject(data);
                break;
            }
            case SpinnerBlockBusted:
                // Each earlier bust of the player takes one busted block off,
                // from the front.
                if (++busted > gc->getTimesBusted()) addBlock(wheelBlocks_, block, kShownBusted);
                break;
            case SpinnerBlockLoseSpin:
                // With one lost spin so far and two such blocks, the first counts 1 > 1 and is
                // left off, the second counts 2 > 1 and is shown.
                if (++lost > gc->getTimesLostSpin()) addBlock(wheelBlocks_, block, kShownLoseSpin);
                break;
            case SpinnerBlockBonus:
                addBlock(wheelBlocks_, block, kShownBonus);
                break;
            case SpinnerBlockNumber:
            default:
                addBlock(wheelBlocks_, block, block->getValue());
                // Number blocks alone raise the maximum; the values of custom and bonus blocks do
                // not count here.
                highestValue_ = std::max(highestValue_, block->getValue());
                break;
        }
    }
    const std::size_t n = wheelBlocks_->count();
    if (n == 0) {
        // Nothing to rotate and nothing to land on.
        stage::log("SpinnerController: the wheel of round %d has no block to show", round);
        return;
    }
    // Turns the ring by a random number of places, from 0 to n - 1. Rows A B C D with one turn
    // become B C D A, so neighbours stay neighbours and only the starting row differs.
    const unsigned turns = draw(static_cast<unsigned>(n));
    for (unsigned i = 0; i < turns; ++i) {
        // Holds the row while it is in no array; the array's reference may be the last one, and
        // removal would then free it.
        stage::RefPtr<stage::Ref> first(wheelBlocks_->objectAtIndex(0));
        wheelBlocks_->removeObjectAtIndex(0);
        wheelBlocks_->addObject(first.get());
    }
}

// Applies the same tests as buildWheelBlocks without making rows, and stops at the first block
// that would get one. A change to either function's tests belongs in both.
bool SpinnerController::isWheelAvailable() {
    GameController* gc = GameController::sharedGame();
    if (gc->getInTutorial()) return true;
    ProtoSpinner* wheel = ProtoSpinnerManager::sharedManager()->getSpinnerByRound(
        static_cast<int>(gc->getCurrentRound()));
    if (!wheel || !wheel->getBlocks()) return false;
    int busted = 0;
    int lost = 0;
    for (stage::Ref* r : *wheel->getBlocks()) {
        auto* block = dynamic_cast<ProtoSpinnerBlock*>(r);
        if (!block) continue;
        switch (block->getBlockType()) {
            case SpinnerBlockCustom:
                if (areAssetsAvailableForCustomSpinnerBlock(block)) return true;
                break;
            case SpinnerBlockBusted:
                if (++busted > gc->getTimesBusted()) return true;
                break;
            case SpinnerBlockLoseSpin:
                if (++lost > gc->getTimesLostSpin()) return true;
                break;
            // Number and bonus blocks get a row whatever the player's history, so one of them is
            // enough.
            default:
                return true;
        }
    }
    return false;
}

bool SpinnerController::buildHighRollerWheelBlocks() {
    ProtoSpinner* wheel = ProtoSpinnerManager::sharedManager()->getSpinnerByRound(kHighRollerRound);
    // Rows are gathered apart from wheelBlocks_, so on failure the shown wheel and its highest
    // value stay untouched and can serve for free spins.
    stage::Array* rows = stage::Array::create();
    // Starts from the current wheel's maximum, so the result covers both: 5000 before and 3000
    // here gives 5000.
    int highest = highestValue_;
    if (wheel && wheel->getBlocks()) {
        for (stage::Ref* r : *wheel->getBlocks()) {
            auto* block = dynamic_cast<ProtoSpinnerBlock*>(r);
            if (!block) continue;
            switch (block->getBlockType()) {
                case SpinnerBlockCustom:
                // Leaving bonus blocks out means a high-roller spin cannot land on another bonus.
                case SpinnerBlockBonus:
                    break;
                case SpinnerBlockBusted:
                    // Unlike on the round's own wheel, earlier busts and lost spins take no blocks
                    // off here.
                    addBlock(rows, block, kShownBusted);
                    break;
                case SpinnerBlockLoseSpin:
                    addBlock(rows, block, kShownLoseSpin);
                    break;
                case SpinnerBlockNumber:
                default:
                    addBlock(rows, block, block->getValue());
                    highest = std::max(highest, block->getValue());
                    break;
            }
        }
    }
    if (rows->empty()) {
        stage::log("SpinnerController: no high-roller wheel to show");
        return false;
    }
    wheelBlocks_->removeAllObjects();
    // Refills the array the strip reads, so the caller must reload the table before the next spin.
    wheelBlocks_->addObjectsFromArray(rows);
    highestValue_ = highest;
    return true;
}

const std::string& SpinnerController::getValueAssetCCString(int value) {
    // Names are built once per value and kept. The returned reference points into the map.
    auto it = valueAssetMap_.find(value);
    if (it != valueAssetMap_.end()) return it->second;
    std::string name;
    // These two shown values stand for pictures with their own names and must be tested before the
    // number format. kShownBonus has no branch, so its picture is named by its number.
    if (value == kShownLoseSpin) {
        name = "spinner_value_loseaturn.png";
    } else if (value == kShownBusted) {
        name = "spinner_value_busted.png";
    } else {
        char buf[48];
        // The longest int takes 11 characters, so the name needs at most 29 plus the end mark and
        // fits the buffer.
        std::snprintf(buf, sizeof buf, "spinner_value_%d.png", value);
        name = buf;
    }
    return valueAssetMap_.emplace(value, name).first->second;
}

const std::string& SpinnerController::getBlockColorAssetCCString(SpinnerBlockColor color) {
    auto it = blockColorAssetMap_.find(color);
    if (it != blockColorAssetMap_.end()) return it->second;
    // Blue is the default: it serves the blue colour itself, a block without a colour and a number
    // outside the enum.
    const char* name = "spinner_item_bg_blue.png";
    switch (color) {
        case SpinnerBlockColorRed:
            name = "spinner_item_bg_red.png";
            break;
        case SpinnerBlockColorOrange:
            name = "spinner_item_bg_orange.png";
            break;
        case SpinnerBlockColorGreen:
            name = "spinner_item_bg_green.png";
            break;
        case SpinnerBlockColorPurple:
            name = "spinner_item_bg_purple.png";
            break;
        case SpinnerBlockColorViolet:
            name = "spinner_item_bg_violet.png";
            break;
        case SpinnerBlockColorBlack:
            name = "spinner_item_bg_black.png";
            break;
        case SpinnerBlockColorWhite:
            name = "spinner_item_bg_white.png";
            break;
        case SpinnerBlockColorLightBlue:
            name = "spinner_item_bg_lightblue.png";
            break;
        case SpinnerBlockColorNone:
        case SpinnerBlockColorBlue:
        default:
            break;
    }
    return blockColorAssetMap_.emplace(color, name).first->second;
}

bool SpinnerController::areAssetsAvailableForCustomSpinnerBlock(ProtoSpinnerBlock* block) {
    if (!block) return false;
    const std::string names[] = {block->getCustomSpinAssetFG(), block->getCustomSpinAssetBG(),
                                 block->getCustomAtlasImageName(), block->getCustomAtlasMapName()};
    const std::string dir = stage::FileUtils::sharedFileUtils()->getWritablePath();
    // Empty names are sorted out first, so a block that simply lacks art is passed over without a
    // log line or a file check.
    for (const std::string& name : names) {
        if (name.empty()) return false;
    }
    for (const std::string& name : names) {
        const std::string path = ContentPath::join(dir, name);
        // An empty path means the name was not a plain file name, which is logged, unlike a file
        // that is merely not there.
        if (path.empty()) {
            stage::log("SpinnerController: custom block file name \"%s\" refused", name.c_str());
            return false;
        }
        if (!TOVIBridgeCpp::checkFileAvailable(path)) return false;
    }
    return true;
}

// --- the strip's questions ---

float SpinnerController::heightForRow(SpinnerStrip*, unsigned, unsigned) {
    return DisplaySettings::SpinnerBlockHeight;
}

unsigned SpinnerController::numberOfRowsInSection(SpinnerStrip*, unsigned) {
    return static_cast<unsigned>(wheelBlocks_->count());
}

TableContent* SpinnerController::blockForRow(SpinnerStrip* table, unsigned, unsigned row) {
    // A row past the end leaves data null and gets a block with an empty node, so the strip still
    // receives a block.
    auto* data = row < wheelBlocks_->count() ? wheelBlocks_->at<WheelBlockData>(row) : nullptr;
    TableBlockSimple* block = nullptr;
    if (table)
        block = dynamic_cast<TableBlockSimple*>(
            table->dequeueReusableContentWithIdentifier(kRowIdentifier));
    // A recycled block may still carry another row's content, which is why font and node are set
    // again below in either case.
    if (!block) block = TableBlockSimple::blockWithReuseIdentifier(kRowIdentifier);
    block->setFontStyle(Styles::fontStyle(StyleRole::WheelFont));
    if (!data) {
        block->setNode(stage::Node::create());
        return block;
    }

    stage::Node* fg = nullptr;
    const std::string& display = data->getBlockDisplay();
    if (display.empty()) {
        fg = stage::Node::create();
    } else {
        switch (data->getDataType()) {
            case DataTypeText:
                fg = wheelLabel(display);
                break;
            case DataTypeCacheFile:
                fg = cacheSprite(display);
                break;
            case DataTypeFrameName:
            default:
                fg = stage::Sprite::createWithSpriteFrameName(display);
                if (!fg) stage::log("SpinnerController: no frame \"%s\"", display.c_str());
                break;
        }
        // A picture that cannot be drawn still shows what the block is worth.
        if (!fg) fg = wheelLabel(fallbackText(data));
    }
    block->setNode(fg);

    ProtoSpinnerBlock* spinnerBlock = data->getSpinnerBlock();
    stage::Sprite* bg = nullptr;
    // The block's type chooses the source here: custom backgrounds are files in the cache
    // directory, the others are frames of a loaded sheet.
    if (spinnerBlock && spinnerBlock->isCustom()) {
        bg = cacheSprite(data->getBgImgName());
    } else {
        bg = stage::Sprite::createWithSpriteFrameName(data->getBgImgName());
        if (!bg) stage::log("SpinnerController: no frame \"%s\"", data->getBgImgName().c_str());
    }
    block->addBGImage(bg);
    // The background may be null when its picture did not load, hence the test; the row then
    // relies on its foreground.
    if (bg) bg->setScaleX(kBackgroundScaleX);
    return block;
}

// --- a spin ends ---

void SpinnerController::finishedSpinning(stage::Ref*) {
    if (!runningGameScene()) return;
    // A wheel layer taken off the scene reports nothing.
    if (!delegate_ || !delegate_->getViewNode() || !delegate_->getViewNode()->isRunning()) return;
    // One landing per armed spin: a second rest message finds the flag cleared and does nothing.
    if (!awaitingResult_) return;
    const int row = tableLayer_->landedRow();
    if (row < 0 || static_cast<std::size_t>(row) >= wheelBlocks_->count()) {
        // An empty strip cannot land; hand back rather than keep the turn
        // under the wheel.
        stage::log("SpinnerController: the strip came to rest on no row");
        awaitingResult_ = false;
        hideSpinner();
        return;
    }
    blinkRow(row);
    GameController* gc = GameController::sharedGame();
    // Has to come before playAfterSpinSound, or it would cut off the landing sound as well.
    gc->stopAllSounds();
    auto* landed = wheelBlocks_->at<WheelBlockData>(static_cast<std::size_t>(row));
    playAfterSpinSound(landed);
    handleFinishSpinning(landed);
}

void SpinnerController::blinkRow(int row) {
    auto* content =
        dynamic_cast<TableBlockStyled*>(tableLayer_->blockForRow(0, static_cast<unsigned>(row)));
    if (!content) return;
    for (stage::Node* container : content->getAllContainers()) {
        // Containers without children have nothing to show and are skipped.
        if (container && container->getChildrenCount() > 0)
            container->runAction(stage::Blink::create(kBlinkSeconds, kBlinkTimes));
    }
}

void SpinnerController::raiseRow(int row) {
    TableContent* content = tableLayer_->blockForRow(0, static_cast<unsigned>(row));
    if (!content) return;
    // The higher order keeps the growing block above its neighbours. It grows to one and a half
    // times its size in one second, within the two seconds before the bonus starts.
    content->setZOrder(content->getZOrder() + 2);
    content->runAction(stage::ScaleTo::create(1.0f, 1.5f));
}

void SpinnerController::playAfterSpinSound(WheelBlockData* landed) {
    ProtoSpinnerBlock* block = landed ? landed->getSpinnerBlock() : nullptr;
    if (!block) return;
    int sound = kSoundHigh;
    switch (block->getBlockType()) {
        case SpinnerBlockNumber: {
            const int v = block->getValue();
            // Upper limits are inclusive: 300 gets the first sound, 301 the second, 1000 the third
            // and 1001 the high one. Zero and negative values fall in the first band.
            sound = v <= 300    ? kSoundUpTo300
                    : v <= 700  ? kSoundUpTo700
                    : v <= 1000 ? kSoundUpTo1000
                                : kSoundHigh;
            break;
        }
        case SpinnerBlockBusted:
        case SpinnerBlockLoseSpin:
            sound = kSoundLoss;
            break;
        // Bonus and custom blocks get the high sound whatever their value.
        default:
            sound = kSoundHigh;
            break;
    }
    GameController::sharedGame()->playSound(sound);
}

void SpinnerController::handleFinishSpinning(WheelBlockData* landed) {
    if (!landed || !landed->getSpinnerBlock()) return;
    // Cleared before scoring, so the same spin cannot be scored twice; the next spin needs
    // allowSpinnerTouch.
    awaitingResult_ = false;
    if (delegate_) delegate_->showFinishedValue();
    ProtoSpinnerBlock* block = landed->getSpinnerBlock();
    switch (bonusBusterType_) {
        case BusterNone: {
            if (block->isBonus()) {
                const int row = tableLayer_->landedRow();
                if (row >= 0) raiseRow(row);
                // No value is reported for the bonus block itself. The wheel stays up, and the
                // bonus chosen after the delay decides the score.
                runAfterDelay(kBusterDelay, [this] { startBonusBuster(); });
                return;
            }
            GameController* gc = GameController::sharedGame();
            GameData* data = gc->getGameData();
            const std::string lang =
                data && data->getCurrGameLang() ? data->getCurrGameLang()->getString() : "";
            if (block->isCustom()) {
                TOVIBridgeCpp::tallyoCount("game_actions", "minigame", "", "",
                                           block->getCustomText(), lang, "1", "", false, 0);
            }
            // Counts a view when a custom block is landed on or sits right next to the landing
            // row. In the neighbour case the text sent is empty, since the landed block is not
            // custom.
            if (isPromoOnScreen(landed)) {
                TOVIBridgeCpp::tallyoCount("game_actions", "tileview", "", "",
                                           block->isCustom() ? block->getCustomText() : "", lang,
                                           "1", "", false, 0);
            }
            reportValue(block->getValue(), block->isCustom() ? block : nullptr);
            return;
        }
        case BusterFreeSpins: {
            if (freeSpins_ <= 0) return;
            --freeSpins_;
            const int v = block->getValue();
            // Busted, lose-spin or other blocks worth zero or less use up a free spin but never
            // lower the total.
            if (v > 0) {
                // The limit is tested before adding, since a signed overflow would be undefined. A
                // total too close to INT64_MAX stays at that maximum.
                freeSpinsTotal_ = freeSpinsTotal_ > INT64_MAX - v ? INT64_MAX : freeSpinsTotal_ + v;
            }
            // Called after both the count and the total have changed, so the layer can show the
            // new state.
            if (delegate_) delegate_->updateFreeSpinValues();
            if (freeSpins_ == 0) {
                // The total is 64 bits wide but reportValue takes an int, so 3000000000 is
                // reported as 2147483647. No custom block is passed, because the sum belongs to
                // several spins.
                reportValue(static_cast<int>(std::min<std::int64_t>(freeSpinsTotal_, INT_MAX)),
                            nullptr);
            } else {
                // Spins remain, so nothing is reported yet and the wheel is handed back to the
                // player after a second.
                runAfterDelay(kAllowTouchDelay, [this] { allowSpinnerTouch(); });
            }
            return;
        }
        case BusterHighRoller:
            reportValue(block->getValue(), block->isCustom() ? block : nullptr);
            return;
        // This bonus is not decided by a spin; its prize comes from pickedABuster.
        case BusterPickABuster:
        default:
            return;
    }
}

void SpinnerController::reportValue(int value, ProtoSpinnerBlock* custom) {
    GameController* gc = GameController::sharedGame();
    // The game takes the value first, then the current move if there is one, and the wheel closes
    // last. The single path for scoring a spin keeps the two records equal.
    gc->updateLastValue(value, custom);
    if (MoveData* move = gc->getCurrentMoveData()) move->setLastSpinValue(value);
    hideSpinner();
}

bool SpinnerController::isPromoOnScreen(WheelBlockData* landed) const {
    const std::size_t n = wheelBlocks_->count();
    // Looks for this very row object, not an equal value, so two rows worth 500 are told apart.
    const std::size_t i = wheelBlocks_->indexOfObject(landed);
    if (i == stage::Array::npos || n == 0) return false;
    // The row and its two neighbours, wrapping round the ends: with 16 rows and i = 0 these are 0,
    // 15 and 1. Adding n before subtracting 1 keeps the unsigned index from going below zero.
    for (std::size_t k : {i, (i + n - 1) % n, (i + 1) % n}) {
        auto* data = wheelBlocks_->at<WheelBlockData>(k);
        if (data && data->getSpinnerBlock() && data->getSpinnerBlock()->isCustom()) return true;
    }
    return false;
}

// --- called by the wheel layer ---

void SpinnerController::runAfterDelay(float seconds, std::function<void()> step) {
    stage::Node* node = delegate_ ? delegate_->getViewNode() : nullptr;
    // Without a node the step is dropped, not run at once. Steps that capture this need the
    // controller to outlive the node's pending actions.
    if (!node) return;
    node->runAction(stage::Sequence::create(stage::DelayTime::create(seconds),
                                            stage::CallFunc::create(std::move(step))));
}

void SpinnerController::allowSpinnerTouch() {
    if (delegate_) delegate_->clearSpinFlags();
    tableLayer_->resetValues();
    // Set last, after the layer's flags and the strip's values are cleared, so the next landing is
    // judged on fresh state.
    awaitingResult_ = true;
}

void SpinnerController::hideSpinner() {
    runAfterDelay(kHideDelay, [] {
        // The scene is looked up when the delay ends, not when it starts, since the screen may
        // change in that second and a half.
        if (GameScene* scene = runningGameScene()) scene->hideSpinner();
    });
}

void SpinnerController::startBonusBuster() {
    // Draws 0, 1 or 2, one number for each bonus; default takes the 2.
    switch (draw(3)) {
        case 0:
            loadFreeSpinsBuster();
            break;
        case 1:
            loadHighRollerBuster();
            break;
        default:
            loadPickABuster();
            break;
    }
}

void SpinnerController::loadFreeSpinsBuster() {
    bonusBusterType_ = BusterFreeSpins;
    // Gives 2 or 3 spins, as draw(2) is 0 or 1.
    freeSpins_ = 2 + static_cast<int>(draw(2));
    if (delegate_) delegate_->loadFreeSpinsBuster();
    runAfterDelay(kAllowTouchDelay, [this] { allowSpinnerTouch(); });
}

void SpinnerController::loadHighRollerBuster() {
    if (!buildHighRollerWheelBlocks()) {
        // Without a high-roller wheel the bonus still pays: free spins on the
        // wheel already shown.
        stage::log("SpinnerController: high roller without a wheel, free spins instead");
        // The failed build changed nothing, so the rows in place can be spun again without a
        // reload.
        loadFreeSpinsBuster();
        return;
    }
    bonusBusterType_ = BusterHighRoller;
    // The rows were just swapped, and the strip must read them again before touch is allowed, or
    // its landed row would not match wheelBlocks_.
    tableLayer_->reloadTable();
    if (delegate_) delegate_->loadHighRollerBuster();
    runAfterDelay(kAllowTouchDelay, [this] { allowSpinnerTouch(); });
}

void SpinnerController::loadPickABuster() {
    bonusBusterType_ = BusterPickABuster;
    // Opens the choice for one pick; pickedABuster closes it again.
    pickedBuster_ = false;
    if (delegate_) delegate_->loadPickABuster();
}

int SpinnerController::pickedABuster() {
    // Later picks get -1, which cannot be mistaken for a prize, as the smallest prize is 0.
    if (pickedBuster_) return -1;
    pickedBuster_ = true;
    // Five prizes from 0 to 4000 in steps of 1000: a draw of 3 pays 3000, a draw of 0 pays
    // nothing.
    const int prize = static_cast<int>(draw(5)) * 1000;
    GameController* gc = GameController::sharedGame();
    gc->updateLastValue(prize, nullptr);
    // Records the prize in the same two places as reportValue, but does not start hiding the
    // wheel; the caller gets the amount back instead.
    if (MoveData* move = gc->getCurrentMoveData()) move->setLastSpinValue(prize);
    return prize;
}
