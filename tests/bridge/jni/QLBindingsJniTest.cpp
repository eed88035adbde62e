// The framework bridge against the test host in a real VM.

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "BindingRows.h"
#include "JvmFixture.h"
#include "bridge/QLBindingsJNI.h"
#include "bridge/QuilloBindingsC.h"

namespace {

using namespace jvmtest;
using Q = QLBindingsJNI;

}  // namespace

// The rows only describe calls: nothing reaches the bridge until a row's lambda is run. Numbers
// and flags become text through s, b or std::to_string, so operations of different types share one
// row shape. The qualified name makes this a function of jvmtest with external linkage, although
// it uses the Q alias from the unnamed namespace above.
std::vector<BindingRow> jvmtest::qlBindingRows() {
    // Stands for an argument that must arrive as a Java null. It never compares equal to text(""),
    // so the sendMove row with its empty second text and the trackCount row with its nulls pin
    // down two different treatments of an empty C++ string.
    const JText null = std::nullopt;
    // Values are matched to BindingRow by position, so a new row must keep the order. Flags appear
    // as "true" in the result but as "TRUE" in the log line. In the two rows with a converted
    // line, 5000000001 - 4294967296 = 705032705, while the returned value keeps all 64 bits. The
    // seventh value agrees with WithoutAVmEveryOperationFailsQuietly: -1 for jniGetUserId, true
    // for jniIsMusicPlaying and false for jniSendMove.
    return {
        {"getUserId",
         [] { return s(Q::jniGetUserId()); },
         "5000000000",
         {},
         "5000000000",
         "jniGetUserId 5000000000",
         "-1"},
        {"getGameCreatorUserId",
         [] { return s(Q::jniGetGameCreatorUserId()); },
         "77",
         {},
         "77",
         "jniGetGameCreatorUserId 77",
         "-1",
         "Failed to call getGameCreatorUserID method"},
        {"getPlayerUserId",
         [] { return s(Q::jniGetPlayerUserId(1)); },
         "11",
         {text("1")},
         "11",
         "jniGetPlayerUserId 11",
         "-1"},
        {"getChatUserId",
         [] { return s(Q::jniGetChatUserId(2)); },
         "12",
         {text("2")},
         "12",
         "jniGetChatUserId 12",
         "-1"},
        {"getMoveUserId",
         [] { return s(Q::jniGetMoveUserId(3)); },
         "13",
         {text("3")},
         "13",
         "jniGetMoveUserId 13",
         "-1"},
        {"getUserDisplayName",
         [] { return Q::jniGetUserDisplayName(); },
         "Ann",
         {},
         "Ann",
         "jniGetUserDisplayName Ann",
         ""},
        {"getUserDisplayName",
         [] { return Q::jniGetUserDisplayName(5000000000LL); },
         "Bob",
         {text("5000000000")},
         "Bob",
         "jniGetUserDisplayName Bob",
         ""},
        {"getUserData",
         [] { return Q::jniGetUserData(42); },
         "ud",
         {text("42")},
         "ud",
         "jniGetUserData ud",
         ""},
        {"getUserDataObject",
         [] { return Q::jniGetUserDataObject(42, "k"); },
         "uo",
         {text("42"), text("k")},
         "uo",
         "jniGetUserDataObject uo",
         ""},
        {"getGameId",
         [] { return s(Q::jniGetGameId()); },
         "900",
         {},
         "900",
         "jniGetGameId 900",
         "-1"},
        {"getGameData",
         [] { return Q::jniGetGameData(); },
         "{\"game_lang\":\"en\"}",
         {},
         "{\"game_lang\":\"en\"}",
         "jniGetGameData {\"game_lang\":\"en\"}",
         ""},
        {"setGameData",
         [] { return b(Q::jniSetGameData("d")); },
         "true",
         {text("d")},
         "true",
         "jniSetGameData TRUE",
         "false"},
        {"getGameDataObject",
         [] { return Q::jniGetGameDataObject("k"); },
         "go",
         {text("k")},
         "go",
         "jniGetGameDataObject go",
         ""},
        {"setGameDataObject",
         [] { return b(Q::jniSetGameDataObject("k", "v")); },
         "true",
         {text("k"), text("v")},
         "true",
         "jniSetGameDataObject TRUE",
         "false"},
        {"removeGameDataObject",
         [] { return b(Q::jniRemoveGameDataObject("k")); },
         "false",
         {text("k")},
         "false",
         "jniRemoveGameDataObject FALSE",
         "false"},
        {"getTransientData",
         [] { return Q::jniGetTransientData(); },
         "td",
         {},
         "td",
         "jniGetTransientData td",
         ""},
        {"setTransientData",
         [] { return b(Q::jniSetTransientData("t")); },
         "true",
         {text("t")},
         "true",
         "jniSetTransientData TRUE",
         "false"},
        {"getTransientDataObject",
         [] { return Q::jniGetTransientDataObject("k"); },
         "to",
         {text("k")},
         "to",
         "jniGetTransientDataObject to",
         ""},
        {"setTransientDataObject",
         [] { return b(Q::jniSetTransientDataObject("k", "v")); },
         "true",
         {text("k"), text("v")},
         "true",
         "jniSetTransientDataObject TRUE",
         "false"},
        {"removeTransientDataObject",
         [] { return b(Q::jniRemoveTransientDataObject("k")); },
         "true",
         {text("k")},
         "true",
         "jniRemoveTransientDataObject TRUE",
         "false"},
        {"getChatCount",
         [] { return s(Q::jniGetChatCount()); },
         "4",
         {},
         "4",
         "jniGetChatCount 4",
         "-1"},
        // A 64-bit result whose line keeps its 32-bit conversion.
        {"getChatTimestamp",
         [] { return s(Q::jniGetChatTimestamp(0)); },
         "5000000001",
         {text("0")},
         "5000000001",
         "jniGetChatTimestamp 705032705",
         "-1"},
        {"getChatText",
         [] { return Q::jniGetChatText(1); },
         "hello",
         {text("1")},
         "hello",
         "jniGetChatText hello",
         ""},
        {"sendChatText",
         [] { return b(Q::jniSendChatText("hi", "there")); },
         "",
         {text("hi"), text("there")},
         "true",
         "jniSendChatText",
         "false"},
        {"getYourTurnGameCount",
         [] { return s(Q::jniGetYourTurnGameCount(true)); },
         "3",
         {text("true")},
         "3",
         "jniGetYourTurnGameCount 3",
         "-1"},
        {"markGameAsOutOfSync",
         [] { return b(Q::jniMarkGameAsOutOfSync("why")); },
         "",
         {text("why")},
         "true",
         "jniMarkGameAsOutOfSync",
         "false"},
        {"getSeed",
         [] { return s(Q::jniGetSeed()); },
         "5000000001",
         {},
         "5000000001",
         "jniGetSeed 705032705",
         "0"},
        {"isGamePassAndPlay",
         [] { return b(Q::jniIsGamePassAndPlay()); },
         "true",
         {},
         "true",
         "jniIsGamePassAndPlay TRUE",
         "false"},
        {"isGameOver",
         [] { return b(Q::jniIsGameOver()); },
         "true",
         {},
         "true",
         "jniIsGameOver TRUE",
         "false"},
        {"isGameWon",
         [] { return b(Q::jniIsGameWon(42)); },
         "true",
         {text("42")},
         "true",
         "jniIsGameWon TRUE",
         "false"},
        {"isGameDraw",
         [] { return b(Q::jniIsGameDraw()); },
         "false",
         {},
         "false",
         "jniIsGameDraw FALSE",
         "false"},
        {"rematchGame",
         [] { return b(Q::jniRematchGame("r")); },
         "",
         {text("r")},
         "true",
         "jniRematchGame",
         "false"},
        {"isInviteDeclined",
         [] { return b(Q::jniIsInviteDeclined(42)); },
         "true",
         {text("42")},
         "true",
         "jniIsInviteDeclined TRUE",
         "false"},
        {"getMoveCount",
         [] { return s(Q::jniGetMoveCount()); },
         "6",
         {},
         "6",
         "jniGetMoveCount 6",
         "-1"},
        {"getMoveData",
         [] { return Q::jniGetMoveData(2); },
         "{\"move\":2}",
         {text("2")},
         "{\"move\":2}",
         "jniGetDataForMoveInGame {\"move\":2}",
         ""},
        {"getMoveType",
         [] { return s(Q::jniGetMoveType(2)); },
         "1",
         {text("2")},
         "1",
         "jniGetTypeForMoveInGame 1",
         "-1"},
        {"canSendGameOverMove",
         [] { return b(Q::jniCanSendGameOverMove()); },
         "true",
         {},
         "true",
         "jniCanSendGameOverMove TRUE",
         "false"},
        {"sendMove",
         [] { return b(Q::jniSendMove("{}", "")); },
         "",
         {text("{}"), text("")},
         "true",
         "jniSendMove",
         "false"},
        {"sendDrawMove",
         [] { return b(Q::jniSendDrawMove("a")); },
         "",
         {text("a")},
         "true",
         "jniSendDrawMove",
         "false"},
        {"sendDrawMove",
         [] { return b(Q::jniSendDrawMove("", "")); },
         "",
         {text(""), text("")},
         "true",
         "jniSendDrawMove",
         "false"},
        {"sendGameOverMove",
         [] { return b(Q::jniSendGameOverMove(5000000000LL, "a")); },
         "",
         {text("5000000000"), text("a")},
         "true",
         "jniSendGameOverMove",
         "false"},
        {"sendGameOverMove",
         [] { return b(Q::jniSendGameOverMove(42, "", "")); },
         "",
         {text("42"), text(""), text("")},
         "true",
         "jniSendGameOverMove",
         "false"},
        {"sendResignMove",
         [] { return b(Q::jniSendResignMove("a")); },
         "",
         {text("a")},
         "true",
         "jniSendResignMove",
         "false",
         "Failed to call resignGame method"},
        {"sendResignMove",
         [] { return b(Q::jniSendResignMove("a", "b")); },
         "",
         {text("a"), text("b")},
         "true",
         "jniSendResignMove",
         "false",
         "Failed to call resignGame method"},
        {"sendDeclineInviteMove",
         [] { return b(Q::jniSendDeclineInviteMove("a")); },
         "",
         {text("a")},
         "true",
         "jniSendDeclineInviteMove",
         "false"},
        {"sendDeclineInviteMove",
         [] { return b(Q::jniSendDeclineInviteMove("a", "b")); },
         "",
         {text("a"), text("b")},
         "true",
         "jniSendDeclineInviteMove",
         "false"},
        {"getRandomFloat",
         [] { return std::to_string(Q::jniGetRandomFloat()); },
         "0.25",
         {},
         "0.250000",
         "jniGetRandomFloat 0.250000",
         "-1.000000"},
        {"getRandomInt",
         [] { return s(Q::jniGetRandomInt()); },
         "-7",
         {},
         "-7",
         "jniGetRandomInt -7",
         "-1"},
        {"playSound",
         [] { return s(Q::jniPlaySound(41)); },
         "2",
         {text("41")},
         "2",
         "jniPlaySound 2",
         "-1"},
        {"playMusic",
         [] { return b(Q::jniPlayMusic("solving_loop.mp3")); },
         "",
         {text("solving_loop.mp3")},
         "true",
         "",
         "false"},
        {"startMusic",
         [] { return s(Q::jniStartMusic(3)); },
         "1",
         {text("3")},
         "1",
         "jniStartMusic 1",
         "-1"},
        {"isMusicPlaying",
         [] { return b(Q::jniIsMusicPlaying()); },
         "false",
         {},
         "false",
         "jniIsMusicPlaying FALSE",
         "true"},
        {"stopMusic", [] { return b(Q::jniStopMusic()); }, "", {}, "true", "jniStopMusic", "false"},
        {"returnToGameList",
         [] { return b(Q::jniReturnToGameList()); },
         "true",
         {},
         "true",
         "jniReturnToGameList TRUE",
         "false"},
        {"goToNextYourTurnGame",
         [] { return b(Q::jniGoToNextYourTurnGame(true, "x")); },
         "",
         {text("true"), text("x")},
         "true",
         "jniGoToNextYourTurnGame",
         "false"},
        {"showChat",
         [] { return b(Q::jniShowChat(true)); },
         "true",
         {text("true")},
         "true",
         "jniShowChat TRUE",
         "false"},
        {"hideChat",
         [] { return b(Q::jniHideChat(false)); },
         "true",
         {text("false")},
         "true",
         "jniHideChat TRUE",
         "false"},
        {"showStore",
         [] { return b(Q::jniShowStore(true)); },
         "true",
         {text("true")},
         "true",
         "jniShowStore TRUE",
         "false"},
        {"hideStore",
         [] { return b(Q::jniHideStore(false)); },
         "true",
         {text("false")},
         "true",
         "jniHideStore TRUE",
         "false"},
        {"showAd",
         [] { return b(Q::jniShowAd(true)); },
         "true",
         {text("true")},
         "true",
         "jniShowAd TRUE",
         "false"},
        {"hideAd",
         [] { return b(Q::jniHideAd(false)); },
         "true",
         {text("false")},
         "true",
         "jniHideAd TRUE",
         "false"},
        {"getConfig", [] { return Q::jniGetConfig(); }, "cfg", {}, "cfg", "jniGetConfig cfg", ""},
        {"getConfigValue",
         [] { return Q::jniGetConfigValue("k"); },
         "cv",
         {text("k")},
         "cv",
         "jniGetConfigValue cv",
         ""},
        {"startGameMode",
         [] { return b(Q::jniStartGameMode("m")); },
         "true",
         {text("m")},
         "true",
         "jniStartGameMode TRUE",
         "false"},
        {"finishGameMode",
         [] { return b(Q::jniFinishGameMode("m")); },
         "true",
         {text("m")},
         "true",
         "jniFinishGameMode TRUE",
         "false"},
        {"cpuCountDetail",
         [] { return b(Q::jniCPUCountDetail("c", 9)); },
         "",
         {text("c"), text("9")},
         "true",
         "jniCPUCountDetail",
         "false"},
        {"getVariantForExperiment",
         [] { return s(Q::jniGetVariantForExperiment("e")); },
         "2",
         {text("e")},
         "2",
         "jniGetVariantForExperiment 2",
         "-1"},
        // Empty texts reach the host as null.
        {"trackCount",
         [] { return b(Q::jniTrackCount("a", "", "c", "", "e", "f", "g", "", false, 5)); },
         "",
         {text("a"), null, text("c"), null, text("e"), text("f"), text("g"), null, text("false"),
          text("5")},
         "true",
         "jniTrackCount",
         "false"},
        {"trackAssociate",
         [] { return b(Q::jniTrackAssociate(42, "", "b", "", "d", "", true)); },
         "",
         {text("42"), null, text("b"), null, text("d"), null, text("true")},
         "true",
         "jniTrackAssociate",
         "false"},
    };
}

