/*
 * Holds the look of each text role as one row of a constant table and hands it out as ready style
 * records. The first lookup builds a Table, whose constructor copies each row into the slot
 * numbered by its role; later calls read that same object. The four functions at the end turn a
 * role into a slot through index, so a role out of range gets slot 0 from all of them. One
 * IconStyle per role serves both kinds of label, since the font style is part of it.
 */
#include "ui/Styles.h"

#include <array>

namespace Styles {

namespace {

using StyleType::FontStyle;
using StyleType::IconStyle;

constexpr stage::Color3B kWhite{255, 255, 255};
constexpr stage::Color3B kBlack{0, 0, 0};
constexpr stage::Color3B kGrey{102, 102, 102};
constexpr stage::Color3B kPlayerBlue{102, 204, 255};
constexpr stage::Color3B kOpponentPink{255, 102, 255};

// Rows are filled by position, so a new field or a changed order here means editing the rows of
// kRows and the copying in Table as well.
struct Row {
    StyleRole role;
    const char* name;
    const char* font;
    float size;
    stage::Color3B text;
    // Has no effect while offset is (0, 0), since StyledLabelTTF makes no shadow then; a row still
    // has to give a colour to reach the fields after it.
    stage::Color3B shadow;
    stage::Point offset;  // (0, 0): no shadow
    stage::Size box;      // (0, 0): no box
    // Decides what the box does. DialogText has {240, 80} and false, so its text wraps in the box;
    // Slider has {65, 40} and true, so its text is not wrapped and boundingBoxScale picks a scale
    // for it.
    bool fit;
    int align;
    // A spacing of 0 still means an icon, one set right against the text, which is why a negative
    // number marks its absence.
    float iconSpacing;  // < 0: no icon
};

constexpr int C = StyleType::kAlignCenter;
constexpr int R = StyleType::kAlignRight;
constexpr int L = StyleType::kAlignLeft;
const stage::Point none;
// y grows upwards, so down1 puts the shadow one point below the text and up1 one point above.
// These stand ahead of kRows because its rows copy them, and objects in one source file are
// initialised in the order of their definitions.
const stage::Point down1(0, -1), up1(0, 1);
const stage::Size noBox;

// clang-format off
const Row kRows[] = {
    {StyleRole::DefaultText, "default text", kBold, 24, kBlack, kBlack, none, noBox, false, C, -1},
    {StyleRole::HeaderFont, "header font", kBold, 14, kWhite, kGrey, up1, noBox, false, C, -1},
    {StyleRole::GreenButtonFont, "green button font", kBold, 18, kWhite, kGrey, up1, noBox, false, C, -1},
    {StyleRole::RedButtonFont, "red button font", kBold, 18, kWhite, kBlack, down1, noBox, false, C, -1},
    {StyleRole::UnlockFont, "unlock font", kBold, 18, kBlack, kBlack, none, noBox, false, C, -1},
    {StyleRole::CreateCustomFont, "create-custom font", kBold, 16, kBlack, kBlack, none, {75, 100}, true, C, -1},
    {StyleRole::PurchaseFont, "purchase font", kBold, 24, kWhite, kBlack, down1, noBox, false, C, -1},
    {StyleRole::TabFont, "tab font", kBold, 10, kBlack, kBlack, up1, noBox, false, C, -1},
    {StyleRole::DialogTitle, "dialog title", kBold, 24, kWhite, kBlack, down1, noBox, false, C, -1},
    {StyleRole::DialogText, "dialog text", kBold, 14, kWhite, kBlack, down1, {240, 80}, false, C, -1},
    {StyleRole::DialogButton, "dialog button", kBold, 12, kBlack, kBlack, down1, noBox, false, C, -1},
    {StyleRole::DialogPrice, "dialog price", kBold, 16, kWhite, kBlack, up1, noBox, false, C, 8},
    {StyleRole::GiftTitle, "gift title", kBold, 24, kWhite, kBlack, down1, noBox, false, C, -1},
    {StyleRole::GiftText, "gift text", kBold, 14, kWhite, kBlack, down1, {240, 80}, false, C, -1},
    {StyleRole::GiftButton, "gift button", kBold, 12, kBlack, kBlack, up1, noBox, false, C, -1},
    {StyleRole::PromotionTitle, "promotion title", kBold, 24, kWhite, kBlack, down1, noBox, false, C, -1},
    {StyleRole::BonusTitle, "bonus title", kBold, 24, kWhite, kBlack, down1, noBox, false, C, -1},
    {StyleRole::BonusPrize, "bonus prize", kBold, 16, kWhite, kBlack, down1, noBox, false, C, -1},
    {StyleRole::FooterButton, "footer button", kBold, 18, kWhite, kBlack, up1, noBox, false, C, -1},
    {StyleRole::IntroText, "intro text", kBold, 14, kBlack, kBlack, none, {290, 120}, false, C, -1},
    {StyleRole::ButtonText, "button text", kBold, 18, kBlack, kBlack, up1, noBox, false, C, -1},
    {StyleRole::TutorialBubble, "tutorial bubble", kBold, 14, kBlack, kBlack, none, {290, 120}, false, C, -1},
    {StyleRole::WheelFont, "wheel font", kBold, 48, kWhite, kBlack, {0, -4}, noBox, false, C, -1},
    {StyleRole::FreeSpinText, "free-spin text", kBold, 16, kWhite, kBlack, none, {120, 80}, false, C, -1},
    {StyleRole::FreeSpinTotal, "free-spin total", kBold, 14, kWhite, kBlack, none, noBox, false, R, -1},
    {StyleRole::BannerLabel, "banner label", kBold, 14, kWhite, kBlack, none, noBox, false, C, -1},
    {StyleRole::SpinValue, "spin value", kBold, 16, kWhite, kBlack, down1, noBox, false, R, -1},
    {StyleRole::BigLetter, "big letter", kBold, 64, kBlack, kBlack, none, noBox, false, C, -1},
    {StyleRole::CustomSummaryText, "custom-summary text", kBold, 16, kWhite, kBlack, down1, {240, 80}, false, C, -1},
    {StyleRole::KeyLetter, "key letter", kBold, 24, kBlack, kWhite, down1, noBox, false, C, -1},
    {StyleRole::Cost, "cost", kMedium, 15, kWhite, kBlack, down1, noBox, false, C, 1},
    {StyleRole::ButtonLabel, "button label", kBold, 10, kWhite, kWhite, down1, noBox, false, C, -1},
    {StyleRole::CancelButton, "cancel button", kBold, 18, kWhite, kBlack, up1, noBox, false, C, -1},
    {StyleRole::Slider, "slider", kBold, 16, kWhite, kBlack, down1, {65, 40}, true, C, -1},
    {StyleRole::ActionFooterButton, "action footer button", kBold, 18, kWhite, kBlack, up1, noBox, false, C, -1},
    {StyleRole::PickerTitle, "picker title", kBold, 24, kWhite, kBlack, down1, noBox, false, C, -1},
    {StyleRole::Coins, "coins", kBold, 16, kWhite, kBlack, down1, noBox, false, C, -1},
    {StyleRole::Description, "description", kBold, 12, kWhite, kBlack, down1, {270, 80}, false, C, -1},
    {StyleRole::PickerButtonLabel, "picker button label", kBold, 18, kBlack, kBlack, up1, noBox, false, C, -1},
    {StyleRole::PowerUpName, "power-up name", kBold, 12, kWhite, kBlack, down1, noBox, false, C, -1},
    {StyleRole::BoardLetter, "board letter", kBold, 24, kBlack, kWhite, down1, noBox, false, C, -1},
    {StyleRole::ScoreInitial, "score initial", kBold, 24, kBlack, kBlack, none, noBox, false, C, -1},
    {StyleRole::ScoreName, "score name", kBold, 12, kWhite, kBlack, down1, noBox, false, C, -1},
    {StyleRole::ScorePoints, "score points", kBold, 18, kWhite, kBlack, down1, noBox, false, C, -1},
    {StyleRole::PlayerScore, "player score", kMedium, 16, kPlayerBlue, kBlack, down1, noBox, false, C, -1},
    {StyleRole::OpponentScore, "opponent score", kMedium, 16, kOpponentPink, kBlack, down1, noBox, false, C, -1},
    {StyleRole::ScoreCaption, "score caption", kBold, 16, kWhite, kBlack, down1, noBox, false, C, -1},
    {StyleRole::GuessedLetter, "guessed letter", kBold, 14, kBlack, kWhite, down1, noBox, false, C, -1},
    {StyleRole::PlayerTotal, "player total", kBold, 20, kPlayerBlue, kBlack, down1, noBox, false, C, -1},
    {StyleRole::OpponentTotal, "opponent total", kBold, 20, kOpponentPink, kBlack, down1, noBox, false, C, -1},
    {StyleRole::PointsLeft, "points left", kMedium, 14, kWhite, kBlack, down1, {130, 80}, true, C, -1},
    {StyleRole::SummaryCoins, "summary coins", kBold, 20, kWhite, kBlack, down1, noBox, false, C, 10},
    {StyleRole::MainButton, "main button", kBold, 18, kWhite, kBlack, up1, noBox, false, C, -1},
    {StyleRole::SummaryButtonCaption, "summary button caption", kBold, 8, kWhite, kBlack, none, {24, 100}, true, C, -1},
    {StyleRole::SummaryInitial, "summary initial", kBold, 12, kWhite, kBlack, none, noBox, false, C, -1},
    {StyleRole::SummaryName, "summary name", kBold, 18, kWhite, kBlack, none, noBox, false, C, -1},
    {StyleRole::SummaryPoints, "summary points", kBold, 28, kBlack, kBlack, none, noBox, false, C, -1},
    // Left open: rounds played and rounds to come sit on the dark summary
    // panel, so white with a one-point black shadow, the later ones smaller.
    {StyleRole::PlayedRound, "played round", kBold, 18, kWhite, kBlack, down1, noBox, false, C, -1},
    {StyleRole::FutureRound, "future round", kBold, 14, kWhite, kBlack, down1, noBox, false, C, -1},
    {StyleRole::Hint, "hint", kBold, 16, kWhite, kBlack, down1, noBox, false, C, -1},
    {StyleRole::HintEdit, "hint edit", kBold, 16, kWhite, kBlack, down1, noBox, false, C, -1},
    {StyleRole::Bubble, "bubble", kBold, 16, kBlack, kWhite, none, {200, 80}, false, C, -1},
    {StyleRole::PickBanner, "pick banner", kBold, 12, kWhite, kBlack, none, {76, 60}, false, L, -1},
    {StyleRole::PickTile, "pick tile", kBold, 24, kBlack, kWhite, down1, noBox, false, C, -1},
};
// clang-format on

constexpr std::size_t kCount = static_cast<std::size_t>(StyleRole::Count);
// Checks the number of rows only. A role listed twice in place of another still compiles: the
// later row wins, and the role left out keeps a default style and a null name. The roles have to
// be numbered from 0 without gaps, with Count after the last.
static_assert(sizeof(kRows) / sizeof(kRows[0]) == kCount, "one row per role");

struct Table {
    std::array<IconStyle, kCount> styles;
    std::array<bool, kCount> icons{};
    std::array<const char*, kCount> names{};
    Table() {
        for (const Row& r : kRows) {
            // The slot comes from the role in the row, not from the row's place in the list, so
            // rows can stand in any order.
            const auto i = static_cast<std::size_t>(r.role);
            FontStyle& f = styles[i].font;
            f.textColor = r.text;
            f.shadowColor = r.shadow;
            f.dimensions = r.box;
            f.hAlignment = r.align;
            f.font = r.font;
            f.fontSize = r.size;
            f.shadowOffset = r.offset;
            f.antiAlias = false;
            f.fitToBox = r.fit;
            names[i] = r.name;
            // DialogPrice has 8 and so gets the coin with 8 points between it and the text;
            // DialogText has -1, skips this block and keeps the defaults of IconStyle.
            if (r.iconSpacing >= 0) {
                icons[i] = true;
                styles[i].icon = kCoinIcon;
                styles[i].iconPosition = StyleType::kIconLeft;
                styles[i].verticalAlignment = StyleType::kVAlignMiddle;
                styles[i].spacing = r.iconSpacing;
            }
        }
    }
};

const Table& table() {
    // Built on the first call, once even if several threads arrive together, and kept until the
    // program ends, so the references handed out below stay valid while it runs.
    static const Table t;
    return t;
}

std::size_t index(StyleRole role) {
    const auto i = static_cast<std::size_t>(role);
    // Count itself and greater values fall back to slot 0; a negative value would become a huge
    // one in the cast and end there too. Without this check the array reads could run past their
    // end.
    return i < kCount ? i : 0;
}

}  // namespace

// The reference leads into the shared table. StyledLabelTTF copies the style in its init; a caller
// who wants a variant has to copy the record too and change the copy.
const StyleType::FontStyle& fontStyle(StyleRole role) {
    return table().styles[index(role)].font;
}

// A role without an icon gets a record as well, with only the font part filled from its row, so
// ask hasIcon before making a label with an icon from it.
const StyleType::IconStyle& iconStyle(StyleRole role) {
    return table().styles[index(role)];
}

bool hasIcon(StyleRole role) {
    return table().icons[index(role)];
}

// The names are string literals from kRows: a caller may keep the pointer and must not free it.
const char* roleName(StyleRole role) {
    return table().names[index(role)];
}

}  // namespace Styles
