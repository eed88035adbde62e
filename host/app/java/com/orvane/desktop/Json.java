package com.orvane.desktop;

import java.util.ArrayList;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;

// A small JSON reader for the content files: objects become ordered maps,
// arrays lists, numbers Double, and true/false/null their Java values.
// Nesting is bounded so a hostile file cannot exhaust the stack.
public final class Json {
    public static final class Error extends RuntimeException {
        private static final long serialVersionUID = 1L;

        Error(String message, int at) { super(message + " at " + at); }
    }

    private static final int MAX_DEPTH = 256;
    private final String text;
    private int at;

    private Json(String text) { this.text = text; }

    public static Object parse(String text) {
        Json j = new Json(text);
        Object value = j.value(0);
        j.space();
        if (j.at != text.length()) throw new Error("trailing text", j.at);
        return value;
    }

    @SuppressWarnings("unchecked")
    public static Map<String, Object> object(Object value) {
        return value instanceof Map ? (Map<String, Object>) value : new LinkedHashMap<>();
    }

    @SuppressWarnings("unchecked")
    public static List<Object> list(Object value) {
        return value instanceof List ? (List<Object>) value : new ArrayList<>();
    }

    public static String text(Map<String, Object> o, String key) {
        Object v = o.get(key);
        return v instanceof String ? (String) v : null;
    }

    public static int number(Map<String, Object> o, String key) {
        Object v = o.get(key);
        return v instanceof Double ? (int) Math.max(Integer.MIN_VALUE, Math.min(Integer.MAX_VALUE, (Double) v)) : 0;
    }

    public static boolean flag(Map<String, Object> o, String key) {
        return Boolean.TRUE.equals(o.get(key));
    }

    // Writes a text as a JSON string literal.
    public static String quote(String s) {
        StringBuilder b = new StringBuilder("\"");
        for (int i = 0; i < s.length(); i++) {
            char c = s.charAt(i);
            switch (c) {
                case '"': b.append("\\\""); break;
                case '\\': b.append("\\\\"); break;
                case '\n': b.append("\\n"); break;
                case '\r': b.append("\\r"); break;
                case '\t': b.append("\\t"); break;
                default:
                    if (c < 0x20) b.append(String.format("\\u%04x", (int) c));
                    else b.append(c);
            }
        }
        return b.append('"').toString();
    }

    private void space() {
        while (at < text.length() && Character.isWhitespace(text.charAt(at))) at++;
    }

    private char peek() {
        space();
        if (at >= text.length()) throw new Error("unexpected end of text", at);
        return text.charAt(at);
    }

    private void expect(char c) {
        if (peek() != c) throw new Error("expected '" + c + "'", at);
        at++;
    }

    private Object value(int depth) {
        if (depth > MAX_DEPTH) throw new Error("nesting too deep", at);
        char c = peek();
        if (c == '{') {
            at++;
            Map<String, Object> out = new LinkedHashMap<>();
            if (peek() == '}') { at++; return out; }
            while (true) {
                if (peek() != '"') throw new Error("expected a name", at);
                String name = string();
                expect(':');
                out.put(name, value(depth + 1));
                char n = peek();
                at++;
                if (n == '}') return out;
                if (n != ',') throw new Error("expected ',' or '}'", at - 1);
            }
        }
        if (c == '[') {
            at++;
            List<Object> out = new ArrayList<>();
            if (peek() == ']') { at++; return out; }
            while (true) {
                out.add(value(depth + 1));
                char n = peek();
                at++;
                if (n == ']') return out;
                if (n != ',') throw new Error("expected ',' or ']'", at - 1);
            }
        }
        if (c == '"') return string();
        if (text.startsWith("true", at)) { at += 4; return Boolean.TRUE; }
        if (text.startsWith("false", at)) { at += 5; return Boolean.FALSE; }
        if (text.startsWith("null", at)) { at += 4; return null; }
        int start = at;
        while (at < text.length() && "+-0123456789.eE".indexOf(text.charAt(at)) >= 0) at++;
        try {
            return Double.valueOf(text.substring(start, at));
        } catch (NumberFormatException e) {
            throw new Error("bad value", start);
        }
    }

    private String string() {
        at++;  // the opening quote
        StringBuilder b = new StringBuilder();
        while (true) {
            if (at >= text.length()) throw new Error("unterminated string", at);
            char c = text.charAt(at++);
            if (c == '"') return b.toString();
            if (c != '\\') { b.append(c); continue; }
            if (at >= text.length()) throw new Error("unterminated string", at);
            char e = text.charAt(at++);
            switch (e) {
                case 'n': b.append('\n'); break;
                case 't': b.append('\t'); break;
                case 'r': b.append('\r'); break;
                case 'b': b.append('\b'); break;
                case 'f': b.append('\f'); break;
                case 'u':
                    if (at + 4 > text.length()) throw new Error("bad escape", at);
                    try {
                        b.append((char) Integer.parseInt(text.substring(at, at + 4), 16));
                    } catch (NumberFormatException x) {
                        throw new Error("bad escape", at);
                    }
                    at += 4;
                    break;
                default: b.append(e);
            }
        }
    }
}
