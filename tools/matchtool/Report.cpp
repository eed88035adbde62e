// The explanation as text for people and as JSON for other tools.
#include <sstream>

#include "MatchTool.h"
#include "json/cwjson.h"

namespace matchtool {

namespace {

// Player 1 is tested first, so if both seats hold the same id it reads as player 1. An id that is
// neither seat's, 0 included, is printed as a plain user number.
std::string who(const GameFile& g, long long user) {
    if (user == g.player1) return "player 1";
    if (user == g.player2) return "player 2";
    return "user " + std::to_string(user);
}

// Reads three rounds by index without looking at the sizes, so first, second and winners must each
// hold at least three entries. With round points 500:300, 0:0, 0:0 and round 1 won by player 1 the
// text is "r1 500:300 (won by player 1), r2 0:0, r3 0:0, totals 500:300, round 2", given those
// totals and that round.
std::string scores(const View& v) {
    std::string out;
    out.reserve(96);
    for (std::size_t r = 0; r < 3; ++r) {
        out.append("r").append(std::to_string(r + 1)).append(" ");
        out.append(std::to_string(v.first[r])).append(":").append(std::to_string(v.second[r]));
        // Zero means nobody has won the round. Other values go out directly as a player number,
        // not through who(), which expects user ids.
        if (v.winners[r])
            out.append(" (won by player ").append(std::to_string(v.winners[r])).append(")");
        out.append(", ");
    }
    out.append("totals ").append(std::to_string(v.firstTotal)).append(":");
    out.append(std::to_string(v.secondTotal)).append(", round ").append(std::to_string(v.round));
    return out;
}

// The order of the tests decides the wording: custom comes before everything, then a bombed
// letter, then a plain one. Only the plain letter names its value: "T" with value 500 and two
// tiles opened gives "guessed T for 500: 2 revealed".
std::string guessLine(const Guess& g, bool custom) {
    // Must come first, because the letter and vowel cases below would otherwise describe the pick
    // as priced or bought. A bombed letter in a custom move also reads as a pick.
    if (custom && (g.kind == "letter" || g.kind == "vowel"))
        return "picked " + g.letter + ": " + std::to_string(g.revealed) + " revealed";
    // Shares its kind with the plain letter case, so it has to be tested before that one. The
    // value is left out of this wording.
    if (g.kind == "letter" && g.bombed) {
        return "guessed " + g.letter +
               " under the other player's bomb: " + std::to_string(g.revealed) + " revealed";
    }
    if (g.kind == "letter") {
        return "guessed " + g.letter + " for " + std::to_string(g.value) + ": " +
               std::to_string(g.revealed) + " revealed";
    }
    if (g.kind == "vowel") {
        return "bought the vowel " + g.letter + ": " + std::to_string(g.revealed) + " revealed";
    }
    if (g.kind == "educate") {
        return "correct tile " + g.letter + ": " + std::to_string(g.revealed) + " revealed";
    }
    if (g.kind == "bankrupt") return "bankrupt";
    if (g.kind == "lose_turn") return "lost the turn";
    if (g.kind == "end_turn") return "ended the turn";
    if (g.kind == "bomb") return "placed a bomb under " + g.letter;
    if (g.kind == "eliminate") return "eliminated " + g.letter;
    // The unknown kind itself is not named here; toJson still writes it out in the guess's "kind".
    return "unknown guess " + g.letter;
}

// Callers paste the result straight after a colon or comma, so it has to bring its own surrounding
// quotes as well as the escapes.
std::string quoted(const std::string& text) {
    std::string out;
    cwjson::Printer::writeEscaped(out, text);
    return out;
}

// Appends one complete object with no comma before it, so the caller must already have written the
// key. textsJson works the other way round and starts with a comma.
void viewJson(std::string& out, const View& v) {
    auto list = [&](const std::vector<int>& l) {
        std::string s = "[";
        // Every element but the first gets a comma in front: 500, 0, 300 becomes [500,0,300], and
        // an empty list becomes []. Unlike scores(), this writes the list at whatever length it
        // has.
        for (std::size_t i = 0; i < l.size(); ++i) s += (i ? "," : "") + std::to_string(l[i]);
        return s + "]";
    };
    out += "{\"round\":" + std::to_string(v.round) + ",\"player1_rounds\":" + list(v.first) +
           ",\"player2_rounds\":" + list(v.second) + ",\"round_winners\":" + list(v.winners) +
           ",\"player1_total\":" + std::to_string(v.firstTotal) +
           ",\"player2_total\":" + std::to_string(v.secondTotal) +
           ",\"board\":" + quoted(v.board()) + ",\"solved\":" + (v.solved ? "true" : "false") +
           ",\"screen\":" + quoted(v.screen) + "}";
}

// Starts with a comma, so the object must already have a member before this one. The name is
// written unescaped and has to be a plain key; the texts themselves are escaped.
void textsJson(std::string& out, const char* name, const std::vector<std::string>& texts) {
    out += std::string(",\"") + name + "\":[";
    for (std::size_t i = 0; i < texts.size(); ++i) out += (i ? "," : "") + quoted(texts[i]);
    out += "]";
}

}  // namespace

// Prints the game line, then a block for each move, then the end state of the devices. For a file
// that could not be read, the reason is the whole output and the other fields are not touched.
std::string toText(const Report& r) {
    std::ostringstream out;
    if (!r.readable) {
        out << "not a game file: " << r.fileError << "\n";
        return out.str();
    }
    const GameFile& g = r.game;
    out << "game " << g.gameId << ": player 1 is user " << g.player1 << ", player 2 is user "
        << g.player2 << "; " << g.moves.size() << " entries; "
        << (g.over ? "over" : "in play, " + who(g, g.turn) + " to move");
    // Zero stands for nobody in resigned and winner, and "none" for no stored result, so a game
    // still in play gets none of these additions.
    if (g.resigned) out << "; resigned by " << who(g, g.resigned);
    if (g.result != "none") out << "; stored result " << g.result;
    if (g.winner) out << ", winner " << who(g, g.winner);
    out << "\n";
    for (const MoveReport& m : r.moves) {
        out << "\n#" << m.index << " " << who(g, m.sender);
        // Only a "move" status has guesses and phrases to print; any status other than that and
        // "closing" is itself the message. Scores, header, errors and notes below are printed for
        // each status alike.
        if (m.status == "closing") {
            out << ": closing entry (no move text)\n";
        } else if (m.status != "move") {
            out << ": " << m.status << "\n";
        } else {
            out << "\n";
            // An empty phrase prints neither line, so phraseIgnored matters only when the move
            // brings a phrase.
            if (!m.phrase.empty() && m.phraseIgnored)
                out << "  brings the phrase \"" << m.phrase
                    << "\" before its round has ended; the devices ignore it\n";
            else if (!m.phrase.empty())
                out << "  new round, phrase \"" << m.phrase << "\"\n";
            for (const std::string& p : m.powerUps) out << "  bought power-up " << p << "\n";
            for (const Guess& gu : m.guesses) out << "  " << guessLine(gu, m.custom) << "\n";
            if (!m.solveAttempt.empty()) {
                // The verdict comes from endedRound; the attempted text is not compared with the
                // answer here.
                out << "  solve attempt \"" << m.solveAttempt
                    << "\": " << (m.endedRound ? "solved" : "wrong") << "\n";
            }
            // The claim and the award are printed independently, so a claim that led to no award
            // can still be seen. A roundWon of 0 means no round was awarded.
            if (m.claimsRoundEnd) out << "  claims to end the round\n";
            if (m.roundWon) out << "  round " << m.roundWon << " awarded\n";
        }
        // Text output shows the view of the other device only. The mover's own view is written by
        // toJson, so compare the two there.
        if (m.hasViews) {
            out << "  scores " << scores(m.other) << "\n";
            out << "  board " << m.other.board() << (m.other.solved ? " (solved)" : "") << "\n";
        }
        if (m.header.shown) {
            const Header& h = m.header;
            out << "  header round " << h.first << ":" << h.second << ", totals " << h.firstTotal
                << ":" << h.secondTotal;
            if (!h.picture.empty()) out << "; picture " << h.picture;
            out << "\n";
        }
        for (const std::string& e : m.errors) out << "  ERROR " << e << "\n";
        for (const std::string& n : m.notes) out << "  note " << n << "\n";
    }
    out << "\nend\n";
    // An empty screen name means the device shows the plain board.
    for (const DeviceEnd& e : r.ends) {
        out << "  " << who(g, e.user) << "'s device: " << scores(e.view) << "; board "
            << e.view.board() << (e.view.solved ? " (solved)" : "") << "; shows "
            << (e.view.screen.empty() ? "the board" : e.view.screen) << "\n";
    }
    out << "  result sent to the host: " << r.resultSent;
    // The winner is named for "game_over" only, while toJson writes winner_sent whatever the
    // result is.
    if (r.resultSent == "game_over") out << ", winner " << who(g, r.winnerSent);
    out << "\n";
    for (const std::string& e : r.errors) out << "  ERROR " << e << "\n";
    for (const std::string& n : r.notes) out << "  note " << n << "\n";
    return out.str();
}

// The JSON is put together by hand, so each piece has to keep the commas right for the next one.
// Members that depend on a move's status, views or header are left out rather than written as
// null, and a reader has to test for them.
std::string toJson(const Report& r) {
    std::string out = "{";
    if (!r.readable) return out + "\"readable\":false,\"error\":" + quoted(r.fileError) + "}\n";
    const GameFile& g = r.game;
    out += "\"readable\":true,\"game_id\":" + std::to_string(g.gameId) +
           ",\"player1\":" + std::to_string(g.player1) +
           ",\"player2\":" + std::to_string(g.player2) + ",\"moves\":[";
    for (std::size_t i = 0; i < r.moves.size(); ++i) {
        const MoveReport& m = r.moves[i];
        // The line break puts each move on a line of its own, with the comma ending the line
        // before it.
        out += i ? ",\n" : "\n";
        out += "{\"index\":" + std::to_string(m.index) + ",\"sender\":" + std::to_string(m.sender) +
               ",\"status\":" + quoted(m.status);
        // These members exist for real moves only; a closing entry goes from "status" straight to
        // the views, header, errors and notes.
        if (m.status == "move") {
            out += ",\"text_user\":" + quoted(m.textUser) +
                   ",\"custom\":" + (m.custom ? "true" : "false") +
                   ",\"phrase\":" + quoted(m.phrase) + ",\"guesses\":[";
            for (std::size_t j = 0; j < m.guesses.size(); ++j) {
                const Guess& gu = m.guesses[j];
                // The std::string around the comma is needed: the two literals on either side are
                // character pointers, and those cannot be added with +.
                out += std::string(j ? "," : "") + "{\"kind\":" + quoted(gu.kind) +
                       ",\"letter\":" + quoted(gu.letter) +
                       ",\"value\":" + std::to_string(gu.value) +
                       ",\"revealed\":" + std::to_string(gu.revealed) +
                       ",\"bombed\":" + (gu.bombed ? "true" : "false") + "}";
            }
            out += "]";
            textsJson(out, "power_ups", m.powerUps);
            out += ",\"solve_attempt\":" + quoted(m.solveAttempt) +
                   ",\"claims_round_end\":" + (m.claimsRoundEnd ? "true" : "false") +
                   ",\"ended_round\":" + (m.endedRound ? "true" : "false") +
                   ",\"round_won\":" + std::to_string(m.roundWon);
        }
        if (m.hasViews) {
            out += ",\"mover_device\":";
            viewJson(out, m.mover);
            out += ",\"other_device\":";
            viewJson(out, m.other);
        }
        if (m.header.shown) {
            const Header& h = m.header;
            out += ",\"header\":{\"player1_round\":" + std::to_string(h.first) +
                   ",\"player2_round\":" + std::to_string(h.second) +
                   ",\"player1_total\":" + std::to_string(h.firstTotal) +
                   ",\"player2_total\":" + std::to_string(h.secondTotal) +
                   ",\"picture\":" + quoted(h.picture) + "}";
        }
        // Written for each move, as [] when there is nothing to tell, so these two keys can be
        // read without a test. Their leading commas are valid because "index" always comes first.
        textsJson(out, "errors", m.errors);
        textsJson(out, "notes", m.notes);
        out += "}";
    }
    out += "],\n\"devices\":[";
    for (std::size_t i = 0; i < r.ends.size(); ++i) {
        out += std::string(i ? "," : "") + "{\"user\":" + std::to_string(r.ends[i].user) +
               ",\"view\":";
        viewJson(out, r.ends[i].view);
        out += "}";
    }
    // Closes the devices array before the result, and the two lists that follow rely on these
    // members for their leading commas.
    out += "],\n\"result_sent\":" + quoted(r.resultSent) +
           ",\"winner_sent\":" + std::to_string(r.winnerSent);
    textsJson(out, "errors", r.errors);
    textsJson(out, "notes", r.notes);
    return out + "}\n";
}

}  // namespace matchtool