namespace {

// Adds nothing to JniTest; it gives these tests a suite name of their own while SetUp and TearDown
// are inherited, so each test starts with a reset recorder and must end with no exception pending.
class QLBindingsJni : public JniTest {};

// The plain-typed layer: each operation reaches its own host method with its
// arguments in order; the rows that add the current user ask for it first.
struct PlainRow {
    // Goes into the failure trace. Overloads such as sendDrawMove(text) and sendDrawMove(text,
    // text) share one host method name, so the label is what tells their rows apart.
    const char* label;
    // Runs the operation and gives its result as text; operations without a result are wrapped by
    // the none helper and give "".
    std::function<std::string()> call;
    // Used twice: as the name to script before the call and as the name the last recorded call
    // must have.
    const char* method;
    // With "" the loop leaves the method unscripted. The getUserId row does this too, because the
    // loop scripts that method for every row.
    std::string scripted;  // "" for none
    // The full argument list the host must record, in order, including the user id where the layer
    // adds one.
    std::vector<JText> args;
    // Compared with the text from call, so a float needs the six decimals of std::to_string: a
    // scripted "0.5" is expected as "0.500000".
    std::string result;
    // When true, two host calls are expected instead of one, the first being getUserId. The
    // default lets the other rows leave it out.
    bool addsUser = false;
};

// One row per overload rather than per host method, since the overloads with and without an id
// differ in how many host calls they make. Arguments mostly differ by position, so a swap shows
// up: trackCount sends "1", "2", "", "4" and so on, and its third and eighth texts must arrive as
// null.
std::vector<PlainRow> plainRows() {
    using C = QuilloBindingsC;
    // Expected where trackCount and trackAssociate are given an empty text.
    const JText null = std::nullopt;
    // Must equal the value the test scripts for getUserId, or every row with addsUser fails. It
    // needs more than 32 bits on purpose of the comparison: an id cut to 32 bits would arrive as
    // 5000000000 - 4294967296 = 705032704.
    const JText me = text("5000000000");
    // Adapts a call without a result to the std::string() signature of PlainRow::call.
    auto none = [](const std::function<void()>& f) {
        // f is captured by copy because the returned lambda is run long after this helper has
        // returned; a reference to the parameter would dangle by then.
        return [f] {
            f();
            // The empty text matches the "" these rows give as their result, so the loop needs no
            // special case for them.
            return std::string();
        };
    };
    // Several values lie beyond 32 bits, such as the id 6000000000, the timestamp 5000000001 and
    // the seed 8000000000, so narrowing anywhere between this layer and the host changes the
    // compared text.
    return {
        {"getUserId", [] { return s(C::getUserId()); }, "getUserId", "", {}, "5000000000"},
        {"getGameCreatorUserId",
         [] { return s(C::getGameCreatorUserId()); },
         "getGameCreatorUserId",
         "21",
         {},
         "21"},
        {"getPlayerUserId",
         [] { return s(C::getPlayerUserId(1)); },
         "getPlayerUserId",
         "22",
         {text("1")},
         "22"},
        {"getChatUserId",
         [] { return s(C::getChatUserId(2)); },
         "getChatUserId",
         "23",
         {text("2")},
         "23"},
        {"getMoveUserId",
         [] { return s(C::getMoveUserId(3)); },
         "getMoveUserId",
         "24",
         {text("3")},
         "24"},
        {"getUserDisplayName()",
         [] { return C::getUserDisplayName(); },
         "getUserDisplayName",
         "Ann",
         {},
         "Ann"},
        {"getUserDisplayName(id)",
         [] { return C::getUserDisplayName(6000000000LL); },
         "getUserDisplayName",
         "Bob",
         {text("6000000000")},
         "Bob"},
        {"getUserData()", [] { return C::getUserData(); }, "getUserData", "ud", {me}, "ud", true},
        {"getUserData(id)",
         [] { return C::getUserData(7); },
         "getUserData",
         "ud7",
         {text("7")},
         "ud7"},
        {"getUserDataObject(key)",
         [] { return C::getUserDataObject("k"); },
         "getUserDataObject",
         "uo",
         {me, text("k")},
         "uo",
         true},
        {"getUserDataObject(id, key)",
         [] { return C::getUserDataObject(7, "k"); },
         "getUserDataObject",
         "uo7",
         {text("7"), text("k")},
         "uo7"},
        {"getGameId", [] { return s(C::getGameId()); }, "getGameId", "900", {}, "900"},
        {"getGameData", [] { return C::getGameData(); }, "getGameData", "gd", {}, "gd"},
        {"setGameData",
         [] { return b(C::setGameData("d")); },
         "setGameData",
         "true",
         {text("d")},
         "true"},
        {"getGameDataObject",
         [] { return C::getGameDataObject("k"); },
         "getGameDataObject",
         "go",
         {text("k")},
         "go"},
        {"setGameDataObject",
         [] { return b(C::setGameDataObject("k", "v")); },
         "setGameDataObject",
         "true",
         {text("k"), text("v")},
         "true"},
        {"removeGameDataObject",
         [] { return b(C::removeGameDataObject("k")); },
         "removeGameDataObject",
         "true",
         {text("k")},
         "true"},
        {"getTransientData",
         [] { return C::getTransientData(); },
         "getTransientData",
         "td",
         {},
         "td"},
        {"setTransientData",
         [] { return b(C::setTransientData("t")); },
         "setTransientData",
         "true",
         {text("t")},
         "true"},
        {"getTransientDataObject",
         [] { return C::getTransientDataObject("k"); },
         "getTransientDataObject",
         "to",
         {text("k")},
         "to"},
        {"setTransientDataObject",
         [] { return b(C::setTransientDataObject("k", "v")); },
         "setTransientDataObject",
         "true",
         {text("k"), text("v")},
         "true"},
        {"removeTransientDataObject",
         [] { return b(C::removeTransientDataObject("k")); },
         "removeTransientDataObject",
         "true",
         {text("k")},
         "true"},
        {"getChatCount", [] { return s(C::getChatCount()); }, "getChatCount", "4", {}, "4"},
        {"getChatTimestamp",
         [] { return s(C::getChatTimestamp(5)); },
         "getChatTimestamp",
         "5000000001",
         {text("5")},
         "5000000001"},
        {"getChatText", [] { return C::getChatText(6); }, "getChatText", "hey", {text("6")}, "hey"},
        {"sendChatText",
         none([] { C::sendChatText("hi", "there"); }),
         "sendChatText",
         "",
         {text("hi"), text("there")},
         ""},
        {"getYourTurnGameCount",
         [] { return s(C::getYourTurnGameCount(false)); },
         "getYourTurnGameCount",
         "3",
         {text("false")},
         "3"},
        {"markGameAsOutOfSync",
         none([] { C::markGameAsOutOfSync("why"); }),
         "markGameAsOutOfSync",
         "",
         {text("why")},
         ""},
        {"getSeed", [] { return s(C::getSeed()); }, "getSeed", "8000000000", {}, "8000000000"},
        {"isGamePassAndPlay",
         [] { return b(C::isGamePassAndPlay()); },
         "isGamePassAndPlay",
         "true",
         {},
         "true"},
        {"isGameOver", [] { return b(C::isGameOver()); }, "isGameOver", "true", {}, "true"},
        {"isGameWon()", [] { return b(C::isGameWon()); }, "isGameWon", "true", {me}, "true", true},
        {"isGameWon(id)",
         [] { return b(C::isGameWon(7)); },
         "isGameWon",
         "true",
         {text("7")},
         "true"},
        {"isGameDraw", [] { return b(C::isGameDraw()); }, "isGameDraw", "true", {}, "true"},
        {"rematchGame", none([] { C::rematchGame("r"); }), "rematchGame", "", {text("r")}, ""},
        {"isInviteDeclined",
         [] { return b(C::isInviteDeclined(7)); },
         "isInviteDeclined",
         "true",
         {text("7")},
         "true"},
        {"getMoveCount", [] { return s(C::getMoveCount()); }, "getMoveCount", "6", {}, "6"},
        {"getMoveData", [] { return C::getMoveData(2); }, "getMoveData", "{}", {text("2")}, "{}"},
        {"getMoveType", [] { return s(C::getMoveType(2)); }, "getMoveType", "1", {text("2")}, "1"},
        {"canSendGameOverMove",
         [] { return b(C::canSendGameOverMove()); },
         "canSendGameOverMove",
         "true",
         {},
         "true"},
        {"sendMove",
         none([] { C::sendMove("{}", "x"); }),
         "sendMove",
         "",
         {text("{}"), text("x")},
         ""},
        {"sendDrawMove(text)",
         none([] { C::sendDrawMove("a"); }),
         "sendDrawMove",
         "",
         {text("a")},
         ""},
        {"sendDrawMove(text, text)",
         none([] { C::sendDrawMove("a", "b"); }),
         "sendDrawMove",
         "",
         {text("a"), text("b")},
         ""},
        {"sendGameOverMove(text)",
         none([] { C::sendGameOverMove("a"); }),
         "sendGameOverMove",
         "",
         {me, text("a")},
         "",
         true},
        {"sendGameOverMove(text, text)",
         none([] { C::sendGameOverMove("a", "b"); }),
         "sendGameOverMove",
         "",
         {me, text("a"), text("b")},
         "",
         true},
        {"sendGameOverMove(id, text)",
         none([] { C::sendGameOverMove(7, "a"); }),
         "sendGameOverMove",
         "",
         {text("7"), text("a")},
         ""},
        {"sendGameOverMove(id, text, text)",
         none([] { C::sendGameOverMove(7, "a", "b"); }),
         "sendGameOverMove",
         "",
         {text("7"), text("a"), text("b")},
         ""},
        {"sendResignMove(text)",
         none([] { C::sendResignMove("a"); }),
         "sendResignMove",
         "",
         {text("a")},
         ""},
        {"sendResignMove(text, text)",
         none([] { C::sendResignMove("a", "b"); }),
         "sendResignMove",
         "",
         {text("a"), text("b")},
         ""},
        {"sendDeclineInviteMove(text)",
         none([] { C::sendDeclineInviteMove("a"); }),
         "sendDeclineInviteMove",
         "",
         {text("a")},
         ""},
        {"sendDeclineInviteMove(text, text)",
         none([] { C::sendDeclineInviteMove("a", "b"); }),
         "sendDeclineInviteMove",
         "",
         {text("a"), text("b")},
         ""},
        {"getRandomFloat",
         [] { return std::to_string(C::getRandomFloat()); },
         "getRandomFloat",
         "0.5",
         {},
         "0.500000"},
        {"getRandomInt", [] { return s(C::getRandomInt()); }, "getRandomInt", "-9", {}, "-9"},
        {"playSound", [] { return s(C::playSound(41)); }, "playSound", "2", {text("41")}, "2"},
        {"startMusic", [] { return s(C::startMusic(3)); }, "startMusic", "5", {text("3")}, "5"},
        {"isMusicPlaying",
         [] { return b(C::isMusicPlaying()); },
         "isMusicPlaying",
         "false",
         {},
         "false"},
        {"stopMusic", none([] { C::stopMusic(); }), "stopMusic", "", {}, ""},
        {"returnToGameList",
         [] { return b(C::returnToGameList()); },
         "returnToGameList",
         "true",
         {},
         "true"},
        {"goToNextYourTurnGame",
         none([] { C::goToNextYourTurnGame(true, "x"); }),
         "goToNextYourTurnGame",
         "",
         {text("true"), text("x")},
         ""},
        {"showChat",
         [] { return b(C::showChat(true)); },
         "showChat",
         "true",
         {text("true")},
         "true"},
        {"hideChat",
         [] { return b(C::hideChat(false)); },
         "hideChat",
         "true",
         {text("false")},
         "true"},
        {"showStore",
         [] { return b(C::showStore(true)); },
         "showStore",
         "true",
         {text("true")},
         "true"},
        {"hideStore",
         [] { return b(C::hideStore(false)); },
         "hideStore",
         "true",
         {text("false")},
         "true"},
        {"showAd", [] { return b(C::showAd(true)); }, "showAd", "true", {text("true")}, "true"},
        {"hideAd", [] { return b(C::hideAd(false)); }, "hideAd", "true", {text("false")}, "true"},
        {"getConfig", [] { return C::getConfig(); }, "getConfig", "cfg", {}, "cfg"},
        {"getConfigValue",
         [] { return C::getConfigValue("k"); },
         "getConfigValue",
         "cv",
         {text("k")},
         "cv"},
        {"startGameMode",
         [] { return b(C::startGameMode("m")); },
         "startGameMode",
         "true",
         {text("m")},
         "true"},
        {"finishGameMode",
         [] { return b(C::finishGameMode("m")); },
         "finishGameMode",
         "true",
         {text("m")},
         "true"},
        {"cpuCountDetail",
         none([] { C::cpuCountDetail("c", 9); }),
         "cpuCountDetail",
         "",
         {text("c"), text("9")},
         ""},
        {"getVariantForExperiment",
         [] { return s(C::getVariantForExperiment("e")); },
         "getVariantForExperiment",
         "2",
         {text("e")},
         "2"},
        {"trackCount",
         none([] { C::trackCount("1", "2", "", "4", "5", "6", "7", "", true, 3); }),
         "trackCount",
         "",
         {text("1"), text("2"), null, text("4"), text("5"), text("6"), text("7"), null,
          text("true"), text("3")},
         ""},
        {"trackAssociate",
         none([] { C::trackAssociate(7, "a", "", "c", "d", "e", false); }),
         "trackAssociate",
         "",
         {text("7"), text("a"), null, text("c"), text("d"), text("e"), text("false")},
         ""},
    };
}

// Runs the rows one after another in a single test. For each it scripts the host, makes the call,
// then checks the returned text, the number of host calls and the last call's name and arguments.
TEST_F(QLBindingsJni, PlainTypedLayerReachesEachHostMethod) {
    for (const PlainRow& r : plainRows()) {
        // Adds the row's label to any failure below, which would otherwise show just the line
        // inside the loop.
        SCOPED_TRACE(r.label);
        // Needed on each pass: calls recorded for the previous row would otherwise be counted in
        // the size check.
        reset();
        // Comes after the reset so that it holds for this row. The rows with addsUser take their
        // id from it, and the getUserId row takes its result from it.
        script("getUserId", "5000000000");
        // A row may script a method of its own here, in addition to getUserId.
        if (!r.scripted.empty()) script(r.method, r.scripted);
        // Must run before calls(), which returns the list by value and so would not pick up later
        // calls.
        EXPECT_EQ(r.call(), r.result);
        // A copy of what the host has seen for this row.
        auto c = calls();
        // An ASSERT, because c[0] and c.back() are undefined on an empty list. It leaves the test
        // at the first row with a wrong count, so later rows are then not run.
        ASSERT_EQ(c.size(), r.addsUser ? 2u : 1u);
        if (r.addsUser) {
            // The id has to be asked for first, since it becomes the first argument of the second
            // call.
            EXPECT_EQ(c[0].name, "getUserId");
            EXPECT_TRUE(c[0].args.empty());
        }
        // With one call this is also c[0]; with two it is the operation itself, after the
        // getUserId lookup.
        EXPECT_EQ(c.back().name, r.method);
        // Compares whole lists, so a missing, extra or reordered argument fails, as does an empty
        // string where null is expected.
        EXPECT_EQ(c.back().args, r.args);
    }
}

// Makes several calls without a reset in between, which the row test does not. It shows that the
// user id is asked for anew by each operation that adds it rather than kept from the first one.
TEST_F(QLBindingsJni, PlainTypedLayerAddsTheCurrentUser) {
    script("getUserId", "5000000000");
    script("getUserData", "data");
    script("getUserDataObject", "obj");
    script("isGameWon", "true");
    EXPECT_EQ(QuilloBindingsC::getUserData(), "data");
    EXPECT_EQ(QuilloBindingsC::getUserDataObject("key"), "obj");
    EXPECT_TRUE(QuilloBindingsC::isGameWon());
    QuilloBindingsC::sendGameOverMove("a");
    QuilloBindingsC::sendGameOverMove("a", "b");
    // An explicit id bypasses the user lookup, so this adds one host call, not two. The method is
    // not scripted here, and its text then reads as "".
    EXPECT_EQ(QuilloBindingsC::getUserDisplayName(3), "");
    auto c = calls();
    // Five operations that add the user make two calls each, and getUserDisplayName(3) makes one:
    // 5 * 2 + 1 = 11. The loop below indexes c by the size of expected, so the count has to hold
    // before it starts.
    ASSERT_EQ(c.size(), 11u);
    const JText me = text("5000000000");
    // The recorded sequence in call order, with every getUserId directly before the operation that
    // needs the id.
    const std::vector<std::pair<std::string, std::vector<JText>>> expected = {
        {"getUserId", {}},
        {"getUserData", {me}},
        {"getUserId", {}},
        {"getUserDataObject", {me, text("key")}},
        {"getUserId", {}},
        {"isGameWon", {me}},
        {"getUserId", {}},
        {"sendGameOverMove", {me, text("a")}},
        {"getUserId", {}},
        {"sendGameOverMove", {me, text("a"), text("b")}},
        {"getUserDisplayName", {text("3")}},
    };
    // Prints the index with each mismatch, as several entries have the same name.
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(c[i].name, expected[i].first) << i;
        EXPECT_EQ(c[i].args, expected[i].second) << i;
    }
}

