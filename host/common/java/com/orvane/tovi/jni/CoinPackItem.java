package com.orvane.tovi.jni;

public class CoinPackItem {
    public String code, name, price, icon, coins;

    public CoinPackItem(String code, String name, String price, String icon, String coins) {
        this.code = code;
        this.name = name;
        this.price = price;
        this.icon = icon;
        this.coins = coins;
    }

    public String getCode() { return code; }
    public String getName() { return name; }
    public String getPrice() { return price; }
    public String getIcon() { return icon; }
    public String getCoins() { return coins; }
}
