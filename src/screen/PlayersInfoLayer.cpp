/*
 * Builds a strip with a background, two names and two pictures, each with an initial that shows
 * only when there is no loaded photo. init creates the labels with placeholder texts, fetches the
 * current game's pictures and places both; the setters then replace the texts. Each part is both
 * retained by a member and added as a child, so the destructor releases the members' share.
 */
#include "screen/PlayersInfoLayer.h"

#include "screen/PlayerPictures.h"
#include "screen/ScreenArt.h"
#include "ui/StyledLabelTTF.h"

namespace {

constexpr float kDefaultPictureScale = 1.5f;
constexpr float kPhotoScale = 0.5f;
constexpr int kPictureZ = 1;
constexpr int kInitialZ = 2;
const stage::Point kPlayerPicture(-96, 8);
const stage::Point kOpponentPicture(96, 8);
const stage::Point kPlayerName(-96, -26);
const stage::Point kOpponentName(96, -26);
const stage::Point kInitialOffset(0, -3);
// Until the scene copies the header's names in.
constexpr const char* kPlaceholderName = "Player";

using PlayerPictures::label;

}  // namespace

PlayersInfoLayer* PlayersInfoLayer::node() {
    return stage::createWithInit<PlayersInfoLayer>(&PlayersInfoLayer::init);
}

PlayersInfoLayer::~PlayersInfoLayer() {
    stage::safeRelease(playersBGImg_);
    stage::safeRelease(currentPlayerImg_);
    stage::safeRelease(playerInitial_);
    stage::safeRelease(playerName_);
    stage::safeRelease(opponentImg_);
    stage::safeRelease(opponentName_);
    stage::safeRelease(opponentInitial_);
}

// Only changes which label the member holds. It does not add the label to the layer or take the
// old one out; init does the adding.
void PlayersInfoLayer::setCurrentPlayerNameFirstLetterLabel(StyledLabelTTF* l) {
    stage::assignRetained(playerInitial_, l);
}
void PlayersInfoLayer::setCurrentPlayerNameLabel(StyledLabelTTF* l) {
    stage::assignRetained(playerName_, l);
}
void PlayersInfoLayer::setOpponentNameLabel(StyledLabelTTF* l) {
    stage::assignRetained(opponentName_, l);
}
void PlayersInfoLayer::setOpponentNameFirstLetterLabel(StyledLabelTTF* l) {
    stage::assignRetained(opponentInitial_, l);
}

bool PlayersInfoLayer::init() {
    if (!stage::Layer::init()) return false;
    setPlayersBGImg(ScreenArt::sprite("round_header_bg.png"));
    addChild(playersBGImg_, -1);
    // The layer takes the background's size, so whoever places the strip can measure it.
    setContentSize(playersBGImg_->getContentSize());

    setCurrentPlayerNameLabel(label(kPlaceholderName, StyleRole::SummaryName));
    setOpponentNameLabel(label(kPlaceholderName, StyleRole::SummaryName));
    setCurrentPlayerNameFirstLetterLabel(label("?", StyleRole::SummaryInitial));
    setOpponentNameFirstLetterLabel(label("?", StyleRole::SummaryInitial));
    // placePicture uses the initials without a check, so a missing label must end init here.
    if (!playerName_ || !opponentName_ || !playerInitial_ || !opponentInitial_) return false;
    playerName_->setPosition(kPlayerName);
    opponentName_->setPosition(kOpponentName);
    addChild(playerName_, kInitialZ);
    addChild(opponentName_, kInitialZ);

    const PlayerPictures::Pair pictures = PlayerPictures::forCurrentGame();
    setCurrentPlayerImg(pictures.player);
    setOpponentImg(pictures.opponent);
    placePicture(currentPlayerImg_, kPlayerPicture, playerInitial_);
    placePicture(opponentImg_, kOpponentPicture, opponentInitial_);
    return true;
}

// The initial is added even without a picture, and is then the only thing shown in that place. For
// the player it sits at (-96, 5), from (-96, 8) plus the offset, and its depth of 2 keeps it above
// the picture at 1.
void PlayersInfoLayer::placePicture(stage::Node* picture, const stage::Point& at,
                                    StyledLabelTTF* initial) {
    initial->setPosition(at + kInitialOffset);
    addChild(initial, kInitialZ);
    if (!picture) {
        initial->setVisible(true);
        return;
    }
    PlayerPictures::fit(picture, kDefaultPictureScale, kPhotoScale, initial);
    picture->setPosition(at);
    addChild(picture, kPictureZ);
}

void PlayersInfoLayer::setPlayerName(const std::string& name) {
    PlayerPictures::showName(playerName_, name, kNameWidth);
}

void PlayersInfoLayer::setOpponentName(const std::string& name) {
    PlayerPictures::showName(opponentName_, name, kNameWidth);
}

// Takes the initial ready-made and shows it as given, apart from making it valid UTF-8. It needs a
// successful init, as the label is not checked, and it does not change whether the initial is
// visible.
void PlayersInfoLayer::setPlayerInitial(const std::string& initial) {
    playerInitial_->setString(ScreenArt::validUtf8(initial));
}

void PlayersInfoLayer::setOpponentInitial(const std::string& initial) {
    opponentInitial_->setString(ScreenArt::validUtf8(initial));
}
