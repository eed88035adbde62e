package com.orvane.desktop;

import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.Locale;
import java.util.regex.Pattern;

// The scripted mode: one step a line, played as a person would, with touches
// on the controls the running screen shows (found by name), the back key,
// waits and screenshots. Blank lines and lines starting with '#' are skipped.
//
//   new game | resume | custom phrase | tutorial | switch player
//   category N | spin [SPEED] | skip | key X | buy vowel X
//   power bomb|eliminate|educate|spin again
//   solve LETTERS | pass | summary main|resign|gift | vault N | bonus ok|play again
//   intro continue|skip | create challenge | hint own|N | type WORDS | enter
//   challenge summary | guess LETTERS | prompt
//   back | wait SECONDS
//   wait for NAME | wait gone NAME | wait still   (each: [within SECONDS])
//   expect shown NAME | screenshot NAME
//
// "spin" flicks the wheel at 2,600 points a second, or at SPEED (601 to
// 2,600); "skip" taps the spinning wheel, which comes to rest at once.
// "solve" slides the knob, types the letters (spaces are only for reading:
// the letters of the open tiles, in order, as a player types them) and
// submits. In a custom-phrase challenge "type" writes the hint or the
// phrase on the typing keyboard (a space is the space key) and "enter" takes
// it; "guess" types the guesser's letters of the open tiles on the solving
// keyboard, and the footer's Submit sends the guess. A script with a bad step does not start; a step whose control is
// not on the screen (within 30 s) stops the script with a message naming it.
// "wait for" waits until the control is shown and takes touches (for
// "lobby" and "game": until that screen is on), "wait gone" until it is no
// longer shown, "wait still" until the screen's picture stops changing; each
// stops the script when it has not happened within SECONDS (60 unless given).
public final class Script {
    // One thing the runner does: a tap on a named control, a flick on one
    // (at `frames` points a second, 0 for the usual flick),
    // a sideways slide of one (a slider's knob, by `frames` points), the back
    // key, frames to wait, a check that a control is shown, a screenshot.
    public static final class Action {
        public enum Kind { TAP, FLICK, SLIDE, BACK, WAIT, EXPECT, SCREENSHOT, UNTIL }

        public final Kind kind;
        public final String name;
        public final int frames;
        // What an UNTIL waits for; `frames` is then its limit.
        public final Until until;

        Action(Kind kind, String name, int frames) { this(kind, name, frames, null); }

        Action(Kind kind, String name, int frames, Until until) {
            this.kind = kind;
            this.name = name;
            this.frames = frames;
            this.until = until;
        }

        @Override
        public String toString() {
            if (kind == Kind.UNTIL) return "until " + until.word + (name == null ? "" : " " + name) + " " + frames;
            return kind.name().toLowerCase(Locale.ROOT) + (name == null ? "" : " " + name)
                + (kind == Kind.WAIT || kind == Kind.SLIDE || (kind == Kind.FLICK && frames > 0) ? " " + frames : "");
        }
    }

    // The conditions a wait can wait for.
    public enum Until {
        READY("ready"), GONE("gone"), STILL("still");

        final String word;

        Until(String word) { this.word = word; }
    }

    public static final class Step {
        public final int line;
        public final String text;
        public final List<Action> actions = new ArrayList<>();

        Step(int line, String text) {
            this.line = line;
            this.text = text;
        }
    }

    private static final Pattern NAME = Pattern.compile("[A-Za-z0-9_-]{1,64}");
    private static final Pattern CONTROL = Pattern.compile("[a-z0-9_.]{1,64}");
    private static final Pattern WORDS = Pattern.compile("[A-Z]+( [A-Z]+)*");
    // Frames a tap is given to take effect before the next step.
    static final int SETTLE_FRAMES = 30;
    // How long a tap or flick waits for its control to be shown: 30 s, as a
    // long spin of the wheel takes that long to come to rest.
    static final int LOOK_FRAMES = 1800;
    static final int FLICK_FRAMES = 15;
    // A slider's knob is slid this far right (its whole track and more),
    // over SLIDE_FRAMES frames.
    static final int SLIDE_POINTS = 180;
    static final int SLIDE_FRAMES = 10;
    static final float FLICK_SPEED = 2600f;
    static final float FLICK_STEP = FLICK_SPEED / 60f;
    // The wheel starts only on a strip moving faster than 600 points a second
    // for more than ten frames; this flick keeps its speed for FLICK_FRAMES,
    // so 601 is the slowest that spins it (600 leaves it standing).
    static final int SLOWEST_FLICK = 601;
    // How long a wait for something to be shown or settled may take unless
    // the step says: longer than the longest replay of a turn.
    static final int UNTIL_SECONDS = 60;
    // The picture counts as still when it has not changed for this many frames.
    static final int STILL_FRAMES = 2;

