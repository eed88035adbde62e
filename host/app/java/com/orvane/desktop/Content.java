package com.orvane.desktop;

import com.orvane.tovi.jni.CategoryGood;
import com.orvane.tovi.jni.CategoryItem;
import com.orvane.tovi.jni.CoinPackItem;
import com.orvane.tovi.jni.PrizeCodeItem;
import com.orvane.tovi.jni.PrizeGood;
import com.orvane.tovi.jni.UGCHintItem;
import com.orvane.tovi.jni.VantorItem;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;

// The content set of one directory (the formats of assets/content/README.md):
// the documents the library asks for by type, phrase files, the catalogues as
// host records, and the UI texts by language and key. A file that is missing
// or malformed is logged and served as nothing; the rest still loads.
public final class Content {
    private final Path dir;
    private final Map<Integer, String> protos = new HashMap<>();
    private String mastery = "";
    private final Map<String, String> phraseFiles = new HashMap<>();
    private final Map<String, Map<String, String>> texts = new HashMap<>();
    public final List<CategoryGood> categories = new ArrayList<>();
    public final List<PrizeGood> prizes = new ArrayList<>();
    public final List<VantorItem> powerUps = new ArrayList<>();
    public final List<VantorItem> vowels = new ArrayList<>();
    public final List<VantorItem> misc = new ArrayList<>();
    public final List<PrizeCodeItem> gifts = new ArrayList<>();
    public final List<PrizeCodeItem> prizeItems = new ArrayList<>();
    public final List<CategoryItem> categoryItems = new ArrayList<>();
    public final List<CoinPackItem> coinPacks = new ArrayList<>();
    public final List<UGCHintItem> hints = new ArrayList<>();

    public Content(Path dir) {
        this.dir = dir;
        protos.put(1, read("global.json"));
        protos.put(2, read("spinners.json"));
        protos.put(3, read("spinner_blocks.json"));
        mastery = read("mastery.json");
        try (var files = Files.list(dir)) {
            files.map(p -> p.getFileName().toString())
                .filter(n -> n.startsWith("phrases_") && n.endsWith(".json"))
                .forEach(n -> phraseFiles.put(n, read(n)));
        } catch (IOException e) {
            Log.line("content: cannot list " + dir + ": " + e.getMessage());
        }
        loadCatalogues();
        loadTexts();
    }

    public Path dir() { return dir; }

    public String proto(int type) { return protos.getOrDefault(type, ""); }

    public String defaultMastery() { return mastery; }

    // A phrase file by its plain name; none for anything else.
    public String phrases(String name) {
        return name == null ? null : phraseFiles.get(name);
    }

    // The UI text of a key in a language, "en" when the language has none,
    // the key itself when no language has it (so a missing text shows).
    public String text(String language, String key) {
        Map<String, String> in = texts.get(language);
        String t = in == null ? null : in.get(key);
        if (t == null && texts.get("en") != null) t = texts.get("en").get(key);
        return t == null ? key : t;
    }

    public boolean hasText(String language, String key) {
        Map<String, String> in = texts.get(language);
        return in != null && in.containsKey(key);
    }

    public PrizeGood prizeById(int id) {
        for (PrizeGood p : prizes) if (p.prizeID == id) return p;
        return null;
    }

    private String read(String name) {
        try {
            return Files.readString(dir.resolve(name), StandardCharsets.UTF_8);
        } catch (IOException e) {
            Log.line("content: cannot read " + name + ": " + e.getMessage());
            return "";
        }
    }

    private List<Map<String, Object>> objects(String file, String member) {
        List<Map<String, Object>> out = new ArrayList<>();
        try {
            for (Object o : Json.list(Json.object(Json.parse(read(file))).get(member))) {
                if (o instanceof Map) out.add(Json.object(o));
            }
        } catch (Json.Error e) {
            Log.line("content: " + file + ": " + e.getMessage());
        }
        return out;
    }

