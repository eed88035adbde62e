#include "bridge/QuilloBindingsC.h"

#include "bridge/QLBindingsJNI.h"

long long QuilloBindingsC::getUserId() {
    return QLBindingsJNI::jniGetUserId();
}
long long QuilloBindingsC::getGameCreatorUserId() {
    return QLBindingsJNI::jniGetGameCreatorUserId();
}
long long QuilloBindingsC::getPlayerUserId(int index) {
    return QLBindingsJNI::jniGetPlayerUserId(index);
}
long long QuilloBindingsC::getChatUserId(int index) {
    return QLBindingsJNI::jniGetChatUserId(index);
}
long long QuilloBindingsC::getMoveUserId(int index) {
    return QLBindingsJNI::jniGetMoveUserId(index);
}
std::string QuilloBindingsC::getUserDisplayName() {
    return QLBindingsJNI::jniGetUserDisplayName();
}
std::string QuilloBindingsC::getUserDisplayName(long long userId) {
    return QLBindingsJNI::jniGetUserDisplayName(userId);
}
std::string QuilloBindingsC::getUserData() {
    return QLBindingsJNI::jniGetUserData(getUserId());
}
std::string QuilloBindingsC::getUserData(long long userId) {
    return QLBindingsJNI::jniGetUserData(userId);
}
std::string QuilloBindingsC::getUserDataObject(const std::string& key) {
    return QLBindingsJNI::jniGetUserDataObject(getUserId(), key);
}
std::string QuilloBindingsC::getUserDataObject(long long userId, const std::string& key) {
    return QLBindingsJNI::jniGetUserDataObject(userId, key);
}
long long QuilloBindingsC::getGameId() {
    return QLBindingsJNI::jniGetGameId();
}
std::string QuilloBindingsC::getGameData() {
    return QLBindingsJNI::jniGetGameData();
}
bool QuilloBindingsC::setGameData(const std::string& data) {
    return QLBindingsJNI::jniSetGameData(data);
}
std::string QuilloBindingsC::getGameDataObject(const std::string& key) {
    return QLBindingsJNI::jniGetGameDataObject(key);
}
bool QuilloBindingsC::setGameDataObject(const std::string& key, const std::string& value) {
    return QLBindingsJNI::jniSetGameDataObject(key, value);
}
bool QuilloBindingsC::removeGameDataObject(const std::string& key) {
    return QLBindingsJNI::jniRemoveGameDataObject(key);
}
std::string QuilloBindingsC::getTransientData() {
    return QLBindingsJNI::jniGetTransientData();
}
bool QuilloBindingsC::setTransientData(const std::string& data) {
    return QLBindingsJNI::jniSetTransientData(data);
}
std::string QuilloBindingsC::getTransientDataObject(const std::string& key) {
    return QLBindingsJNI::jniGetTransientDataObject(key);
}
bool QuilloBindingsC::setTransientDataObject(const std::string& key, const std::string& value) {
    return QLBindingsJNI::jniSetTransientDataObject(key, value);
}
bool QuilloBindingsC::removeTransientDataObject(const std::string& key) {
    return QLBindingsJNI::jniRemoveTransientDataObject(key);
}
int QuilloBindingsC::getChatCount() {
    return QLBindingsJNI::jniGetChatCount();
}
long long QuilloBindingsC::getChatTimestamp(int index) {
    return QLBindingsJNI::jniGetChatTimestamp(index);
}
std::string QuilloBindingsC::getChatText(int index) {
    return QLBindingsJNI::jniGetChatText(index);
}
void QuilloBindingsC::sendChatText(const std::string& text, const std::string& second) {
    QLBindingsJNI::jniSendChatText(text, second);
}
int QuilloBindingsC::getYourTurnGameCount(bool flag) {
    return QLBindingsJNI::jniGetYourTurnGameCount(flag);
}
void QuilloBindingsC::markGameAsOutOfSync(const std::string& text) {
    QLBindingsJNI::jniMarkGameAsOutOfSync(text);
}
long long QuilloBindingsC::getSeed() {
    return QLBindingsJNI::jniGetSeed();
}
bool QuilloBindingsC::isGamePassAndPlay() {
    return QLBindingsJNI::jniIsGamePassAndPlay();
}
bool QuilloBindingsC::isGameOver() {
    return QLBindingsJNI::jniIsGameOver();
}
bool QuilloBindingsC::isGameWon() {
    return QLBindingsJNI::jniIsGameWon(getUserId());
}
bool QuilloBindingsC::isGameWon(long long userId) {
    return QLBindingsJNI::jniIsGameWon(userId);
}
bool QuilloBindingsC::isGameDraw() {
    return QLBindingsJNI::jniIsGameDraw();
}
void QuilloBindingsC::rematchGame(const std::string& text) {
    QLBindingsJNI::jniRematchGame(text);
}
bool QuilloBindingsC::isInviteDeclined(long long userId) {
    return QLBindingsJNI::jniIsInviteDeclined(userId);
}
int QuilloBindingsC::getMoveCount() {
    return QLBindingsJNI::jniGetMoveCount();
}
std::string QuilloBindingsC::getMoveData(int index) {
    return QLBindingsJNI::jniGetMoveData(index);
}
int QuilloBindingsC::getMoveType(int index) {
    return QLBindingsJNI::jniGetMoveType(index);
}
bool QuilloBindingsC::canSendGameOverMove() {
    return QLBindingsJNI::jniCanSendGameOverMove();
}
void QuilloBindingsC::sendMove(const std::string& data, const std::string& second) {
    QLBindingsJNI::jniSendMove(data, second);
}
void QuilloBindingsC::sendDrawMove(const std::string& text) {
    QLBindingsJNI::jniSendDrawMove(text);
}
void QuilloBindingsC::sendDrawMove(const std::string& text, const std::string& second) {
    QLBindingsJNI::jniSendDrawMove(text, second);
}
void QuilloBindingsC::sendGameOverMove(const std::string& text) {
    QLBindingsJNI::jniSendGameOverMove(getUserId(), text);
}
void QuilloBindingsC::sendGameOverMove(const std::string& text, const std::string& second) {
    QLBindingsJNI::jniSendGameOverMove(getUserId(), text, second);
}
void QuilloBindingsC::sendGameOverMove(long long userId, const std::string& text) {
    QLBindingsJNI::jniSendGameOverMove(userId, text);
}
void QuilloBindingsC::sendGameOverMove(long long userId, const std::string& text,
                                       const std::string& second) {
    QLBindingsJNI::jniSendGameOverMove(userId, text, second);
}
void QuilloBindingsC::sendResignMove(const std::string& text) {
    QLBindingsJNI::jniSendResignMove(text);
}
void QuilloBindingsC::sendResignMove(const std::string& text, const std::string& second) {
    QLBindingsJNI::jniSendResignMove(text, second);
}
void QuilloBindingsC::sendDeclineInviteMove(const std::string& text) {
    QLBindingsJNI::jniSendDeclineInviteMove(text);
}
void QuilloBindingsC::sendDeclineInviteMove(const std::string& text, const std::string& second) {
    QLBindingsJNI::jniSendDeclineInviteMove(text, second);
}
float QuilloBindingsC::getRandomFloat() {
    return QLBindingsJNI::jniGetRandomFloat();
}
int QuilloBindingsC::getRandomInt() {
    return QLBindingsJNI::jniGetRandomInt();
}
int QuilloBindingsC::playSound(int soundId) {
    return QLBindingsJNI::jniPlaySound(soundId);
}
int QuilloBindingsC::startMusic(int musicId) {
    return QLBindingsJNI::jniStartMusic(musicId);
}
bool QuilloBindingsC::isMusicPlaying() {
    return QLBindingsJNI::jniIsMusicPlaying();
}
void QuilloBindingsC::stopMusic() {
    QLBindingsJNI::jniStopMusic();
}
bool QuilloBindingsC::returnToGameList() {
    return QLBindingsJNI::jniReturnToGameList();
}
void QuilloBindingsC::goToNextYourTurnGame(bool flag, const std::string& text) {
    QLBindingsJNI::jniGoToNextYourTurnGame(flag, text);
}
bool QuilloBindingsC::showChat(bool flag) {
    return QLBindingsJNI::jniShowChat(flag);
}
bool QuilloBindingsC::hideChat(bool flag) {
    return QLBindingsJNI::jniHideChat(flag);
}
bool QuilloBindingsC::showStore(bool flag) {
    return QLBindingsJNI::jniShowStore(flag);
}
bool QuilloBindingsC::hideStore(bool flag) {
    return QLBindingsJNI::jniHideStore(flag);
}
bool QuilloBindingsC::showAd(bool flag) {
    return QLBindingsJNI::jniShowAd(flag);
}
bool QuilloBindingsC::hideAd(bool flag) {
    return QLBindingsJNI::jniHideAd(flag);
}
std::string QuilloBindingsC::getConfig() {
    return QLBindingsJNI::jniGetConfig();
}
std::string QuilloBindingsC::getConfigValue(const std::string& key) {
    return QLBindingsJNI::jniGetConfigValue(key);
}
bool QuilloBindingsC::startGameMode(const std::string& mode) {
    return QLBindingsJNI::jniStartGameMode(mode);
}
bool QuilloBindingsC::finishGameMode(const std::string& mode) {
    return QLBindingsJNI::jniFinishGameMode(mode);
}
void QuilloBindingsC::cpuCountDetail(const std::string& text, int number) {
    QLBindingsJNI::jniCPUCountDetail(text, number);
}
int QuilloBindingsC::getVariantForExperiment(const std::string& experiment) {
    return QLBindingsJNI::jniGetVariantForExperiment(experiment);
}
void QuilloBindingsC::trackCount(const std::string& t1, const std::string& t2,
                                 const std::string& t3, const std::string& t4,
                                 const std::string& t5, const std::string& t6,
                                 const std::string& t7, const std::string& t8, bool flag,
                                 int number) {
    QLBindingsJNI::jniTrackCount(t1, t2, t3, t4, t5, t6, t7, t8, flag, number);
}
void QuilloBindingsC::trackAssociate(long long id, const std::string& t1, const std::string& t2,
                                     const std::string& t3, const std::string& t4,
                                     const std::string& t5, bool flag) {
    QLBindingsJNI::jniTrackAssociate(id, t1, t2, t3, t4, t5, flag);
}
void QuilloBindingsC::setNavigationBarIsVisible(bool) {}
