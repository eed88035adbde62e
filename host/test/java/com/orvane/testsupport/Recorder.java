package com.orvane.testsupport;

import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

// Call log and scripted answers shared by the test host classes. Values are
// scripted as text and parsed by the return kind of the method that answers;
// objects (arrays, records) are scripted as they are.
public final class Recorder {
    private Recorder() {}

    private static final class Call {
        final String name;
        final Object[] args;
        final String thread;

        Call(String name, Object[] args) {
            this.name = name;
            this.args = args;
            this.thread = Thread.currentThread().getName();
        }
    }

    private static final List<Call> calls = new ArrayList<>();
    private static final Map<String, Object> answers = new HashMap<>();
    private static final Map<String, String> throwing = new HashMap<>();

    public static synchronized void reset() {
        calls.clear();
        answers.clear();
        throwing.clear();
    }

    public static synchronized void script(String method, Object value) { answers.put(method, value); }

    public static synchronized void scriptThrow(String method, String message) {
        throwing.put(method, message);
    }

    public static synchronized int callCount() { return calls.size(); }

    public static synchronized String callName(int i) { return calls.get(i).name; }

    public static synchronized String callThread(int i) { return calls.get(i).thread; }

    public static synchronized int argCount(int i) { return calls.get(i).args.length; }

    // An argument as text: texts as they are (null stays null), text arrays
    // as their elements joined with '|' (a null element as "<null>").
    public static synchronized String arg(int i, int k) {
        Object a = calls.get(i).args[k];
        if (a == null) return null;
        if (a instanceof String) return (String) a;
        if (a instanceof String[]) {
            StringBuilder b = new StringBuilder();
            String[] s = (String[]) a;
            for (int n = 0; n < s.length; n++) {
                if (n > 0) b.append('|');
                b.append(s[n] == null ? "<null>" : s[n]);
            }
            return b.toString();
        }
        return String.valueOf(a);
    }

    public static synchronized int argArrayLength(int i, int k) {
        Object a = calls.get(i).args[k];
        return a instanceof Object[] ? ((Object[]) a).length : -1;
    }

    public static int activeThreads() { return Thread.activeCount(); }

    private static synchronized Object answer(String name, Object[] args) {
        calls.add(new Call(name, args));
        String message = throwing.get(name);
        if (message != null) throw new IllegalArgumentException(message);
        return answers.get(name);
    }

    public static void v(String name, Object... args) { answer(name, args); }

    public static Object o(String name, Object... args) { return answer(name, args); }

    public static long j(String name, Object... args) {
        Object a = answer(name, args);
        return a == null ? 0L : Long.parseLong(a.toString());
    }

    public static int i(String name, Object... args) {
        Object a = answer(name, args);
        return a == null ? 0 : Integer.parseInt(a.toString());
    }

    public static boolean z(String name, Object... args) {
        Object a = answer(name, args);
        return a != null && Boolean.parseBoolean(a.toString());
    }

    public static float f(String name, Object... args) {
        Object a = answer(name, args);
        return a == null ? 0f : Float.parseFloat(a.toString());
    }
}
