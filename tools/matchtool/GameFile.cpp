/*
 * Converts between a stored game's JSON text and the GameFile struct. Reading starts from the
 * struct's defaults, replaces them with the values present, then checks the players; writing emits
 * every field, including those that were optional on input.
 */
#include "GameFile.h"

#include "json/cwjson.h"

namespace matchtool {

namespace {

// A missing member and an explicit null are treated alike: both give the fallback.
long long integer(const cwjson::Object& o, const char* name, long long fallback) {
    const cwjson::Value* v = o.findValue(name);
    if (!v || v->isNull()) return fallback;
    return cwjson::toInteger<long long>(*v);
}

}  // namespace

bool readGameFile(const std::string& text, GameFile& out, std::string& error) {
    // Clears whatever the caller passed in, so the defaults can serve as fallbacks below. After a
    // failure the struct may be partly filled.
    out = GameFile();
    try {
        cwjson::Root root;
        root.parse(text.c_str());
        const cwjson::Object& game = root.getObject();
        out.gameId = integer(game, "game_id", out.gameId);
        if (const cwjson::Value* v = game.findValue("game_data"); v && !v->isNull())
            out.gameData = v->toString().getValue();
        out.player1 = integer(game, "player1", out.player1);
        out.player2 = integer(game, "player2", out.player2);
        // Falls back to the player1 just read, not to the struct's default, so it must come after
        // that line.
        out.turn = integer(game, "turn", out.player1);
        if (const cwjson::Value* v = game.findValue("over"); v && !v->isNull())
            out.over = v->toBoolean().getValue();
        out.resigned = integer(game, "resigned", 0);
        if (const cwjson::Value* v = game.findValue("result"); v && !v->isNull())
            out.result = v->toString().getValue();
        out.winner = integer(game, "winner", 0);
        const cwjson::Array& moves = game.getValue("moves").toArray();
        for (const cwjson::Value* v = moves.getFirstChild(); v; v = v->getNext()) {
            const cwjson::Object& m = v->toObject();
            GameFile::Entry e;
            e.sender = cwjson::toInteger<long long>(m.getValue("sender"));
            const cwjson::Value& data = m.getValue("data");
            // A null text becomes the literal "(null)", and writeGameFile later writes it as that
            // string, not as a JSON null.
            e.data = data.isNull() ? std::string("(null)") : data.toString().getValue();
            out.moves.push_back(std::move(e));
        }
    } catch (const cwjson::JsonError& e) {
        error = e.what();
        return false;
    }
    // Defaults count too: a file giving only player1 as 2 meets the default player2 of 2 and is
    // rejected.
    if (out.player1 == out.player2) {
        error = "the two players have the same id";
        return false;
    }
    return true;
}

std::string writeGameFile(const GameFile& game) {
    std::string out = "{\n  \"game_id\": " + std::to_string(game.gameId) + ",\n  \"game_data\": ";
    // Texts go through writeEscaped because game data is itself JSON, whose inner quotes would
    // otherwise end the string early.
    cwjson::Printer::writeEscaped(out, game.gameData);
    out += ",\n  \"player1\": " + std::to_string(game.player1) +
           ",\n  \"player2\": " + std::to_string(game.player2) +
           ",\n  \"turn\": " + std::to_string(game.turn) +
           ",\n  \"over\": " + (game.over ? "true" : "false") +
           ",\n  \"resigned\": " + std::to_string(game.resigned) + ",\n  \"result\": ";
    cwjson::Printer::writeEscaped(out, game.result);
    out += ",\n  \"winner\": " + std::to_string(game.winner) + ",\n  \"moves\": [";
    for (std::size_t i = 0; i < game.moves.size(); ++i) {
        // The comma precedes every entry but the first, so none trails the last. With no moves the
        // list closes at once as [].
        out += i ? ",\n    " : "\n    ";
        out += "{\"sender\": " + std::to_string(game.moves[i].sender) + ", \"data\": ";
        cwjson::Printer::writeEscaped(out, game.moves[i].data);
        out += "}";
    }
    out += game.moves.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return out;
}

}  // namespace matchtool
