/*
 * Builds the JSON text of one move from plain fields, so a test can put a move into a host's list
 * without running the game that would have made it. A test sets the fields it cares about and
 * calls `json()`; the rest keep their defaults.
 */
#pragma once

#include <string>
#include <vector>

// Move texts as the other device writes them, for building host move lists.
struct GuessText {
    std::string letter;
    long long spinValue;
    int type;
};

struct MoveText {
    std::string userID = "1";
    long long gameType = 0;
    std::string solveAttempt;
    bool endsRound = false;
    std::vector<GuessText> guesses;
    std::vector<int> powerUps;
    std::string phrase;  // answer of the round phrase; empty for none
    int categoryId = 1;

    // Strings are inserted without escaping, so fields must hold no quotes or backslashes.
    std::string json() const {
        std::string out = "{\"userID\":\"" + userID +
                          "\",\"gameType\":" + std::to_string(gameType) + ",\"solveAttempt\":\"" +
                          solveAttempt + "\",\"endsRound\":" + (endsRound ? "true" : "false") +
                          ",\"guesses\":[";
        for (std::size_t i = 0; i < guesses.size(); ++i) {
            if (i) out += ",";
            // A guess of "E", 500 and type 1 becomes {"letter":"E","spinValue":500,"guessType":1}.
            out += "{\"letter\":\"" + guesses[i].letter +
                   "\",\"spinValue\":" + std::to_string(guesses[i].spinValue) +
                   ",\"guessType\":" + std::to_string(guesses[i].type) + "}";
        }
        out += "],\"powerup_bought\":[";
        for (std::size_t i = 0; i < powerUps.size(); ++i) {
            if (i) out += ",";
            out += std::to_string(powerUps[i]);
        }
        out += "],\"round_phrase\":";
        // An empty phrase gives a JSON null rather than an object with an empty answer, and
        // `categoryId` is then left out.
        if (phrase.empty()) {
            out += "null";
        } else {
            out += "{\"answer\":\"" + phrase + "\",\"category_id\":" + std::to_string(categoryId) +
                   ",\"phrase_id\":1,\"ugc_hint\":\"\"}";
        }
        // These keys have no field here and are the same in every text.
        out +=
            ",\"last_spin_value\":null,\"shuffle_count\":0,\"ugc_shuffle_count\":0,"
            "\"used_ugc\":false,\"category_bought\":[],\"user_points\":0}";
        return out;
    }
};
