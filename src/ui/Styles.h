#pragma once

#include "ui/StyleType.h"

// The fixed text styles of the game, by the role a screen uses them for.
// Roles marked "coloured by the screen" are black here and set white where
// they are used.
enum class StyleRole {
    // Lists, dialogs, side screens.
    DefaultText,
    HeaderFont,
    GreenButtonFont,
    RedButtonFont,
    UnlockFont,
    CreateCustomFont,
    PurchaseFont,
    TabFont,  // coloured by the screen
    DialogTitle,
    DialogText,
    DialogButton,  // coloured by the screen
    DialogPrice,   // with coin icon
    GiftTitle,
    GiftText,
    GiftButton,  // coloured by the screen
    PromotionTitle,
    BonusTitle,
    BonusPrize,
    FooterButton,
    IntroText,
    ButtonText,  // coloured by the screen
    TutorialBubble,
    WheelFont,
    FreeSpinText,
    FreeSpinTotal,
    // The game screen and the custom-phrase widgets.
    BannerLabel,
    SpinValue,
    BigLetter,
    CustomSummaryText,
    KeyLetter,
    Cost,  // with coin icon
    ButtonLabel,
    CancelButton,
    Slider,
    ActionFooterButton,
    PickerTitle,
    Coins,
    Description,
    PickerButtonLabel,  // coloured by the screen
    PowerUpName,
    BoardLetter,
    ScoreInitial,
    ScoreName,
    ScorePoints,
    PlayerScore,
    OpponentScore,
    ScoreCaption,
    GuessedLetter,
    PlayerTotal,
    OpponentTotal,
    PointsLeft,
    SummaryCoins,  // with coin icon
    MainButton,
    SummaryButtonCaption,
    SummaryInitial,
    SummaryName,
    SummaryPoints,
    PlayedRound,
    FutureRound,
    Hint,
    HintEdit,
    Bubble,
    PickBanner,
    PickTile,
    Count
};

namespace Styles {

constexpr const char* kBold = "GothamRnd-Bold.ttf";
constexpr const char* kNarrow = "GothamNarrow-Medium.ttf";
constexpr const char* kMedium = "gothamrndmedium.ttf";
constexpr const char* kCoinIcon = "common_icon_coin_sm.png";

// The text part of any role.
const StyleType::FontStyle& fontStyle(StyleRole role);
// Roles with a coin icon answer it; the others an empty icon.
const StyleType::IconStyle& iconStyle(StyleRole role);
bool hasIcon(StyleRole role);
// For logs and test names.
const char* roleName(StyleRole role);

}  // namespace Styles
