package com.orvane.desktop;

import com.orvane.tovi.jni.CategoryGood;
import com.orvane.tovi.jni.CategoryItem;
import com.orvane.tovi.jni.CoinPackItem;
import com.orvane.tovi.jni.PrizeCodeItem;
import com.orvane.tovi.jni.PrizeGood;
import com.orvane.tovi.jni.UGCHintItem;
import com.orvane.tovi.jni.VantorItem;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayDeque;
import java.util.ArrayList;
import java.util.Deque;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.Random;

// What the phone app's Java side does behind the two bindings classes, for
// one computer: the signed-in user (two local players take turns), the open
// game, the local game service and the content set. The bindings classes only
// forward here.
//
// Reactions that would drive the library (opening a game after a move,
// returning to the lobby, showing accepted gifts) are never run inside the
// library's call: they are queued and run by the main loop after the frame.
public final class Host {
    public static final long TUTORIAL_GAME = -1;

    // What the host does to the screen; the desktop main loop implements it.
    public interface Shell {
        void openGame(long gameId);
        void showLobby();
        void showAcceptedGifts(String json);
        // Whether the open game has ended on the screen of the device that
        // just moved: its player still has the match's end to see there
        // (the result, the bonus round of a won match).
        default boolean gameEndedOnScreen() { return false; }
        // The signed-in user's mastery changed (or another user signed in):
        // the library reloads it.
        default void masteryChanged() {}
    }

    private static Host current;

    public final GameService service;
    public final Content content;
    public final long[] players;
    private long user;
    private long game;
    private String language = "en";
    private boolean backButtonEnabled = true;
    private Shell shell;
    private final Deque<Runnable> queued = new ArrayDeque<>();
    // Hot seat: a game whose mover keeps the seat until leaving it (0: none).
    private long handOverGame;
    private long handOverFrom;
    private Random random = new Random();
    private final Map<String, String> transient_ = new LinkedHashMap<>();
    private final List<String> sounds = new ArrayList<>();
    private final List<Path> assetDirs = new ArrayList<>();
    // How often the library asked for what the open game is made of.
    private final Map<String, Integer> reads = new LinkedHashMap<>();

    public Host(GameService service, Content content, long[] players, String[] names, long startCoins) {
        this.service = service;
        this.content = content;
        this.players = players.clone();
        for (int i = 0; i < players.length; i++) {
            if (service.ensureUser(players[i], names[i], startCoins)) seedMastery(players[i]);
        }
        user = players[0];
    }

    public static Host current() { return current; }

    public static void install(Host host) { current = host; }

    public void setShell(Shell shell) { this.shell = shell; }

    public void setLanguage(String language) { this.language = language; }

    public void addAssetDir(Path dir) { assetDirs.add(dir); }

    // The first mastery of a new user is the content set's.
    private void seedMastery(long id) {
        try {
            for (Map.Entry<String, Object> e : Json.object(Json.parse(content.defaultMastery())).entrySet()) {
                try {
                    service.setMastery(id, Integer.parseInt(e.getKey()), Json.number(Json.object(e.getValue()), "mastery_xp"));
                } catch (NumberFormatException x) {
                    Log.line("mastery: skipped category " + e.getKey());
                }
            }
        } catch (Json.Error e) {
            Log.line("mastery: " + e.getMessage());
        }
    }

    // Session -----------------------------------------------------------------

    public long user() { return user; }

    public long game() { return game; }

    public String language() { return language; }

    // Never called inside a library call: the library is told at once.
    public void switchTo(long userId) {
        if (userId == user) return;
        user = userId;
        if (shell != null) shell.masteryChanged();
    }

    public long otherPlayer(long userId) { return userId == players[0] ? players[1] : players[0]; }

    // The host is about to open this game (the library is told after).
    public void setGame(long gameId) { game = gameId; }

    public boolean backButtonEnabled() { return backButtonEnabled; }

    public List<String> sounds() { return new ArrayList<>(sounds); }

    public Map<String, Integer> reads() { return new LinkedHashMap<>(reads); }

    private void read(String what) { reads.merge(what, 1, Integer::sum); }

    // Work for after the frame.
    public void post(Runnable work) { queued.add(work); }

    public boolean hasQueued() { return !queued.isEmpty(); }

    // Runs what was queued; work queued while running waits for the next frame.
    public void runQueued() {
        int n = queued.size();
        for (int i = 0; i < n && !queued.isEmpty(); i++) queued.poll().run();
    }

    // A new regular game between the current user and the other player.
    public long newGame(int kind) {
        return service.createGame(user, otherPlayer(user), kind, "{\"game_lang\":" + Json.quote(language) + "}");
    }

    private GameService.Game open() { return game > 0 ? service.game(game) : null; }

    // Players and the game ---------------------------------------------------

