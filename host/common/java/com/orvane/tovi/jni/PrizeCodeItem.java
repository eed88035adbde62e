package com.orvane.tovi.jni;

public class PrizeCodeItem {
    public String code, name, prizeCode;
    public int cost;

    public PrizeCodeItem(String code, String name, String prizeCode, int cost) {
        this.code = code;
        this.name = name;
        this.prizeCode = prizeCode;
        this.cost = cost;
    }

    public String getCode() { return code; }
    public String getName() { return name; }
    public String getPrizeCode() { return prizeCode; }
    public int getCost() { return cost; }
}
