package com.orvane.desktop;

import java.nio.file.Files;
import java.nio.file.Path;
import java.sql.Connection;
import java.sql.DriverManager;
import java.sql.PreparedStatement;
import java.sql.ResultSet;
import java.sql.SQLException;
import java.sql.Statement;
import java.util.ArrayList;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;

// The local game service: what a game server and an account service keep for
// the phone, in one SQLite file. Users with their balances, inventory,
// mastery and gifts; games with their ordered moves (the exact texts the
// library sent, with the mover), whose turn it is and how the game ended;
// per-game data; and the pending move each user saved per game.
//
// Every operation is one statement or one transaction; a failure is logged
// and answered with the operation's "nothing" value, never thrown at the
// library.
public final class GameService implements AutoCloseable {
    public static final int MOVE_ORDINARY = 0;
    public static final int MOVE_DRAW = 1;
    public static final int MOVE_GAME_OVER = 2;

    public static final class Game {
        public long id, creator, opponent, turn, winner, resigned;
        public boolean over, draw;
        public int kind;
        public String data = "";

        public long other(long user) { return user == creator ? opponent : creator; }
    }

    public static final class Move {
        public int index;
        public long mover;
        public int kind;
        public String text;
    }

    private final Connection db;

    public GameService(Path file) throws SQLException {
        try {
            Path parent = file.toAbsolutePath().getParent();
            if (parent != null) Files.createDirectories(parent);
        } catch (java.io.IOException e) {
            throw new SQLException("cannot create " + file.getParent() + ": " + e.getMessage());
        }
        db = DriverManager.getConnection("jdbc:sqlite:" + file.toAbsolutePath());
        try {
            createTables();
        } catch (SQLException e) {
            db.close();
            throw e;
        }
    }

    private void createTables() throws SQLException {
        try (Statement s = db.createStatement()) {
            // A write-ahead log: a commit survives the process ending without
            // waiting for the disk on every statement.
            s.execute("PRAGMA journal_mode = WAL");
            s.executeUpdate("PRAGMA synchronous = NORMAL");
            s.executeUpdate("CREATE TABLE IF NOT EXISTS users(id INTEGER PRIMARY KEY, name TEXT NOT NULL,"
                + " coins INTEGER NOT NULL DEFAULT 0, points INTEGER NOT NULL DEFAULT 0)");
            s.executeUpdate("CREATE TABLE IF NOT EXISTS games(id INTEGER PRIMARY KEY AUTOINCREMENT,"
                + " creator INTEGER NOT NULL, opponent INTEGER NOT NULL, kind INTEGER NOT NULL DEFAULT 0,"
                + " turn INTEGER NOT NULL, over INTEGER NOT NULL DEFAULT 0, draw INTEGER NOT NULL DEFAULT 0,"
                + " winner INTEGER NOT NULL DEFAULT 0, resigned INTEGER NOT NULL DEFAULT 0,"
                + " data TEXT NOT NULL DEFAULT '')");
            s.executeUpdate("CREATE TABLE IF NOT EXISTS moves(game INTEGER NOT NULL, idx INTEGER NOT NULL,"
                + " mover INTEGER NOT NULL, kind INTEGER NOT NULL, text TEXT, PRIMARY KEY(game, idx))");
            s.executeUpdate("CREATE TABLE IF NOT EXISTS game_objects(game INTEGER NOT NULL, key TEXT NOT NULL,"
                + " value TEXT NOT NULL, PRIMARY KEY(game, key))");
            s.executeUpdate("CREATE TABLE IF NOT EXISTS pending(user INTEGER NOT NULL, game INTEGER NOT NULL,"
                + " state TEXT NOT NULL, PRIMARY KEY(user, game))");
            s.executeUpdate("CREATE TABLE IF NOT EXISTS inventory(user INTEGER NOT NULL, code TEXT NOT NULL,"
                + " quantity INTEGER NOT NULL, PRIMARY KEY(user, code))");
            s.executeUpdate("CREATE TABLE IF NOT EXISTS tutorial(user INTEGER PRIMARY KEY)");
            s.executeUpdate("CREATE TABLE IF NOT EXISTS mastery(user INTEGER NOT NULL, category INTEGER NOT NULL,"
                + " xp INTEGER NOT NULL, PRIMARY KEY(user, category))");
            s.executeUpdate("CREATE TABLE IF NOT EXISTS gifts(id INTEGER PRIMARY KEY AUTOINCREMENT,"
                + " sender INTEGER NOT NULL, receiver INTEGER NOT NULL, prize INTEGER NOT NULL)");
            s.executeUpdate("CREATE TABLE IF NOT EXISTS ledger(id INTEGER PRIMARY KEY AUTOINCREMENT,"
                + " user INTEGER NOT NULL, what TEXT NOT NULL, code TEXT NOT NULL, coins INTEGER NOT NULL)");
        }
    }

