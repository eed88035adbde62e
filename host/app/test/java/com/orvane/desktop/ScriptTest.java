package com.orvane.desktop;

import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;

// The script format: what each step turns into, the message for each kind
// of bad step, and a run that stops at the first control the screen lacks.
public final class ScriptTest {
    // A screen with a fixed set of controls that records what it was given.
    static class FakeScreen implements Script.Screen {
        final Map<String, float[]> controls;
        final List<String> events = new ArrayList<>();

        FakeScreen(Map<String, float[]> controls) { this.controls = controls; }

        @Override public float[] findControl(String name) { return controls.get(name); }
        @Override public void touch(int kind, float x, float y) { events.add("touch " + kind + " " + (int) x + "," + (int) y); }
        @Override public void back() { events.add("back"); }
        @Override public boolean screenshot(Path file) {
            events.add("shot " + file.getFileName());
            return true;
        }
        @Override public Path screenshotDir() { return Path.of(System.getProperty("java.io.tmpdir"), "tovi-script-test"); }
    }

    static String actions(String step) {
        Script s = Script.parse(step);
        Check.truth(s.errors().isEmpty(), step + ": " + s.errors());
        List<String> out = new ArrayList<>();
        for (Script.Action a : s.steps().get(0).actions) out.add(a.toString());
        return String.join("; ", out);
    }

    static Script.Runner run(Script script, FakeScreen screen, int frames) {
        Script.Runner r = new Script.Runner(script, screen);
        for (int i = 0; i < frames && !r.finished(); i++) r.tick();
        return r;
    }