    public long creator() {
        GameService.Game g = open();
        return g == null ? (game == TUTORIAL_GAME ? user : -1) : g.creator;
    }

    public long playerUserId(int index) {
        GameService.Game g = open();
        if (g == null) return -1;
        return index == 0 ? g.creator : index == 1 ? g.opponent : -1;
    }

    public String displayName(long id) { return service.userName(id); }

    public long opponentFor(long gameId) {
        GameService.Game g = gameId > 0 ? service.game(gameId) : null;
        return g == null ? 0 : g.other(user);
    }

    public long createdBy(long gameId) {
        GameService.Game g = gameId > 0 ? service.game(gameId) : null;
        return g == null ? (gameId == TUTORIAL_GAME ? user : -1) : g.creator;
    }

    public boolean isUsersTurn(long gameId) {
        if (gameId == TUTORIAL_GAME) return true;
        GameService.Game g = gameId > 0 ? service.game(gameId) : null;
        return g != null && !g.over && g.turn == user;
    }

    public boolean isOver() {
        GameService.Game g = open();
        return g != null && g.over;
    }

    public boolean isWon(long userId) {
        GameService.Game g = open();
        return g != null && g.over && !g.draw && g.winner == userId;
    }

    public boolean isDraw() {
        GameService.Game g = open();
        return g != null && g.over && g.draw;
    }

    public long resignedUser(long gameId) {
        GameService.Game g = gameId > 0 ? service.game(gameId) : null;
        return g == null ? 0 : g.resigned;
    }

    public String gameData() {
        read("gameData");
        GameService.Game g = open();
        return g == null ? "" : g.data;
    }

    public boolean setGameData(String data) {
        if (game <= 0) return false;
        service.setGameData(game, data);
        return true;
    }

    public String gameObject(String key) { return game > 0 ? service.gameObject(game, key) : ""; }

    public boolean setGameObject(String key, String value) { return game > 0 && service.setGameObject(game, key, value); }

    public boolean removeGameObject(String key) { return game > 0 && service.removeGameObject(game, key); }

    public String transientObject(String key) { return transient_.getOrDefault(key, ""); }

    public boolean setTransientObject(String key, String value) {
        transient_.put(key, value == null ? "" : value);
        return true;
    }

    public boolean removeTransientObject(String key) { return transient_.remove(key) != null; }

    // Moves --------------------------------------------------------------------

    private GameService.Move move(int index) {
        if (game <= 0 || index < 0) return null;
        List<GameService.Move> all = service.moves(game);
        return index < all.size() ? all.get(index) : null;
    }

    public int moveCount() {
        read("moveCount");
        return game > 0 ? service.moves(game).size() : 0;
    }

    // A closing move carries no text: the library reads "(null)" for it, as
    // for an index that does not exist.
    public String moveData(int index) {
        read("moveData");
        GameService.Move m = move(index);
        return m == null || m.text == null || m.text.isEmpty() ? "(null)" : m.text;
    }

    public int moveType(int index) {
        GameService.Move m = move(index);
        return m == null ? -1 : m.kind;
    }

    public long moveUserId(int index) {
        GameService.Move m = move(index);
        return m == null ? -1 : m.mover;
    }

    public void sendMove(String data) { record(GameService.MOVE_ORDINARY, data, 0); }

    public void sendDrawMove(String data) { record(GameService.MOVE_DRAW, data, 0); }

    public void sendGameOverMove(long winner, String data) { record(GameService.MOVE_GAME_OVER, data, winner); }

    private void record(int kind, String data, long winner) {
        final long gameId = game;
        final long mover = user;
        if (!service.addMove(gameId, mover, kind, data == null ? "" : data, winner)) return;
        final boolean grew = kind == GameService.MOVE_ORDINARY && growMastery(gameId, mover, data);
        // Hot seat: the other player takes the computer, and the game opens
        // again for them once this frame is over. A move after which the
        // game has ended on the mover's screen (a closing move, the solve
        // that ends the last round) leaves the mover there first: a phone
        // would show its player the result and the bonus round of a won
        // match, and the seat changes when the mover leaves the game.
        post(() -> {
            boolean ended = kind != GameService.MOVE_ORDINARY || (shell != null && shell.gameEndedOnScreen());
            if (ended && game == gameId && user == mover) {
                handOverGame = gameId;
                handOverFrom = mover;
                Log.line("hot seat: " + displayName(mover) + " sees the end of game " + gameId + " first");
                if (grew && shell != null) shell.masteryChanged();
                return;
            }
            handOver(gameId, mover);
        });
    }

