/*
 * Lets C++ code call static methods of one host class, with a thin wrapper for each host method. A
 * wrapper describes the method as an Op and hands it with the arguments to the shared kBridge;
 * findHostStaticMethod offers the bare lookup to callers that make the JNI call themselves. The VM
 * pointer and the resolved class are shared by the whole process, so setJavaVM has to run before
 * the first wrapper. When a host method throws, an IllegalStateException is pending once the
 * wrapper returns, and JNI code that runs next must reckon with it.
 */
#include "bridge/QLBindingsJNI.h"

#include <android/log.h>

#include <atomic>

#include "bridge/HostOperation.h"
#include "bridge/JniSupport.h"

using tovijni::ResultLine;
using tovijni::TextOrNull;
// Sig is the only description of the host method's parameters and result, so it must mirror the
// Java declaration. For example, Op<long long(int)>("getPlayerUserId", -1) stands for a static
// long getPlayerUserId(int), in JNI terms (I)J. A wrong type still compiles; the lookup fails at
// run time.
template <class Sig>
using Op = tovijni::HostOperation<Sig>;

namespace {

const char* const kTag = "JNI";
// Null until setJavaVM runs. Being atomic, it can be read by a calling thread while another one
// stores it.
std::atomic<JavaVM*> gVM{nullptr};
// JNI wants slashes here, not dots. The path must follow the Java class if that is renamed or
// moved.
tovijni::HostClass gHostClass("com/orvane/qlframework/jni/QLBindings");
// Every operation logs its result; a host exception becomes a pending
// IllegalStateException for the host.
const tovijni::HostBridge kBridge(gVM, {kTag, &gHostClass, tovijni::HostExceptionPolicy::ReRaise},
                                  /*logsResults=*/true);

}  // namespace

// Call it on a thread that is already attached and can see the app's classes: GetEnv does not
// attach, and when it fails the preload is skipped and the class is left to be resolved at first
// use. A null vm is stored as well. The return value is the argument, not the previous VM.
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

// Fills ref only when environment, class and method have all been found; after a failure it holds
// its default values. On success classID is a new local reference that the caller must delete,
// since on a natively attached thread it would otherwise last until the thread detaches. Enter
// with no exception pending, as none is set aside here.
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
        // A failed GetStaticMethodID leaves an error such as NoSuchMethodError pending. It is
        // cleared so that a miss is reported by the return value alone and does not disturb later
        // JNI calls.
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

// Set the path before other threads use the bridge: HostClass keeps it in an ordinary string,
// unlike its atomic class reference.
void QLBindingsJNI::setHostClassPathForTesting(const std::string& path) {
    gHostClass.setOverridePath(path);
}