    @Override
    public void close() {
        try {
            db.close();
        } catch (SQLException e) {
            Log.line("service: close: " + e.getMessage());
        }
    }

    // Runs raw SQL; for tests that damage rows on purpose.
    public void execute(String sql) throws SQLException {
        try (Statement s = db.createStatement()) {
            s.executeUpdate(sql);
        }
    }

    private PreparedStatement prepare(String sql, Object... args) throws SQLException {
        PreparedStatement p = db.prepareStatement(sql);
        for (int i = 0; i < args.length; i++) p.setObject(i + 1, args[i]);
        return p;
    }

    private int update(String what, String sql, Object... args) {
        try (PreparedStatement p = prepare(sql, args)) {
            return p.executeUpdate();
        } catch (SQLException e) {
            Log.line("service: " + what + ": " + e.getMessage());
            return 0;
        }
    }

    private long queryLong(String what, long none, String sql, Object... args) {
        try (PreparedStatement p = prepare(sql, args); ResultSet r = p.executeQuery()) {
            return r.next() ? r.getLong(1) : none;
        } catch (SQLException e) {
            Log.line("service: " + what + ": " + e.getMessage());
            return none;
        }
    }

    private String queryText(String what, String sql, Object... args) {
        try (PreparedStatement p = prepare(sql, args); ResultSet r = p.executeQuery()) {
            String s = r.next() ? r.getString(1) : null;
            return s == null ? "" : s;
        } catch (SQLException e) {
            Log.line("service: " + what + ": " + e.getMessage());
            return "";
        }
    }

    // Users -----------------------------------------------------------------

    // Adds the user when there is none with that id; true when it was added.
    public boolean ensureUser(long id, String name, long coins) {
        return update("ensureUser", "INSERT OR IGNORE INTO users(id, name, coins) VALUES(?, ?, ?)", id, name, coins) == 1;
    }

    public boolean hasUser(long id) {
        return queryLong("hasUser", 0, "SELECT COUNT(*) FROM users WHERE id = ?", id) > 0;
    }

    public String userName(long id) { return queryText("userName", "SELECT name FROM users WHERE id = ?", id); }

    public long coins(long user) { return queryLong("coins", 0, "SELECT coins FROM users WHERE id = ?", user); }

    public int points(long user) { return (int) queryLong("points", 0, "SELECT points FROM users WHERE id = ?", user); }

    public void addPoints(long user, int points) {
        update("addPoints", "UPDATE users SET points = points + ? WHERE id = ?", points, user);
    }

    // Grants (bonus round, coin packs) add to the balance.
    public void addCoins(long user, long coins, String what, String code) {
        transaction("addCoins", () -> {
            try (PreparedStatement p = prepare("UPDATE users SET coins = coins + ? WHERE id = ?", coins, user)) {
                p.executeUpdate();
            }
            try (PreparedStatement p = prepare("INSERT INTO ledger(user, what, code, coins) VALUES(?, ?, ?, ?)",
                     user, what, code == null ? "" : code, coins)) {
                p.executeUpdate();
            }
        });
    }

