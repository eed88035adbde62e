package com.orvane.qlframework.jni;

import com.orvane.testsupport.Recorder;

// Test stand-in for the host: records each call and returns the scripted value.
public final class QLBindings {
    private QLBindings() {}

    public static long getUserId() { return Recorder.j("getUserId"); }
    public static long getGameCreatorUserId() { return Recorder.j("getGameCreatorUserId"); }
    public static long getPlayerUserId(int a0) { return Recorder.j("getPlayerUserId", a0); }
    public static long getChatUserId(int a0) { return Recorder.j("getChatUserId", a0); }
    public static long getMoveUserId(int a0) { return Recorder.j("getMoveUserId", a0); }
    public static String getUserDisplayName() { return (String) Recorder.o("getUserDisplayName"); }
    public static String getUserDisplayName(long a0) { return (String) Recorder.o("getUserDisplayName", a0); }
    public static String getUserData(long a0) { return (String) Recorder.o("getUserData", a0); }
    public static String getUserDataObject(long a0, String a1) { return (String) Recorder.o("getUserDataObject", a0, a1); }
    public static long getGameId() { return Recorder.j("getGameId"); }
    public static String getGameData() { return (String) Recorder.o("getGameData"); }
    public static boolean setGameData(String a0) { return Recorder.z("setGameData", a0); }
    public static String getGameDataObject(String a0) { return (String) Recorder.o("getGameDataObject", a0); }
    public static boolean setGameDataObject(String a0, String a1) { return Recorder.z("setGameDataObject", a0, a1); }
    public static boolean removeGameDataObject(String a0) { return Recorder.z("removeGameDataObject", a0); }
    public static String getTransientData() { return (String) Recorder.o("getTransientData"); }
    public static boolean setTransientData(String a0) { return Recorder.z("setTransientData", a0); }
    public static String getTransientDataObject(String a0) { return (String) Recorder.o("getTransientDataObject", a0); }
    public static boolean setTransientDataObject(String a0, String a1) { return Recorder.z("setTransientDataObject", a0, a1); }
    public static boolean removeTransientDataObject(String a0) { return Recorder.z("removeTransientDataObject", a0); }
    public static int getChatCount() { return Recorder.i("getChatCount"); }
    public static long getChatTimestamp(int a0) { return Recorder.j("getChatTimestamp", a0); }
    public static String getChatText(int a0) { return (String) Recorder.o("getChatText", a0); }
    public static void sendChatText(String a0, String a1) { Recorder.v("sendChatText", a0, a1); }
    public static int getYourTurnGameCount(boolean a0) { return Recorder.i("getYourTurnGameCount", a0); }
    public static void markGameAsOutOfSync(String a0) { Recorder.v("markGameAsOutOfSync", a0); }
    public static long getSeed() { return Recorder.j("getSeed"); }
    public static boolean isGamePassAndPlay() { return Recorder.z("isGamePassAndPlay"); }
    public static boolean isGameOver() { return Recorder.z("isGameOver"); }
    public static boolean isGameWon(long a0) { return Recorder.z("isGameWon", a0); }
    public static boolean isGameDraw() { return Recorder.z("isGameDraw"); }
    public static void rematchGame(String a0) { Recorder.v("rematchGame", a0); }
    public static boolean isInviteDeclined(long a0) { return Recorder.z("isInviteDeclined", a0); }
    public static int getMoveCount() { return Recorder.i("getMoveCount"); }
    public static String getMoveData(int a0) { return (String) Recorder.o("getMoveData", a0); }
    public static int getMoveType(int a0) { return Recorder.i("getMoveType", a0); }
    public static boolean canSendGameOverMove() { return Recorder.z("canSendGameOverMove"); }
    public static void sendMove(String a0, String a1) { Recorder.v("sendMove", a0, a1); }
    public static void sendDrawMove(String a0) { Recorder.v("sendDrawMove", a0); }
    public static void sendDrawMove(String a0, String a1) { Recorder.v("sendDrawMove", a0, a1); }
    public static void sendGameOverMove(long a0, String a1) { Recorder.v("sendGameOverMove", a0, a1); }
    public static void sendGameOverMove(long a0, String a1, String a2) { Recorder.v("sendGameOverMove", a0, a1, a2); }
    public static void sendResignMove(String a0) { Recorder.v("sendResignMove", a0); }
    public static void sendResignMove(String a0, String a1) { Recorder.v("sendResignMove", a0, a1); }
    public static void sendDeclineInviteMove(String a0) { Recorder.v("sendDeclineInviteMove", a0); }
    public static void sendDeclineInviteMove(String a0, String a1) { Recorder.v("sendDeclineInviteMove", a0, a1); }
    public static float getRandomFloat() { return Recorder.f("getRandomFloat"); }
    public static int getRandomInt() { return Recorder.i("getRandomInt"); }
    public static int playSound(int a0) { return Recorder.i("playSound", a0); }
    public static void playMusic(String a0) { Recorder.v("playMusic", a0); }
    public static int startMusic(int a0) { return Recorder.i("startMusic", a0); }
    public static boolean isMusicPlaying() { return Recorder.z("isMusicPlaying"); }
    public static void stopMusic() { Recorder.v("stopMusic"); }
    public static boolean returnToGameList() { return Recorder.z("returnToGameList"); }
    public static void goToNextYourTurnGame(boolean a0, String a1) { Recorder.v("goToNextYourTurnGame", a0, a1); }
    public static boolean showChat(boolean a0) { return Recorder.z("showChat", a0); }
    public static boolean hideChat(boolean a0) { return Recorder.z("hideChat", a0); }
    public static boolean showStore(boolean a0) { return Recorder.z("showStore", a0); }
    public static boolean hideStore(boolean a0) { return Recorder.z("hideStore", a0); }
    public static boolean showAd(boolean a0) { return Recorder.z("showAd", a0); }
    public static boolean hideAd(boolean a0) { return Recorder.z("hideAd", a0); }
    public static String getConfig() { return (String) Recorder.o("getConfig"); }
    public static String getConfigValue(String a0) { return (String) Recorder.o("getConfigValue", a0); }
    public static boolean startGameMode(String a0) { return Recorder.z("startGameMode", a0); }
    public static boolean finishGameMode(String a0) { return Recorder.z("finishGameMode", a0); }
    public static void cpuCountDetail(String a0, int a1) { Recorder.v("cpuCountDetail", a0, a1); }
    public static int getVariantForExperiment(String a0) { return Recorder.i("getVariantForExperiment", a0); }
    public static void trackCount(String a0, String a1, String a2, String a3, String a4, String a5, String a6, String a7, boolean a8, int a9) { Recorder.v("trackCount", a0, a1, a2, a3, a4, a5, a6, a7, a8, a9); }
    public static void trackAssociate(long a0, String a1, String a2, String a3, String a4, String a5, boolean a6) { Recorder.v("trackAssociate", a0, a1, a2, a3, a4, a5, a6); }
}
