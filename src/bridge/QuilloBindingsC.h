#pragma once

// The framework bridge in plain library types, over QLBindingsJNI. The
// operations without a user id of their own pass the current user's.

#include <string>

class QuilloBindingsC {
public:
    QuilloBindingsC() {}

    static long long getUserId();
    static long long getGameCreatorUserId();
    static long long getPlayerUserId(int index);
    static long long getChatUserId(int index);
    static long long getMoveUserId(int index);
    static std::string getUserDisplayName();
    static std::string getUserDisplayName(long long userId);
    static std::string getUserData();
    static std::string getUserData(long long userId);
    static std::string getUserDataObject(const std::string& key);
    static std::string getUserDataObject(long long userId, const std::string& key);
    static long long getGameId();
    static std::string getGameData();
    static bool setGameData(const std::string& data);
    static std::string getGameDataObject(const std::string& key);
    static bool setGameDataObject(const std::string& key, const std::string& value);
    static bool removeGameDataObject(const std::string& key);
    static std::string getTransientData();
    static bool setTransientData(const std::string& data);
    static std::string getTransientDataObject(const std::string& key);
    static bool setTransientDataObject(const std::string& key, const std::string& value);
    static bool removeTransientDataObject(const std::string& key);
    static int getChatCount();
    static long long getChatTimestamp(int index);
    static std::string getChatText(int index);
    static void sendChatText(const std::string& text, const std::string& second);
    static int getYourTurnGameCount(bool flag);
    static void markGameAsOutOfSync(const std::string& text);
    static long long getSeed();
    static bool isGamePassAndPlay();
    static bool isGameOver();
    static bool isGameWon();
    static bool isGameWon(long long userId);
    static bool isGameDraw();
    static void rematchGame(const std::string& text);
    static bool isInviteDeclined(long long userId);
    static int getMoveCount();
    static std::string getMoveData(int index);
    static int getMoveType(int index);
    static bool canSendGameOverMove();
    static void sendMove(const std::string& data, const std::string& second);
    static void sendDrawMove(const std::string& text);
    static void sendDrawMove(const std::string& text, const std::string& second);
    static void sendGameOverMove(const std::string& text);
    static void sendGameOverMove(const std::string& text, const std::string& second);
    static void sendGameOverMove(long long userId, const std::string& text);
    static void sendGameOverMove(long long userId, const std::string& text,
                                 const std::string& second);
    static void sendResignMove(const std::string& text);
    static void sendResignMove(const std::string& text, const std::string& second);
    static void sendDeclineInviteMove(const std::string& text);
    static void sendDeclineInviteMove(const std::string& text, const std::string& second);
    static float getRandomFloat();
    static int getRandomInt();
    static int playSound(int soundId);
    static int startMusic(int musicId);
    static bool isMusicPlaying();
    static void stopMusic();
    static bool returnToGameList();
    static void goToNextYourTurnGame(bool flag, const std::string& text);
    static bool showChat(bool flag);
    static bool hideChat(bool flag);
    static bool showStore(bool flag);
    static bool hideStore(bool flag);
    static bool showAd(bool flag);
    static bool hideAd(bool flag);
    static std::string getConfig();
    static std::string getConfigValue(const std::string& key);
    static bool startGameMode(const std::string& mode);
    static bool finishGameMode(const std::string& mode);
    static void cpuCountDetail(const std::string& text, int number);
    static int getVariantForExperiment(const std::string& experiment);
    static void trackCount(const std::string& t1, const std::string& t2, const std::string& t3,
                           const std::string& t4, const std::string& t5, const std::string& t6,
                           const std::string& t7, const std::string& t8, bool flag, int number);
    static void trackAssociate(long long id, const std::string& t1, const std::string& t2,
                               const std::string& t3, const std::string& t4, const std::string& t5,
                               bool flag);
    // No host call: the host owns its navigation bar.
    static void setNavigationBarIsVisible(bool visible);
};
