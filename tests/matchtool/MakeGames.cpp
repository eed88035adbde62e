// Plays the games the match tool's tests explain, with the real controller on
// the two-device host, and writes them in the tool's file format. Seeded: the
// same build writes the same games.
//
//     matchtool_makegames OUTDIR
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "GameFile.h"
#include "MatchHost.h"
#include "MatchTable.h"
#include "MatchTool.h"
#include "RecordingScene.h"
#include "SampleContent.h"
#include "base/Log.h"
#include "bridge/RandomSource.h"
#include "content/UGCHintItemManager.h"
#include "core/Director.h"
#include "game/GameController.h"
#include "game/LetterRules.h"
#include "game/PowerUps.h"
#include "game/ProtoSpinner.h"
#include "game/ProtoSpinnerBlock.h"
#include "game/ProtoSpinnerManager.h"
#include "game/SceneController.h"
#include "game/TileBoard.h"
#include "game/TilePiece.h"
#include "records/GuessData.h"
#include "records/MoveData.h"
#include "records/Scoreboard.h"
#include "screen/LetterTile.h"

namespace {

using matchtable::gc;
using matchtable::Table;

bool write(const std::string& dir, const std::string& name, const matchtool::GameFile& g) {
    std::ofstream out(dir + "/" + name + ".json", std::ios::binary);
    out << matchtool::writeGameFile(g);
    return static_cast<bool>(out);
}

std::string edited(const std::string& text, const std::function<void(MoveData*)>& edit) {
    stage::RefPtr<MoveData> move(MoveData::moveDataWithJson(text));
    if (!move) return text;
    edit(move.get());
    return move->toJsonString();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: matchtool_makegames OUTDIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    stage::LogCapture quiet;
    stage::AutoreleasePool pool;
    Table table;
    bool ok = true;

    // A complete match won on totals.
    unsigned seed = 1;
    matchtool::GameFile complete;
    for (;; ++seed) {
        table.newMatch(seed);
        table.play(60, 6);
        if (table.host.result == MatchHost::Result::GameOver && !table.host.resignedUser) break;
    }
    complete = table.file();
    ok &= write(dir, "complete", complete);

    // A draw, and the same game as stored before draws kept their solving move.
    for (seed = 1; seed < 2000; ++seed) {
        table.newMatch(seed);
        table.play(60, 6);
        if (table.host.result == MatchHost::Result::Draw &&
            gc()->getScoreboard()->getCurrentUserPointTotal() > 0)
            break;
    }
    matchtool::GameFile draw = table.file();
    ok &= write(dir, "draw", draw);
    matchtool::GameFile beforeFix = draw;
    for (std::size_t i = beforeFix.moves.size(); i-- > 0;) {
        const std::string& d = beforeFix.moves[i].data;
        if (d != "(null)" && !d.empty()) {
            beforeFix.moves.erase(beforeFix.moves.begin() + static_cast<long>(i));
            break;
        }
    }
    ok &= write(dir, "draw_before_fix", beforeFix);

    // A custom-phrase challenge, solved by the guesser.
    table.newMatch(3);
    table.open(1);
    gc()->enterCustomPhrase(7);
    for (char c : std::string("BIG BAD WOLF")) table.press(std::string(1, c));
    gc()->customEnterKeyPressed();
    table.open(2);
    table.scene->endReplay();
    for (const char* l : {"B", "G", "D", "W", "L"}) table.press(l);
    gc()->setPlayState(PlayStateBuyingVowel);
    for (const char* v : {"I", "A"}) gc()->usePowerUpLetter(PowerLetterTile::letterWithValue(v));
    for (char c : std::string("OF")) table.press(std::string(1, c));
    gc()->sendSolveAttempt();
    table.handOver(1);
    ok &= write(dir, "custom", table.file());

    // Resigned after a few turns.
    table.newMatch(5);
    table.play(5, 0);
    gc()->resignGame();
    ok &= write(dir, "resigned", table.file());

    // The complete match with a cut-off move and one of an unknown game type.
    matchtool::GameFile malformed = complete;
    malformed.moves[2].data = malformed.moves[2].data.substr(0, 40);
    malformed.moves[4].data = "{\"userID\":\"1\",\"gameType\":7}";
    ok &= write(dir, "malformed", malformed);

    // Senders and contents no device sent: a sender outside the game, a text
    // naming the other player, and a move with guesses that cannot have
    // happened and a round end claimed on an unsolved board.
    matchtool::GameFile forged = complete;
    forged.moves[1].sender = 77;
    forged.moves[2].data = edited(forged.moves[2].data, [](MoveData* m) { m->setUserID("2"); });
    forged.moves[3].data = edited(forged.moves[3].data, [](MoveData* m) {
        m->addGuess(GuessData::GuessDataWithData("T", 123));
        m->addGuess(GuessData::GuessDataWithData("T", 123));
        m->setSolveAttempt("ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZ");
        m->setEndsRound(true);
    });
    ok &= write(dir, "forged", forged);
    if (!ok) std::fprintf(stderr, "matchtool_makegames: could not write to %s\n", dir.c_str());
    return ok ? 0 : 1;
}