// Covers two cases in which nothing reaches the host: a class without the wanted methods, and an
// operation that makes no host call at all.
TEST_F(QLBindingsJni, PlainTypedLayerPassesMinusOneWhenTheUserIsUnknown) {
    // java/lang/Object exists in every VM but has no getUserId, so it is the method lookup that
    // fails, not the class lookup.
    QLBindingsJNI::setHostClassPathForTesting("java/lang/Object");
    // jniGetUserId gives -1 when it can't make its call, and getUserData goes on from there
    // instead of stopping. Its own lookup then fails as well and leaves the empty text.
    EXPECT_EQ(QuilloBindingsC::getUserData(), "");
    EXPECT_TRUE(log.contains("Failed to call getUserId method"));
    // This second message shows that the data call was still tried after the id could not be had.
    EXPECT_TRUE(log.contains("Failed to call getUserData method"));
    // An empty path selects the host's own class again. Without this, a host call made below would
    // fail its lookup instead of being recorded.
    QLBindingsJNI::setHostClassPathForTesting("");
    // Drops the failure messages from above, so that the empty-log check below speaks for the next
    // call alone.
    log.clear();
    QuilloBindingsC::setNavigationBarIsVisible(true);
    // There has been no reset since the start of the test, so this also confirms that the
    // getUserData attempt above did not reach the host.
    EXPECT_TRUE(calls().empty());
    // No log line either: a failed lookup would have left one, so the call is not even attempted.
    EXPECT_TRUE(log.lines().empty());
}