    // Mastery grows with play: the points an ordinary move of a regular game
    // earned ("user_points") go to its mover's XP in the category of the
    // round it was played in (its own round phrase, or the latest one before
    // it in the game). A move the host cannot read grows nothing.
    private boolean growMastery(long gameId, long mover, String text) {
        Map<String, Object> move = readMove(text);
        if (move == null || Json.number(move, "gameType") != 0) return false;
        int points = Json.number(move, "user_points");
        if (points <= 0) return false;
        int category = roundCategory(move);
        List<GameService.Move> earlier = service.moves(gameId);
        for (int i = earlier.size() - 2; i >= 0 && category <= 0; i--) {
            Map<String, Object> m = readMove(earlier.get(i).text);
            if (m != null) category = roundCategory(m);
        }
        if (category <= 0) {
            Log.line("mastery: a move of game " + gameId + " names no round category; no XP");
            return false;
        }
        service.addMastery(mover, category, points);
        Log.line("mastery: " + displayName(mover) + " +" + points + " XP in category " + category);
        return true;
    }

    private static Map<String, Object> readMove(String text) {
        if (text == null || text.isEmpty()) return null;
        try {
            Object value = Json.parse(text);
            return value instanceof Map ? Json.object(value) : null;
        } catch (Json.Error e) {
            return null;
        }
    }

    private static int roundCategory(Map<String, Object> move) {
        Object phrase = move.get("round_phrase");
        return phrase instanceof Map ? Json.number(Json.object(phrase), "category_id") : 0;
    }

    private void handOver(long gameId, long mover) {
        handOverGame = 0;
        switchTo(otherPlayer(mover));
        Log.line("hot seat: " + displayName(user) + " plays game " + gameId);
        if (shell != null) shell.openGame(gameId);
    }

    // The mover has left the game whose end they stayed to see: the other
    // player takes the seat and opens it. False when no one was waiting.
    public boolean handOverOnLeaving() {
        if (handOverGame == 0) return false;
        handOver(handOverGame, handOverFrom);
        return true;
    }

    public boolean handOverPending() { return handOverGame != 0; }

    // The library reports the tutorial played to its end (not skipped).
    public void finishTutorial() {
        Log.line("tutorial finished by " + displayName(user));
        service.finishTutorial(user);
    }

    public void resign() {
        if (game > 0) service.resign(game, user);
    }

    // With a hand-over pending, the other player first sees the ended game
    // (whose closing move may still be theirs to send); the rematch waits
    // in the lobby.
    public void rematch() {
        final long id = newGame(0);
        post(() -> {
            if (handOverOnLeaving()) Log.line("rematch game " + id + " waits in the lobby");
            else if (shell != null) shell.openGame(id);
        });
    }

    public boolean returnToGameList() {
        post(() -> {
            if (shell != null) shell.showLobby();
        });
        return true;
    }

    public String clientGameData(long gameId) {
        read("clientGameData");
        return service.pending(user, gameId);
    }

    public boolean saveGameState(long gameId, String state) { return service.savePending(user, gameId, state); }

    public boolean resetClientGameData(long gameId) { return service.resetPending(user, gameId); }

    // Sound and chrome ------------------------------------------------------------

    public int playSound(int id) {
        sounds.add("sound " + id);
        Log.line("sound " + id);
        return id;
    }

    public void playMusic(String name) {
        sounds.add("music " + name);
        Log.line("music " + name);
    }

    public void stopMusic() { Log.line("music stopped"); }

    public void setBackButtonEnabled(boolean enabled) { backButtonEnabled = enabled; }

    public float randomFloat() { return random.nextFloat(); }

    void seedRandom(long seed) { random = new Random(seed); }

    public int randomInt() { return random.nextInt(); }

    // Content and texts -----------------------------------------------------------

    public String text(String key) { return content.text(language, key); }

    // The two-argument texts carry one "%s" for a player's name; the name
    // goes in as text, never as a format.
    public String text(String key, String value) {
        String t = text(key);
        int at = t.indexOf("%s");
        return at < 0 ? t : t.substring(0, at) + (value == null ? "" : value) + t.substring(at + 2);
    }

    public String phrases(String file) {
        read("phrases " + file);
        String text = content.phrases(file);
        if (text == null) {
            Log.line("no phrase file " + file);
            return "";
        }
        return text;
    }

    public boolean fileAvailable(String path) {
        if (path == null || path.isEmpty()) return false;
        if (Files.exists(Path.of(path))) return true;
        for (Path dir : assetDirs) if (Files.exists(dir.resolve(path))) return true;
        return Files.exists(content.dir().resolve(path));
    }

    // Economy -----------------------------------------------------------------------

    public long coins() { return service.coins(user); }

    public int points() { return service.points(user); }

    public int quantity(String code) { return code == null ? 0 : service.quantity(user, code); }

    public boolean offerForPurchase(String code) {
        for (CategoryItem item : content.categoryItems) {
            if (!item.code.equals(code)) continue;
            for (String category : item.categoryCodes) if (quantity(category) == 0) return true;
            return false;
        }
        return quantity(code) == 0;
    }

