/*
 * Turns a dotted control name into the live node on the game screen, and tells whether a touch on
 * that node would be taken right now. findGameControl matches the name or its prefix and passes
 * the rest to a helper for that part of the screen, which walks from the scene down through its
 * layers and gives null as soon as one is absent. The scene-aware gameControlTakesTouches first
 * asks the node's own switches, then looks for a layer that would claim the touch earlier, and
 * last applies the rules for knobs, prompts and the bonus footer. Nothing is kept between calls,
 * so both answers hold only for the present state of the scene.
 */
#include "screen/GameControls.h"

#include <cmath>

#include "core/Control.h"
#include "core/Director.h"
#include "core/Touch.h"
#include "game/GameController.h"
#include "screen/ActionLayer.h"
#include "screen/BonusConfirmNode.h"
#include "screen/BonusLayer.h"
#include "screen/CustomSummaryLayer.h"
#include "screen/GameScene.h"
#include "screen/KeyboardLayer.h"
#include "screen/LetterTile.h"
#include "screen/LockNode.h"
#include "screen/PowerupLayer.h"
#include "screen/PromoPickLayer.h"
#include "screen/ReminderNode.h"
#include "screen/ReminderTouchLayer.h"
#include "screen/ReplayTouchLayer.h"
#include "screen/SelectionLayer.h"
#include "screen/SolveConfirmationLayer.h"
#include "screen/SolveSlider.h"
#include "screen/SpinnerLayer.h"
#include "screen/SpinnerTableLayer.h"
#include "screen/SummaryLayer.h"
#include "screens/AcceptedGiftsConfirmationLayer.h"
#include "screens/CategorySelectLayer.h"
#include "screens/CategoryUGCLayer.h"
#include "screens/CoinPackMenuLayer.h"
#include "screens/GiftingMenuLayer.h"
#include "screens/PrizeLayer.h"
#include "screens/SimpleConfirmationLayer.h"
#include "screens/TutorialIntroLayer.h"
#include "ui/TableLayer.h"

