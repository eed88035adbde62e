package com.orvane.desktop;

import java.util.ArrayList;
import java.util.List;

// The host's log: one line to stderr per event, kept in memory too while a
// test listens.
public final class Log {
    private static List<String> captured;

    private Log() {}

    public static synchronized void line(String text) {
        System.err.println("host: " + text);
        if (captured != null) captured.add(text);
    }

    public static synchronized void capture() { captured = new ArrayList<>(); }

    public static synchronized List<String> captured() {
        return captured == null ? new ArrayList<>() : new ArrayList<>(captured);
    }
}