    // Takes the cost from the balance; refused (false, logged, nothing kept)
    // when the balance is below it or the user is unknown.
    public boolean charge(long user, long cost, String what, String code) {
        if (cost < 0) {
            Log.line("service: refused " + what + " " + code + ": negative cost " + cost);
            return false;
        }
        boolean[] done = {false};
        transaction("charge", () -> {
            int n;
            try (PreparedStatement p = prepare("UPDATE users SET coins = coins - ? WHERE id = ? AND coins >= ?", cost, user, cost)) {
                n = p.executeUpdate();
            }
            if (n == 1) {
                try (PreparedStatement p = prepare("INSERT INTO ledger(user, what, code, coins) VALUES(?, ?, ?, ?)",
                         user, what, code == null ? "" : code, -cost)) {
                    p.executeUpdate();
                }
                done[0] = true;
            }
        });
        if (!done[0]) Log.line("service: refused " + what + " " + code + " for user " + user + ": balance below " + cost);
        return done[0];
    }

    // The purchases and grants of a user, oldest first ("what code coins").
    public List<String> ledger(long user) {
        List<String> out = new ArrayList<>();
        try (PreparedStatement p = prepare("SELECT what, code, coins FROM ledger WHERE user = ? ORDER BY id", user);
             ResultSet r = p.executeQuery()) {
            while (r.next()) out.add(r.getString(1) + " " + r.getString(2) + " " + r.getLong(3));
        } catch (SQLException e) {
            Log.line("service: ledger: " + e.getMessage());
        }
        return out;
    }

    // Inventory -------------------------------------------------------------

    public int quantity(long user, String code) {
        return (int) queryLong("quantity", 0, "SELECT quantity FROM inventory WHERE user = ? AND code = ?", user, code);
    }

    public void addGood(long user, String code, int n) {
        if (code == null || code.isEmpty()) return;
        update("addGood", "INSERT INTO inventory(user, code, quantity) VALUES(?, ?, ?)"
            + " ON CONFLICT(user, code) DO UPDATE SET quantity = quantity + excluded.quantity", user, code, n);
    }

    // Takes one of a good; false when the user has none.
    public boolean takeGood(long user, String code) {
        return update("takeGood", "UPDATE inventory SET quantity = quantity - 1 WHERE user = ? AND code = ? AND quantity > 0",
            user, code) == 1;
    }

    // Mastery ---------------------------------------------------------------

    public void setMastery(long user, int category, int xp) {
        update("setMastery", "INSERT INTO mastery(user, category, xp) VALUES(?, ?, ?)"
            + " ON CONFLICT(user, category) DO UPDATE SET xp = excluded.xp", user, category, xp);
    }

    // The tutorial played to its end, once per user.
    public void finishTutorial(long user) {
        update("finishTutorial", "INSERT OR IGNORE INTO tutorial(user) VALUES(?)", user);
    }

    public boolean finishedTutorial(long user) {
        return queryLong("finishedTutorial", 0, "SELECT COUNT(*) FROM tutorial WHERE user = ?", user) > 0;
    }

    // Adds XP in a category (kept within an int).
    public void addMastery(long user, int category, int xp) {
        update("addMastery", "INSERT INTO mastery(user, category, xp) VALUES(?, ?, ?)"
            + " ON CONFLICT(user, category) DO UPDATE SET xp = MIN(xp + excluded.xp, 2147483647)", user, category, xp);
    }

    // The mastery document the library reads: category id -> {"mastery_xp": n}.
    public String masteryJson(long user) {
        StringBuilder b = new StringBuilder("{");
        try (PreparedStatement p = prepare("SELECT category, xp FROM mastery WHERE user = ? ORDER BY category", user);
             ResultSet r = p.executeQuery()) {
            while (r.next()) {
                if (b.length() > 1) b.append(',');
                b.append('"').append(r.getInt(1)).append("\":{\"mastery_xp\":").append(r.getInt(2)).append('}');
            }
        } catch (SQLException e) {
            Log.line("service: mastery: " + e.getMessage());
        }
        return b.append('}').toString();
    }

    // Gifts -----------------------------------------------------------------