namespace {

bool startsWith(const std::string& s, const std::string& prefix) {
    // compare() limits the count to the string's length, so a string shorter than the prefix
    // simply compares unequal and needs no length check first.
    return s.compare(0, prefix.size(), prefix) == 0;
}

stage::Node* actionBarButton(GameScene* scene, const std::string& which) {
    SelectionLayer* bar = scene->getSelectionLayer();
    if (!bar) return nullptr;
    if (which == "spin") return bar->getSpinButton();
    if (which == "buy_vowel") return bar->getVowelButton();
    if (which == "power_up") return bar->getPowerButton();
    if (which == "pass") return bar->getEndButton();
    // Without a slider this test fails and the name ends in null, just as an unknown one does.
    if (which == "solve_knob" && bar->getSolveSlider())
        return bar->getSolveSlider()->getSliderImage();
    return nullptr;
}

// The cancel knob sits on the solving keyboard, so it is looked up before the footer and is found
// even when there is no footer.
stage::Node* solveControl(GameScene* scene, const std::string& name) {
    if (name == "solve_keyboard.cancel_knob") {
        KeyboardLayer* keys = scene->getSolvingKeyboardLayer();
        return keys && keys->getSolveSlider() ? keys->getSolveSlider()->getSliderImage() : nullptr;
    }
    SolveConfirmationLayer* footer = scene->getConfirmSolveLayer();
    if (!footer) return nullptr;
    if (name == "solve_footer.submit") return footer->getSubmitButton();
    if (name == "solve_footer.cancel") return footer->getCancelButton();
    return nullptr;
}

// Accepts a null keyboard, so callers can pass the scene's getters straight in.
LetterTile* keyOn(KeyboardLayer* keyboard, const std::string& letter) {
    return keyboard ? keyboard->getLetterTileByChar(letter) : nullptr;
}

// The key on the letter keyboard the player sees: the consonants, the vowels
// bought with coins, or the typing keyboard.
stage::Node* shownKey(GameScene* scene, const std::string& letter) {
    // The order matters when no keyboard holding the letter is visible: the first one here that
    // has it supplies the key.
    const int kinds[] = {KeyboardGuessing, KeyboardPowerUp, KeyboardTyping};
    LetterTile* fallback = nullptr;
    for (int kind : kinds) {
        LetterTile* key = keyOn(scene->keyboardOfType(kind), letter);
        if (!key) continue;
        if (scene->isKeyboardVisible(kind)) return key;
        // A key on a hidden keyboard is still an answer, since finding a node says nothing about
        // its being shown. A visible keyboard later in the list wins over it.
        if (!fallback) fallback = key;
    }
    return fallback;
}

// A keyboard's push key by its tag in the keys' container.
stage::Node* pushKey(KeyboardLayer* keyboard, int tag) {
    stage::Node* keys = keyboard ? keyboard->getKeyboardNode() : nullptr;
    return keys ? keys->getChildByTag(tag) : nullptr;
}

// The typing keyboard of a custom phrase and its hint.
stage::Node* typingKey(GameScene* scene, const std::string& which) {
    KeyboardLayer* keys = scene->getTypingKeyboardLayer();
    // The prefix has four characters, so the size test demands a letter after it. The whole rest
    // is passed on, which keeps a letter of several bytes in one piece.
    if (startsWith(which, "key_") && which.size() > 4) return keyOn(keys, which.substr(4));
    if (which == "space") return pushKey(keys, KeyboardLayer::kSpaceKeyTag);
    if (which == "delete") return pushKey(keys, KeyboardLayer::kDeleteKeyTag);
    if (which == "enter") return pushKey(keys, KeyboardLayer::kSubmitKeyTag);
    return nullptr;
}

// The first round's create-a-challenge row of the category menu.
stage::Node* customRow(GameScene* scene) {
    CategorySelectLayer* menu = scene->getCategoryLayer();
    CategorySelectTableLayerController* list = menu ? menu->getTableController() : nullptr;
    TableLayer* table = list ? list->getTableLayer() : nullptr;
    // Row 1 stands for the create-a-challenge row only in the first round and outside the
    // tutorial. Without this test the name would hand out whatever row 1 is at other times.
    if (!table || GameController::sharedGame()->getInTutorial() || !list->isFirstRound())
        return nullptr;
    return table->blockForRow(CategorySelectTableLayerController::kListSection, 1);
}

// The challenge's hint list: write your own, or ready-made hint N (1 to 3).
stage::Node* hintRow(GameScene* scene, const std::string& which) {
    // The cast gives null both when nothing has this tag and when the child under it is of another
    // type.
    auto* hints =
        dynamic_cast<CategoryUGCLayer*>(scene->getChildByTag(GameScene::kUGCSelectionTag));
    CategoryUGCTableLayerController* list = hints ? hints->getTableController() : nullptr;
    TableLayer* table = list ? list->getTableLayer() : nullptr;
    if (!table) return nullptr;
    using Rows = CategoryUGCTableLayerController;
    unsigned row = 0;
    if (which == "own") {
        row = Rows::kWriteOwnRow;
    } else if (startsWith(which, "hint_") && which.size() == 6 && which[5] >= '1' &&
               which[5] < '1' + Rows::kHints) {
        // The test above lets through a single digit from 1 to kHints, so "hint_2" gives '2' - '1'
        // = 1, the row after the first hint row.
        row = Rows::kFirstHintRow + static_cast<unsigned>(which[5] - '1');
    } else {
        return nullptr;
    }
    // The list may hold fewer rows than the names allow, so a row past its end finds nothing
    // instead of being asked of the table.
    if (row >= list->numberOfRowsInSection(table, Rows::kListSection)) return nullptr;
    return table->blockForRow(Rows::kListSection, row);
}

// Numbers count category rows only, so other rows in between do not shift them. If rows 0 and 2
// are categories and row 1 is not, "2" finds row 2.
stage::Node* categoryRow(GameScene* scene, const std::string& number) {
    // One or two characters, all digits, means std::stoi below can neither throw nor overflow. "0"
    // and "00" pass here and are turned away by the test for wanted < 1.
    if (number.empty() || number.size() > 2 ||
        number.find_first_not_of("0123456789") != std::string::npos)
        return nullptr;
    const int wanted = std::stoi(number);
    CategorySelectLayer* menu = scene->getCategoryLayer();
    CategorySelectTableLayerController* list = menu ? menu->getTableController() : nullptr;
    TableLayer* table = list ? list->getTableLayer() : nullptr;
    if (!table || wanted < 1) return nullptr;
    const unsigned rows =
        list->numberOfRowsInSection(table, CategorySelectTableLayerController::kListSection);
    int seen = 0;
    for (unsigned row = 0; row < rows; ++row) {
        if (!list->isCategoryRow(row)) continue;
        if (++seen == wanted)
            return table->blockForRow(CategorySelectTableLayerController::kListSection, row);
    }
    return nullptr;
}

// Summary: its three buttons.
stage::Node* summaryButton(GameScene* scene, const std::string& which) {
    SummaryLayer* summary = scene->getSummaryLayer();
    ActionLayer* actions = summary ? summary->getActionLayer() : nullptr;
    if (!actions) return nullptr;
    if (which == "resign") return actions->getResignButton();
    if (which == "main") return actions->getPlayButton();
    // "main" and "gift" reach the getters for the play and the help button; keep these pairs when
    // either side is renamed.
    if (which == "gift") return actions->getHelpButton();
    return nullptr;
}

stage::Node* pickerButton(GameScene* scene, const std::string& which) {
    PowerupLayer* picker = scene->getPowerupLayer();
    if (!picker) return nullptr;
    if (which == "bomb") return picker->getBombButton();
    if (which == "eliminate") return picker->getEliminateButton();
    if (which == "educate") return picker->getCorrectButton();
    if (which == "spin_again") return picker->getSpinAgainButton();
    if (which == "use") return picker->getUseButton();
    if (which == "cancel") return picker->getCancelButton();
    return nullptr;
}

// The layers that claim every touch reaching them, wherever it lands: the
// power-up picker, the replay's touch layer, the bonus round and the
// dialogs over the game.
bool claimsEveryTouch(stage::Node* n) {
    // The casts match derived classes too, and null gives false. A new layer that takes all
    // touches must be added to this list, or controls beneath it are reported as touchable.
    return dynamic_cast<PowerupLayer*>(n) || dynamic_cast<ReplayTouchLayer*>(n) ||
           dynamic_cast<BonusLayer*>(n) || dynamic_cast<PromoPickLayer*>(n) ||
           dynamic_cast<SimpleConfirmationLayer*>(n) || dynamic_cast<GiftingMenuLayer*>(n) ||
           dynamic_cast<CoinPackMenuLayer*>(n) || dynamic_cast<TutorialIntroLayer*>(n) ||
           dynamic_cast<PrizeLayer*>(n) || dynamic_cast<AcceptedGiftsConfirmationLayer*>(n);
}

// A node counts as inside itself, so a claimer is never held to cover its own node. A null node is
// inside nothing.
bool isInside(const stage::Node* node, const stage::Node* ancestor) {
    for (const stage::Node* n = node; n; n = n->getParent()) {
        if (n == ancestor) return true;
    }
    return false;
}

// A layer below `root` that swallows every touch and is asked before
// `priority`, other than one holding the node. The dispatcher asks by
// priority alone, so a claimer hidden but still registered counts too.
bool claimedBefore(stage::Node* root, stage::Node* node, int priority,
                   stage::TouchDispatcher* touches) {
    for (stage::Node* child : root->getChildren()) {
        // A child that is no layer cannot be a claimer, but its own children are still searched
        // below.
        auto* layer = dynamic_cast<stage::Layer*>(child);
        // A lower number is asked first, and the comparison is strict: for a node whose layer has
        // priority -128, a claimer at -129 counts and one at -128 does not. A claimer that holds
        // the node is left out, since its own buttons must stay reachable.
        if (layer && claimsEveryTouch(layer) && !isInside(node, layer) &&
            layer->isSwallowsTouches() && touches->isRegistered(layer) &&
            touches->getPriority(layer) < priority)
            return true;
        if (claimedBefore(child, node, priority, touches)) return true;
    }
    return false;
}

// Whether a layer that claims every touch takes this node's touches first.
// The node's touches are its own layer's, or the nearest registered one's
// above it (a slider's knob is its slider's).
bool coveredByAClaimer(GameScene* scene, stage::Node* node) {
    stage::TouchDispatcher* touches = stage::Director::sharedDirector()->getTouchDispatcher();
    if (!touches) return false;
    for (stage::Node* n = node; n; n = n->getParent()) {
        auto* own = dynamic_cast<stage::Layer*>(n);
        // The walk ends at the nearest registered layer, whose priority is the one to compare. If
        // no layer up to the root is registered there is nothing to compare, and the node counts
        // as uncovered.
        if (own && touches->isRegistered(own))
            return claimedBefore(scene, node, touches->getPriority(own), touches);
    }
    return false;
}

// The bonus round: its vaults (1 is the first) and, once one is open, the
// footer's two buttons.
stage::Node* bonusControl(GameScene* scene, const std::string& which) {
    auto* bonus = dynamic_cast<BonusLayer*>(scene->getChildByTag(GameScene::kBonusTag));
    if (!bonus) return nullptr;
    if (startsWith(which, "vault_") && which.size() == 7 && which[6] >= '1' &&
        which[6] < '1' + BonusLayer::kVaultCount) {
        // "vault_1" is index 0: the digit is checked against kVaultCount above and then counted
        // from '1'.
        LockNode* vault = bonus->lockAt(which[6] - '1');
        return vault ? vault->getLockButton() : nullptr;
    }
    BonusConfirmNode* footer = bonus->getConfirmNode();
    if (!footer) return nullptr;
    if (which == "ok") return footer->getOkayButton();
    if (which == "play_again") return footer->getPlayAgainButton();
    return nullptr;
}

}  // namespace