    private static String[] texts(Map<String, Object> o, String key) {
        List<String> out = new ArrayList<>();
        for (Object v : Json.list(o.get(key))) if (v instanceof String) out.add((String) v);
        return out.toArray(new String[0]);
    }

    private static Map<String, String> translations(Map<String, Object> o) {
        Map<String, String> out = new LinkedHashMap<>();
        for (Map.Entry<String, Object> e : Json.object(o.get("translations")).entrySet()) {
            if (e.getValue() instanceof String) out.put(e.getKey(), (String) e.getValue());
        }
        return out;
    }

    private void loadCatalogues() {
        for (Map<String, Object> o : objects("categories.json", "categories")) {
            CategoryGood c = new CategoryGood();
            c.code = Json.text(o, "code");
            c.name = Json.text(o, "name");
            c.masteryCategoryCode = Json.text(o, "mastery_category_code");
            c.masteryXP = Json.number(o, "mastery_xp");
            c.categoryID = Json.number(o, "category_id");
            c.publicCategory = Json.flag(o, "public");
            c.translatedDict = translations(o);
            categories.add(c);
        }
        for (Map<String, Object> o : objects("prizes.json", "prizes")) {
            PrizeGood p = new PrizeGood();
            p.code = Json.text(o, "code");
            p.name = Json.text(o, "name");
            p.assetNameMulti = Json.text(o, "asset_name_multi");
            p.assetNameSmall = Json.text(o, "asset_name_small");
            p.prizeID = Json.number(o, "prize_id");
            p.wildcard = Json.flag(o, "wildcard");
            p.categoryCodes = texts(o, "category_codes");
            p.translatedDict = translations(o);
            prizes.add(p);
        }
        String store = "store.json";
        for (Map<String, Object> o : objects(store, "powerup_items")) powerUps.add(item(o));
        for (Map<String, Object> o : objects(store, "vowel_items")) vowels.add(item(o));
        for (Map<String, Object> o : objects(store, "misc_items")) misc.add(item(o));
        for (Map<String, Object> o : objects(store, "gift_items")) gifts.add(prizeCode(o));
        for (Map<String, Object> o : objects(store, "prize_items")) prizeItems.add(prizeCode(o));
        for (Map<String, Object> o : objects(store, "category_items")) {
            categoryItems.add(new CategoryItem(Json.text(o, "code"), Json.text(o, "name"),
                Json.text(o, "description"), Json.number(o, "cost"), texts(o, "category_codes")));
        }
        for (Map<String, Object> o : objects(store, "coin_pack_items")) {
            coinPacks.add(new CoinPackItem(Json.text(o, "code"), Json.text(o, "name"),
                Json.text(o, "price"), Json.text(o, "icon"), Json.text(o, "coins")));
        }
        for (Map<String, Object> o : objects(store, "ugc_hint_items")) {
            hints.add(new UGCHintItem(Json.text(o, "code"), Json.text(o, "name"),
                Json.number(o, "cost"), Json.number(o, "category_id"), translations(o)));
        }
    }

    private static VantorItem item(Map<String, Object> o) {
        return new VantorItem(Json.text(o, "code"), Json.text(o, "name"), Json.number(o, "cost"));
    }

    private static PrizeCodeItem prizeCode(Map<String, Object> o) {
        return new PrizeCodeItem(Json.text(o, "code"), Json.text(o, "name"),
            Json.text(o, "prize_code"), Json.number(o, "cost"));
    }

    private void loadTexts() {
        try {
            Map<String, Object> root = Json.object(Json.parse(read("texts.json")));
            for (Map.Entry<String, Object> lang : root.entrySet()) {
                Map<String, String> byKey = new HashMap<>();
                for (Map.Entry<String, Object> e : Json.object(lang.getValue()).entrySet()) {
                    if (e.getValue() instanceof String) byKey.put(e.getKey(), (String) e.getValue());
                }
                texts.put(lang.getKey(), byKey);
            }
        } catch (Json.Error e) {
            Log.line("content: texts.json: " + e.getMessage());
        }
    }
}
