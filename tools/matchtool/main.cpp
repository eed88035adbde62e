// matchtool: rebuilds a stored game with the real controller on two devices and
// explains it move by move.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

#include "MatchTool.h"
#include "Pictures.h"
#include "base/Log.h"

namespace {

// Goes to stdout when asked for and to stderr after bad arguments. The exit statuses named at the
// end are those main returns, so change both together.
const char* kHelp =
    "usage: matchtool [--json] [--content DIR] [--pictures DIR] GAME.json\n"
    "\n"
    "Rebuilds the game with the real controller as each of the two devices\n"
    "would, and explains it move by move: the mover, every guess with its\n"
    "value and what it revealed, bankrupts, bombs, power-ups bought, solve\n"
    "attempts, round ends and awards, the scores after the move and the board.\n"
    "At the end: what each device shows on opening the game and the result a\n"
    "device would send the host. Inconsistencies are reported as ERROR lines,\n"
    "remarks as note lines.\n"
    "\n"
    "  --json         JSON instead of text\n"
    "  --content DIR  the content set the host serves (default: the sample set)\n"
    "  --pictures DIR rebuild each move on the real game scene headless as the\n"
    "                 mover's device opens it, write its screen (board and\n"
    "                 header) as DIR/move-NNN.png and check the header against\n"
    "                 the controller's scoreboard\n"
    "\n"
    "GAME.json, as the host stores a game (and the desktop host exports it):\n"
    "  {\"game_id\": 42, \"game_data\": \"{\\\"game_lang\\\":\\\"en\\\"}\",\n"
    "   \"player1\": 1, \"player2\": 2, \"turn\": 2, \"over\": false,\n"
    "   \"resigned\": 0, \"result\": \"none\", \"winner\": 0,\n"
    "   \"moves\": [{\"sender\": 1, \"data\": \"<move text>\"}, ...]}\n"
    "game_data and data are the host's texts. A closing entry (draw, game\n"
    "over, resignation) has an empty or \"(null)\" data text. resigned, result\n"
    "(none, draw, game_over) and winner may be left out.\n"
    "\n"
    "Exit status: 0 explained without errors, 1 explained with errors,\n"
    "2 unreadable file or bad arguments.\n";

}  // namespace

// Parses the arguments, reads the whole file, builds the report with stdout silenced, then
// restores stdout and prints the report in one go. Anything printed between the two dup2 calls on
// descriptor 1 is lost.
int main(int argc, char** argv) {
    bool json = false;
    std::string content = matchtool::defaultContentDir();
    std::string path;
    std::string pictures;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--json")) {
            json = true;
        } else if (!std::strcmp(argv[i], "--content") && i + 1 < argc) {
            content = argv[++i];
        } else if (!std::strcmp(argv[i], "--pictures") && i + 1 < argc) {
            pictures = argv[++i];
        } else if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
            std::fputs(kHelp, stdout);
            return 0;
        } else if (argv[i][0] == '-' || !path.empty()) {
            // Also catches an option whose value is missing: in "GAME.json --content" the i + 1 <
            // argc test fails, and the argument ends up here because of its dash. A second file
            // name is refused here too.
            std::fputs(kHelp, stderr);
            return 2;
        } else {
            path = argv[i];
        }
    }
    if (path.empty()) {
        std::fputs(kHelp, stderr);
        return 2;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "matchtool: cannot read %s\n", path.c_str());
        return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    // Tested before the game is explained, so a build without the scene stops at once instead of
    // after the work.
    if (!pictures.empty() && !matchtool::picturesAvailable()) {
        std::fputs("matchtool: this build draws no pictures (build it with the tests)\n", stderr);
        return 2;
    }
    matchtool::Report report;
    std::string pictureError;
    // Some catalogue readers print what they read; only the explanation goes out.
    std::fflush(stdout);
    // Keeps a second descriptor on the real stdout, since dup2 below replaces what descriptor 1
    // points to. If /dev/null cannot be opened, stdout simply stays as it is.
    const int savedOut = dup(1);
    const int devNull = open("/dev/null", O_WRONLY);
    if (devNull >= 0) dup2(devNull, 1);
    {
        // The controller's own log lines stay out of the explanation.
        stage::LogCapture quiet;
        {
            matchtool::Explainer explainer(content);
            // The report is declared outside the block and so outlives the explainer that fills
            // it.
            report = explainer.explain(text.str());
        }
        // The explainer is gone: the real scene takes the shared controller.
        if (report.readable && !pictures.empty()) {
            matchtool::PictureOptions options;
            options.dir = pictures;
            if (!matchtool::drawPictures(content, options, report, pictureError)) {
                // A failure to draw becomes an error of the whole report: the explanation is still
                // printed, and the exit status becomes 1.
                report.errors.push_back(pictureError);
            }
        }
    }
    // Pushes out what is still buffered while descriptor 1 points to /dev/null. Flushed after the
    // restore, that text would appear in front of the explanation and break the JSON.
    std::fflush(stdout);
    if (savedOut >= 0) dup2(savedOut, 1);
    if (devNull >= 0) close(devNull);
    if (savedOut >= 0) close(savedOut);
    // An unreadable game is printed as well, with its reason, before the status 2 below.
    std::fputs((json ? matchtool::toJson(report) : matchtool::toText(report)).c_str(), stdout);
    if (!report.readable) return 2;
    bool errors = !report.errors.empty();
    // Errors of single moves count as much as those of the whole report; notes do not affect the
    // status.
    for (const auto& m : report.moves) errors |= !m.errors.empty();
    return errors ? 1 : 0;
}