    private final List<Step> steps = new ArrayList<>();
    private final List<String> errors = new ArrayList<>();

    private Script() {}

    public List<Step> steps() { return steps; }

    public List<String> errors() { return errors; }

    public static Script read(Path file) throws java.io.IOException { return parse(Files.readString(file)); }

    public static Script parse(String text) {
        Script s = new Script();
        String[] lines = text.split("\r?\n", -1);
        for (int i = 0; i < lines.length; i++) {
            String line = lines[i].trim();
            if (line.isEmpty() || line.startsWith("#")) continue;
            String error = s.step(i + 1, line);
            if (error != null) s.errors.add("script line " + (i + 1) + ": " + error);
        }
        return s;
    }

    private static Action tap(String control) { return new Action(Action.Kind.TAP, control, 0); }

    private String step(int line, String text) {
        String[] words = text.split("\\s+");
        String verb = words[0].toLowerCase(Locale.ROOT);
        String rest = text.substring(words[0].length()).trim();
        Step step = new Step(line, text);
        List<Action> a = step.actions;
        switch (text.toLowerCase(Locale.ROOT).replaceAll("\\s+", " ")) {
            case "new game": a.add(tap("lobby.new_game")); break;
            case "resume": a.add(tap("lobby.resume")); break;
            case "custom phrase": a.add(tap("lobby.custom_phrase")); break;
            case "tutorial": a.add(tap("lobby.tutorial")); break;
            case "switch player": a.add(tap("lobby.switch_player")); break;
            case "spin":
                a.add(tap("action_bar.spin"));
                a.add(new Action(Action.Kind.FLICK, "wheel.strip", 0));
                break;
            case "skip": a.add(tap("wheel.fast_forward")); break;
            case "create challenge": a.add(tap("category_menu.custom")); break;
            case "enter": a.add(tap("typing_keyboard.enter")); break;
            case "challenge summary": a.add(tap("custom_summary.main")); break;
            case "prompt": a.add(tap("tutorial.prompt")); break;
            case "pass": a.add(tap("action_bar.pass")); break;
            case "back": a.add(new Action(Action.Kind.BACK, null, 0)); break;
            default:
                String error = argumentStep(verb, rest, a);
                if (error != null) return error;
        }
        steps.add(step);
        return null;
    }

