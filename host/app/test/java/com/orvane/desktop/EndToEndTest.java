package com.orvane.desktop;

import com.orvane.tovi.jni.VantorJNIBridge;
import java.awt.image.BufferedImage;
import java.io.BufferedReader;
import java.io.InputStreamReader;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.HashSet;
import java.util.List;
import java.util.Map;
import java.util.Set;
import javax.imageio.ImageIO;

// The desktop host end to end: this JVM loads the real libtovi.so and
// libtovi_desktop.so, opens the window (an X server must be running) and
// drives the library through its native methods, with a fresh database.
// Some cases run the host's own main in a second JVM, to close it with
// SIGTERM and start it again on the same database.
//
//   EndToEndTest CONTENT_DIR ART_DIR WORK_DIR
public final class EndToEndTest {
    static Path content, art, work;
    static Main main;
    static Host host;

    static Main.Options options(Path db, String... extra) {
        List<String> args = new ArrayList<>(List.of("--db", db.toString(), "--assets", content.toString(),
            "--art", art.toString(), "--fast"));
        args.addAll(List.of(extra));
        return Main.Options.parse(args.toArray(new String[0]));
    }

    // Frames until the condition holds; fails after `limit` frames.
    static void frames(int limit, java.util.function.BooleanSupplier until, String what) {
        for (int i = 0; i < limit; i++) {
            if (until.getAsBoolean()) return;
            Check.truth(main.frame(), "the window stayed open");
        }
        Check.truth(until.getAsBoolean(), what + " within " + limit + " frames");
    }

    static void tap(String control) {
        float[] at = DesktopPlatform.findControl(control, true);
        Check.truth(at != null, "control " + control + " is shown");
        DesktopPlatform.touch(DesktopPlatform.TOUCH_BEGAN, at[0], at[1]);
        main.frame();
        DesktopPlatform.touch(DesktopPlatform.TOUCH_ENDED, at[0], at[1]);
        main.frame();
    }

    static BufferedImage shot(String name) throws Exception {
        Path file = work.resolve(name + ".png");
        Check.truth(DesktopPlatform.screenshot(file.toString()), "screenshot " + name + " written");
        return ImageIO.read(file.toFile());
    }

    static int[] rgb(BufferedImage image, int x, int y) {
        int p = image.getRGB(x, y);
        return new int[] {(p >> 16) & 255, (p >> 8) & 255, p & 255};
    }

    // The host's main in another VM on this class path and library path.
    static Process child(Path db, String script) throws Exception {
        Path file = Files.createTempFile(work, "script", ".txt");
        Files.writeString(file, script);
        List<String> cmd = new ArrayList<>(List.of(Path.of(System.getProperty("java.home"), "bin", "java").toString(),
            "-Xcheck:jni", "-Djava.library.path=" + System.getProperty("java.library.path"),
            "-cp", System.getProperty("java.class.path"), "com.orvane.desktop.Main",
            "--db", db.toString(), "--assets", content.toString(), "--art", art.toString(), "--fast",
            "--script", file.toString()));
        ProcessBuilder b = new ProcessBuilder(cmd);
        b.redirectErrorStream(true);
        return b.start();
    }

    // Reads the child's output until a line holds `text`; the lines read,
    // which are echoed (CheckJNI's complaints fail the test).
    static List<String> readUntil(Process p, String text) throws Exception {
        List<String> lines = new ArrayList<>();
        BufferedReader in = new BufferedReader(new InputStreamReader(p.getInputStream(), StandardCharsets.UTF_8));
        String line;
        while ((line = in.readLine()) != null) {
            lines.add(line);
            if (line.contains("WARNING in native method") || line.contains("FATAL ERROR in native method"))
                System.out.println(line);
            if (line.contains(text)) return lines;
        }
        throw new Check.Failure("the host ended before '" + text + "':\n" + String.join("\n", lines.subList(Math.max(0, lines.size() - 20), lines.size())));
    }

    // The share of pixels of a kind in a band of rows across the window.
    static double share(BufferedImage image, int fromY, int toY, java.util.function.Predicate<int[]> kind) {
        int hits = 0, all = 0;
        for (int y = fromY; y < toY; y += 2) {
            for (int x = 10; x < 630; x += 2) {
                if (kind.test(rgb(image, x, y))) hits++;
                all++;
            }
        }
        return hits / (double) all;
    }

