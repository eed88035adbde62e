package com.orvane.desktop;

import com.orvane.tovi.jni.VantorJNIBridge;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.TimeUnit;

// The desktop reference host: two local players, hot seat, on one window.
//
//   run-host [--db FILE] [--player1 NAME] [--player2 NAME] [--lang en|fr]
//            [--short] [--coins N] [--script FILE] [--screenshots DIR]
//            [--fast] [--frames N] [--seed N]
//   run-host [--db FILE] --export-game ID FILE
//
// --export-game writes one stored game in the match tool's file format and
// ends without opening a window.
// The Java main thread runs the loop: one library frame of 1/60 s, then the
// work the host queued during it, paced to 60 frames a second (--fast: not
// paced, for scripts). Closing the window or SIGTERM goes through the
// application's background step (which saves a turn in progress) first.
public final class Main implements Host.Shell {
    public static final float FRAME = 1.0f / 60.0f;

    final Options options;
    final Host host;
    private volatile boolean stopRequested;
    private final CountDownLatch finished = new CountDownLatch(1);
    private boolean inGame;
    private boolean started;  // the libraries are loaded
    private long frames;
    private final long startNanos = System.nanoTime();
    private Script.Runner script;

    static final class Options {
        Path db, content, art, screenshots;
        String player1 = "Ann", player2 = "Bob", lang = "en";
        boolean tall = true, fast, window = true;
        long coins = 1000, maxFrames;
        // Scripted runs repeat (the same wheel, phrases and picks): seed 1
        // unless --seed says otherwise; interactive play is left random.
        Long seed;
        Path script;
        long exportGame;
        Path exportFile;

        static Options parse(String[] args) {
            Options o = new Options();
            String data = System.getenv("XDG_DATA_HOME");
            Path base = data != null && !data.isEmpty() ? Path.of(data)
                : Path.of(System.getProperty("user.home"), ".local", "share");
            o.db = base.resolve("tovi").resolve("tovi.db");
            for (int i = 0; i < args.length; i++) {
                String a = args[i];
                String v = i + 1 < args.length ? args[i + 1] : null;
                switch (a) {
                    case "--short": o.tall = false; continue;
                    case "--fast": o.fast = true; continue;
                    case "--offscreen": o.window = false; continue;
                    default: break;
                }
                if (v == null) throw new IllegalArgumentException("missing value after " + a);
                i++;
                switch (a) {
                    case "--db": o.db = Path.of(v); break;
                    case "--assets": o.content = Path.of(v); break;
                    case "--art": o.art = Path.of(v); break;
                    case "--player1": o.player1 = v; break;
                    case "--player2": o.player2 = v; break;
                    case "--lang":
                        if (!v.equals("en") && !v.equals("fr")) throw new IllegalArgumentException("--lang: en or fr");
                        o.lang = v;
                        break;
                    case "--coins": o.coins = Long.parseLong(v); break;
                    case "--frames": o.maxFrames = Long.parseLong(v); break;
                    case "--script": o.script = Path.of(v); break;
                    case "--seed": o.seed = Long.parseLong(v); break;
                    case "--screenshots": o.screenshots = Path.of(v); break;
                    case "--export-game":
                        o.exportGame = Long.parseLong(v);
                        if (i + 1 >= args.length) throw new IllegalArgumentException("--export-game: ID FILE");
                        o.exportFile = Path.of(args[++i]);
                        break;
                    default: throw new IllegalArgumentException("unknown flag " + a);
                }
            }
            if (o.exportFile != null) return o;
            if (o.content == null || o.art == null) throw new IllegalArgumentException("--assets and --art are needed");
            if (o.seed == null && o.script != null) o.seed = 1L;
            if (o.screenshots == null) o.screenshots = o.db.toAbsolutePath().getParent().resolve("screenshots");
            return o;
        }
    }

    Main(Options options, Host host) {
        this.options = options;
        this.host = host;
        host.setShell(this);
    }

    public static void main(String[] args) throws Exception {
        Options o;
        try {
            o = Options.parse(args);
        } catch (IllegalArgumentException e) {
            System.err.println("tovi host: " + e.getMessage());
            System.exit(2);
            return;
        }
        Script script = null;
        if (o.script != null) {
            script = Script.parse(Files.readString(o.script));
            if (!script.errors().isEmpty()) {
                for (String e : script.errors()) System.err.println("tovi host: " + e);
                System.exit(2);
                return;
            }
        }
        GameService service;
        try {
            service = new GameService(o.db);
        } catch (java.sql.SQLException e) {
            System.err.println("tovi host: cannot open the database " + o.db + ": " + e.getMessage());
            System.exit(2);
            return;
        }
        if (o.exportFile != null) {
            String game = GameExport.json(service, o.exportGame);
            service.close();
            if (game == null) {
                System.err.println("tovi host: no game " + o.exportGame + " in " + o.db);
                System.exit(2);
                return;
            }
            Files.writeString(o.exportFile, game);
            return;
        }
        Host host = new Host(service, new Content(o.content), new long[] {1, 2},
            new String[] {o.player1, o.player2}, o.coins);
        host.setLanguage(o.lang);
        host.addAssetDir(o.art.resolve("hd"));
        Host.install(host);
        Main main = new Main(o, host);
        int status = main.run(script);
        service.close();
        if (status != 0) System.exit(status);
    }

