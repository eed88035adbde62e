#pragma once

#include <string>

namespace stage {
class Node;
}
class GameScene;

// The game screen's controls by stable names, for scripted play (the desktop
// host's scripts) and for tests that touch the screen as a player would:
//
//   action_bar.spin  action_bar.buy_vowel  action_bar.power_up  action_bar.pass
//   wheel.strip
//   keyboard.key_X        the key X on whichever letter keyboard is shown
//   keyboard.power_up     the consonant keyboard's power-up key
//   keyboard.cancel       the vowel keyboard's Cancel
//   solve_keyboard.key_X  the key X on the solving keyboard
//   action_bar.solve_knob  solve_keyboard.cancel_knob   the sliders' knobs (dragged)
//   solve_footer.submit  solve_footer.cancel
//   category_menu.category_N   the N-th offered category's row (1 is the first)
//   summary.resign  summary.main  summary.gift   the summary's buttons
//   power_up_picker.bomb  .eliminate  .educate  .spin_again  .use  .cancel
//
// A name finds the node wherever it is; whether it is shown (and so can be
// touched) is the caller's question. Unknown names and controls the screen
// does not have right now find nothing.
stage::Node* findGameControl(GameScene* scene, const std::string& name);

// Whether a touch on the node would be taken now: a button enabled with its
// touches on, the wheel's strip once the wheel has let go of it. Other nodes
// (the board, a screen) always.
bool gameControlTakesTouches(stage::Node* node);
// The same on the game screen, where a slider's knob takes a drag only in
// its play state with its bar or keyboard at rest, and a control under a
// layer that claims every touch first (the power-up picker, the replay, the
// bonus round, a dialog) takes none.
bool gameControlTakesTouches(GameScene* scene, stage::Node* node);