    // Light (tile-white) pixels.
    static double lightShare(BufferedImage image, int fromY, int toY) {
        return share(image, fromY, toY, p -> p[0] > 225 && p[1] > 225 && p[2] > 225);
    }

    static void drain(Process p) {
        Thread t = new Thread(() -> {
            try {
                p.getInputStream().transferTo(java.io.OutputStream.nullOutputStream());
            } catch (java.io.IOException e) {
                // the child has gone
            }
        });
        t.setDaemon(true);
        t.start();
    }

    public static void main(String[] args) throws Exception {
        content = Path.of(args[0]);
        art = Path.of(args[1]);
        work = Path.of(args[2]);
        if (Files.exists(work)) {
            try (var old = Files.walk(work)) {
                old.sorted(java.util.Comparator.reverseOrder()).forEach(f -> f.toFile().delete());
            }
        }
        Files.createDirectories(work);
        Path db = Files.createTempDirectory(work, "db").resolve("tovi.db");
        Check c = new Check();
        Main.Options o = options(db);
        GameService service = new GameService(o.db);
        host = new Host(service, new Content(o.content), new long[] {1, 2}, new String[] {"Ann", "Bob"}, 1000);
        Host.install(host);
        main = new Main(o, host);

        c.test("the host starts on the lobby, drawn in its window", () -> {
            Check.truth(main.start(), "started");
            frames(5, DesktopPlatform::isLobbyShown, "the lobby");
            BufferedImage image = shot("lobby");
            Check.equal(640, image.getWidth(), "width");
            Check.equal(1008, image.getHeight(), "height");
            int[] corner = rgb(image, 4, 4);
            Check.equal("34,51,107", corner[0] + "," + corner[1] + "," + corner[2], "the lobby's backdrop");
            float[] button = DesktopPlatform.findControl("lobby.new_game", false);
            // design points (y up) to window pixels (y down) at scale 2
            int[] green = rgb(image, 640 / 4, (int) ((504 - button[1]) * 2) + 10);
            Check.truth(green[1] > green[0] + 40 && green[1] > green[2] + 40, "the button is green: " + green[0] + "," + green[1] + "," + green[2]);
            Set<Integer> colours = new HashSet<>();
            for (int y = 0; y < image.getHeight(); y += 3) for (int x = 0; x < image.getWidth(); x += 3) colours.add(image.getRGB(x, y));
            Check.truth(colours.size() > 20, "more than a flat picture: " + colours.size() + " colours");
        });

        c.test("a game opened from the lobby reads its data through the library's calls", () -> {
            host.setLanguage("en");
            tap("lobby.new_game");
            frames(5, () -> main.inGame() && !DesktopPlatform.isLobbyShown(), "the game screen");
            long game = host.game();
            Check.truth(game > 0, "a game was made: " + game);
            Check.truth(host.reads().getOrDefault("gameData", 0) >= 1, "game data read: " + host.reads());
            Check.truth(host.reads().getOrDefault("moveCount", 0) >= 1, "moves counted");
            Check.truth(host.reads().getOrDefault("clientGameData", 0) >= 1, "pending move asked for");
            Check.truth(host.reads().getOrDefault("phrases phrases_en.json", 0) >= 1, "the phrases of the host's language");
        });

        c.test("going to the background saves the turn in progress, and the next opening reads it back", () -> {
            long game = host.game();
            Check.equal("", host.service.pending(1, game), "nothing saved before");
            DesktopPlatform.enterBackground();
            String saved = host.service.pending(1, game);
            Check.truth(saved.startsWith("{"), "the pending move was saved: '" + saved + "'");
            DesktopPlatform.enterForeground();
            int before = host.reads().getOrDefault("clientGameData", 0);
            main.openGame(game);
            main.frame();
            Check.truth(host.reads().get("clientGameData") > before, "read back when the game opened again");
        });

        c.test("the back key asks the game first, then the host shows the lobby", () -> {
            main.back();
            frames(3, DesktopPlatform::isLobbyShown, "the lobby after back");
            Check.truth(!main.inGame(), "out of the game");
        });

        c.test("rows the library cannot read still let the game open", () -> {
            long game = host.service.createGame(1, 999, 0, "{\"game_lang\":\"en\"}");  // 999: no such user
            String[] rows = {"not json {", "", "{\"gameType\":7}", "(null)", "{\"truncated\":"};
            for (int i = 0; i < rows.length; i++) {
                host.service.execute("INSERT INTO moves(game, idx, mover, kind, text) VALUES(" + game + ", " + i + ", "
                    + (i % 2 == 0 ? 1 : 999) + ", 0, '" + rows[i].replace("'", "''") + "')");
            }
            host.service.execute("INSERT INTO moves(game, idx, mover, kind, text) VALUES(" + game + ", 5, 1, 0, NULL)");
            int before = host.reads().getOrDefault("moveData", 0);
            main.openGame(game);
            frames(5, () -> !DesktopPlatform.isLobbyShown(), "the game screen");
            Check.truth(host.reads().get("moveData") - before >= rows.length, "every row was read: " + (host.reads().get("moveData") - before));
            VantorJNIBridge.getCurrentGameState();
            Check.truth(main.frame(), "the loop goes on");
            main.back();
            frames(3, DesktopPlatform::isLobbyShown, "the lobby again");
        });

        c.test("the other player's move opens as its replay on the board", () -> {
            String move = Files.readString(content.resolve("../../fuzz/corpus/move/round_start.json"));
            long game = host.service.createGame(1, 2, 0, "{\"game_lang\":\"en\"}");
            Check.truth(host.service.addMove(game, 1, GameService.MOVE_ORDINARY, move, 0), "Ann's move");
            host.switchTo(2);
            main.openGame(game);
            frames(60, () -> DesktopPlatform.findControl("summary.main", true) != null, "the summary before the replay");
            tap("summary.main");
            for (int i = 0; i < 120; i++) main.frame();
            Check.truth(DesktopPlatform.findControl("game", false) != null, "the game scene runs");
            Check.truth(DesktopPlatform.findControl("game.board", false) != null, "with its board");
            Check.truth(DesktopPlatform.findControl("lobby", false) == null, "not the lobby");
            BufferedImage image = shot("replay");
            // The phrase's tiles: light squares across the board's band.
            int light = 0, all = 0;
            for (int y = 140; y < 390; y += 2) {
                for (int x = 10; x < 630; x += 2) {
                    int[] p = rgb(image, x, y);
                    if (p[0] > 225 && p[1] > 225 && p[2] > 225) light++;
                    all++;
                }
            }
            Check.truth(light > all / 5, "the board's tiles are drawn: " + light + " of " + all + " light pixels");
            Check.truth(host.reads().getOrDefault("moveData", 0) >= 1, "the move was read");
        });

        c.test("resume gives the seat to the player whose turn it is, and a switched-off back key stays in the game", () -> {
            host.service.execute("UPDATE games SET over = 1");
            long game = host.service.createGame(1, 2, 0, "{\"game_lang\":\"en\"}");
            Check.truth(host.service.addMove(game, 1, GameService.MOVE_ORDINARY, "{\"ann\":1}", 0), "Ann moved");
            host.switchTo(1);
            main.showLobby();
            frames(3, DesktopPlatform::isLobbyShown, "the lobby");
            tap("lobby.resume");
            frames(5, () -> !DesktopPlatform.isLobbyShown(), "the game screen");
            Check.equal(2L, host.user(), "Bob took the seat");
            Check.equal(game, host.game(), "Bob's game");
            host.setBackButtonEnabled(false);
            main.back();
            main.frame();
            Check.truth(main.inGame() && !DesktopPlatform.isLobbyShown(), "still in the game");
            host.setBackButtonEnabled(true);
            main.back();
            frames(3, DesktopPlatform::isLobbyShown, "the lobby after back");
        });

        c.test("SIGTERM mid-turn saves the pending move, and the next start restores it", () -> {
            Path other = Files.createTempDirectory(work, "db").resolve("tovi.db");
            Process first = child(other, "new game\nwait 600\n");
            readUntil(first, "script line 2: wait 600");
            first.destroy();  // SIGTERM
            drain(first);
            Check.equal(143, first.waitFor(), "ended by the signal");
            String saved;
            try (GameService s = new GameService(other)) {
                saved = s.pending(1, 1);
            }
            Check.truth(saved.contains("\"shuffle_count\" : 0"), "saved on the way out: '" + saved + "'");
            // The turn had got further: a vowel was bought.
            String further = saved.replaceFirst("\"powerup_bought\" : \\[\\s*\\]", "\"powerup_bought\" : [ 0 ]");
            Check.truth(!further.equals(saved), "the saved move changed");
            try (GameService s = new GameService(other)) {
                s.savePending(1, 1, further);
            }
            Process second = child(other, "resume\nwait 0.2\n");
            List<String> lines = readUntil(second, "script finished");
            drain(second);
            Check.equal(0, second.waitFor(), "the second run ended well");
            Check.truth(String.join("\n", lines).contains("opening game 1 for Ann"), "the game opened again");
            // Loading libtovi_desktop.so must not run libtovi.so's load hook again.
            Check.equal(1L, lines.stream().filter(l -> l.contains("JNI_OnLoad vm")).count(), "load hooks run");
            // The second run took the turn up where it was and saved it again
            // on its way out; a fresh turn would have saved none of it.
            try (GameService s = new GameService(other)) {
                String again = s.pending(1, 1);
                Check.truth(again.replaceAll("\\s", "").contains("\"powerup_bought\":[0]"), "the vowel came back: " + again);
            }
        });

        c.test("the match script plays a whole three-round match, hot seat, to its stored end", () -> {
            Path other = Files.createTempDirectory(work, "db").resolve("tovi.db");
            Process p = child(other, Files.readString(content.resolve("../../host/scripts/match.txt")));
            List<String> lines = readUntil(p, "script finished");
            drain(p);
            Check.equal(0, p.waitFor(), "the script ran to its end");
            List<String> seats = lines.stream().filter(l -> l.contains("hot seat:")).map(l -> l.substring(l.indexOf("hot seat:")))
                .collect(java.util.stream.Collectors.toList());
            // Bob's winning solve keeps him in the seat for his bonus round;
            // Ann then watches it and her device sends the game over, whose
            // result she sees before Bob opens the finished game.
            Check.equal(List.of("hot seat: Bob plays game 1", "hot seat: Ann plays game 1", "hot seat: Bob plays game 1",
                "hot seat: Bob sees the end of game 1 first", "hot seat: Ann plays game 1",
                "hot seat: Ann sees the end of game 1 first", "hot seat: Bob plays game 1"), seats, "the seat changes");
            String all = String.join("\n", lines);
            int kept = all.indexOf("Bob sees the end"), vault = all.indexOf(": vault 2"), ok = all.indexOf(": bonus ok");
            Check.truth(kept >= 0 && kept < vault && vault < ok && ok < all.indexOf("hot seat: Ann plays", kept),
                "the vault was opened and OK pressed on Bob's device before Ann took the seat");
            try (GameService s = new GameService(other)) {
                GameService.Game g = s.game(1);
                Check.truth(g != null && g.over && !g.draw, "the game is over, not drawn");
                Check.equal(2L, g.winner, "Bob won two rounds of three");
                List<GameService.Move> moves = s.moves(1);
                Check.equal(5, moves.size(), "four turns and the closing entry");
                Check.equal(GameService.MOVE_GAME_OVER, moves.get(4).kind, "closed by a game-over entry");
                Check.equal(1L, moves.get(4).mover, "sent by Ann's device, which watched the last turn");
                // What each turn holds (guess types: 1 lose-a-turn, 2 bankrupt, 5 bomb);
                // every turn ends with a solve, only the first one wrong.
                Object[][] turns = {
                    {1L, List.of(1), false},   // Ann: a lose-a-turn, then a wrong solve
                    {2L, List.of(2), true},    // Bob: a bankrupt, then the right solve
                    {1L, List.of(5, 2), true}, // Ann: bombs, a bankrupt, the right solve
                    {2L, List.of(), true},     // Bob: the right solve
                };
                for (int i = 0; i < turns.length; i++) {
                    Map<String, Object> move = Json.object(Json.parse(moves.get(i).text));
                    Check.equal(turns[i][0], moves.get(i).mover, "the mover of turn " + i);
                    List<Integer> types = new ArrayList<>();
                    for (Object guess : Json.list(move.get("guesses"))) types.add(Json.number(Json.object(guess), "guessType"));
                    for (Object t : (List<?>) turns[i][1]) Check.truth(types.contains(t), "turn " + i + " has guess type " + t + ": " + types);
                    Check.equal(turns[i][2], Json.flag(move, "endsRound"), "turn " + i + " ends its round");
                    Check.truth(!Json.text(move, "solveAttempt").isEmpty(), "turn " + i + " ends with a solve");
                }
                Check.truth(!Json.list(Json.object(Json.parse(moves.get(2).text)).get("powerup_bought")).isEmpty(), "the bombs were bought in Ann's turn");
                // Mastery: the sample set's XP plus each turn's points in its round's category.
                Map<String, Integer> expected = new java.util.TreeMap<>();
                Map<String, Object> seed = Json.object(Json.parse(Files.readString(content.resolve("mastery.json"))));
                for (long user : new long[] {1, 2})
                    for (Map.Entry<String, Object> e : seed.entrySet())
                        expected.put(user + "/" + e.getKey(), Json.number(Json.object(e.getValue()), "mastery_xp"));
                int category = 0;
                for (int i = 0; i < 4; i++) {
                    Map<String, Object> move = Json.object(Json.parse(moves.get(i).text));
                    Object phrase = move.get("round_phrase");
                    if (phrase instanceof Map) category = Json.number(Json.object(phrase), "category_id");
                    int points = Json.number(move, "user_points");
                    if (points > 0) expected.merge(moves.get(i).mover + "/" + category, points, Integer::sum);
                }
                Map<String, Integer> stored = new java.util.TreeMap<>();
                for (long user : new long[] {1, 2})
                    for (Map.Entry<String, Object> e : Json.object(Json.parse(s.masteryJson(user))).entrySet())
                        stored.put(user + "/" + e.getKey(), Json.number(Json.object(e.getValue()), "mastery_xp"));
                Check.equal(expected, stored, "mastery XP grew by each turn's points");
                // Ann bought a vowel and a bomb; Bob's vault paid him.
                Check.equal(List.of("vowel E -25", "powerup bomb -50"), s.ledger(1), "Ann's purchases");
                List<String> bob = s.ledger(2);
                Check.equal(1, bob.size(), "Bob's one grant: " + bob);
                Check.truth(bob.get(0).startsWith("bonus "), "a bonus grant: " + bob);
                long bonus = Long.parseLong(bob.get(0).substring(bob.get(0).lastIndexOf(' ') + 1));
                Check.truth(bonus > 0, "the vault held coins: " + bonus);
                Check.equal(1000L - 75, s.coins(1), "Ann's balance");
                Check.equal(1000L + bonus, s.coins(2), "Bob's balance");
            }
            Path shots = other.getParent().resolve("screenshots");
            // The bonus round's red title banner over the blue backdrop.
            BufferedImage bonus = ImageIO.read(shots.resolve("bonus_round.png").toFile());
            int[] banner = rgb(bonus, 320, 180);
            Check.truth(banner[0] > banner[1] + 60 && banner[0] > banner[2] + 60, "the banner is red: " + Arrays.toString(banner));
            int[] backdrop = rgb(bonus, 20, 500);
            Check.truth(backdrop[2] > backdrop[0] + 30, "the backdrop is blue: " + Arrays.toString(backdrop));
            // The result on either device: the summary with its green Play again.
            for (String name : new String[] {"match_over", "match_over_bob"}) {
                BufferedImage over = ImageIO.read(shots.resolve(name + ".png").toFile());
                int[] play = rgb(over, 320, 850);
                Check.truth(play[1] > play[0] + 40 && play[1] > play[2] + 40, name + ": Play again is green: " + Arrays.toString(play));
            }
        });

        c.test("the tutorial plays from its intro to its end, and the host keeps that it was finished", () -> {
            Path other = Files.createTempDirectory(work, "db").resolve("tovi.db");
            Process p = child(other, Files.readString(content.resolve("../../host/scripts/tutorial.txt")));
            List<String> lines = readUntil(p, "script finished");
            drain(p);
            Check.equal(0, p.waitFor(), "the script ran to its end");
            String all = String.join("\n", lines);
            Check.truth(all.contains("opening game -1 for Ann"), "the tutorial is game -1");
            Check.truth(all.contains("tutorial finished by Ann"), "the library reported the tutorial's end");
            try (GameService s = new GameService(other)) {
                Check.truth(s.finishedTutorial(1), "Ann finished it");
                Check.truth(!s.finishedTutorial(2), "Bob did not");
                Check.equal(0, s.gamesOf(1).size(), "the tutorial stores no game");
                Check.equal(List.of(), s.ledger(1), "its lent coins charged nothing");
                Check.equal(1000L, s.coins(1), "Ann's balance");
            }
            // The vowel step: the board's light tiles above, the keyboard below.
            BufferedImage vowel = ImageIO.read(other.getParent().resolve("screenshots/tutorial_vowel.png").toFile());
            Check.truth(lightShare(vowel, 140, 390) > 0.05, "the board's open tiles are drawn");
            BufferedImage done = ImageIO.read(other.getParent().resolve("screenshots/tutorial_done.png").toFile());
            int[] corner = rgb(done, 4, 4);
            Check.equal("34,51,107", corner[0] + "," + corner[1] + "," + corner[2], "back on the lobby");
        });

        c.test("a custom-phrase challenge: typed hint and phrase, the guess, and the author's device closes it", () -> {
            Path other = Files.createTempDirectory(work, "db").resolve("tovi.db");
            Process p = child(other, Files.readString(content.resolve("../../host/scripts/challenge.txt")));
            List<String> lines = readUntil(p, "script finished");
            drain(p);
            Check.equal(0, p.waitFor(), "the script ran to its end");
            List<String> seats = lines.stream().filter(l -> l.contains("hot seat:")).map(l -> l.substring(l.indexOf("hot seat:")))
                .collect(java.util.stream.Collectors.toList());
            Check.equal(List.of("hot seat: Bob plays game 1", "hot seat: Bob sees the end of game 1 first",
                "hot seat: Ann plays game 1", "hot seat: Ann sees the end of game 1 first", "hot seat: Bob plays game 1"),
                seats, "the seat changes");
            try (GameService s = new GameService(other)) {
                GameService.Game g = s.game(1);
                Check.truth(g != null && g.kind == 1, "a custom-phrase game");
                Check.truth(g.over && !g.draw, "over, not drawn");
                Check.equal(2L, g.winner, "Bob guessed it");
                List<GameService.Move> moves = s.moves(1);
                Check.equal(3, moves.size(), "the phrase, the guess, the closing entry");
                String phrase = moves.get(0).text.replaceAll("\\s", "");
                Check.truth(phrase.contains("\"answer\":\"BIGBADWOLF\"") || phrase.contains("\"answer\":\"BIG BAD WOLF\""),
                    "Ann's phrase: " + moves.get(0).text);
                Check.truth(moves.get(0).text.contains("\"ugc_hint\" : \"STORY\""), "Ann's own hint: " + moves.get(0).text);
                Check.equal(1L, moves.get(0).mover, "Ann wrote it");
                Check.truth(moves.get(1).text.replaceAll("\\s", "").contains("\"solveAttempt\":\"OF\""), "Bob's guess: " + moves.get(1).text);
                Check.equal(2L, moves.get(1).mover, "Bob guessed");
                Check.equal(GameService.MOVE_GAME_OVER, moves.get(2).kind, "closed");
                Check.equal(1L, moves.get(2).mover, "by Ann's device");
                Check.equal(List.of("misc com.orvane.tovi.misc.custom_ugc -20"), s.ledger(1), "Ann paid for her own hint");
                Check.equal(List.of(), s.ledger(2), "the guesser's picks are free");
            }
            // The typed phrase on yellow tiles, the hint on its light bar.
            BufferedImage typed = ImageIO.read(other.getParent().resolve("screenshots/challenge_typed.png").toFile());
            Check.truth(share(typed, 200, 330, px -> px[0] > 200 && px[1] > 160 && px[2] < 130) > 0.1, "the typed phrase's tiles are drawn");
            Check.truth(share(typed, 425, 460, px -> px[0] > 220 && px[1] > 210 && px[2] > 180) > 0.3, "the hint's bar");
        });

        c.test("the slowest flick the spin step takes starts the real wheel, which then comes to rest", () -> {
            main.showLobby();
            frames(3, DesktopPlatform::isLobbyShown, "the lobby");
            DesktopPlatform.seedRandom(1);
            host.seedRandom(1);
            Script script = Script.parse("new game\ncategory 2\nspin " + Script.SLOWEST_FLICK
                + "\nwait for wheel.fast_forward within 1\nwait gone wheel.fast_forward within 40\n");
            Check.equal(List.of(), script.errors(), "the script reads");
            Script.Runner r = new Script.Runner(script, main);
            for (int i = 0; i < 5000 && !r.finished(); i++) {
                Check.truth(main.frame(), "the window stayed open");
                r.tick();
            }
            Check.truth(r.finished() && !r.failed(), "the wheel spun and stopped: " + r.message());
        });

        main.stop();
        service.close();
        System.exit(c.finish());
    }
}