    // Loads the two libraries and opens the lobby; false when no window opens.
    boolean start() {
        System.loadLibrary("tovi");
        System.loadLibrary("tovi_desktop");
        started = true;
        Path storage = options.db.toAbsolutePath().getParent().resolve("storage");
        try {
            Files.createDirectories(storage);
        } catch (java.io.IOException e) {
            Log.line("cannot create " + storage + ": " + e.getMessage());
        }
        VantorJNIBridge.setStorageDir(storage.toString());
        VantorJNIBridge.setIsIphone5(options.tall);
        int width = 640, height = options.tall ? 1008 : 832;
        if (!DesktopPlatform.start(width, height, options.art.toString(), options.content.toString(), "tovi",
                options.window)) {
            Log.line("the window did not open (no display?)");
            return false;
        }
        if (options.seed != null) {
            DesktopPlatform.seedRandom(options.seed);
            host.seedRandom(options.seed);
        }
        showLobby();
        return true;
    }

    int run(Script script) throws InterruptedException {
        Runtime.getRuntime().addShutdownHook(new Thread(() -> {
            stopRequested = true;
            try {
                finished.await(5, TimeUnit.SECONDS);
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
            }
        }));
        if (!start()) {
            finished.countDown();
            return 3;
        }
        if (script != null) this.script = new Script.Runner(script, this);
        long next = System.nanoTime();
        int status = 0;
        while (!stopRequested) {
            if (!frame()) break;
            if (this.script != null && this.script.finished()) {
                status = this.script.failed() ? 1 : 0;
                break;
            }
            if (options.maxFrames > 0 && frames >= options.maxFrames) break;
            if (!options.fast) {
                next += 16_666_667L;
                long wait = next - System.nanoTime();
                if (wait > 0) Thread.sleep(wait / 1_000_000L, (int) (wait % 1_000_000L));
                else next = System.nanoTime();
            }
        }
        stop();
        return status;
    }

    // One frame of the loop: the library's frame, then what the host queued,
    // the back key, the lobby's choice and the script's next step.
    boolean frame() {
        if (!DesktopPlatform.step(FRAME)) return false;
        frames++;
        if (frames == 1) Log.line(String.format("first frame %.1f ms after start", (System.nanoTime() - startNanos) / 1e6));
        host.runQueued();
        for (int n = DesktopPlatform.takeBackPresses(); n > 0; n--) back();
        int choice = DesktopPlatform.takeLobbyChoice();
        if (choice != DesktopPlatform.LOBBY_NONE) lobbyChoice(choice);
        if (script != null) script.tick();
        return true;
    }

    long frames() { return frames; }

    // Leaving: the turn in progress is saved as when the phone sends the app
    // to the background.
    void stop() {
        DesktopPlatform.enterBackground();
        DesktopPlatform.close();
        finished.countDown();
    }

    void back() {
        if (!inGame) return;
        if (!host.backButtonEnabled()) {
            Log.line("back ignored: the game has it switched off");
            return;
        }
        VantorJNIBridge.gameBackButtonPressed();
        if (!VantorJNIBridge.canHandleBackButton()) showLobby();
    }

    void lobbyChoice(int choice) {
        switch (choice) {
            case DesktopPlatform.LOBBY_NEW_GAME:
                openGame(host.newGame(0));
                break;
            case DesktopPlatform.LOBBY_CUSTOM_PHRASE: {
                long id = host.newGame(1);
                host.service.setGameObject(id, "challenge", "custom_phrase");
                openGame(id);
                break;
            }
            case DesktopPlatform.LOBBY_TUTORIAL:
                openGame(Host.TUTORIAL_GAME);
                break;
            case DesktopPlatform.LOBBY_RESUME:
                resume();
                break;
            case DesktopPlatform.LOBBY_SWITCH_PLAYER:
                host.switchTo(host.otherPlayer(host.user()));
                showLobby();
                break;
            default:
                Log.line("unknown lobby choice " + choice);
        }
    }

    // The newest open game; when it is the other player's turn, they take
    // the seat.
    void resume() {
        for (long player : new long[] {host.user(), host.otherPlayer(host.user())}) {
            for (GameService.Game g : host.service.gamesOf(player)) {
                if (!g.over && g.turn == player) {
                    host.switchTo(player);
                    openGame(g.id);
                    return;
                }
            }
        }
        Log.line("no game to resume");
    }

    @Override
    public void openGame(long gameId) {
        host.setGame(gameId);
        inGame = true;
        Log.line("opening game " + gameId + " for " + host.displayName(host.user()));
        VantorJNIBridge.refreshWithGameID(gameId);
    }

    @Override
    public boolean gameEndedOnScreen() { return started && DesktopPlatform.gameEndedOnScreen(); }

    @Override
    public void masteryChanged() {
        if (started) VantorJNIBridge.resetMasteryData();
    }

    @Override
    public void showLobby() {
        // Leaving a game whose end its mover stayed to see hands the seat over.
        if (host.handOverOnLeaving()) return;
        inGame = false;
        host.setGame(0);
        long me = host.user();
        List<String> lines = new ArrayList<>();
        lines.add("Playing now: " + host.displayName(me));
        lines.add("Coins " + host.service.coins(me) + "   Points " + host.service.points(me)
            + (host.service.finishedTutorial(me) ? "   Tutorial done" : ""));
        int shown = 0;
        for (Map.Entry<Long, String> e : host.service.summary(me).entrySet()) {
            if (shown++ == 8) break;
            GameService.Game g = host.service.game(e.getKey());
            lines.add("Game " + e.getKey() + " with " + host.displayName(g.other(me)) + ": " + e.getValue());
        }
        if (shown == 0) lines.add("No games yet");
        DesktopPlatform.showLobby("tovi", lines.toArray(new String[0]));
    }

    @Override
    public void showAcceptedGifts(String json) {
        VantorJNIBridge.showAcceptedGiftsConfirmation(json);
    }

    boolean inGame() { return inGame; }

    Path screenshots() { return options.screenshots; }
}