// One lookup and its outcome, for the test that follows.
struct LookupCase {
    const char* classPath;  // "" for the host's
    const char* method;
    // A JNI descriptor. Lookup matches name and descriptor together, so "()I" does not find a
    // method that returns a long, "()J".
    const char* signature;
    bool found;
    // The exact list of lines under the JNI tag, empty when the lookup succeeds.
    std::vector<std::string> lines;
};

// Checks the lookup on its own, without calling the method it finds. The record is either filled
// completely or left with all three fields null, and a failure logs one line naming the step that
// failed.
TEST_F(QLBindingsJni, FindHostStaticMethodFillsTheRecordOrSaysWhy) {
    // One success, then a wrong descriptor, an unknown name and an unknown class. For the unknown
    // class just the class message is expected, so the method step must not be tried after it.
    const std::vector<LookupCase> cases = {
        {"", "getUserId", "()J", true, {}},
        {"", "getUserId", "()I", false, {"Failed to find static method id of 'getUserId'."}},
        {"", "noSuchMethod", "()V", false, {"Failed to find static method id of 'noSuchMethod'."}},
        {"com/orvane/missing/QLBindings",
         "getUserId",
         "()J",
         false,
         {"Failed to find class of 'com/orvane/missing/QLBindings'."}},
    };
    for (const LookupCase& c : cases) {
        SCOPED_TRACE(std::string(c.method) + c.signature + " in " + c.classPath);
        // Set on every pass, as the cases differ in it. The last case leaves a missing class
        // behind, which the fixture's reset of the class paths undoes for the next test.
        QLBindingsJNI::setHostClassPathForTesting(c.classPath);
        // linesOf is compared as a whole list below, so lines from an earlier case would make this
        // one fail.
        log.clear();
        HostMethodRef ref;
        // A made-up non-null value: a lookup that fails without writing to the record would leave
        // it in place and be caught by the null check below.
        ref.methodID = reinterpret_cast<jmethodID>(1);  // stale values are cleared
        EXPECT_EQ(QLBindingsJNI::findHostStaticMethod(ref, c.method, c.signature), c.found);
        EXPECT_EQ(linesOf("JNI"), c.lines);
        if (c.found) {
            // A JNIEnv belongs to one thread, so the record must carry the one of the calling
            // thread, here the test's own.
            EXPECT_EQ(ref.env, e);
            // Stops here on null, because the reference is used in the JNI calls that follow.
            ASSERT_NE(ref.classID, nullptr);
            EXPECT_NE(ref.methodID, nullptr);
            // Looks the class up independently of the bridge, to compare against.
            jclass host = e->FindClass("com/orvane/qlframework/jni/QLBindings");
            // Two references to one class may be different pointers, so comparing them with ==
            // would prove nothing; IsSameObject compares what they refer to.
            EXPECT_TRUE(e->IsSameObject(ref.classID, host));
            e->DeleteLocalRef(host);
            // After a successful lookup the class in the record is a local reference that the
            // caller has to delete. The method id is not a reference and needs no release.
            e->DeleteLocalRef(ref.classID);
        } else {
            // Also holds for the wrong descriptor and the unknown name, where the class itself was
            // found. A caller that gets false therefore has nothing to release.
            EXPECT_EQ(ref.env, nullptr);
            EXPECT_EQ(ref.classID, nullptr);
            EXPECT_EQ(ref.methodID, nullptr);
        }
        // FindClass and GetStaticMethodID leave an exception pending when they fail. The lookup
        // has to clear it, or the JNI calls of the next case would run with it pending.
        EXPECT_FALSE(e->ExceptionCheck());
    }
    // Finding a method must not run it.
    EXPECT_TRUE(calls().empty());
}

