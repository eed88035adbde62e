package com.orvane.tovi.jni;

import com.orvane.desktop.Host;
import com.orvane.desktop.Log;

// The game services as the library sees them, answered by the desktop host:
// content, catalogues, texts, the economy of the signed-in user, the saved
// pending move, gifts. Profile pictures and sharing have no desktop service.
public final class VantorBindings {
    private VantorBindings() {}

    private static Host h() { return Host.current(); }

    public static void playIntroMovie() { Log.line("intro movie (none on the desktop)"); }
    public static String getProtoDataForType(int type) { return h().content.proto(type); }
    public static String getMasteryData() { return h().service.masteryJson(h().user()); }
    public static String getLocData() { return ""; }
    public static int getUserPoints() { return h().points(); }
    public static long getOpponentServerIDForGame(long gameId) { return h().opponentFor(gameId); }
    public static boolean isUsersTurn(long gameId) { return h().isUsersTurn(gameId); }
    public static void setBackButtonEnabled(boolean enabled) { h().setBackButtonEnabled(enabled); }
    public static void hideTopBarChatButton(boolean hide) {}
    public static boolean isSendingMove(long gameId) { return false; }
    public static long getCreatedByUserId(long gameId) { return h().createdBy(gameId); }
    public static String getClientGameData(long gameId) { return h().clientGameData(gameId); }
    public static boolean resetClientGameData(long gameId) { return h().resetClientGameData(gameId); }
    public static boolean saveGameStateLocally(long gameId, String state) { return h().saveGameState(gameId, state); }
    public static void fireNativeEvent(String name, boolean flag) {}
    public static String getLocalizationOverrideFor(String key) { return h().text(key); }
    public static String getLocalizationOverrideFor(String key, String value) { return h().text(key, value); }
    public static PrizeGood[] loadPrizeGoods() { return h().content.prizes.toArray(new PrizeGood[0]); }
    public static CategoryGood[] loadCategoryGoods() { return h().content.categories.toArray(new CategoryGood[0]); }
    public static PrizeCodeItem[] loadGiftItems() { return h().content.gifts.toArray(new PrizeCodeItem[0]); }
    public static VantorItem[] loadMiscItems() { return h().content.misc.toArray(new VantorItem[0]); }
    public static PrizeCodeItem[] loadPrizeItems() { return h().content.prizeItems.toArray(new PrizeCodeItem[0]); }
    public static VantorItem[] loadVowelItems() { return h().content.vowels.toArray(new VantorItem[0]); }
    public static VantorItem[] loadPowerUpItems() { return h().content.powerUps.toArray(new VantorItem[0]); }
    public static VantorItem[] loadUGCHintItems() { return h().content.hints.toArray(new UGCHintItem[0]); }
    public static CategoryItem[] loadCategoryItems() { return h().content.categoryItems.toArray(new CategoryItem[0]); }
    public static CoinPackItem[] loadCoinPackItems() { return h().content.coinPacks.toArray(new CoinPackItem[0]); }
    public static long getUserCoins() { return h().coins(); }
    public static boolean isGoodInInventory(String code) { return h().quantity(code) > 0; }
    public static int getQuantityOfGoodInInventory(String code) { return h().quantity(code); }
    public static boolean shouldOfferItemForPurchase(String code) { return h().offerForPurchase(code); }
    public static void grantCategoryByMastery(String code) { h().grantCategory(code); }
    public static void grantPublicCategories() { h().grantPublicCategories(); }
    public static void purchasePrize(String code) { h().purchasePrize(code); }
    public static void purchasePowerUp(String code) { h().purchasePowerUp(code); }
    public static void purchaseVowel(String code) { h().purchaseVowel(code); }
    public static void purchaseCategory(String code) { h().purchaseCategory(code); }
    public static void purchaseUGCHint(String code) { h().purchaseUGCHint(code); }
    public static void purchaseCoinPack(String code) { h().purchaseCoinPack(code); }
    public static void purchaseCategoryShuffle() { h().purchaseMisc("com.orvane.tovi.misc.category_shuffle"); }
    public static void purchaseCustomUGCHint() { h().purchaseMisc("com.orvane.tovi.misc.custom_ugc"); }
    public static void purchaseCustomUGCShuffle() { h().purchaseMisc("com.orvane.tovi.misc.custom_ugc_shuffle"); }
    public static void grantBonusRoundCoins(int coins) { h().grantBonusCoins(coins, null); }
    public static void grantBonusRoundCoinsAndPrize(int coins, String prizeCode) { h().grantBonusCoins(coins, prizeCode); }
    public static void unlockCategory(String code, String[] prizeCodes) { h().unlockCategory(code, prizeCodes); }
    public static String getPhrasesFromFile(String fileName) { return h().phrases(fileName); }
    public static boolean checkFileAvailable(String path) { return h().fileAvailable(path); }
    public static String[] getPrizesToConsume(String categoryCode) { return h().prizesToConsume(categoryCode); }
    public static String getCurrentUserFacebookImageForGame(long gameId) { return ""; }
    public static String getOpponentFacebookImageForGame(long gameId) { return ""; }
    public static void sendGiftingRequest(int prizeId, int opponentId) { h().sendGift(prizeId, opponentId); }
    public static int getNumberOfPendingGiftsFromUser(int senderId) { return h().pendingGifts(senderId); }
    public static void acceptGiftsFromSender(int senderId) { h().acceptGifts(senderId); }
    public static String getCurrUILanguageID() { return h().language(); }
    public static void resignGame() { h().resign(); }
    public static void rematch() { h().rematch(); }
    public static long resignedUserInGame(long gameId) { return h().resignedUser(gameId); }
    public static void trackFinishTutorial() { h().finishTutorial(); }
}
