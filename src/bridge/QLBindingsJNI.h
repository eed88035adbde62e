#pragma once

// The multiplayer framework bridge: one static operation per static method of
// the host class "com/orvane/qlframework/jni/QLBindings". Each converts its
// arguments and result, checks for a host exception and logs one line (tag
// "JNI"). Operations without a result answer whether the host call went
// through (found, and did not throw).

#include <jni.h>

#include <string>

#include "bridge/HostMethodRef.h"

class QLBindingsJNI {
public:
    static JavaVM* setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();
    // Environment, host class and static method for one call; false (after
    // logging why) when any is missing. The caller deletes ref.classID; call
    // it with no exception pending.
    static bool findHostStaticMethod(HostMethodRef& ref, const char* name, const char* signature);
    // Tests point the bridge at another class path; empty restores the host's.
    static void setHostClassPathForTesting(const std::string& path);

    static long long jniGetUserId();
    static long long jniGetGameCreatorUserId();
    static long long jniGetPlayerUserId(int index);
    static long long jniGetChatUserId(int index);
    static long long jniGetMoveUserId(int index);
    static std::string jniGetUserDisplayName();
    static std::string jniGetUserDisplayName(long long userId);
    static std::string jniGetUserData(long long userId);
    static std::string jniGetUserDataObject(long long userId, const std::string& key);
    static long long jniGetGameId();
    static std::string jniGetGameData();
    static bool jniSetGameData(const std::string& data);
    static std::string jniGetGameDataObject(const std::string& key);
    static bool jniSetGameDataObject(const std::string& key, const std::string& value);
    static bool jniRemoveGameDataObject(const std::string& key);
    static std::string jniGetTransientData();
    static bool jniSetTransientData(const std::string& data);
    static std::string jniGetTransientDataObject(const std::string& key);
    static bool jniSetTransientDataObject(const std::string& key, const std::string& value);
    static bool jniRemoveTransientDataObject(const std::string& key);
    static int jniGetChatCount();
    static long long jniGetChatTimestamp(int index);
    static std::string jniGetChatText(int index);
    static bool jniSendChatText(const std::string& text, const std::string& second);
    static int jniGetYourTurnGameCount(bool flag);
    static bool jniMarkGameAsOutOfSync(const std::string& text);
    static long long jniGetSeed();
    static bool jniIsGamePassAndPlay();
    static bool jniIsGameOver();
    static bool jniIsGameWon(long long userId);
    static bool jniIsGameDraw();
    static bool jniRematchGame(const std::string& text);
    static bool jniIsInviteDeclined(long long userId);
    static int jniGetMoveCount();
    static std::string jniGetMoveData(int index);
    static int jniGetMoveType(int index);
    static bool jniCanSendGameOverMove();
    static bool jniSendMove(const std::string& data, const std::string& second);
    static bool jniSendDrawMove(const std::string& text);
    static bool jniSendDrawMove(const std::string& text, const std::string& second);
    static bool jniSendGameOverMove(long long userId, const std::string& text);
    static bool jniSendGameOverMove(long long userId, const std::string& text,
                                    const std::string& second);
    static bool jniSendResignMove(const std::string& text);
    static bool jniSendResignMove(const std::string& text, const std::string& second);
    static bool jniSendDeclineInviteMove(const std::string& text);
    static bool jniSendDeclineInviteMove(const std::string& text, const std::string& second);
    static float jniGetRandomFloat();
    static int jniGetRandomInt();
    static int jniPlaySound(int soundId);
    static bool jniPlayMusic(const std::string& name);
    static int jniStartMusic(int musicId);
    static bool jniIsMusicPlaying();
    static bool jniStopMusic();
    static bool jniReturnToGameList();
    static bool jniGoToNextYourTurnGame(bool flag, const std::string& text);
    static bool jniShowChat(bool flag);
    static bool jniHideChat(bool flag);
    static bool jniShowStore(bool flag);
    static bool jniHideStore(bool flag);
    static bool jniShowAd(bool flag);
    static bool jniHideAd(bool flag);
    static std::string jniGetConfig();
    static std::string jniGetConfigValue(const std::string& key);
    static bool jniStartGameMode(const std::string& mode);
    static bool jniFinishGameMode(const std::string& mode);
    static bool jniCPUCountDetail(const std::string& text, int number);
    static int jniGetVariantForExperiment(const std::string& experiment);
    // Empty texts go to the host as null.
    static bool jniTrackCount(const std::string& t1, const std::string& t2, const std::string& t3,
                              const std::string& t4, const std::string& t5, const std::string& t6,
                              const std::string& t7, const std::string& t8, bool flag, int number);
    static bool jniTrackAssociate(long long id, const std::string& t1, const std::string& t2,
                                  const std::string& t3, const std::string& t4,
                                  const std::string& t5, bool flag);
};