// Follows one pending exception through further bridge calls. The caller gets the bridge's own
// exception rather than the host's, and later calls, including one that throws too, must work
// without losing it.
TEST_F(QLBindingsJni, HostExceptionBecomesAPendingIllegalStateException) {
    scriptThrow("getUserId");
    scriptThrow("getGameData");
    script("getMoveCount", "3");
    // The result is 0 here, not the -1 of a call that could not be made: the method was found and
    // entered, and then threw.
    EXPECT_EQ(Q::jniGetUserId(), 0);
    // Everything below depends on a pending exception, so the test stops if there is none.
    ASSERT_TRUE(e->ExceptionCheck());
    // Further bridge calls still work while it is pending, and leave it pending.
    EXPECT_EQ(Q::jniGetMoveCount(), 3);
    // A second host exception while the first is still pending; the text comes back empty and the
    // bridge stays usable.
    EXPECT_EQ(Q::jniGetGameData(), "");
    // The line is the operation's name, a space and the value. With an empty value it ends in the
    // space, which this exact comparison needs.
    EXPECT_TRUE(hasLine("JNI", "jniGetGameData "));
    ASSERT_TRUE(e->ExceptionCheck());
    // Take the reference before clearing: after ExceptionClear the throwable can no longer be
    // fetched.
    jthrowable pending = e->ExceptionOccurred();
    // Has to come before the lookups below, since FindClass, GetMethodID and CallObjectMethod must
    // not be called with an exception pending. It also leaves none for TearDown to report.
    e->ExceptionClear();
    jclass ise = e->FindClass("java/lang/IllegalStateException");
    EXPECT_TRUE(e->IsInstanceOf(pending, ise));
    jclass throwable = e->FindClass("java/lang/Throwable");
    // Looked up on Throwable, where getMessage is declared; the call still dispatches on the
    // actual class of the object.
    jmethodID getMessage = e->GetMethodID(throwable, "getMessage", "()Ljava/lang/String;");
    auto message = static_cast<jstring>(e->CallObjectMethod(pending, getMessage));
    // Checks that getMessage itself did not throw before its result is read. -Xcheck:jni also
    // warns when a Call function is followed by other JNI calls without such a check, and the
    // fixture turns warnings into failures.
    ASSERT_FALSE(e->ExceptionCheck());
    EXPECT_EQ(readString(message), u"Exception in QLBindingsJNI.");
    // getUserId, getMoveCount and getGameData: the two calls that threw are recorded as well.
    EXPECT_EQ(calls().size(), 3u);
}