    public void sendGift(long sender, long receiver, int prizeId) {
        update("sendGift", "INSERT INTO gifts(sender, receiver, prize) VALUES(?, ?, ?)", sender, receiver, prizeId);
    }

    public int pendingGifts(long receiver, long sender) {
        return (int) queryLong("pendingGifts", 0, "SELECT COUNT(*) FROM gifts WHERE receiver = ? AND sender = ?", receiver, sender);
    }

    // Removes the receiver's pending gifts from that sender and answers their
    // prize ids.
    public List<Integer> acceptGifts(long receiver, long sender) {
        List<Integer> out = new ArrayList<>();
        transaction("acceptGifts", () -> {
            try (PreparedStatement p = prepare("SELECT prize FROM gifts WHERE receiver = ? AND sender = ? ORDER BY id",
                     receiver, sender);
                 ResultSet r = p.executeQuery()) {
                while (r.next()) out.add(r.getInt(1));
            }
            try (PreparedStatement p = prepare("DELETE FROM gifts WHERE receiver = ? AND sender = ?", receiver, sender)) {
                p.executeUpdate();
            }
        });
        return out;
    }

    // Games -----------------------------------------------------------------

    // A new game; the creator has the first turn.
    public long createGame(long creator, long opponent, int kind, String data) {
        update("createGame", "INSERT INTO games(creator, opponent, kind, turn, data) VALUES(?, ?, ?, ?, ?)",
            creator, opponent, kind, creator, data);
        return queryLong("createGame", -1, "SELECT last_insert_rowid()");
    }

    public Game game(long id) {
        try (PreparedStatement p = prepare("SELECT id, creator, opponent, kind, turn, over, draw, winner, resigned, data"
                 + " FROM games WHERE id = ?", id);
             ResultSet r = p.executeQuery()) {
            return r.next() ? game(r) : null;
        } catch (SQLException e) {
            Log.line("service: game " + id + ": " + e.getMessage());
            return null;
        }
    }

    private static Game game(ResultSet r) throws SQLException {
        Game g = new Game();
        g.id = r.getLong(1);
        g.creator = r.getLong(2);
        g.opponent = r.getLong(3);
        g.kind = r.getInt(4);
        g.turn = r.getLong(5);
        g.over = r.getInt(6) != 0;
        g.draw = r.getInt(7) != 0;
        g.winner = r.getLong(8);
        g.resigned = r.getLong(9);
        String data = r.getString(10);
        g.data = data == null ? "" : data;
        return g;
    }

    // The games a user plays in, newest first.
    public List<Game> gamesOf(long user) {
        List<Game> out = new ArrayList<>();
        try (PreparedStatement p = prepare("SELECT id, creator, opponent, kind, turn, over, draw, winner, resigned, data"
                 + " FROM games WHERE creator = ? OR opponent = ? ORDER BY id DESC", user, user);
             ResultSet r = p.executeQuery()) {
            while (r.next()) out.add(game(r));
        } catch (SQLException e) {
            Log.line("service: games: " + e.getMessage());
        }
        return out;
    }

    public void setGameData(long game, String data) {
        update("setGameData", "UPDATE games SET data = ? WHERE id = ?", data == null ? "" : data, game);
    }

    public String gameObject(long game, String key) {
        return queryText("gameObject", "SELECT value FROM game_objects WHERE game = ? AND key = ?", game, key);
    }

    public boolean setGameObject(long game, String key, String value) {
        return update("setGameObject", "INSERT INTO game_objects(game, key, value) VALUES(?, ?, ?)"
            + " ON CONFLICT(game, key) DO UPDATE SET value = excluded.value", game, key, value == null ? "" : value) == 1;
    }

    public boolean removeGameObject(long game, String key) {
        return update("removeGameObject", "DELETE FROM game_objects WHERE game = ? AND key = ?", game, key) == 1;
    }

