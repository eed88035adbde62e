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
//   wheel.strip  wheel.fast_forward (shown while the wheel spins; a tap brings it to rest)
//   keyboard.key_X        the key X on whichever letter keyboard is shown
//   keyboard.power_up     the consonant keyboard's power-up key
//   keyboard.cancel       the vowel keyboard's Cancel
//   solve_keyboard.key_X  the key X on the solving keyboard
//   action_bar.solve_knob  solve_keyboard.cancel_knob   the sliders' knobs (dragged)
//   solve_footer.submit  solve_footer.cancel
//   category_menu.category_N   the N-th offered category's row (1 is the first)
//   summary.resign  summary.main  summary.gift   the summary's buttons
//   power_up_picker.bomb  .eliminate  .educate  .spin_again  .use  .cancel
//   typing_keyboard.key_X  .space  .delete  .enter   the custom phrase's typing keyboard
//   solve_keyboard.back  .resign  .delete   the solving keyboard's push keys
//   category_menu.custom   the first round's create-a-challenge row
//   hint_list.own  hint_list.hint_N (1 to 3)   the challenge's hints
//   custom_summary.main   tutorial_intro.continue  tutorial_intro.skip
//   tutorial.prompt   a tutorial prompt that a tap hides (while one is up, nothing else takes taps)
//   bonus.vault_N (1 to 3)  bonus.ok  bonus.play_again   the bonus round's vaults and footer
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
