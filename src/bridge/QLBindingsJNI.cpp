#include "bridge/QLBindingsJNI.h"

#include <android/log.h>

#include <atomic>

#include "bridge/JniSupport.h"

using tovijni::HostCall;
using tovijni::NullIfEmpty;

namespace {

const char* const kTag = "JNI";
std::atomic<JavaVM*> gVM{nullptr};
tovijni::HostClass gHostClass("com/orvane/qlframework/jni/QLBindings");
const tovijni::BridgeConfig kConfig{kTag, &gHostClass, tovijni::HostExceptionPolicy::ReRaise};

// Failure line: "Failed to call <method> method" unless the operation has its own.
void logFailure(const char* method, const char* line) {
    if (line)
        __android_log_print(ANDROID_LOG_DEBUG, kTag, "%s", line);
    else
        __android_log_print(ANDROID_LOG_DEBUG, kTag, "Failed to call %s method", method);
}

struct Op {
    const char* logName;  // start of the success line
    const char* method;
    const char* signature;
    const char* failLine = nullptr;
};

template <class... A>
long long longOp(const Op& op, long long failValue, const A&... a) {
    HostCall c(gVM.load(), kConfig, op.method, op.signature);
    if (!c.found()) {
        logFailure(op.method, op.failLine);
        return failValue;
    }
    long long r = c.callLong(a...);
    __android_log_print(ANDROID_LOG_DEBUG, kTag, "%s %lld", op.logName, r);
    return r;
}

// Results logged with " %i": the text stays, the value is narrowed to match.
template <class... A>
long long longOpLoggedAsInt(const Op& op, long long failValue, const A&... a) {
    HostCall c(gVM.load(), kConfig, op.method, op.signature);
    if (!c.found()) {
        logFailure(op.method, op.failLine);
        return failValue;
    }
    long long r = c.callLong(a...);
    __android_log_print(ANDROID_LOG_DEBUG, kTag, "%s %i", op.logName, static_cast<int>(r));
    return r;
}

template <class... A>
int intOp(const Op& op, int failValue, const A&... a) {
    HostCall c(gVM.load(), kConfig, op.method, op.signature);
    if (!c.found()) {
        logFailure(op.method, op.failLine);
        return failValue;
    }
    int r = c.callInt(a...);
    __android_log_print(ANDROID_LOG_DEBUG, kTag, "%s %i", op.logName, r);
    return r;
}

template <class... A>
bool boolOp(const Op& op, bool failValue, const A&... a) {
    HostCall c(gVM.load(), kConfig, op.method, op.signature);
    if (!c.found()) {
        logFailure(op.method, op.failLine);
        return failValue;
    }
    bool r = c.callBool(a...);
    __android_log_print(ANDROID_LOG_DEBUG, kTag, "%s %s", op.logName, r ? "TRUE" : "FALSE");
    return r;
}

template <class... A>
std::string stringOp(const Op& op, const A&... a) {
    HostCall c(gVM.load(), kConfig, op.method, op.signature);
    if (!c.found()) {
        logFailure(op.method, op.failLine);
        return std::string();
    }
    std::string r = c.callString(a...);
    __android_log_print(ANDROID_LOG_DEBUG, kTag, "%s %s", op.logName, r.c_str());
    return r;
}

template <class... A>
bool voidOp(const Op& op, bool logSuccess, const A&... a) {
    HostCall c(gVM.load(), kConfig, op.method, op.signature);
    if (!c.found()) {
        logFailure(op.method, op.failLine);
        return false;
    }
    c.callVoid(a...);
    if (logSuccess) __android_log_print(ANDROID_LOG_DEBUG, kTag, "%s", op.logName);
    return c.wentThrough();
}

}  // namespace

JavaVM* QLBindingsJNI::setJavaVM(JavaVM* vm) {
    gVM.store(vm);
    // Resolve the host class now, while the app's class loader is in reach.
    if (vm) {
        JNIEnv* env = nullptr;
        if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4) == JNI_OK)
            gHostClass.preload(env);
    }
    return vm;
}

