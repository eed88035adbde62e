package com.orvane.tovi.jni;

// The library's native methods (libtovi.so).
public final class VantorJNIBridge {
    private VantorJNIBridge() {}

    public static native void refreshWithGameID(long gameId);
    public static native void setStorageDir(String dir);
    public static native String getStorageDir();
    public static native void resetMasteryData();
    public static native void resetLocData();
    public static native void resetCoinsDisplay();
    public static native void resetPointsDisplay();
    public static native void resetUserPrizes();
    public static native void gameBackButtonPressed();
    public static native boolean canHandleBackButton();
    public static native void showCoinsConvertedAnimation();
    public static native void openStoreMenu();
    public static native int getGiftCostByPrizeID(int prizeId);
    public static native int getCurrentGameState();
    public static native void showSimpleConfirmationWithTitleAndContent(String title, String content);
    public static native void showAcceptedGiftsConfirmation(String json);
    public static native void setIsIphone5(boolean flag);
    public static native String getPrizeCodeByPrizeID(int prizeId);
    public static native String getPrizeNameByPrizeID(int prizeId);
}
