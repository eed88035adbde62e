package com.orvane.testsupport;

import com.orvane.tovi.jni.CategoryGood;
import com.orvane.tovi.jni.CategoryItem;
import com.orvane.tovi.jni.CoinPackItem;
import com.orvane.tovi.jni.PrizeCodeItem;
import com.orvane.tovi.jni.PrizeGood;
import com.orvane.tovi.jni.UGCHintItem;
import com.orvane.tovi.jni.VantorItem;
import java.util.HashMap;
import java.util.LinkedHashMap;
import java.util.Map;

// Host record arrays the catalogue tests script, including the awkward ones.
public final class Fixtures {
    private Fixtures() {}

    static Map<Object, Object> enFr(String en, String fr) {
        Map<Object, Object> m = new LinkedHashMap<>();
        m.put("en", en);
        m.put("fr", fr);
        return m;
    }

    public static void scriptPrizeGoods() {
        PrizeGood full = new PrizeGood();
        full.code = "prize_gold";
        full.name = "Gold \uD83C\uDFC6";
        full.assetNameMulti = "gold_multi.png";
        full.assetNameSmall = "gold_small.png";
        full.prizeID = 7;
        full.wildcard = true;
        full.categoryCodes = new String[] {"cat_a", null, "cat_b"};
        full.translatedDict = enFr("Gold", "Or");
        PrizeGood bare = new PrizeGood();  // every object field null
        bare.prizeID = -3;
        Recorder.script("loadPrizeGoods", new PrizeGood[] {full, null, bare});
    }

    // A record whose name getter throws.
    static final class BrokenCategoryGood extends CategoryGood {
        @Override
        public String getName() {
            throw new IllegalStateException("broken name");
        }
    }

    public static void scriptCategoryGoods() {
        CategoryGood a = new CategoryGood();
        a.code = "cat_a";
        a.name = "Animals";
        a.masteryCategoryCode = "m_a";
        a.masteryXP = 250;
        a.categoryID = 12;
        a.publicCategory = true;
        a.promoCategory = true;
        a.promoFrequency = 4;
        a.promoFill = "fill";
        a.promoFillBG = "fillbg";
        a.promoSubMsg = "sub";
        a.promoBG = "bg";
        a.promoCenterImg = "center";
        Map<Object, Object> odd = new LinkedHashMap<>();
        odd.put("en", "Animals");
        odd.put("de", null);
        odd.put(null, "no key");
        odd.put(Integer.valueOf(3), "number key");
        odd.put("es", Integer.valueOf(4));
        a.translatedDict = odd;
        CategoryGood b = new BrokenCategoryGood();
        b.code = "cat_b";
        b.categoryID = 13;
        Recorder.script("loadCategoryGoods", new CategoryGood[] {a, b});
    }

    public static void scriptItems() {
        Recorder.script("loadGiftItems", new PrizeCodeItem[] {
            new PrizeCodeItem("gift_1", "Gift", "prize_gold", 50),
            new PrizeCodeItem("gift_1", "Gift again", "prize_silver", 60)});
        Recorder.script("loadPrizeItems", new PrizeCodeItem[] {new PrizeCodeItem("pi", null, null, 5)});
        Recorder.script("loadMiscItems", new VantorItem[] {new VantorItem("shuffle", "Shuffle", 20)});
        Recorder.script("loadVowelItems", new VantorItem[] {new VantorItem("vowel", "Vowel", 250)});
        Recorder.script("loadPowerUpItems", new VantorItem[] {
            new VantorItem("bomb", "Bomb", 100), new VantorItem("educate", "Educate", 150)});
        Recorder.script("loadUGCHintItems", new VantorItem[] {
            new UGCHintItem("hint_1", "Hint", 30, 12, enFr("Hint", "Indice")),
            new VantorItem("not_a_hint", "Plain", 1)});
        Recorder.script("loadCategoryItems", new CategoryItem[] {
            new CategoryItem("ci", "Cat item", "desc", 500, new String[] {"cat_a"}),
            new CategoryItem("ci_null", "No codes", null, 0, null)});
        Recorder.script("loadCoinPackItems", new CoinPackItem[] {
            new CoinPackItem("pack_1", "Bag", "$0.99", "bag.png", "1000")});
    }

    public static void scriptManyCategoryItems(int n) {
        CategoryItem[] items = new CategoryItem[n];
        for (int k = 0; k < n; k++) {
            items[k] = new CategoryItem("ci_" + k, "Item " + k, "d", k, new String[] {"a", "b", "c"});
        }
        Recorder.script("loadCategoryItems", items);
    }

    public static void scriptManyPrizesToConsume(int n) {
        String[] codes = new String[n];
        for (int k = 0; k < n; k++) codes[k] = "p" + k;
        Recorder.script("getPrizesToConsume", codes);
    }

    public static void scriptPrizesToConsume() {
        Recorder.script("getPrizesToConsume", new String[] {"x", null, "\u00e9"});
    }

    public static void scriptBigTranslationMap(int n) {
        Map<Object, Object> m = new HashMap<>();
        for (int k = 0; k < n; k++) m.put("k" + k, "v" + k);
        UGCHintItem item = new UGCHintItem("big", "Big", 1, 1, m);
        Recorder.script("loadUGCHintItems", new VantorItem[] {item});
    }

    public static Object enFrMap() { return enFr("Hello", "Bonjour"); }

    public static Object oddMap() {
        Map<Object, Object> m = new LinkedHashMap<>();
        m.put(null, "no key");
        m.put("nullValue", null);
        m.put(Integer.valueOf(1), "number key");
        m.put("ok", "fine");
        return m;
    }
}