// jniSendMove has no host value to pass on; its flag says whether the host call completed. It
// gives true in the row table and must give false when the host throws.
TEST_F(QLBindingsJni, ThrowingSendReportsTheMoveAsNotSent) {
    scriptThrow("sendMove");
    EXPECT_FALSE(Q::jniSendMove("{}", ""));
    ASSERT_TRUE(e->ExceptionCheck());
    // TearDown fails a test that leaves an exception pending, so an expected one has to be cleared
    // here.
    e->ExceptionClear();
}

// A null from the host is a normal answer, not a failure: the caller sees "" and can't tell it
// from an empty string.
TEST_F(QLBindingsJni, NullHostStringsReadAsEmptyText) {
    // The four methods differ in arguments and purpose, but all return text and so share the null
    // case.
    for (const char* m : {"getUserDisplayName", "getGameData", "getMoveData", "getConfig"})
        scriptNull(m);
    EXPECT_EQ(Q::jniGetUserDisplayName(), "");
    EXPECT_EQ(Q::jniGetGameData(), "");
    EXPECT_EQ(Q::jniGetMoveData(0), "");
    EXPECT_EQ(Q::jniGetConfig(), "");
    // The line is still written after a null, with nothing behind the space. Its name differs from
    // the function's: jniGetMoveData logs as jniGetDataForMoveInGame.
    EXPECT_TRUE(hasLine("JNI", "jniGetDataForMoveInGame "));
}

