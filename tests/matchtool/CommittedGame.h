// One of the committed games in tests/matchtool/games, read as the tool reads it.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "GameFile.h"

inline matchtool::GameFile readCommittedGame(const std::string& name) {
    std::ifstream in(std::string(MATCHTOOL_TEST_DIR) + "/games/" + name + ".json");
    std::stringstream text;
    text << in.rdbuf();
    matchtool::GameFile game;
    std::string error;
    EXPECT_TRUE(matchtool::readGameFile(text.str(), game, error)) << name << ": " << error;
    return game;
}