    private static String argumentStep(String verb, String rest, List<Action> a) {
        switch (verb) {
            case "spin": {
                int speed = number(rest);
                if (speed < SLOWEST_FLICK || speed > FLICK_SPEED)
                    return "'spin' takes a flick speed from " + SLOWEST_FLICK + " to " + (int) FLICK_SPEED
                        + " points a second (the wheel does not start on a slower one), not '" + rest + "'";
                a.add(tap("action_bar.spin"));
                a.add(new Action(Action.Kind.FLICK, "wheel.strip", speed));
                return null;
            }
            case "category": {
                int n = number(rest);
                if (n < 1 || n > 99) return "'category' needs a category number from 1 to 99, not '" + rest + "'";
                a.add(tap("category_menu.category_" + n));
                return null;
            }
            case "key": {
                if (!rest.matches("[A-Za-z]")) return "'key' needs one letter A to Z, not '" + rest + "'";
                a.add(tap("keyboard.key_" + rest.toUpperCase(Locale.ROOT)));
                return null;
            }
            case "buy": {
                String[] w = rest.split("\\s+");
                if (w.length != 2 || !w[0].equalsIgnoreCase("vowel") || !w[1].matches("[AEIOUaeiou]"))
                    return "'buy' is 'buy vowel' and one of A E I O U, not '" + rest + "'";
                a.add(tap("action_bar.buy_vowel"));
                a.add(tap("keyboard.key_" + w[1].toUpperCase(Locale.ROOT)));
                return null;
            }
            case "power": {
                String p = rest.toLowerCase(Locale.ROOT).replaceAll("\\s+", " ");
                if (!p.equals("bomb") && !p.equals("eliminate") && !p.equals("educate") && !p.equals("spin again"))
                    return "'power' needs bomb, eliminate, educate or spin again, not '" + rest + "'";
                a.add(tap("action_bar.power_up"));
                a.add(tap("power_up_picker." + p.replace(' ', '_')));
                a.add(tap("power_up_picker.use"));
                return null;
            }
            case "solve": {
                String w = rest.toUpperCase(Locale.ROOT).replaceAll("\\s+", " ");
                if (!WORDS.matcher(w).matches()) return "'solve' needs words of letters A to Z, not '" + rest + "'";
                // The knob slid all the way, the letters typed, then Submit.
                a.add(new Action(Action.Kind.SLIDE, "action_bar.solve_knob", SLIDE_POINTS));
                for (char c : w.toCharArray()) if (c != ' ') a.add(tap("solve_keyboard.key_" + c));
                a.add(tap("solve_footer.submit"));
                return null;
            }
            case "summary": {
                String b = rest.toLowerCase(Locale.ROOT);
                if (!b.equals("main") && !b.equals("resign") && !b.equals("gift"))
                    return "'summary' needs main, resign or gift, not '" + rest + "'";
                a.add(tap("summary." + b));
                return null;
            }
            case "intro": {
                String b = rest.toLowerCase(Locale.ROOT);
                if (!b.equals("continue") && !b.equals("skip")) return "'intro' needs continue or skip, not '" + rest + "'";
                a.add(tap("tutorial_intro." + b));
                return null;
            }
            case "hint": {
                String b = rest.toLowerCase(Locale.ROOT);
                int n = number(b);
                if (!b.equals("own") && (n < 1 || n > 3)) return "'hint' needs own or a hint number from 1 to 3, not '" + rest + "'";
                a.add(tap(b.equals("own") ? "hint_list.own" : "hint_list.hint_" + n));
                return null;
            }
            case "type": {
                String w = rest.toUpperCase(Locale.ROOT).replaceAll("\\s+", " ");
                if (!WORDS.matcher(w).matches()) return "'type' needs words of letters A to Z, not '" + rest + "'";
                for (char c : w.toCharArray()) a.add(tap(c == ' ' ? "typing_keyboard.space" : "typing_keyboard.key_" + c));
                return null;
            }
            case "guess": {
                String w = rest.toUpperCase(Locale.ROOT);
                if (!w.matches("[A-Z]+")) return "'guess' needs letters A to Z, not '" + rest + "'";
                for (char c : w.toCharArray()) a.add(tap("solve_keyboard.key_" + c));
                a.add(tap("solve_footer.submit"));
                return null;
            }
            case "vault": {
                int n = number(rest);
                if (n < 1 || n > 3) return "'vault' needs a vault number from 1 to 3, not '" + rest + "'";
                a.add(tap("bonus.vault_" + n));
                return null;
            }
            case "bonus": {
                String b = rest.toLowerCase(Locale.ROOT).replaceAll("\\s+", " ");
                if (!b.equals("ok") && !b.equals("play again"))
                    return "'bonus' needs ok or play again, not '" + rest + "'";
                a.add(tap("bonus." + b.replace(' ', '_')));
                return null;
            }
            case "wait": {
                String[] w = rest.split("\\s+");
                String how = w[0].toLowerCase(Locale.ROOT);
                if (how.equals("for") || how.equals("gone") || how.equals("still")) return untilStep(how, w, a);
                double seconds = seconds(rest);
                if (!(seconds > 0 && seconds <= 600)) return "'wait' needs seconds above 0 and up to 600, not '" + rest + "'";
                a.add(new Action(Action.Kind.WAIT, null, (int) Math.ceil(seconds * 60)));
                return null;
            }
            case "expect": {
                String[] w = rest.split("\\s+");
                if (w.length != 2 || !w[0].equalsIgnoreCase("shown") || !CONTROL.matcher(w[1]).matches())
                    return "'expect' is 'expect shown NAME', not '" + rest + "'";
                a.add(new Action(Action.Kind.EXPECT, w[1], 0));
                return null;
            }
            case "screenshot": {
                if (!NAME.matcher(rest).matches()) return "'screenshot' needs a name of letters, digits, '_' or '-', not '" + rest + "'";
                a.add(new Action(Action.Kind.SCREENSHOT, rest, 0));
                return null;
            }
            default:
                return "unknown step '" + (verb + " " + rest).trim() + "'";
        }
    }

