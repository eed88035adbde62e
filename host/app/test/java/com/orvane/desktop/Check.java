package com.orvane.desktop;

import java.util.Objects;

// A small test runner for the host's Java tests: named cases, the first
// failed check ends a case, and one closing "N passed, M failed" line.
final class Check {
    interface Case {
        void run() throws Exception;
    }

    static final class Failure extends RuntimeException {
        private static final long serialVersionUID = 1L;

        Failure(String message) { super(message); }
    }

    private int passed, failed;

    void test(String name, Case body) {
        try {
            body.run();
            passed++;
            System.out.println("[ OK ] " + name);
        } catch (Throwable t) {
            failed++;
            System.out.println("[FAIL] " + name + ": " + t);
            if (!(t instanceof Failure)) t.printStackTrace(System.out);
        }
    }

    // Prints the closing line; the process exit code.
    int finish() {
        System.out.println(passed + " passed, " + failed + " failed");
        return failed == 0 ? 0 : 1;
    }

    static void equal(Object expected, Object actual, String what) {
        if (!Objects.equals(expected, actual))
            throw new Failure(what + ": expected <" + expected + "> but was <" + actual + ">");
    }

    static void truth(boolean condition, String what) {
        if (!condition) throw new Failure(what);
    }
}