    public List<Move> moves(long game) {
        List<Move> out = new ArrayList<>();
        try (PreparedStatement p = prepare("SELECT idx, mover, kind, text FROM moves WHERE game = ? ORDER BY idx", game);
             ResultSet r = p.executeQuery()) {
            while (r.next()) {
                Move m = new Move();
                m.index = r.getInt(1);
                m.mover = r.getLong(2);
                m.kind = r.getInt(3);
                m.text = r.getString(4);
                out.add(m);
            }
        } catch (SQLException e) {
            Log.line("service: moves: " + e.getMessage());
        }
        return out;
    }

    // A move of the user whose turn it is; refused (logged) when the game is
    // over, unknown, or not that user's turn. An ordinary move passes the
    // turn; a draw or a game-over move ends the game.
    public boolean addMove(long gameId, long user, int kind, String text, long winner) {
        Game g = game(gameId);
        if (g == null || g.over || g.turn != user) {
            Log.line("service: refused a move of user " + user + " in game " + gameId
                + (g == null ? ": no such game" : g.over ? ": the game is over" : ": not that user's turn"));
            return false;
        }
        boolean[] done = {false};
        transaction("addMove", () -> {
            long next;
            try (PreparedStatement p = prepare("SELECT COALESCE(MAX(idx) + 1, 0) FROM moves WHERE game = ?", gameId);
                 ResultSet r = p.executeQuery()) {
                next = r.next() ? r.getLong(1) : 0;
            }
            try (PreparedStatement p = prepare("INSERT INTO moves(game, idx, mover, kind, text) VALUES(?, ?, ?, ?, ?)",
                     gameId, next, user, kind, text)) {
                p.executeUpdate();
            }
            try (PreparedStatement p = kind == MOVE_ORDINARY
                     ? prepare("UPDATE games SET turn = ? WHERE id = ?", g.other(user), gameId)
                     : prepare("UPDATE games SET over = 1, draw = ?, winner = ? WHERE id = ?",
                           kind == MOVE_DRAW ? 1 : 0, kind == MOVE_DRAW ? 0 : winner, gameId)) {
                p.executeUpdate();
            }
            done[0] = true;
        });
        return done[0];
    }

    // The user gives up: the game is over and the other player has won.
    public boolean resign(long gameId, long user) {
        Game g = game(gameId);
        if (g == null || g.over || (user != g.creator && user != g.opponent)) {
            Log.line("service: refused a resignation of user " + user + " in game " + gameId);
            return false;
        }
        return update("resign", "UPDATE games SET over = 1, resigned = ?, winner = ? WHERE id = ?",
            user, g.other(user), gameId) == 1;
    }

    // Pending moves ---------------------------------------------------------

    public String pending(long user, long game) {
        return queryText("pending", "SELECT state FROM pending WHERE user = ? AND game = ?", user, game);
    }

    public boolean savePending(long user, long game, String state) {
        return update("savePending", "INSERT INTO pending(user, game, state) VALUES(?, ?, ?)"
            + " ON CONFLICT(user, game) DO UPDATE SET state = excluded.state", user, game, state == null ? "" : state) == 1;
    }

    public boolean resetPending(long user, long game) {
        update("resetPending", "DELETE FROM pending WHERE user = ? AND game = ?", user, game);
        return true;
    }

    // -----------------------------------------------------------------------

    private interface Work {
        void run() throws SQLException;
    }

    private void transaction(String what, Work work) {
        try {
            db.setAutoCommit(false);
            try {
                work.run();
                db.commit();
            } catch (SQLException | RuntimeException e) {
                db.rollback();
                throw e;
            } finally {
                db.setAutoCommit(true);
            }
        } catch (SQLException e) {
            Log.line("service: " + what + ": " + e.getMessage());
        }
    }

    // Summary of a user's games for the lobby: id -> "your turn" and the like.
    public Map<Long, String> summary(long user) {
        Map<Long, String> out = new LinkedHashMap<>();
        for (Game g : gamesOf(user)) {
            String state;
            if (g.over) state = g.draw ? "draw" : g.winner == user ? "won" : "lost";
            else state = g.turn == user ? "your turn" : "their turn";
            out.put(g.id, state);
        }
        return out;
    }
}