long long QLBindingsJNI::jniGetUserId() {
    return kBridge.call(Op<long long()>("getUserId", -1));
}
// The fail line spells the method differently from the name that is looked up; the two are
// independent.
long long QLBindingsJNI::jniGetGameCreatorUserId() {
    return kBridge.call(Op<long long()>("getGameCreatorUserId", -1)
                            .failLine("Failed to call getGameCreatorUserID method"));
}
// The index goes to the host unchanged, as in the other indexed getters; no range is checked on
// this side.
long long QLBindingsJNI::jniGetPlayerUserId(int index) {
    return kBridge.call(Op<long long(int)>("getPlayerUserId", -1), index);
}
long long QLBindingsJNI::jniGetChatUserId(int index) {
    return kBridge.call(Op<long long(int)>("getChatUserId", -1), index);
}
long long QLBindingsJNI::jniGetMoveUserId(int index) {
    return kBridge.call(Op<long long(int)>("getMoveUserId", -1), index);
}
std::string QLBindingsJNI::jniGetUserDisplayName() {
    return kBridge.call(Op<std::string()>("getUserDisplayName"));
}
// Same host name as the overload above but another signature, (J) instead of (), so the host class
// must offer both.
std::string QLBindingsJNI::jniGetUserDisplayName(long long userId) {
    return kBridge.call(Op<std::string(long long)>("getUserDisplayName"), userId);
}
std::string QLBindingsJNI::jniGetUserData(long long userId) {
    return kBridge.call(Op<std::string(long long)>("getUserData"), userId);
}
std::string QLBindingsJNI::jniGetUserDataObject(long long userId, const std::string& key) {
    return kBridge.call(Op<std::string(long long, std::string)>("getUserDataObject"), userId, key);
}
long long QLBindingsJNI::jniGetGameId() {
    return kBridge.call(Op<long long()>("getGameId", -1));
}
std::string QLBindingsJNI::jniGetGameData() {
    return kBridge.call(Op<std::string()>("getGameData"));
}
// The data must be valid UTF-8 text, not raw bytes: a stray 0xFF would reach the host as U+FFFD
// and could not be recovered.
bool QLBindingsJNI::jniSetGameData(const std::string& data) {
    return kBridge.call(Op<bool(std::string)>("setGameData", false), data);
}
// A null host string reads as empty text, so an empty answer does not prove that the key exists.
std::string QLBindingsJNI::jniGetGameDataObject(const std::string& key) {
    return kBridge.call(Op<std::string(std::string)>("getGameDataObject"), key);
}
bool QLBindingsJNI::jniSetGameDataObject(const std::string& key, const std::string& value) {
    return kBridge.call(Op<bool(std::string, std::string)>("setGameDataObject", false), key, value);
}
bool QLBindingsJNI::jniRemoveGameDataObject(const std::string& key) {
    return kBridge.call(Op<bool(std::string)>("removeGameDataObject", false), key);
}
std::string QLBindingsJNI::jniGetTransientData() {
    return kBridge.call(Op<std::string()>("getTransientData"));
}
bool QLBindingsJNI::jniSetTransientData(const std::string& data) {
    return kBridge.call(Op<bool(std::string)>("setTransientData", false), data);
}
std::string QLBindingsJNI::jniGetTransientDataObject(const std::string& key) {
    return kBridge.call(Op<std::string(std::string)>("getTransientDataObject"), key);
}
bool QLBindingsJNI::jniSetTransientDataObject(const std::string& key, const std::string& value) {
    return kBridge.call(Op<bool(std::string, std::string)>("setTransientDataObject", false), key,
                        value);
}
bool QLBindingsJNI::jniRemoveTransientDataObject(const std::string& key) {
    return kBridge.call(Op<bool(std::string)>("removeTransientDataObject", false), key);
}
int QLBindingsJNI::jniGetChatCount() {
    return kBridge.call(Op<int()>("getChatCount", -1));
}
// Sig keeps long long, so the host method must return a Java long; AsInt does not change that.
long long QLBindingsJNI::jniGetChatTimestamp(int index) {
    return kBridge.call(Op<long long(int)>("getChatTimestamp", -1).resultLine(ResultLine::AsInt),
                        index);
}
std::string QLBindingsJNI::jniGetChatText(int index) {
    return kBridge.call(Op<std::string(int)>("getChatText"), index);
}
// The host method is void, so the bool comes from the bridge and is not an answer from the host
// about the text. This applies to every wrapper here that uses Op<void(...)>.
bool QLBindingsJNI::jniSendChatText(const std::string& text, const std::string& second) {
    return kBridge.call(Op<void(std::string, std::string)>("sendChatText"), text, second);
}
int QLBindingsJNI::jniGetYourTurnGameCount(bool flag) {
    return kBridge.call(Op<int(bool)>("getYourTurnGameCount", -1), flag);
}
bool QLBindingsJNI::jniMarkGameAsOutOfSync(const std::string& text) {
    return kBridge.call(Op<void(std::string)>("markGameAsOutOfSync"), text);
}
// Passes 0 beside the name, where the other numeric operations pass -1.
long long QLBindingsJNI::jniGetSeed() {
    return kBridge.call(Op<long long()>("getSeed", 0).resultLine(ResultLine::AsInt));
}
bool QLBindingsJNI::jniIsGamePassAndPlay() {
    return kBridge.call(Op<bool()>("isGamePassAndPlay", false));
}
bool QLBindingsJNI::jniIsGameOver() {
    return kBridge.call(Op<bool()>("isGameOver", false));
}
bool QLBindingsJNI::jniIsGameWon(long long userId) {
    return kBridge.call(Op<bool(long long)>("isGameWon", false), userId);
}
bool QLBindingsJNI::jniIsGameDraw() {
    return kBridge.call(Op<bool()>("isGameDraw", false));
}
bool QLBindingsJNI::jniRematchGame(const std::string& text) {
    return kBridge.call(Op<void(std::string)>("rematchGame"), text);
}
bool QLBindingsJNI::jniIsInviteDeclined(long long userId) {
    return kBridge.call(Op<bool(long long)>("isInviteDeclined", false), userId);
}
int QLBindingsJNI::jniGetMoveCount() {
    return kBridge.call(Op<int()>("getMoveCount", -1));
}
// The result name differs from both this function and the host method, so search the log for that
// text.
std::string QLBindingsJNI::jniGetMoveData(int index) {
    return kBridge.call(Op<std::string(int)>("getMoveData").resultName("jniGetDataForMoveInGame"),
                        index);
}
int QLBindingsJNI::jniGetMoveType(int index) {
    return kBridge.call(Op<int(int)>("getMoveType", -1).resultName("jniGetTypeForMoveInGame"),
                        index);
}
bool QLBindingsJNI::jniCanSendGameOverMove() {
    return kBridge.call(Op<bool()>("canSendGameOverMove", false));
}
bool QLBindingsJNI::jniSendMove(const std::string& data, const std::string& second) {
    return kBridge.call(Op<void(std::string, std::string)>("sendMove"), data, second);
}
// The one-text and two-text forms are separate host overloads, (String) and (String, String), and
// each is looked up on its own.
bool QLBindingsJNI::jniSendDrawMove(const std::string& text) {
    return kBridge.call(Op<void(std::string)>("sendDrawMove"), text);
}
bool QLBindingsJNI::jniSendDrawMove(const std::string& text, const std::string& second) {
    return kBridge.call(Op<void(std::string, std::string)>("sendDrawMove"), text, second);
}
bool QLBindingsJNI::jniSendGameOverMove(long long userId, const std::string& text) {
    return kBridge.call(Op<void(long long, std::string)>("sendGameOverMove"), userId, text);
}
bool QLBindingsJNI::jniSendGameOverMove(long long userId, const std::string& text,
                                        const std::string& second) {
    return kBridge.call(Op<void(long long, std::string, std::string)>("sendGameOverMove"), userId,
                        text, second);
}
// The method looked up is sendResignMove, although the fail line speaks of resignGame.
bool QLBindingsJNI::jniSendResignMove(const std::string& text) {
    return kBridge.call(
        Op<void(std::string)>("sendResignMove").failLine("Failed to call resignGame method"), text);
}
bool QLBindingsJNI::jniSendResignMove(const std::string& text, const std::string& second) {
    return kBridge.call(Op<void(std::string, std::string)>("sendResignMove")
                            .failLine("Failed to call resignGame method"),
                        text, second);
}
bool QLBindingsJNI::jniSendDeclineInviteMove(const std::string& text) {
    return kBridge.call(Op<void(std::string)>("sendDeclineInviteMove"), text);
}
bool QLBindingsJNI::jniSendDeclineInviteMove(const std::string& text, const std::string& second) {
    return kBridge.call(Op<void(std::string, std::string)>("sendDeclineInviteMove"), text, second);
}
float QLBindingsJNI::jniGetRandomFloat() {
    return kBridge.call(Op<float()>("getRandomFloat", -1.0f));
}
int QLBindingsJNI::jniGetRandomInt() {
    return kBridge.call(Op<int()>("getRandomInt", -1));
}
int QLBindingsJNI::jniPlaySound(int soundId) {
    return kBridge.call(Op<int(int)>("playSound", -1), soundId);
}
// The one operation here that turns its result line off.
bool QLBindingsJNI::jniPlayMusic(const std::string& name) {
    return kBridge.call(Op<void(std::string)>("playMusic").resultLine(ResultLine::None), name);
}
int QLBindingsJNI::jniStartMusic(int musicId) {
    return kBridge.call(Op<int(int)>("startMusic", -1), musicId);
}
// Passes true beside the name, where the other bool operations pass false.
bool QLBindingsJNI::jniIsMusicPlaying() {
    return kBridge.call(Op<bool()>("isMusicPlaying", true));
}
bool QLBindingsJNI::jniStopMusic() {
    return kBridge.call(Op<void()>("stopMusic"));
}
bool QLBindingsJNI::jniReturnToGameList() {
    return kBridge.call(Op<bool()>("returnToGameList", false));
}
// The flag must match a Java boolean, not an int: the signature is (ZLjava/lang/String;)V.
bool QLBindingsJNI::jniGoToNextYourTurnGame(bool flag, const std::string& text) {
    return kBridge.call(Op<void(bool, std::string)>("goToNextYourTurnGame"), flag, text);
}
bool QLBindingsJNI::jniShowChat(bool flag) {
    return kBridge.call(Op<bool(bool)>("showChat", false), flag);
}
bool QLBindingsJNI::jniHideChat(bool flag) {
    return kBridge.call(Op<bool(bool)>("hideChat", false), flag);
}
bool QLBindingsJNI::jniShowStore(bool flag) {
    return kBridge.call(Op<bool(bool)>("showStore", false), flag);
}
bool QLBindingsJNI::jniHideStore(bool flag) {
    return kBridge.call(Op<bool(bool)>("hideStore", false), flag);
}
bool QLBindingsJNI::jniShowAd(bool flag) {
    return kBridge.call(Op<bool(bool)>("showAd", false), flag);
}
bool QLBindingsJNI::jniHideAd(bool flag) {
    return kBridge.call(Op<bool(bool)>("hideAd", false), flag);
}
std::string QLBindingsJNI::jniGetConfig() {
    return kBridge.call(Op<std::string()>("getConfig"));
}
std::string QLBindingsJNI::jniGetConfigValue(const std::string& key) {
    return kBridge.call(Op<std::string(std::string)>("getConfigValue"), key);
}
bool QLBindingsJNI::jniStartGameMode(const std::string& mode) {
    return kBridge.call(Op<bool(std::string)>("startGameMode", false), mode);
}
bool QLBindingsJNI::jniFinishGameMode(const std::string& mode) {
    return kBridge.call(Op<bool(std::string)>("finishGameMode", false), mode);
}
// The host spells this method cpuCountDetail; the result name keeps the spelling of the C++
// function.
bool QLBindingsJNI::jniCPUCountDetail(const std::string& text, int number) {
    return kBridge.call(
        Op<void(std::string, int)>("cpuCountDetail").resultName("jniCPUCountDetail"), text, number);
}
int QLBindingsJNI::jniGetVariantForExperiment(const std::string& experiment) {
    return kBridge.call(Op<int(std::string)>("getVariantForExperiment", -1), experiment);
}
// The eight texts share one type, so swapping two of them compiles and reports values in the wrong
// place. Keep parameters, Sig and arguments in the order of the host method.
bool QLBindingsJNI::jniTrackCount(const std::string& t1, const std::string& t2,
                                  const std::string& t3, const std::string& t4,
                                  const std::string& t5, const std::string& t6,
                                  const std::string& t7, const std::string& t8, bool flag,
                                  int number) {
    return kBridge.call(Op<void(TextOrNull, TextOrNull, TextOrNull, TextOrNull, TextOrNull,
                                TextOrNull, TextOrNull, TextOrNull, bool, int)>("trackCount"),
                        t1, t2, t3, t4, t5, t6, t7, t8, flag, number);
}
// The id comes first as a Java long, then five texts and the flag, again in the host's order.
bool QLBindingsJNI::jniTrackAssociate(long long id, const std::string& t1, const std::string& t2,
                                      const std::string& t3, const std::string& t4,
                                      const std::string& t5, bool flag) {
    return kBridge.call(
        Op<void(long long, TextOrNull, TextOrNull, TextOrNull, TextOrNull, TextOrNull, bool)>(
            "trackAssociate"),
        id, t1, t2, t3, t4, t5, flag);
}