// Java strings are UTF-16, and JNI's own UTF functions use a modified UTF-8 that encodes NUL and
// characters above U+FFFF differently. These cases, which include both, require the bridge to
// convert standard UTF-8 itself.
TEST_F(QLBindingsJni, TextsCrossInBothDirections) {
    // Library to host: valid UTF-8 arrives as the same characters; invalid
    // bytes arrive as U+FFFD; a NUL is kept.
    const std::string emoji = "spin \xF0\x9F\x8E\xA1 \xC3\xA9t\xC3\xA9 \xE4\xB8\xAD";
    // The length of 9 is given because a plain C string would end at the NUL: a, FF, b, ED, A0,
    // 80, c, 0, d. The literal is split since b and c are hex digits and would otherwise be read
    // as part of the escape before them.
    const std::string broken = std::string(
        "a\xFF"
        "b\xED\xA0\x80"
        "c\0d",
        9);
    EXPECT_TRUE(Q::jniSendChatText(emoji, broken));
    auto c = calls();
    ASSERT_EQ(c.size(), 1u);
    // The sample mixes lengths: the four-byte character becomes two UTF-16 units, the two-byte and
    // three-byte ones become one unit each.
    EXPECT_EQ(c[0].args[0], JText(u"spin \U0001F3A1 \u00E9t\u00E9 \u4E2D"));
    // ED A0 80 would encode the surrogate D800, which UTF-8 forbids. Each of its bytes is replaced
    // separately, so three U+FFFD stand between b and c, and the result is again 9 units long.
    EXPECT_EQ(c[0].args[1], JText(std::u16string(u"a\uFFFDb\uFFFD\uFFFD\uFFFDc\0d", 9)));

    // Host to library: UTF-8 out, lone surrogates as U+FFFD, NUL kept.
    reset();
    // Seven units: two for the emoji, then space, o, k, NUL and the exclamation mark. The expected
    // UTF-8 has nine bytes, as the emoji takes four.
    scriptText("getChatText", std::u16string(u"\U0001F600 ok\0!", 7));
    EXPECT_EQ(Q::jniGetChatText(0), std::string("\xF0\x9F\x98\x80 ok\0!", 9));
    // D83D followed directly by DE00 would be one emoji. The x between them leaves both halves
    // alone, so each becomes U+FFFD, which is the bytes EF BF BD.
    scriptText("getChatText", std::u16string{0xD83D, u'x', 0xDE00});
    EXPECT_EQ(Q::jniGetChatText(0), "\xEF\xBF\xBDx\xEF\xBF\xBD");

    // A valid text goes to the host and comes back unchanged.
    const std::string roundTrip = "\xF0\x9F\x92\xB0 1,000 coins \xE2\x82\xAC";
    reset();
    // The return value doesn't matter here; the call serves to get the text recorded on the host
    // side.
    Q::jniSetGameData(roundTrip);
    // Guards the access to calls()[0] in the next line.
    ASSERT_EQ(calls().size(), 1u);
    // Feeds the recorded UTF-16 text back as the host's answer, so the final comparison covers
    // both conversions, one after the other.
    scriptText("getGameData", *calls()[0].args[0]);
    EXPECT_EQ(Q::jniGetGameData(), roundTrip);
}