    // "wait for NAME", "wait gone NAME" or "wait still", each with an optional
    // "within SECONDS".
    private static String untilStep(String how, String[] w, List<Action> a) {
        boolean named = !how.equals("still");
        int limitAt = named ? 2 : 1;
        String usage = "'wait " + how + "' is 'wait " + how + (named ? " NAME" : "") + " [within SECONDS]'";
        String shape = String.join(" ", w);
        if (named && (w.length < 2 || !CONTROL.matcher(w[1]).matches())) return usage + ", not '" + shape + "'";
        int limit = UNTIL_SECONDS * 60;
        if (w.length > limitAt) {
            double seconds = w.length == limitAt + 2 && w[limitAt].equalsIgnoreCase("within") ? seconds(w[limitAt + 1]) : -1;
            if (!(seconds > 0 && seconds <= 600)) return usage + " with seconds above 0 and up to 600, not '" + shape + "'";
            limit = (int) Math.ceil(seconds * 60);
        }
        Until until = how.equals("for") ? Until.READY : how.equals("gone") ? Until.GONE : Until.STILL;
        a.add(new Action(Action.Kind.UNTIL, named ? w[1] : null, limit, until));
        return null;
    }

    private static double seconds(String s) {
        try {
            return Double.parseDouble(s);
        } catch (NumberFormatException e) {
            return -1;
        }
    }

    private static int number(String s) {
        try {
            return Integer.parseInt(s);
        } catch (NumberFormatException e) {
            return -1;
        }
    }

    // What the runner needs from the host: controls, touches, the back key.
    public interface Screen {
        float[] findControl(String name);
        // The control only when a touch on it would be taken now.
        default float[] touchTarget(String name) { return findControl(name); }
        void touch(int kind, float x, float y);
        void back();
        boolean screenshot(Path file);
        Path screenshotDir();
        // A hash of the picture last drawn, for telling whether it still changes.
        default long pictureHash() { return 0; }
    }

    // Plays a script one action at a time, called once per frame after the
    // frame's queued work.
    public static final class Runner {
        private final Script script;
        private final Screen screen;
        private int stepIndex, actionIndex, wait, lookFrames;
        private boolean failed, done;
        private String message = "";
        private float[] releaseAt;
        private int flickFrame = -1;
        private float[] flickAt;
        private float flickStep = FLICK_STEP;
        private int slideFrame = -1, slideBy;
        private float[] slideAt;
        // A wait for a still picture: the last hash and how many frames showed it.
        private long stillHash;
        private int stillFrames = -1;
        private long ticks;
        private final List<Path> shots = new ArrayList<>();

        public Runner(Script script, Screen screen) {
            this.script = script;
            this.screen = screen;
        }

        Runner(Script script, Main main) {
            this(script, new Screen() {
                @Override public float[] findControl(String name) { return DesktopPlatform.findControl(name, false); }
                @Override public float[] touchTarget(String name) { return DesktopPlatform.findControl(name, true); }
                @Override public void touch(int kind, float x, float y) { DesktopPlatform.touch(kind, x, y); }
                @Override public void back() { main.back(); }
                @Override public boolean screenshot(Path file) { return DesktopPlatform.screenshot(file.toString()); }
                @Override public Path screenshotDir() { return main.screenshots(); }
                @Override public long pictureHash() { return DesktopPlatform.pictureHash(); }
            });
        }

        public boolean finished() { return done; }

        public boolean failed() { return failed; }

        public String message() { return message; }

        public List<Path> screenshots() { return shots; }

        private void fail(Step step, String why) {
            failed = true;
            done = true;
            message = "script line " + step.line + " (" + step.text + "): " + why;
            Log.line(message);
            // What the screen showed when the script stopped, for whoever reads the message.
            Path shot = screen.screenshotDir().resolve("failed.png");
            try {
                Files.createDirectories(shot.getParent());
                if (screen.screenshot(shot)) Log.line("the screen at the stop: " + shot);
            } catch (java.io.IOException e) {
                Log.line("cannot save " + shot + ": " + e.getMessage());
            }
        }

        // Whether what an UNTIL waits for has happened, after this frame.
        private boolean holds(Action a) {
            switch (a.until) {
                case READY: return screen.touchTarget(a.name) != null;
                case GONE: return screen.findControl(a.name) == null;
                case STILL: {
                    long hash = screen.pictureHash();
                    if (stillFrames < 0 || hash != stillHash) {
                        stillHash = hash;
                        stillFrames = 0;
                        return false;
                    }
                    return ++stillFrames >= STILL_FRAMES;
                }
                default: return true;
            }
        }

        private static String notHappened(Action a) {
            String within = a.frames + " frames (" + seconds(a.frames) + " s)";
            switch (a.until) {
                case READY: return "'" + a.name + "' was not shown, taking touches, within " + within;
                case GONE: return "'" + a.name + "' was still shown after " + within;
                default: return "the picture kept changing for " + within;
            }
        }

