#pragma once

// What checkWin() sees of the round and the match, from the current user's
// side; getReadyToSendGameOverState turns it into the host's game-over state.
typedef int WinCode;
enum : WinCode {
    WinNone = 0,        // the round goes on
    WinRound = 1,       // the board is solved; at the match's end the user trails
    WinDraw = 2,        // the match ends level
    WinMatchAhead = 3,  // the last board is solved with the user ahead
    WinPlayer1Won = 4,  // the match is over, player 1 won (custom: the guesser gave up)
    WinPlayer2Won = 5,  // the match is over, player 2 won (custom: the phrase was found)
};
