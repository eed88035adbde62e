package com.orvane.tovi.jni;

public class CategoryItem {
    public String code, name, description;
    public int cost;
    public String[] categoryCodes;

    public CategoryItem(String code, String name, String description, int cost, String[] categoryCodes) {
        this.code = code;
        this.name = name;
        this.description = description;
        this.cost = cost;
        this.categoryCodes = categoryCodes;
    }

    public String getCode() { return code; }
    public String getName() { return name; }
    public String getDescription() { return description; }
    public int getCost() { return cost; }
    public String[] getCategoryCodes() { return categoryCodes; }
}
