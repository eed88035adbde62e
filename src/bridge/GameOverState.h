#pragma once

// How the move being sent closes the match: the controller decides it, the
// facade picks the host call by it.
typedef int GameOverState;
enum : GameOverState {
    GameOverNone = 0,        // an ordinary move, the match goes on
    GameOverDraw = 1,        // the match ends level
    GameOverPlayer1Won = 2,  // the match ends, the game's creator won
    GameOverPlayer2Won = 3,  // the match ends, the other player won
};