bool gameControlTakesTouches(stage::Node* node) {
    // The strip is tested first because its lock counts along with its touch switch; the control
    // branch knows nothing of that lock.
    if (auto* strip = dynamic_cast<SpinnerTableLayer*>(node))
        return strip->isTouchEnabled() && !strip->getLockTouch();
    if (auto* control = dynamic_cast<stage::Control*>(node))
        return control->isEnabled() && control->isTouchEnabled();
    // A node that is neither strip nor control has no switch to ask, so only null is refused.
    return node != nullptr;
}

// The first rule that applies decides, so the order of the checks matters: own switches, claiming
// layers, the action bar's knob, a tutorial prompt, the bonus footer and last the solving
// keyboard's knob.
bool gameControlTakesTouches(GameScene* scene, stage::Node* node) {
    if (!gameControlTakesTouches(node)) return false;
    // With no scene only the node's own switches can be judged.
    if (!scene) return true;
    if (coveredByAClaimer(scene, node)) return false;
    // Having no running actions is not enough, since a parked bar is idle too, so the place is
    // compared as well. With the shown height at -129, a bar at -129.3 is at rest there and one
    // parked at -369 is not.
    auto atRest = [](stage::Node* n, const stage::Point& place) {
        return n && n->numberOfRunningActions() == 0 &&
               std::fabs(n->getPositionX() - place.x) < 0.5f &&
               std::fabs(n->getPositionY() - place.y) < 0.5f;
    };
    const int state = GameController::sharedGame()->getPlayState();
    SelectionLayer* bar = scene->getSelectionLayer();
    if (bar && bar->getSolveSlider() && node == bar->getSolveSlider()->getSliderImage())
        return state == PlayStateChoosingAction && atRest(bar, scene->shownPosition());
    // A tutorial prompt that a tap hides takes the tap itself.
    if (ReminderTouchLayer::tapHidesPrompt(scene)) return node == scene->getReminderNode();
    // The bonus round's footer slides in: a tap on the way would miss its button.
    if (auto* bonus = dynamic_cast<BonusLayer*>(scene->getChildByTag(GameScene::kBonusTag))) {
        BonusConfirmNode* footer = bonus->getConfirmNode();
        // Only the footer's direct children are matched, and for them the footer's motion alone
        // decides.
        if (footer && node->getParent() == footer) return footer->numberOfRunningActions() == 0;
    }
    KeyboardLayer* keys = scene->getSolvingKeyboardLayer();
    if (keys && keys->getSolveSlider() && node == keys->getSolveSlider()->getSliderImage()) {
        SolveConfirmationLayer* footer = scene->getConfirmSolveLayer();
        // The knob travels with the keyboard node, so it is that node which must have arrived. A
        // visible confirmation footer also stops the drag.
        return state == PlayStateSolving && !(footer && footer->isVisible()) &&
               atRest(scene->getKeyboardNode(), scene->shownPosition());
    }
    return true;
}

