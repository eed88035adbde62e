package com.orvane.tovi.jni;

public class VantorItem {
    public String code, name;
    public int cost;

    public VantorItem(String code, String name, int cost) {
        this.code = code;
        this.name = name;
        this.cost = cost;
    }

    public String getCode() { return code; }
    public String getName() { return name; }
    public int getCost() { return cost; }
}
