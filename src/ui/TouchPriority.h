#pragma once

#include "core/Control.h"

// Every touch priority the screens register at, lowest (asked first) to
// highest. Among equal priorities the most recently registered is asked
// first. A modal layer claims every touch at its priority, so the buttons on
// it must sit below it; each line says why a value is where it is.
namespace TouchPriority {

// Tutorial intro Continue / Skip: above the intro layer that blocks the game.
constexpr int TutorialIntroButton = -4001;
// Tutorial intro layer: over everything, including open dialogs.
constexpr int TutorialIntroLayer = -4000;

// Dialog buttons (OK, Yes, Cancel, Collect): above their dialog layer.
constexpr int DialogButton = -3101;
// Confirmation and accepted-gifts dialogs: block every screen under them.
constexpr int DialogLayer = -3100;

// Power-up picker buttons: above the picker layer that holds them.
constexpr int PowerUpPickerButton = -3012;
// Power-up picker layer and the replay touch layer: modal over board and keys.
constexpr int PowerUpPickerLayer = -3011;
constexpr int ReplayTouchLayer = -3011;
// Currency bar "+": reachable over the summary and the gifting menu.
constexpr int CurrencyBarPlus = -3010;
// Slider gesture layer and the tutorial reminder dismissal: over the board.
constexpr int SolveSliderLayer = -3009;
constexpr int ReminderTouchLayer = -3009;
// Gifting menu's list over the summary: before the menu layer itself.
constexpr int GiftingListOverSummary = -3006;
// Gifting menu opened over the summary: beats the summary's -3000 claim,
// stays under the currency bar's "+".
constexpr int GiftingMenuOverSummary = -3005;
// Summary buttons (Resign, main, Send Gift): above the summary's own claim.
constexpr int SummaryButton = -3001;
// Round and game summary: blocks the board below it.
constexpr int SummaryLayer = -3000;
// Category menu price buttons: before the list rows (-2000) they sit on.
constexpr int CategoryPriceButton = -3000;

// Store tabs: above the prize, coin-pack and list layers, below dialogs.
constexpr int StoreTab = -2001;
// Scrollable lists and tables: before the screens' own buttons.
constexpr int ScrollableLayer = -2000;
constexpr int TableLayer = -2000;

// Wheel buster cards: before the strip that lies under them.
constexpr int BusterCard = -152;
// Wheel strip: claims touches before the wheel layer while it spins.
constexpr int SpinnerStrip = -151;
// Wheel layer: taps that the strip lets through (skip ahead).
constexpr int SpinnerLayer = -150;

// Hint editor: keeps the touches it claims, under the lists.
constexpr int HintEditLayer = -144;
// Bonus vaults, footer buttons, promotional locks: above their modal layer.
constexpr int BonusButton = -143;
// Bonus round, promotional pick, prizes layer, gifting menu: modal screens.
constexpr int BonusLayer = -142;
constexpr int PromoPickLayer = -142;
constexpr int PrizeLayer = -142;
constexpr int GiftingMenuLayer = -142;
// Coin-pack menu: under the other store layers.
constexpr int CoinPackMenuLayer = -130;
// Push buttons that name no priority (keyboard keys, action bar buttons).
constexpr int DefaultButton = stage::kControlDefaultTouchPriority;

// Swipe-detecting lists: last, so that any button on a row is asked first.
constexpr int SwipeDetectingLayer = 1000;

// A button must be asked before the modal layer it sits on.
static_assert(TutorialIntroButton < TutorialIntroLayer && DialogButton < DialogLayer);
static_assert(PowerUpPickerButton < PowerUpPickerLayer && SummaryButton < SummaryLayer);
static_assert(BonusButton < BonusLayer && CurrencyBarPlus < GiftingMenuOverSummary);
static_assert(GiftingMenuOverSummary < SummaryLayer && StoreTab < PrizeLayer &&
              StoreTab < TableLayer && DialogLayer < StoreTab);

}  // namespace TouchPriority
