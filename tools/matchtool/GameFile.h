#pragma once

#include <string>
#include <vector>

namespace matchtool {

// One game as the host stores it, in the file format the tool reads and the
// desktop host exports:
//
//   {"game_id": 42, "game_data": "{\"game_lang\":\"en\"}",
//    "player1": 1, "player2": 2, "turn": 2, "over": false,
//    "resigned": 0, "result": "none", "winner": 0,
//    "moves": [{"sender": 1, "data": "<move text>"}, ...]}
//
// "game_data" and each "data" are texts (the host's own strings, unparsed).
// A closing entry (the host's record of a draw, game over or resignation)
// has an empty or "(null)" data text. "resigned", "result" ("none", "draw",
// "game_over") and "winner" are optional.
struct GameFile {
    struct Entry {
        long long sender = 0;
        std::string data;
    };
    long long gameId = 42;
    std::string gameData = "{\"game_lang\":\"en\"}";
    long long player1 = 1;
    long long player2 = 2;
    long long turn = 1;
    bool over = false;
    long long resigned = 0;
    std::string result = "none";
    long long winner = 0;
    std::vector<Entry> moves;
};

// False with the reason when the text is not a game file.
bool readGameFile(const std::string& text, GameFile& out, std::string& error);
std::string writeGameFile(const GameFile& game);

}  // namespace matchtool