    public void grantCategory(String code) {
        if (quantity(code) == 0) service.addGood(user, code, 1);
    }

    public void grantPublicCategories() {
        for (CategoryGood c : content.categories) if (c.publicCategory) grantCategory(c.code);
    }

    private static int cost(List<? extends VantorItem> items, String code) {
        for (VantorItem i : items) if (i.code.equals(code)) return i.cost;
        return -1;
    }

    private boolean charge(String what, String code, int cost) {
        if (cost < 0) {
            Log.line("refused " + what + " " + code + ": not in the store");
            return false;
        }
        return service.charge(user, cost, what, code);
    }

    public void purchasePowerUp(String code) {
        charge("powerup", code, cost(content.powerUps, "com.orvane.tovi.powerups." + code));
    }

    public void purchaseVowel(String letter) {
        int cost = cost(content.vowels, "com.orvane.tovi.vowels." + (letter == null ? "" : letter.toLowerCase()));
        charge("vowel", letter, cost < 0 ? 10 : cost);
    }

    public void purchasePrize(String code) {
        for (PrizeCodeItem item : content.prizeItems) {
            if (item.code.equals(code)) {
                if (charge("prize", code, item.cost)) service.addGood(user, item.prizeCode, 1);
                return;
            }
        }
        charge("prize", code, -1);
    }

    public void purchaseCategory(String code) {
        for (CategoryItem item : content.categoryItems) {
            if (item.code.equals(code)) {
                if (charge("category", code, item.cost)) for (String c : item.categoryCodes) grantCategory(c);
                return;
            }
        }
        charge("category", code, -1);
    }

    public void purchaseUGCHint(String code) {
        for (UGCHintItem item : content.hints) {
            if (item.code.equals(code)) {
                charge("hint", code, item.cost);
                return;
            }
        }
        charge("hint", code, -1);
    }

    public void purchaseMisc(String code) { charge("misc", code, cost(content.misc, code)); }

    // The desktop has no payment: a coin pack is a simulated store that
    // grants the pack's coins at once.
    public void purchaseCoinPack(String code) {
        for (CoinPackItem pack : content.coinPacks) {
            if (!pack.code.equals(code)) continue;
            long coins;
            try {
                coins = Long.parseLong(pack.coins == null ? "" : pack.coins.trim());
            } catch (NumberFormatException e) {
                Log.line("refused coin pack " + code + ": coins '" + pack.coins + "' is not a number");
                return;
            }
            Log.line("simulated store: coin pack " + code + " (" + pack.price + ") grants " + coins + " coins");
            service.addCoins(user, coins, "coinpack", code);
            return;
        }
        Log.line("refused coin pack " + code + ": not in the store");
    }

    public void grantBonusCoins(int coins, String prizeCode) {
        service.addCoins(user, coins, "bonus", prizeCode == null ? "" : prizeCode);
        if (prizeCode != null && !prizeCode.isEmpty()) service.addGood(user, prizeCode, 1);
    }

    public void unlockCategory(String code, String[] prizeCodes) {
        if (prizeCodes != null) for (String p : prizeCodes) if (p != null) service.takeGood(user, p);
        grantCategory(code);
    }

    // The owned prizes of a category, one of each.
    public String[] prizesToConsume(String categoryCode) {
        List<String> out = new ArrayList<>();
        for (PrizeGood p : content.prizes) {
            boolean in = false;
            for (String c : p.categoryCodes) in |= c.equals(categoryCode);
            if (in && quantity(p.code) > 0) out.add(p.code);
        }
        return out.toArray(new String[0]);
    }

    // Gifts -------------------------------------------------------------------------

    public void sendGift(int prizeId, int receiver) { service.sendGift(user, receiver, prizeId); }

    public int pendingGifts(int sender) { return service.pendingGifts(user, sender); }

    // Accepted gifts go to the inventory; the confirmation (prize id -> count)
    // is shown after the frame.
    public void acceptGifts(int sender) {
        Map<Integer, Integer> counts = new LinkedHashMap<>();
        for (int prizeId : service.acceptGifts(user, sender)) {
            PrizeGood p = content.prizeById(prizeId);
            if (p == null) {
                Log.line("gift of unknown prize " + prizeId + " dropped");
                continue;
            }
            service.addGood(user, p.code, 1);
            counts.merge(prizeId, 1, Integer::sum);
        }
        if (counts.isEmpty()) return;
        StringBuilder json = new StringBuilder("{");
        for (Map.Entry<Integer, Integer> e : counts.entrySet()) {
            if (json.length() > 1) json.append(',');
            json.append('"').append(e.getKey()).append("\":").append(e.getValue());
        }
        final String text = json.append('}').toString();
        post(() -> {
            if (shell != null) shell.showAcceptedGifts(text);
        });
    }
}