JavaVM* QLBindingsJNI::getJavaVM() {
    return gVM.load();
}

bool QLBindingsJNI::findHostStaticMethod(HostMethodRef& ref, const char* name,
                                         const char* signature) {
    ref = HostMethodRef();
    JNIEnv* env = tovijni::obtainEnv(gVM.load(), kTag);
    if (!env) return false;
    jclass cls = gHostClass.resolve(env);
    if (!cls) {
        __android_log_print(ANDROID_LOG_DEBUG, kTag, "Failed to find class of '%s'.",
                            gHostClass.path());
        return false;
    }
    jmethodID id = env->GetStaticMethodID(cls, name, signature);
    if (!id) {
        env->ExceptionClear();
        env->DeleteLocalRef(cls);
        __android_log_print(ANDROID_LOG_DEBUG, kTag, "Failed to find static method id of '%s'.",
                            name);
        return false;
    }
    ref.env = env;
    ref.classID = cls;
    ref.methodID = id;
    return true;
}

void QLBindingsJNI::setHostClassPathForTesting(const std::string& path) {
    gHostClass.setOverridePath(path);
}

long long QLBindingsJNI::jniGetUserId() {
    return longOp({"jniGetUserId", "getUserId", "()J"}, -1);
}
long long QLBindingsJNI::jniGetGameCreatorUserId() {
    return longOp({"jniGetGameCreatorUserId", "getGameCreatorUserId", "()J",
                   "Failed to call getGameCreatorUserID method"},
                  -1);
}
long long QLBindingsJNI::jniGetPlayerUserId(int index) {
    return longOp({"jniGetPlayerUserId", "getPlayerUserId", "(I)J"}, -1, index);
}
long long QLBindingsJNI::jniGetChatUserId(int index) {
    return longOp({"jniGetChatUserId", "getChatUserId", "(I)J"}, -1, index);
}
long long QLBindingsJNI::jniGetMoveUserId(int index) {
    return longOp({"jniGetMoveUserId", "getMoveUserId", "(I)J"}, -1, index);
}
std::string QLBindingsJNI::jniGetUserDisplayName() {
    return stringOp({"jniGetUserDisplayName", "getUserDisplayName", "()Ljava/lang/String;"});
}
std::string QLBindingsJNI::jniGetUserDisplayName(long long userId) {
    return stringOp({"jniGetUserDisplayName", "getUserDisplayName", "(J)Ljava/lang/String;"},
                    userId);
}
std::string QLBindingsJNI::jniGetUserData(long long userId) {
    return stringOp({"jniGetUserData", "getUserData", "(J)Ljava/lang/String;"}, userId);
}
std::string QLBindingsJNI::jniGetUserDataObject(long long userId, const std::string& key) {
    return stringOp(
        {"jniGetUserDataObject", "getUserDataObject", "(JLjava/lang/String;)Ljava/lang/String;"},
        userId, key);
}
long long QLBindingsJNI::jniGetGameId() {
    return longOp({"jniGetGameId", "getGameId", "()J"}, -1);
}
std::string QLBindingsJNI::jniGetGameData() {
    return stringOp({"jniGetGameData", "getGameData", "()Ljava/lang/String;"});
}
bool QLBindingsJNI::jniSetGameData(const std::string& data) {
    return boolOp({"jniSetGameData", "setGameData", "(Ljava/lang/String;)Z"}, false, data);
}
std::string QLBindingsJNI::jniGetGameDataObject(const std::string& key) {
    return stringOp(
        {"jniGetGameDataObject", "getGameDataObject", "(Ljava/lang/String;)Ljava/lang/String;"},
        key);
}
bool QLBindingsJNI::jniSetGameDataObject(const std::string& key, const std::string& value) {
    return boolOp(
        {"jniSetGameDataObject", "setGameDataObject", "(Ljava/lang/String;Ljava/lang/String;)Z"},
        false, key, value);
}
bool QLBindingsJNI::jniRemoveGameDataObject(const std::string& key) {
    return boolOp({"jniRemoveGameDataObject", "removeGameDataObject", "(Ljava/lang/String;)Z"},
                  false, key);
}
std::string QLBindingsJNI::jniGetTransientData() {
    return stringOp({"jniGetTransientData", "getTransientData", "()Ljava/lang/String;"});
}
bool QLBindingsJNI::jniSetTransientData(const std::string& data) {
    return boolOp({"jniSetTransientData", "setTransientData", "(Ljava/lang/String;)Z"}, false,
                  data);
}
std::string QLBindingsJNI::jniGetTransientDataObject(const std::string& key) {
    return stringOp({"jniGetTransientDataObject", "getTransientDataObject",
                     "(Ljava/lang/String;)Ljava/lang/String;"},
                    key);
}
bool QLBindingsJNI::jniSetTransientDataObject(const std::string& key, const std::string& value) {
    return boolOp({"jniSetTransientDataObject", "setTransientDataObject",
                   "(Ljava/lang/String;Ljava/lang/String;)Z"},
                  false, key, value);
}
bool QLBindingsJNI::jniRemoveTransientDataObject(const std::string& key) {
    return boolOp(
        {"jniRemoveTransientDataObject", "removeTransientDataObject", "(Ljava/lang/String;)Z"},
        false, key);
}
int QLBindingsJNI::jniGetChatCount() {
    return intOp({"jniGetChatCount", "getChatCount", "()I"}, -1);
}
long long QLBindingsJNI::jniGetChatTimestamp(int index) {
    return longOpLoggedAsInt({"jniGetChatTimestamp", "getChatTimestamp", "(I)J"}, -1, index);
}
std::string QLBindingsJNI::jniGetChatText(int index) {
    return stringOp({"jniGetChatText", "getChatText", "(I)Ljava/lang/String;"}, index);
}
bool QLBindingsJNI::jniSendChatText(const std::string& text, const std::string& second) {
    return voidOp({"jniSendChatText", "sendChatText", "(Ljava/lang/String;Ljava/lang/String;)V"},
                  true, text, second);
}
int QLBindingsJNI::jniGetYourTurnGameCount(bool flag) {
    return intOp({"jniGetYourTurnGameCount", "getYourTurnGameCount", "(Z)I"}, -1, flag);
}
bool QLBindingsJNI::jniMarkGameAsOutOfSync(const std::string& text) {
    return voidOp({"jniMarkGameAsOutOfSync", "markGameAsOutOfSync", "(Ljava/lang/String;)V"}, true,
                  text);
}
long long QLBindingsJNI::jniGetSeed() {
    return longOpLoggedAsInt({"jniGetSeed", "getSeed", "()J"}, 0);
}
bool QLBindingsJNI::jniIsGamePassAndPlay() {
    return boolOp({"jniIsGamePassAndPlay", "isGamePassAndPlay", "()Z"}, false);
}
bool QLBindingsJNI::jniIsGameOver() {
    return boolOp({"jniIsGameOver", "isGameOver", "()Z"}, false);
}
bool QLBindingsJNI::jniIsGameWon(long long userId) {
    return boolOp({"jniIsGameWon", "isGameWon", "(J)Z"}, false, userId);
}
bool QLBindingsJNI::jniIsGameDraw() {
    return boolOp({"jniIsGameDraw", "isGameDraw", "()Z"}, false);
}
bool QLBindingsJNI::jniRematchGame(const std::string& text) {
    return voidOp({"jniRematchGame", "rematchGame", "(Ljava/lang/String;)V"}, true, text);
}
bool QLBindingsJNI::jniIsInviteDeclined(long long userId) {
    return boolOp({"jniIsInviteDeclined", "isInviteDeclined", "(J)Z"}, false, userId);
}
int QLBindingsJNI::jniGetMoveCount() {
    return intOp({"jniGetMoveCount", "getMoveCount", "()I"}, -1);
}
std::string QLBindingsJNI::jniGetMoveData(int index) {
    return stringOp({"jniGetDataForMoveInGame", "getMoveData", "(I)Ljava/lang/String;"}, index);
}
int QLBindingsJNI::jniGetMoveType(int index) {
    return intOp({"jniGetTypeForMoveInGame", "getMoveType", "(I)I"}, -1, index);
}
bool QLBindingsJNI::jniCanSendGameOverMove() {
    return boolOp({"jniCanSendGameOverMove", "canSendGameOverMove", "()Z"}, false);
}
bool QLBindingsJNI::jniSendMove(const std::string& data, const std::string& second) {
    return voidOp({"jniSendMove", "sendMove", "(Ljava/lang/String;Ljava/lang/String;)V"}, true,
                  data, second);
}
bool QLBindingsJNI::jniSendDrawMove(const std::string& text) {
    return voidOp({"jniSendDrawMove", "sendDrawMove", "(Ljava/lang/String;)V"}, true, text);
}
bool QLBindingsJNI::jniSendDrawMove(const std::string& text, const std::string& second) {
    return voidOp({"jniSendDrawMove", "sendDrawMove", "(Ljava/lang/String;Ljava/lang/String;)V"},
                  true, text, second);
}
bool QLBindingsJNI::jniSendGameOverMove(long long userId, const std::string& text) {
    return voidOp({"jniSendGameOverMove", "sendGameOverMove", "(JLjava/lang/String;)V"}, true,
                  userId, text);
}
bool QLBindingsJNI::jniSendGameOverMove(long long userId, const std::string& text,
                                        const std::string& second) {
    return voidOp(
        {"jniSendGameOverMove", "sendGameOverMove", "(JLjava/lang/String;Ljava/lang/String;)V"},
        true, userId, text, second);
}
bool QLBindingsJNI::jniSendResignMove(const std::string& text) {
    return voidOp({"jniSendResignMove", "sendResignMove", "(Ljava/lang/String;)V",
                   "Failed to call resignGame method"},
                  true, text);
}
bool QLBindingsJNI::jniSendResignMove(const std::string& text, const std::string& second) {
    return voidOp({"jniSendResignMove", "sendResignMove", "(Ljava/lang/String;Ljava/lang/String;)V",
                   "Failed to call resignGame method"},
                  true, text, second);
}
bool QLBindingsJNI::jniSendDeclineInviteMove(const std::string& text) {
    return voidOp({"jniSendDeclineInviteMove", "sendDeclineInviteMove", "(Ljava/lang/String;)V"},
                  true, text);
}
bool QLBindingsJNI::jniSendDeclineInviteMove(const std::string& text, const std::string& second) {
    return voidOp({"jniSendDeclineInviteMove", "sendDeclineInviteMove",
                   "(Ljava/lang/String;Ljava/lang/String;)V"},
                  true, text, second);
}
float QLBindingsJNI::jniGetRandomFloat() {
    HostCall c(gVM.load(), kConfig, "getRandomFloat", "()F");
    if (!c.found()) {
        logFailure("getRandomFloat", nullptr);
        return -1.0f;
    }
    float r = c.callFloat();
    __android_log_print(ANDROID_LOG_DEBUG, kTag, "jniGetRandomFloat %f", static_cast<double>(r));
    return r;
}
int QLBindingsJNI::jniGetRandomInt() {
    return intOp({"jniGetRandomInt", "getRandomInt", "()I"}, -1);
}
int QLBindingsJNI::jniPlaySound(int soundId) {
    return intOp({"jniPlaySound", "playSound", "(I)I"}, -1, soundId);
}
bool QLBindingsJNI::jniPlayMusic(const std::string& name) {
    return voidOp({"jniPlayMusic", "playMusic", "(Ljava/lang/String;)V"}, false, name);
}
int QLBindingsJNI::jniStartMusic(int musicId) {
    return intOp({"jniStartMusic", "startMusic", "(I)I"}, -1, musicId);
}
bool QLBindingsJNI::jniIsMusicPlaying() {
    return boolOp({"jniIsMusicPlaying", "isMusicPlaying", "()Z"}, true);
}
bool QLBindingsJNI::jniStopMusic() {
    return voidOp({"jniStopMusic", "stopMusic", "()V"}, true);
}
bool QLBindingsJNI::jniReturnToGameList() {
    return boolOp({"jniReturnToGameList", "returnToGameList", "()Z"}, false);
}
bool QLBindingsJNI::jniGoToNextYourTurnGame(bool flag, const std::string& text) {
    return voidOp({"jniGoToNextYourTurnGame", "goToNextYourTurnGame", "(ZLjava/lang/String;)V"},
                  true, flag, text);
}
bool QLBindingsJNI::jniShowChat(bool flag) {
    return boolOp({"jniShowChat", "showChat", "(Z)Z"}, false, flag);
}
bool QLBindingsJNI::jniHideChat(bool flag) {
    return boolOp({"jniHideChat", "hideChat", "(Z)Z"}, false, flag);
}
bool QLBindingsJNI::jniShowStore(bool flag) {
    return boolOp({"jniShowStore", "showStore", "(Z)Z"}, false, flag);
}
bool QLBindingsJNI::jniHideStore(bool flag) {
    return boolOp({"jniHideStore", "hideStore", "(Z)Z"}, false, flag);
}
bool QLBindingsJNI::jniShowAd(bool flag) {
    return boolOp({"jniShowAd", "showAd", "(Z)Z"}, false, flag);
}
bool QLBindingsJNI::jniHideAd(bool flag) {
    return boolOp({"jniHideAd", "hideAd", "(Z)Z"}, false, flag);
}
std::string QLBindingsJNI::jniGetConfig() {
    return stringOp({"jniGetConfig", "getConfig", "()Ljava/lang/String;"});
}
std::string QLBindingsJNI::jniGetConfigValue(const std::string& key) {
    return stringOp(
        {"jniGetConfigValue", "getConfigValue", "(Ljava/lang/String;)Ljava/lang/String;"}, key);
}
bool QLBindingsJNI::jniStartGameMode(const std::string& mode) {
    return boolOp({"jniStartGameMode", "startGameMode", "(Ljava/lang/String;)Z"}, false, mode);
}
bool QLBindingsJNI::jniFinishGameMode(const std::string& mode) {
    return boolOp({"jniFinishGameMode", "finishGameMode", "(Ljava/lang/String;)Z"}, false, mode);
}
bool QLBindingsJNI::jniCPUCountDetail(const std::string& text, int number) {
    return voidOp({"jniCPUCountDetail", "cpuCountDetail", "(Ljava/lang/String;I)V"}, true, text,
                  number);
}
int QLBindingsJNI::jniGetVariantForExperiment(const std::string& experiment) {
    return intOp({"jniGetVariantForExperiment", "getVariantForExperiment", "(Ljava/lang/String;)I"},
                 -1, experiment);
}
bool QLBindingsJNI::jniTrackCount(const std::string& t1, const std::string& t2,
                                  const std::string& t3, const std::string& t4,
                                  const std::string& t5, const std::string& t6,
                                  const std::string& t7, const std::string& t8, bool flag,
                                  int number) {
    return voidOp({"jniTrackCount", "trackCount",
                   "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;"
                   "Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;ZI)V"},
                  true, NullIfEmpty{t1}, NullIfEmpty{t2}, NullIfEmpty{t3}, NullIfEmpty{t4},
                  NullIfEmpty{t5}, NullIfEmpty{t6}, NullIfEmpty{t7}, NullIfEmpty{t8}, flag, number);
}
bool QLBindingsJNI::jniTrackAssociate(long long id, const std::string& t1, const std::string& t2,
                                      const std::string& t3, const std::string& t4,
                                      const std::string& t5, bool flag) {
    return voidOp({"jniTrackAssociate", "trackAssociate",
                   "(JLjava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;"
                   "Ljava/lang/String;Z)V"},
                  true, id, NullIfEmpty{t1}, NullIfEmpty{t2}, NullIfEmpty{t3}, NullIfEmpty{t4},
                  NullIfEmpty{t5}, flag);
}
