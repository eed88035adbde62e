package com.orvane.tovi.jni;

import java.util.Map;

public class CategoryGood {
    public String code, name, masteryCategoryCode;
    public int masteryXP, categoryID, promoFrequency;
    public boolean publicCategory, promoCategory;
    public String promoFill, promoFillBG, promoSubMsg, promoBG, promoCenterImg;
    public Map<?, ?> translatedDict;

    public String getCode() { return code; }
    public String getName() { return name; }
    public String getMasteryCategoryCode() { return masteryCategoryCode; }
    public int getMasteryXP() { return masteryXP; }
    public int getCategoryID() { return categoryID; }
    public boolean isPublicCategory() { return publicCategory; }
    public boolean isPromoCategory() { return promoCategory; }
    public int getPromoFrequency() { return promoFrequency; }
    public String getPromoFill() { return promoFill; }
    public String getPromoFillBG() { return promoFillBG; }
    public String getPromoSubMsg() { return promoSubMsg; }
    public String getPromoBG() { return promoBG; }
    public String getPromoCenterImg() { return promoCenterImg; }
    @SuppressWarnings("rawtypes")
    public Map getTranslatedDict() { return translatedDict; }
}
