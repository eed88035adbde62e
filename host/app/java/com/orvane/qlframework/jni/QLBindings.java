package com.orvane.qlframework.jni;

import com.orvane.desktop.Host;
import com.orvane.desktop.Log;

// The multiplayer framework as the library sees it, answered by the desktop
// host: the signed-in user, the open game and its moves, sound, navigation.
// Chat, ads, remote configuration and experiments have no desktop service;
// they answer "nothing" and say so in the log where a call would matter.
public final class QLBindings {
    private QLBindings() {}

    private static Host h() { return Host.current(); }

    public static long getUserId() { return h().user(); }
    public static long getGameCreatorUserId() { return h().creator(); }
    public static long getPlayerUserId(int index) { return h().playerUserId(index); }
    public static long getChatUserId(int index) { return -1; }
    public static long getMoveUserId(int index) { return h().moveUserId(index); }
    public static String getUserDisplayName() { return h().displayName(h().user()); }
    public static String getUserDisplayName(long userId) { return h().displayName(userId); }
    public static String getUserData(long userId) { return ""; }
    public static String getUserDataObject(long userId, String key) { return ""; }
    public static long getGameId() { return h().game(); }
    public static String getGameData() { return h().gameData(); }
    public static boolean setGameData(String data) { return h().setGameData(data); }
    public static String getGameDataObject(String key) { return h().gameObject(key); }
    public static boolean setGameDataObject(String key, String value) { return h().setGameObject(key, value); }
    public static boolean removeGameDataObject(String key) { return h().removeGameObject(key); }
    public static String getTransientData() { return ""; }
    public static boolean setTransientData(String data) { return false; }
    public static String getTransientDataObject(String key) { return h().transientObject(key); }
    public static boolean setTransientDataObject(String key, String value) { return h().setTransientObject(key, value); }
    public static boolean removeTransientDataObject(String key) { return h().removeTransientObject(key); }
    public static int getChatCount() { return 0; }
    public static long getChatTimestamp(int index) { return -1; }
    public static String getChatText(int index) { return ""; }
    public static void sendChatText(String text, String extra) { Log.line("chat (not sent): " + text); }
    public static int getYourTurnGameCount(boolean flag) {
        int n = 0;
        for (String s : h().service.summary(h().user()).values()) if (s.equals("your turn")) n++;
        return n;
    }
    public static void markGameAsOutOfSync(String why) { Log.line("game out of sync: " + why); }
    public static long getSeed() { return h().game(); }
    public static boolean isGamePassAndPlay() { return true; }
    public static boolean isGameOver() { return h().isOver(); }
    public static boolean isGameWon(long userId) { return h().isWon(userId); }
    public static boolean isGameDraw() { return h().isDraw(); }
    public static void rematchGame(String text) { h().rematch(); }
    public static boolean isInviteDeclined(long userId) { return false; }
    public static int getMoveCount() { return h().moveCount(); }
    public static String getMoveData(int index) { return h().moveData(index); }
    public static int getMoveType(int index) { return h().moveType(index); }
    public static boolean canSendGameOverMove() { return true; }
    public static void sendMove(String data, String second) { h().sendMove(data); }
    public static void sendDrawMove(String data) { h().sendDrawMove(data); }
    public static void sendDrawMove(String data, String second) { h().sendDrawMove(data); }
    public static void sendGameOverMove(long winner, String data) { h().sendGameOverMove(winner, data); }
    public static void sendGameOverMove(long winner, String data, String second) { h().sendGameOverMove(winner, data); }
    public static void sendResignMove(String data) { h().resign(); }
    public static void sendResignMove(String data, String second) { h().resign(); }
    public static void sendDeclineInviteMove(String data) { Log.line("decline invite (no invites here)"); }
    public static void sendDeclineInviteMove(String data, String second) { Log.line("decline invite (no invites here)"); }
    public static float getRandomFloat() { return h().randomFloat(); }
    public static int getRandomInt() { return h().randomInt(); }
    public static int playSound(int soundId) { return h().playSound(soundId); }
    public static void playMusic(String name) { h().playMusic(name); }
    public static int startMusic(int musicId) {
        h().playMusic(Integer.toString(musicId));
        return musicId;
    }
    public static boolean isMusicPlaying() { return false; }
    public static void stopMusic() { h().stopMusic(); }
    public static boolean returnToGameList() { return h().returnToGameList(); }
    public static void goToNextYourTurnGame(boolean flag, String text) { h().returnToGameList(); }
    public static boolean showChat(boolean flag) { return false; }
    public static boolean hideChat(boolean flag) { return false; }
    public static boolean showStore(boolean flag) { return false; }
    public static boolean hideStore(boolean flag) { return false; }
    public static boolean showAd(boolean flag) { return false; }
    public static boolean hideAd(boolean flag) { return false; }
    public static String getConfig() { return ""; }
    public static String getConfigValue(String key) { return ""; }
    public static boolean startGameMode(String mode) { return true; }
    public static boolean finishGameMode(String mode) { return true; }
    public static void cpuCountDetail(String name, int count) {}
    public static int getVariantForExperiment(String experiment) { return 0; }
    public static void trackCount(String a0, String a1, String a2, String a3, String a4, String a5, String a6,
                                  String a7, boolean flag, int number) {}
    public static void trackAssociate(long id, String a1, String a2, String a3, String a4, String a5, boolean flag) {}
}
