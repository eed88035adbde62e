package com.orvane.tovi.jni;

import java.util.Map;

public class UGCHintItem extends VantorItem {
    public int categoryId;
    public Map<?, ?> translatedDict;

    public UGCHintItem(String code, String name, int cost, int categoryId, Map<?, ?> translatedDict) {
        super(code, name, cost);
        this.categoryId = categoryId;
        this.translatedDict = translatedDict;
    }

    public int getCategoryId() { return categoryId; }
    @SuppressWarnings("rawtypes")
    public Map getTranslatedDict() { return translatedDict; }
}