// Bridge calls must work on a thread the VM has never seen. The scripts are set on the test's
// thread and answer calls made on the other one.
TEST_F(QLBindingsJni, CallsFromAnotherNativeThread) {
    script("getUserId", "31");
    script("getMoveData", "{\"t\":1}");
    // Taken before the thread starts, as the base for the comparison at the end.
    int before = activeThreads();
    long long id = 0;
    std::string move;
    // The thread just stores its results. The checks run on the test's thread after the join,
    // which also makes reading id and move free of a data race.
    std::thread t([&] {
        id = Q::jniGetUserId();
        move = Q::jniGetMoveData(0);
    });
    // Must come before the final count: the thread is detached as it ends, and until the join it
    // may still be attached.
    t.join();
    EXPECT_EQ(id, 31);
    EXPECT_EQ(move, "{\"t\":1}");
    auto c = calls();
    ASSERT_EQ(c.size(), 2u);
    // The host saw the call on a different thread than the VM's main one, so it was not handed
    // over to the test's thread.
    EXPECT_NE(c[0].thread, "main");
    // The first call found the thread detached and attached it; the second
    // found it attached. When the thread ended it was detached again.
    EXPECT_EQ(log.count("Failed to get the environment using GetEnv()"), 1u);
    // A thread that ended while still attached would remain in the VM's count and make it higher
    // than before.
    EXPECT_EQ(activeThreads(), before);
}

}  // namespace

namespace {

// Takes the VM away from the bridge for three calls and checks that each returns its failure value
// instead of crashing.
TEST_F(QLBindingsJni, WithoutAVmEveryOperationFailsQuietly) {
    // Kept so that it can be put back. The local name hides the fixture's vm() function within
    // this test.
    JavaVM* vm = QLBindingsJNI::getJavaVM();
    // From here until the VM is restored, use EXPECT and not ASSERT: an ASSERT that fails returns
    // at once and would leave the bridge without a VM for the tests that follow.
    QLBindingsJNI::setJavaVM(nullptr);
    EXPECT_EQ(Q::jniGetUserId(), -1);
    // The failure value is true here, the opposite of the other flags, as in the isMusicPlaying
    // row.
    EXPECT_TRUE(Q::jniIsMusicPlaying());
    EXPECT_FALSE(Q::jniSendMove("{}", ""));
    QLBindingsJNI::setJavaVM(vm);
    // What the first call alone logs, in order: no environment, then no attachment, then the
    // operation that had to be given up.
    const std::vector<std::string> expected = {
        "Failed to get the environment using GetEnv()",
        "Failed to get the environment using AttachCurrentThread()",
        "Failed to call getUserId method",
    };
    std::vector<std::string> lines = linesOf("JNI");
    // Cuts off the lines of the other two operations. If there were fewer than three, resize would
    // add empty strings and the comparison would fail rather than read past the end.
    lines.resize(3);
    EXPECT_EQ(lines, expected);
    EXPECT_TRUE(calls().empty());
}

}  // namespace