// Names are compared in turn, and each number given to substr or compared with size() is the
// length of the prefix beside it, such as 11 for "action_bar.". Change both together.
stage::Node* findGameControl(GameScene* scene, const std::string& name) {
    if (!scene) return nullptr;
    if (startsWith(name, "action_bar.")) return actionBarButton(scene, name.substr(11));
    if (name == "wheel.strip" || name == "wheel.fast_forward") {
        auto* wheel = dynamic_cast<SpinnerLayer*>(scene->getChildByTag(GameScene::kWheelTag));
        if (!wheel) return nullptr;
        // The cast gives both branches of the conditional one common pointer type.
        return name == "wheel.strip" ? static_cast<stage::Node*>(wheel->getStrip())
                                     : wheel->getFastForwardButton();
    }
    if (name == "keyboard.power_up" || name == "keyboard.cancel") {
        // The two keys live on different keyboards: Cancel on the power-up keyboard, the power-up
        // key on the consonant one.
        KeyboardLayer* keys = name == "keyboard.cancel" ? scene->getPowerupKeyboardLayer()
                                                        : scene->getGuessingKeyboardLayer();
        if (!keys || !keys->getKeyboardNode()) return nullptr;
        return keys->getKeyboardNode()->getChildByTag(name == "keyboard.cancel"
                                                          ? KeyboardLayer::kCancelKeyTag
                                                          : KeyboardLayer::kPowerupKeyTag);
    }
    if (startsWith(name, "keyboard.key_") && name.size() > 13)
        return shownKey(scene, name.substr(13));
    // The solving keyboard is asked directly, because shownKey does not search it.
    if (startsWith(name, "solve_keyboard.key_") && name.size() > 19)
        return keyOn(scene->getSolvingKeyboardLayer(), name.substr(19));
    // "category_menu.custom" does not begin with this prefix, so it passes on to its own test
    // further down.
    if (startsWith(name, "category_menu.category_")) return categoryRow(scene, name.substr(23));
    if (startsWith(name, "summary.")) return summaryButton(scene, name.substr(8));
    if (startsWith(name, "power_up_picker.")) return pickerButton(scene, name.substr(16));
    if (startsWith(name, "bonus.")) return bonusControl(scene, name.substr(6));
    if (startsWith(name, "typing_keyboard.")) return typingKey(scene, name.substr(16));
    if (name == "solve_keyboard.back" || name == "solve_keyboard.resign" ||
        name == "solve_keyboard.delete") {
        const int tag = name == "solve_keyboard.back"     ? KeyboardLayer::kBackKeyTag
                        : name == "solve_keyboard.resign" ? KeyboardLayer::kResignKeyTag
                                                          : KeyboardLayer::kDeleteKeyTag;
        return pushKey(scene->getSolvingKeyboardLayer(), tag);
    }
    if (name == "category_menu.custom") return customRow(scene);
    if (startsWith(name, "hint_list.")) return hintRow(scene, name.substr(10));
    if (name == "custom_summary.main") {
        auto* summary =
            dynamic_cast<CustomSummaryLayer*>(scene->getChildByTag(GameScene::kCustomSummaryTag));
        return summary ? summary->getMainButton() : nullptr;
    }
    // The reminder node is handed out only while a tap would hide it; at other times this name
    // finds nothing even if the node exists.
    if (name == "tutorial.prompt")
        return ReminderTouchLayer::tapHidesPrompt(scene) ? scene->getReminderNode() : nullptr;
    if (name == "tutorial_intro.continue" || name == "tutorial_intro.skip") {
        auto* intro =
            dynamic_cast<TutorialIntroLayer*>(scene->getChildByTag(GameScene::kTutorialIntroTag));
        if (!intro) return nullptr;
        return name == "tutorial_intro.continue" ? intro->getContinueButton()
                                                 : intro->getSkipButton();
    }
    // solveControl takes the full name, not the rest, because it serves two different prefixes.
    if (name == "solve_keyboard.cancel_knob" || startsWith(name, "solve_footer."))
        return solveControl(scene, name);
    return nullptr;
}
