package veltra.testkit;

import java.util.Objects;

/** Assertions that say what was expected and what came. */
public final class Check {
    private Check() {
    }

    public static void isTrue(boolean condition, String what) {
        if (!condition) throw new AssertionError(what);
    }

    public static void equal(Object expected, Object actual, String what) {
        if (!Objects.equals(expected, actual))
            throw new AssertionError(what + ": expected <" + expected + "> but was <" + actual + ">");
    }

    public static void near(double expected, double actual, double tolerance, String what) {
        if (!(Math.abs(expected - actual) <= tolerance))
            throw new AssertionError(what + ": expected " + expected + " ± " + tolerance + " but was " + actual);
    }

    public static void contains(String text, String part, String what) {
        if (text == null || !text.contains(part))
            throw new AssertionError(what + ": expected to contain <" + part + "> in:\n" + text);
    }

    public static void notContains(String text, String part, String what) {
        if (text != null && text.contains(part))
            throw new AssertionError(what + ": expected not to contain <" + part + "> in:\n" + text);
    }
}