        private static String seconds(int frames) {
            return java.math.BigDecimal.valueOf(frames / 60.0).setScale(2, java.math.RoundingMode.HALF_UP).stripTrailingZeros()
                .toPlainString();
        }

        public void tick() {
            if (done) return;
            ticks++;
            if (releaseAt != null) {
                screen.touch(DesktopPlatform.TOUCH_ENDED, releaseAt[0], releaseAt[1]);
                releaseAt = null;
                return;
            }
            if (flickFrame >= 0) {
                // A downward flick at 2,600 points a second over FLICK_FRAMES
                // frames, released moving: fast and long enough to spin the wheel.
                flickFrame++;
                float y = flickAt[1] - flickFrame * flickStep;
                screen.touch(flickFrame < FLICK_FRAMES ? DesktopPlatform.TOUCH_MOVED : DesktopPlatform.TOUCH_ENDED, flickAt[0], y);
                if (flickFrame >= FLICK_FRAMES) flickFrame = -1;
                return;
            }
            if (slideFrame >= 0) {
                slideFrame++;
                float x = slideAt[0] + slideBy * Math.min(slideFrame, SLIDE_FRAMES) / (float) SLIDE_FRAMES;
                screen.touch(slideFrame <= SLIDE_FRAMES ? DesktopPlatform.TOUCH_MOVED : DesktopPlatform.TOUCH_ENDED, x, slideAt[1]);
                if (slideFrame > SLIDE_FRAMES) slideFrame = -1;
                return;
            }
            if (wait > 0) {
                wait--;
                return;
            }
            if (stepIndex >= script.steps.size()) {
                done = true;
                Log.line("script finished after " + ticks + " frames");
                return;
            }
            Step step = script.steps.get(stepIndex);
            if (actionIndex == 0 && lookFrames == 0) Log.line("script line " + step.line + ": " + step.text);
            Action a = step.actions.get(actionIndex);
            float[] at = null;
            if (a.kind == Action.Kind.TAP || a.kind == Action.Kind.FLICK || a.kind == Action.Kind.SLIDE) {
                // A control may still be on its way in (a sliding bar, a wheel
                // taking touches after its slide): look again next frame.
                at = screen.touchTarget(a.name);
                if (at == null) {
                    if (++lookFrames < LOOK_FRAMES) return;
                    lookFrames = 0;
                    fail(step, "no such control '" + a.name + "' on this screen");
                    return;
                }
                lookFrames = 0;
            }
            if (a.kind == Action.Kind.UNTIL) {
                if (!holds(a)) {
                    if (++lookFrames < a.frames) return;
                    lookFrames = 0;
                    stillFrames = -1;
                    fail(step, notHappened(a));
                    return;
                }
                lookFrames = 0;
                stillFrames = -1;
            }
            if (++actionIndex >= step.actions.size()) {
                actionIndex = 0;
                stepIndex++;
            }
            switch (a.kind) {
                case SLIDE:
                    screen.touch(DesktopPlatform.TOUCH_BEGAN, at[0], at[1]);
                    slideAt = at;
                    slideBy = a.frames;
                    slideFrame = 0;
                    wait = SETTLE_FRAMES;
                    break;
                case TAP:
                case FLICK: {
                    screen.touch(DesktopPlatform.TOUCH_BEGAN, at[0], at[1]);
                    if (a.kind == Action.Kind.TAP) releaseAt = at;
                    else {
                        flickAt = at;
                        flickFrame = 0;
                        flickStep = a.frames > 0 ? a.frames / 60f : FLICK_STEP;
                    }
                    wait = SETTLE_FRAMES;
                    break;
                }
                case BACK:
                    screen.back();
                    wait = SETTLE_FRAMES;
                    break;
                case WAIT:
                    wait = a.frames - 1;
                    break;
                case EXPECT:
                    if (screen.findControl(a.name) == null) fail(step, "expected '" + a.name + "' to be shown; it is not");
                    break;
                case SCREENSHOT: {
                    Path dir = screen.screenshotDir();
                    try {
                        Files.createDirectories(dir);
                    } catch (java.io.IOException e) {
                        fail(step, "cannot create " + dir + ": " + e.getMessage());
                        return;
                    }
                    Path file = dir.resolve(a.name + ".png");
                    if (!screen.screenshot(file)) {
                        fail(step, "cannot write " + file);
                        return;
                    }
                    shots.add(file);
                    Log.line("screenshot " + file);
                    break;
                }
                default:
                    break;
            }
        }
    }
}