    public static void main(String[] args) {
        Check c = new Check();

        c.test("each step becomes the touches a player would make", () -> {
            String[][] table = {
                {"new game", "tap lobby.new_game"},
                {"  Tutorial  ", "tap lobby.tutorial"},
                {"category 2", "tap category_menu.category_2"},
                {"spin", "tap action_bar.spin; flick wheel.strip"},
                {"spin 1800", "tap action_bar.spin; flick wheel.strip 1800"},
                {"spin 601", "tap action_bar.spin; flick wheel.strip 601"},
                {"skip", "tap wheel.fast_forward"},
                {"key r", "tap keyboard.key_R"},
                {"buy vowel E", "tap action_bar.buy_vowel; tap keyboard.key_E"},
                {"power bomb", "tap action_bar.power_up; tap power_up_picker.bomb; tap power_up_picker.use"},
                {"power spin again", "tap action_bar.power_up; tap power_up_picker.spin_again; tap power_up_picker.use"},
                {"solve ROCK AND", "slide action_bar.solve_knob 180; tap solve_keyboard.key_R; tap solve_keyboard.key_O; "
                    + "tap solve_keyboard.key_C; tap solve_keyboard.key_K; tap solve_keyboard.key_A; "
                    + "tap solve_keyboard.key_N; tap solve_keyboard.key_D; tap solve_footer.submit"},
                {"summary Main", "tap summary.main"},
                {"pass", "tap action_bar.pass"},
                {"vault 3", "tap bonus.vault_3"},
                {"intro continue", "tap tutorial_intro.continue"},
                {"create challenge", "tap category_menu.custom"},
                {"hint own", "tap hint_list.own"},
                {"hint 2", "tap hint_list.hint_2"},
                {"type our cat", "tap typing_keyboard.key_O; tap typing_keyboard.key_U; tap typing_keyboard.key_R; "
                    + "tap typing_keyboard.space; tap typing_keyboard.key_C; tap typing_keyboard.key_A; tap typing_keyboard.key_T"},
                {"enter", "tap typing_keyboard.enter"},
                {"prompt", "tap tutorial.prompt"},
                {"challenge summary", "tap custom_summary.main"},
                {"guess OF", "tap solve_keyboard.key_O; tap solve_keyboard.key_F; tap solve_footer.submit"},
                {"bonus OK", "tap bonus.ok"},
                {"bonus play  again", "tap bonus.play_again"},
                {"back", "back"},
                {"wait 2", "wait 120"},
                {"wait 0.01", "wait 1"},
                {"wait for summary.main", "until ready summary.main 3600"},
                {"wait for lobby within 2.5", "until ready lobby 150"},
                {"wait gone wheel.strip", "until gone wheel.strip 3600"},
                {"wait still", "until still 3600"},
                {"wait  still  within 0.5", "until still 30"},
                {"expect shown summary", "expect summary"},
                {"screenshot round_1-end", "screenshot round_1-end"},
            };
            for (String[] row : table) Check.equal(row[1], actions(row[0]), row[0]);
        });

        c.test("a bad step is refused with its line and what was wanted, and the script does not start", () -> {
            String[][] table = {
                {"jump", "script line 1: unknown step 'jump'"},
                {"category", "script line 1: 'category' needs a category number from 1 to 99, not ''"},
                {"category two", "script line 1: 'category' needs a category number from 1 to 99, not 'two'"},
                {"category 100", "script line 1: 'category' needs a category number from 1 to 99, not '100'"},
                {"spin 600", "script line 1: 'spin' takes a flick speed from 601 to 2600 points a second (the wheel does not start on a slower one), not '600'"},
                {"spin 2601", "script line 1: 'spin' takes a flick speed from 601 to 2600 points a second (the wheel does not start on a slower one), not '2601'"},
                {"spin fast", "script line 1: 'spin' takes a flick speed from 601 to 2600 points a second (the wheel does not start on a slower one), not 'fast'"},
                {"key", "script line 1: 'key' needs one letter A to Z, not ''"},
                {"key RS", "script line 1: 'key' needs one letter A to Z, not 'RS'"},
                {"summary play", "script line 1: 'summary' needs main, resign or gift, not 'play'"},
                {"key É", "script line 1: 'key' needs one letter A to Z, not 'É'"},
                {"buy vowel R", "script line 1: 'buy' is 'buy vowel' and one of A E I O U, not 'vowel R'"},
                {"buy coins", "script line 1: 'buy' is 'buy vowel' and one of A E I O U, not 'coins'"},
                {"power laser", "script line 1: 'power' needs bomb, eliminate, educate or spin again, not 'laser'"},
                {"solve", "script line 1: 'solve' needs words of letters A to Z, not ''"},
                {"solve ROCK & ROLL", "script line 1: 'solve' needs words of letters A to Z, not 'ROCK & ROLL'"},
                {"intro", "script line 1: 'intro' needs continue or skip, not ''"},
                {"hint 4", "script line 1: 'hint' needs own or a hint number from 1 to 3, not '4'"},
                {"hint mine", "script line 1: 'hint' needs own or a hint number from 1 to 3, not 'mine'"},
                {"type", "script line 1: 'type' needs words of letters A to Z, not ''"},
                {"type OUR-CAT", "script line 1: 'type' needs words of letters A to Z, not 'OUR-CAT'"},
                {"guess O F", "script line 1: 'guess' needs letters A to Z, not 'O F'"},
                {"vault 0", "script line 1: 'vault' needs a vault number from 1 to 3, not '0'"},
                {"vault 4", "script line 1: 'vault' needs a vault number from 1 to 3, not '4'"},
                {"bonus", "script line 1: 'bonus' needs ok or play again, not ''"},
                {"bonus cancel", "script line 1: 'bonus' needs ok or play again, not 'cancel'"},
                {"wait", "script line 1: 'wait' needs seconds above 0 and up to 600, not ''"},
                {"wait -1", "script line 1: 'wait' needs seconds above 0 and up to 600, not '-1'"},
                {"wait NaN", "script line 1: 'wait' needs seconds above 0 and up to 600, not 'NaN'"},
                {"wait 601", "script line 1: 'wait' needs seconds above 0 and up to 600, not '601'"},
                {"wait for", "script line 1: 'wait for' is 'wait for NAME [within SECONDS]', not 'for'"},
                {"wait for Summary!", "script line 1: 'wait for' is 'wait for NAME [within SECONDS]', not 'for Summary!'"},
                {"wait gone", "script line 1: 'wait gone' is 'wait gone NAME [within SECONDS]', not 'gone'"},
                {"wait for lobby within", "script line 1: 'wait for' is 'wait for NAME [within SECONDS]' with seconds above 0 and up to 600, not 'for lobby within'"},
                {"wait for lobby within 0", "script line 1: 'wait for' is 'wait for NAME [within SECONDS]' with seconds above 0 and up to 600, not 'for lobby within 0'"},
                {"wait for lobby 20", "script line 1: 'wait for' is 'wait for NAME [within SECONDS]' with seconds above 0 and up to 600, not 'for lobby 20'"},
                {"wait still within 601", "script line 1: 'wait still' is 'wait still [within SECONDS]' with seconds above 0 and up to 600, not 'still within 601'"},
                {"wait still lobby", "script line 1: 'wait still' is 'wait still [within SECONDS]' with seconds above 0 and up to 600, not 'still lobby'"},
                {"expect summary", "script line 1: 'expect' is 'expect shown NAME', not 'summary'"},
                {"screenshot ../x", "script line 1: 'screenshot' needs a name of letters, digits, '_' or '-', not '../x'"},
                {"screenshot", "script line 1: 'screenshot' needs a name of letters, digits, '_' or '-', not ''"},
            };
            for (String[] row : table) {
                Script s = Script.parse(row[0]);
                Check.equal(List.of(row[1]), s.errors(), row[0]);
                Check.equal(0, s.steps().size(), row[0] + ": nothing to run");
            }
            Script mixed = Script.parse("# a comment\n\nnew game\njump\nspin\nwait soon\n");
            Check.equal(List.of("script line 4: unknown step 'jump'",
                "script line 6: 'wait' needs seconds above 0 and up to 600, not 'soon'"), mixed.errors(), "line numbers count every line");
        });

        c.test("a step whose control is not on the screen stops the script, naming the control", () -> {
            FakeScreen screen = new FakeScreen(Map.of("lobby.new_game", new float[] {160, 200, 260, 40}));
            Script s = Script.parse("new game\nspin\nscreenshot never\n");
            Script.Runner r = run(s, screen, 4000);
            Check.truth(r.finished() && r.failed(), "stopped as failed");
            Check.equal("script line 2 (spin): no such control 'action_bar.spin' on this screen", r.message(), "message");
            Check.equal(List.of("touch 0 160,200", "touch 2 160,200", "shot failed.png"), screen.events,
                "only the lobby tap happened, then the screen was kept");
        });

        c.test("a tap waits for a control still on its way in, and a flick spins downward, released moving", () -> {
            Map<String, float[]> controls = new java.util.HashMap<>();
            FakeScreen screen = new FakeScreen(controls) {
                int looks;
                @Override public float[] findControl(String name) {
                    // The strip shows up on the fifth look.
                    if (name.equals("wheel.strip") && ++looks == 5) controls.put(name, new float[] {160, 300, 300, 200});
                    return super.findControl(name);
                }
            };
            controls.put("action_bar.spin", new float[] {60, 40, 80, 40});
            Script.Runner r = run(Script.parse("spin\n"), screen, 2000);
            Check.truth(r.finished() && !r.failed(), r.message());
            List<String> expected = new ArrayList<>(List.of("touch 0 60,40", "touch 2 60,40", "touch 0 160,300"));
            for (int i = 1; i <= Script.FLICK_FRAMES; i++)
                expected.add("touch " + (i < Script.FLICK_FRAMES ? 1 : 2) + " 160," + (int) (300 - i * Script.FLICK_STEP));
            Check.equal(expected, screen.events, "tap, then the flick once the strip is shown");

            FakeScreen bar = new FakeScreen(Map.of("action_bar.solve_knob", new float[] {74, 200, 44, 40},
                "solve_keyboard.key_A", new float[] {30, 100, 30, 30}, "solve_footer.submit", new float[] {240, 60, 100, 44}));
            Script.Runner s = run(Script.parse("solve A\n"), bar, 2000);
            Check.truth(s.finished() && !s.failed(), s.message());
            List<String> slide = new ArrayList<>(List.of("touch 0 74,200"));
            for (int i = 1; i <= Script.SLIDE_FRAMES; i++) slide.add("touch 1 " + (74 + Script.SLIDE_POINTS * i / Script.SLIDE_FRAMES) + ",200");
            slide.add("touch 2 " + (74 + Script.SLIDE_POINTS) + ",200");
            Check.equal(slide, bar.events.subList(0, slide.size()), "the knob slid right, released at its end");
        });

        c.test("a run taps at the control's centre, waits in frames, checks and shoots in order", () -> {
            FakeScreen screen = new FakeScreen(Map.of("lobby.tutorial", new float[] {160, 100, 260, 40},
                "lobby", new float[] {160, 252, 320, 504}));
            Script s = Script.parse("expect shown lobby\ntutorial\nwait 1\nback\nscreenshot end\n");
            Script.Runner r = new Script.Runner(s, screen);
            int frames = 0;
            while (!r.finished() && frames < 1000) {
                r.tick();
                frames++;
            }
            Check.truth(!r.failed(), r.message());
            Check.equal(List.of("touch 0 160,100", "touch 2 160,100", "back", "shot end.png"), screen.events, "events");
            // expect (1), tap (1) + release (1) + settle, wait 60, back (1) + settle, shot (1), end (1)
            Check.equal(1 + 2 + Script.SETTLE_FRAMES + 60 + 1 + Script.SETTLE_FRAMES + 1 + 1, frames, "frames");
            FakeScreen empty = new FakeScreen(Map.of());
            Script.Runner missing = run(Script.parse("expect shown summary"), empty, 10);
            Check.equal("script line 1 (expect shown summary): expected 'summary' to be shown; it is not", missing.message(), "expect");
        });

        c.test("a wait for what is shown goes on the frame it holds and stops the script, naming the step, when it does not", () -> {
            // A screen whose summary button shows up at frame 40 but takes
            // touches only from frame 70, whose wheel goes at frame 50 and
            // whose picture changes every frame until frame 90.
            int[] frame = {0};
            FakeScreen screen = new FakeScreen(Map.of()) {
                @Override public float[] findControl(String name) {
                    if (name.equals("summary.main") && frame[0] >= 40) return new float[] {160, 100, 120, 40};
                    if (name.equals("wheel.strip") && frame[0] < 50) return new float[] {160, 300, 300, 200};
                    return null;
                }
                @Override public float[] touchTarget(String name) { return frame[0] >= 70 ? findControl(name) : null; }
                @Override public long pictureHash() { return Math.min(frame[0], 90); }
            };
            Object[][] table = {
                // script, frame it goes on at (the next step's frame), or the message it stops with
                {"wait for summary.main\nscreenshot a", 71, null},
                {"wait gone wheel.strip\nscreenshot a", 51, null},
                {"wait still\nscreenshot a", 91 + Script.STILL_FRAMES, null},
                {"wait for summary.main within 1", 60,
                    "script line 1 (wait for summary.main within 1): 'summary.main' was not shown, taking touches, within 60 frames (1 s)"},
                {"\nwait gone wheel.strip within 0.5", 30,
                    "script line 2 (wait gone wheel.strip within 0.5): 'wheel.strip' was still shown after 30 frames (0.5 s)"},
                {"wait still within 1.25", 75, "script line 1 (wait still within 1.25): the picture kept changing for 75 frames (1.25 s)"},
                {"wait for lobby within 0.01", 1, "script line 1 (wait for lobby within 0.01): 'lobby' was not shown, taking touches, within 1 frames (0.02 s)"},
            };
            for (Object[] row : table) {
                frame[0] = 0;
                screen.events.clear();
                Script.Runner r = new Script.Runner(Script.parse((String) row[0]), screen);
                int shotAt = -1;
                while (!r.finished() && frame[0] < 5000) {
                    frame[0]++;
                    int before = screen.events.size();
                    r.tick();
                    if (screen.events.size() > before && shotAt < 0) shotAt = frame[0];
                }
                String script = ((String) row[0]).trim();
                Check.equal(row[2] == null ? "" : row[2], r.message(), script + ": message");
                Check.equal(row[2] != null, r.failed(), script + ": failed");
                Check.equal(row[1], shotAt, script + ": the frame of the next step (or of the stop's screenshot)");
            }
        });

        System.exit(c.finish());
    }
}
