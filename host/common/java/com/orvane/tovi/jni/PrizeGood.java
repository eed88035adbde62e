package com.orvane.tovi.jni;

import java.util.Map;

public class PrizeGood {
    public String code, name, assetNameMulti, assetNameSmall;
    public int prizeID;
    public boolean wildcard;
    public String[] categoryCodes;
    public Map<?, ?> translatedDict;

    public String getCode() { return code; }
    public String getName() { return name; }
    public String getAssetNameMulti() { return assetNameMulti; }
    public String getAssetNameSmall() { return assetNameSmall; }
    public int getPrizeID() { return prizeID; }
    public boolean isWildcard() { return wildcard; }
    public String[] getCategoryCodes() { return categoryCodes; }
    @SuppressWarnings("rawtypes")
    public Map getTranslatedDict() { return translatedDict; }
}
