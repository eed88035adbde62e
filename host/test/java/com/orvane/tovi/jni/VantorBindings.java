package com.orvane.tovi.jni;

import com.orvane.testsupport.Recorder;

// Test stand-in for the host: records each call and returns the scripted value.
public final class VantorBindings {
    private VantorBindings() {}

    public static void playIntroMovie() { Recorder.v("playIntroMovie"); }
    public static String getProtoDataForType(int a0) { return (String) Recorder.o("getProtoDataForType", a0); }
    public static String getMasteryData() { return (String) Recorder.o("getMasteryData"); }
    public static String getLocData() { return (String) Recorder.o("getLocData"); }
    public static int getUserPoints() { return Recorder.i("getUserPoints"); }
    public static long getOpponentServerIDForGame(long a0) { return Recorder.j("getOpponentServerIDForGame", a0); }
    public static boolean isUsersTurn(long a0) { return Recorder.z("isUsersTurn", a0); }
    public static void setBackButtonEnabled(boolean a0) { Recorder.v("setBackButtonEnabled", a0); }
    public static void hideTopBarChatButton(boolean a0) { Recorder.v("hideTopBarChatButton", a0); }
    public static boolean isSendingMove(long a0) { return Recorder.z("isSendingMove", a0); }
    public static long getCreatedByUserId(long a0) { return Recorder.j("getCreatedByUserId", a0); }
    public static String getClientGameData(long a0) { return (String) Recorder.o("getClientGameData", a0); }
    public static boolean resetClientGameData(long a0) { return Recorder.z("resetClientGameData", a0); }
    public static boolean saveGameStateLocally(long a0, String a1) { return Recorder.z("saveGameStateLocally", a0, a1); }
    public static void fireNativeEvent(String a0, boolean a1) { Recorder.v("fireNativeEvent", a0, a1); }
    public static String getLocalizationOverrideFor(String a0) { return (String) Recorder.o("getLocalizationOverrideFor", a0); }
    public static String getLocalizationOverrideFor(String a0, String a1) { return (String) Recorder.o("getLocalizationOverrideFor", a0, a1); }
    public static PrizeGood[] loadPrizeGoods() { return (PrizeGood[]) Recorder.o("loadPrizeGoods"); }
    public static CategoryGood[] loadCategoryGoods() { return (CategoryGood[]) Recorder.o("loadCategoryGoods"); }
    public static PrizeCodeItem[] loadGiftItems() { return (PrizeCodeItem[]) Recorder.o("loadGiftItems"); }
    public static VantorItem[] loadMiscItems() { return (VantorItem[]) Recorder.o("loadMiscItems"); }
    public static PrizeCodeItem[] loadPrizeItems() { return (PrizeCodeItem[]) Recorder.o("loadPrizeItems"); }
    public static VantorItem[] loadVowelItems() { return (VantorItem[]) Recorder.o("loadVowelItems"); }
    public static VantorItem[] loadPowerUpItems() { return (VantorItem[]) Recorder.o("loadPowerUpItems"); }
    public static VantorItem[] loadUGCHintItems() { return (VantorItem[]) Recorder.o("loadUGCHintItems"); }
    public static CategoryItem[] loadCategoryItems() { return (CategoryItem[]) Recorder.o("loadCategoryItems"); }
    public static CoinPackItem[] loadCoinPackItems() { return (CoinPackItem[]) Recorder.o("loadCoinPackItems"); }
    public static long getUserCoins() { return Recorder.j("getUserCoins"); }
    public static boolean isGoodInInventory(String a0) { return Recorder.z("isGoodInInventory", a0); }
    public static int getQuantityOfGoodInInventory(String a0) { return Recorder.i("getQuantityOfGoodInInventory", a0); }
    public static boolean shouldOfferItemForPurchase(String a0) { return Recorder.z("shouldOfferItemForPurchase", a0); }
    public static void grantCategoryByMastery(String a0) { Recorder.v("grantCategoryByMastery", a0); }
    public static void grantPublicCategories() { Recorder.v("grantPublicCategories"); }
    public static void purchasePrize(String a0) { Recorder.v("purchasePrize", a0); }
    public static void purchasePowerUp(String a0) { Recorder.v("purchasePowerUp", a0); }
    public static void purchaseVowel(String a0) { Recorder.v("purchaseVowel", a0); }
    public static void purchaseCategory(String a0) { Recorder.v("purchaseCategory", a0); }
    public static void purchaseUGCHint(String a0) { Recorder.v("purchaseUGCHint", a0); }
    public static void purchaseCoinPack(String a0) { Recorder.v("purchaseCoinPack", a0); }
    public static void purchaseCategoryShuffle() { Recorder.v("purchaseCategoryShuffle"); }
    public static void purchaseCustomUGCHint() { Recorder.v("purchaseCustomUGCHint"); }
    public static void purchaseCustomUGCShuffle() { Recorder.v("purchaseCustomUGCShuffle"); }
    public static void grantBonusRoundCoins(int a0) { Recorder.v("grantBonusRoundCoins", a0); }
    public static void grantBonusRoundCoinsAndPrize(int a0, String a1) { Recorder.v("grantBonusRoundCoinsAndPrize", a0, a1); }
    public static void unlockCategory(String a0, String[] a1) { Recorder.v("unlockCategory", a0, a1); }
    public static String getPhrasesFromFile(String a0) { return (String) Recorder.o("getPhrasesFromFile", a0); }
    public static boolean checkFileAvailable(String a0) { return Recorder.z("checkFileAvailable", a0); }
    public static String[] getPrizesToConsume(String a0) { return (String[]) Recorder.o("getPrizesToConsume", a0); }
    public static String getCurrentUserFacebookImageForGame(long a0) { return (String) Recorder.o("getCurrentUserFacebookImageForGame", a0); }
    public static String getOpponentFacebookImageForGame(long a0) { return (String) Recorder.o("getOpponentFacebookImageForGame", a0); }
    public static void sendGiftingRequest(int a0, int a1) { Recorder.v("sendGiftingRequest", a0, a1); }
    public static int getNumberOfPendingGiftsFromUser(int a0) { return Recorder.i("getNumberOfPendingGiftsFromUser", a0); }
    public static void acceptGiftsFromSender(int a0) { Recorder.v("acceptGiftsFromSender", a0); }
    public static String getCurrUILanguageID() { return (String) Recorder.o("getCurrUILanguageID"); }
    public static void resignGame() { Recorder.v("resignGame"); }
    public static void rematch() { Recorder.v("rematch"); }
    public static long resignedUserInGame(long a0) { return Recorder.j("resignedUserInGame", a0); }
    public static void trackFinishTutorial() { Recorder.v("trackFinishTutorial"); }
}
