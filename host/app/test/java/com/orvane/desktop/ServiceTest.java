package com.orvane.desktop;

import com.orvane.qlframework.jni.QLBindings;
import com.orvane.tovi.jni.VantorBindings;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;

// The host's service behind the two bindings classes, against a fresh
// database in a temporary directory, called as the library calls it.
public final class ServiceTest {
    static final long ANN = 1, BOB = 2;
    static Path content;
    static Path dir;

    static final class Fixture implements AutoCloseable {
        final Path db;
        final GameService service;
        final Host host;
        final List<String> shell = new ArrayList<>();
        // Whose mastery the library was told to reload, in order.
        final List<Long> reloads = new ArrayList<>();
        // What the library's screen would say after the move.
        boolean endedOnScreen;

        Fixture() throws Exception { this(Files.createTempDirectory(dir, "db").resolve("tovi.db")); }

        Fixture(Path db) throws Exception {
            this.db = db;
            service = new GameService(db);
            host = new Host(service, new Content(content), new long[] {ANN, BOB}, new String[] {"Ann", "Bob"}, 1000);
            host.setShell(new Host.Shell() {
                @Override public void openGame(long id) { shell.add("open " + id + " as " + host.user()); }
                // As the desktop loop does: leaving a game whose end its mover stayed for hands the seat over.
                @Override public void showLobby() {
                    if (!host.handOverOnLeaving()) shell.add("lobby");
                }
                @Override public boolean gameEndedOnScreen() { return endedOnScreen; }
                @Override public void masteryChanged() { reloads.add(host.user()); }
                @Override public void showAcceptedGifts(String json) { shell.add("gifts " + json); }
            });
            Host.install(host);
        }

        // Opens a game for a user as the lobby does.
        long open(long user, long game) {
            host.switchTo(user);
            host.setGame(game);
            return game;
        }

        @Override public void close() { service.close(); }
    }

    public static void main(String[] args) throws Exception {
        content = Path.of(args[0]);
        dir = Files.createTempDirectory("tovi-service-test");
        Check c = new Check();

        c.test("a sent move is kept as the exact text with its mover, and passes the turn", () -> {
            String[] texts = {
                "{\"gameType\":0,\"guesses\":[]}",
                "{\"answer\":\"CRÈME FRAÎCHE\",\"emoji\":\"\uD83D\uDE00\",\"q\":\"\\\"\"}",
                "x".repeat(10_000),
                "not json at all",
            };
            try (Fixture f = new Fixture()) {
                long g = f.open(ANN, f.host.newGame(0));
                long mover = ANN;
                for (String t : texts) {
                    f.open(mover, g);
                    Check.truth(VantorBindings.isUsersTurn(g), "the mover has the turn");
                    QLBindings.sendMove(t, "");
                    Check.truth(!VantorBindings.isUsersTurn(g), "the turn passed");
                    mover = mover == ANN ? BOB : ANN;
                }
                Check.equal(texts.length, QLBindings.getMoveCount(), "moves");
                for (int i = 0; i < texts.length; i++) {
                    Check.equal(texts[i], QLBindings.getMoveData(i), "move " + i);
                    Check.equal(i % 2 == 0 ? ANN : BOB, QLBindings.getMoveUserId(i), "mover of " + i);
                }
            }
        });

        c.test("a move out of turn or after the game ended is refused and changes nothing", () -> {
            try (Fixture f = new Fixture()) {
                long g = f.host.newGame(0);  // Ann's game: her turn first
                f.open(BOB, g);
                QLBindings.sendMove("{\"by\":\"bob\"}", "");
                Check.equal(0, QLBindings.getMoveCount(), "a move out of turn");
                Check.truth(!f.host.hasQueued(), "a refused move queues nothing");
                f.open(ANN, g);
                QLBindings.sendDrawMove("", "");
                QLBindings.sendMove("{\"late\":1}", "");
                Check.equal(1, QLBindings.getMoveCount(), "only the closing move");
                Check.equal("(null)", QLBindings.getMoveData(0), "and it is the draw");
            }
        });

        c.test("a game exports in the match tool's file format, closing moves as (null)", () -> {
            try (Fixture f = new Fixture()) {
                long g = f.open(ANN, f.host.newGame(0));
                String first = "{\"userID\":\"1\",\"answer\":\"CR\u00c8ME \\\"x\\\"\"}\n";
                QLBindings.sendMove(first, "");
                f.open(BOB, g);
                QLBindings.sendMove("{\"m\":2}", "");
                f.open(ANN, g);
                QLBindings.sendGameOverMove(ANN, "", "");
                Map<String, Object> game = Json.object(Json.parse(GameExport.json(f.service, g)));
                Check.equal((double) g, ((Number) game.get("game_id")).doubleValue(), "game id");
                Check.equal((double) ANN, ((Number) game.get("player1")).doubleValue(), "player 1");
                Check.equal((double) BOB, ((Number) game.get("player2")).doubleValue(), "player 2");
                Check.equal(true, game.get("over"), "over");
                Check.equal("game_over", game.get("result"), "result");
                Check.equal((double) ANN, ((Number) game.get("winner")).doubleValue(), "winner");
                List<Object> moves = Json.list(game.get("moves"));
                Check.equal(3, moves.size(), "moves");
                String[] texts = {first, "{\"m\":2}", "(null)"};
                long[] movers = {ANN, BOB, ANN};
                for (int i = 0; i < 3; i++) {
                    Map<String, Object> m = Json.object(moves.get(i));
                    Check.equal(texts[i], m.get("data"), "text of " + i);
                    Check.equal((double) movers[i], ((Number) m.get("sender")).doubleValue(), "mover of " + i);
                }
                Check.equal(null, GameExport.json(f.service, g + 100), "no such game");
            }
        });

        c.test("a closing move reads as (null), as an index past the end does", () -> {
            try (Fixture f = new Fixture()) {
                long g = f.open(ANN, f.host.newGame(0));
                QLBindings.sendMove("{\"m\":1}", "");
                f.open(BOB, g);
                QLBindings.sendGameOverMove(BOB, "", "");
                Check.equal(2, QLBindings.getMoveCount(), "moves");
                Check.equal("(null)", QLBindings.getMoveData(1), "closing move");
                Check.equal("(null)", QLBindings.getMoveData(2), "past the end");
                Check.equal("(null)", QLBindings.getMoveData(-1), "negative index");
                Check.equal(GameService.MOVE_GAME_OVER, QLBindings.getMoveType(1), "its type");
            }
        });

        c.test("how a game ends: draw, a winner, a resignation", () -> {
            // {how, expected over, draw, winner as seen by Ann, winner as seen by Bob, resigned}
            String[] hows = {"draw", "winner ann", "winner bob", "ann resigns", "bob resigns"};
            for (String how : hows) {
                try (Fixture f = new Fixture()) {
                    long g = f.open(ANN, f.host.newGame(0));
                    QLBindings.sendMove("{\"m\":1}", "");
                    f.open(BOB, g);
                    long expectWinner = 0, expectResigned = 0;
                    switch (how) {
                        case "draw": QLBindings.sendDrawMove("", ""); break;
                        case "winner ann": QLBindings.sendGameOverMove(ANN, "", ""); expectWinner = ANN; break;
                        case "winner bob": QLBindings.sendGameOverMove(BOB, "", ""); expectWinner = BOB; break;
                        case "ann resigns":
                            f.open(ANN, g);
                            VantorBindings.resignGame();
                            expectWinner = BOB;
                            expectResigned = ANN;
                            break;
                        default:
                            VantorBindings.resignGame();
                            expectWinner = ANN;
                            expectResigned = BOB;
                    }
                    for (long viewer : new long[] {ANN, BOB}) {
                        f.open(viewer, g);
                        Check.truth(QLBindings.isGameOver(), how + ": over");
                        Check.equal(how.equals("draw"), QLBindings.isGameDraw(), how + ": draw");
                        Check.equal(expectWinner == ANN, QLBindings.isGameWon(ANN), how + ": Ann won");
                        Check.equal(expectWinner == BOB, QLBindings.isGameWon(BOB), how + ": Bob won");
                        Check.equal(expectResigned, VantorBindings.resignedUserInGame(g), how + ": resigned");
                        Check.truth(!VantorBindings.isUsersTurn(g), how + ": nobody's turn");
                    }
                }
            }
        });

        c.test("purchases charge what the store asks, and are refused beyond the balance", () -> {
            // {what, code, cost, good granted (or "")}
            String[][] table = {
                {"vowel", "E", "25", ""},
                {"powerup", "bomb", "50", ""},
                {"powerup", "bomb2", "100", ""},
                {"powerup", "spin_again3", "60", ""},
                {"prize", "com.orvane.tovi.prizes.star", "400", "com.orvane.tovi.prize.star"},
                {"category", "com.orvane.tovi.categoryitem.jobs", "300", "com.orvane.tovi.category.jobs"},
                {"hint", "com.orvane.tovi.ugc.hint1", "0", ""},
                {"shuffle", "", "10", ""},
                {"customHint", "", "20", ""},
                {"customShuffle", "", "10", ""},
            };
            for (String[] row : table) {
                for (long balance : new long[] {1000, Long.parseLong(row[2]) - 1}) {
                    if (balance < 0) continue;
                    try (Fixture f = new Fixture()) {
                        f.open(ANN, f.host.newGame(0));
                        f.service.addCoins(ANN, balance - 1000, "test", "");
                        buy(row[0], row[1]);
                        boolean enough = balance >= Long.parseLong(row[2]);
                        String label = row[0] + " " + row[1] + " with " + balance;
                        Check.equal(enough ? balance - Long.parseLong(row[2]) : balance, VantorBindings.getUserCoins(), label + ": coins");
                        if (!row[3].isEmpty())
                            Check.equal(enough, VantorBindings.isGoodInInventory(row[3]), label + ": granted");
                        f.open(BOB, f.host.game());
                        Check.equal(1000L, VantorBindings.getUserCoins(), label + ": the other player's coins");
                    }
                }
            }
        });

        c.test("a coin pack comes from the simulated store, and bonus grants add coins and prizes", () -> {
            try (Fixture f = new Fixture()) {
                f.open(ANN, f.host.newGame(0));
                VantorBindings.purchaseCoinPack("com.orvane.tovi.coins.pack1");
                Check.equal(1200L, VantorBindings.getUserCoins(), "pack of 200");
                VantorBindings.purchaseCoinPack("com.orvane.tovi.coins.none");
                Check.equal(1200L, VantorBindings.getUserCoins(), "an unknown pack grants nothing");
                VantorBindings.grantBonusRoundCoins(75);
                VantorBindings.grantBonusRoundCoinsAndPrize(25, "com.orvane.tovi.prize.globe");
                Check.equal(1300L, VantorBindings.getUserCoins(), "bonus coins");
                Check.equal(1, VantorBindings.getQuantityOfGoodInInventory("com.orvane.tovi.prize.globe"), "prize");
                Check.truth(f.service.ledger(ANN).contains("coinpack com.orvane.tovi.coins.pack1 200"), "the ledger names the pack");
            }
        });

        c.test("the pending move is kept per user and per game until reset", () -> {
            try (Fixture f = new Fixture()) {
                long g1 = f.open(ANN, f.host.newGame(0));
                long g2 = f.host.newGame(0);
                Check.equal("", VantorBindings.getClientGameData(g1), "nothing saved yet");
                Check.truth(VantorBindings.saveGameStateLocally(g1, "{\"ann\":1}"), "saved");
                VantorBindings.saveGameStateLocally(g2, "{\"ann\":2}");
                f.open(BOB, g1);
                Check.equal("", VantorBindings.getClientGameData(g1), "Bob's is his own");
                VantorBindings.saveGameStateLocally(g1, "{\"bob\":1}");
                f.open(ANN, g1);
                Check.equal("{\"ann\":1}", VantorBindings.getClientGameData(g1), "Ann's, game 1");
                Check.equal("{\"ann\":2}", VantorBindings.getClientGameData(g2), "Ann's, game 2");
                Check.truth(VantorBindings.resetClientGameData(g1), "reset");
                Check.equal("", VantorBindings.getClientGameData(g1), "after reset");
                f.open(BOB, g1);
                Check.equal("{\"bob\":1}", VantorBindings.getClientGameData(g1), "Bob's survives Ann's reset");
            }
        });

        c.test("the database is made on first run and keeps games, coins and pending moves for the next", () -> {
            Path db = dir.resolve("kept").resolve("sub").resolve("tovi.db");
            long g;
            try (Fixture f = new Fixture(db)) {
                g = f.open(ANN, f.host.newGame(0));
                QLBindings.sendMove("{\"first\":1}", "");
                VantorBindings.purchaseVowel("A");
                f.open(BOB, g);
                VantorBindings.saveGameStateLocally(g, "{\"half\":1}");
            }
            Check.truth(Files.exists(db), "the file exists");
            try (Fixture f = new Fixture(db)) {
                f.open(BOB, g);
                Check.equal("{\"first\":1}", QLBindings.getMoveData(0), "move");
                Check.truth(VantorBindings.isUsersTurn(g), "Bob's turn");
                Check.equal("{\"half\":1}", VantorBindings.getClientGameData(g), "Bob's pending move");
                f.open(ANN, g);
                Check.equal(975L, VantorBindings.getUserCoins(), "Ann's coins after a vowel");
            }
        });

        c.test("a file that is not a database is refused with the reason, and left as it was", () -> {
            Path bad = Files.createTempDirectory(dir, "bad").resolve("tovi.db");
            Files.writeString(bad, "these are not the bytes of a database\n".repeat(200));
            String before = Files.readString(bad);
            try {
                new GameService(bad).close();
                throw new Check.Failure("opened");
            } catch (java.sql.SQLException e) {
                Check.truth(e.getMessage().contains("not a database"), e.getMessage());
            }
            Check.equal(before, Files.readString(bad), "the file is untouched");
        });

        c.test("host reactions wait for the frame: the hot-seat switch and reopening after a move", () -> {
            try (Fixture f = new Fixture()) {
                long g = f.open(ANN, f.host.newGame(0));
                QLBindings.sendMove("{\"m\":1}", "");
                Check.equal(0, f.shell.size(), "nothing ran inside the call");
                Check.equal(ANN, QLBindings.getUserId(), "still Ann inside the call");
                f.host.runQueued();
                Check.equal(List.of("open " + g + " as " + BOB), f.shell, "Bob's device opens the game");
                Check.equal(BOB, QLBindings.getUserId(), "Bob took the seat");
                QLBindings.returnToGameList();
                Check.equal(1, f.shell.size(), "the lobby waits for the frame too");
                f.host.runQueued();
                Check.equal("lobby", f.shell.get(1), "then the lobby");
            }
        });

        c.test("after a move that ends the game on the mover's screen the seat changes only when the mover leaves", () -> {
            try (Fixture f = new Fixture()) {
                // The match-winning solve: Bob's screen shows the end (bonus round).
                long g = f.open(ANN, f.host.newGame(0));
                QLBindings.sendMove("{\"ann\":1}", "");
                f.host.runQueued();
                Check.equal(List.of("open " + g + " as " + BOB), f.shell, "an ordinary move hands over at once");
                f.endedOnScreen = true;
                QLBindings.sendMove("{\"bob wins\":1}", "");
                f.host.runQueued();
                Check.equal(1, f.shell.size(), "Bob stays for the end of the match");
                Check.equal(BOB, QLBindings.getUserId(), "Bob still has the seat");
                VantorBindings.grantBonusRoundCoins(40);
                Check.equal(1040L, f.service.coins(BOB), "the bonus is Bob's");
                QLBindings.returnToGameList();
                f.host.runQueued();
                Check.equal(List.of("open " + g + " as " + BOB, "open " + g + " as " + ANN), f.shell, "OK: Ann opens the game, no lobby");
                // Ann's device closes the game: she sees the result first, whatever the screen says.
                f.endedOnScreen = false;
                QLBindings.sendGameOverMove(BOB, "", "");
                f.host.runQueued();
                Check.equal(2, f.shell.size(), "Ann stays for the result");
                Check.truth(f.host.handOverPending(), "the hand-over waits");
                // Play again: the finished game goes to Bob first; the rematch waits in the lobby.
                VantorBindings.rematch();
                f.host.runQueued();
                Check.equal("open " + g + " as " + BOB, f.shell.get(2), "Bob opens the finished game");
                Check.equal(3, f.shell.size(), "and nothing else opened");
                Check.truth(!f.host.handOverPending(), "nothing waits any more");
                Check.equal(2, f.service.gamesOf(ANN).size(), "the rematch was made");
                QLBindings.returnToGameList();
                f.host.runQueued();
                Check.equal("lobby", f.shell.get(3), "leaving now shows the lobby");
            }
        });

        c.test("mastery grows by the points a regular move earned, in its round's category, and the library reloads it after the frame", () -> {
            String round = "{\"gameType\":0,\"round_phrase\":{\"answer\":\"QUIZ\",\"category_id\":%d},\"user_points\":%s}";
            String plain = "{\"gameType\":%d,\"round_phrase\":null,\"user_points\":%s}";
            try (Fixture f = new Fixture()) {
                long g = f.open(ANN, f.host.newGame(0));
                // {mover, text, category, the mover's XP there after}
                Object[][] table = {
                    {ANN, String.format(round, 4, "300"), 4, 300},
                    {BOB, String.format(plain, 0, "120"), 4, 120},      // the round's category from the earlier move
                    {ANN, String.format(round, 1, "50"), 1, 170},       // 120 from the sample set, then 50
                    {BOB, String.format(plain, 0, "0"), 1, 120},   // nothing earned
                    {ANN, String.format(plain, 0, "-40"), 1, 170},      // a lost spin earns nothing back
                    {BOB, String.format(plain, 1, "90"), 1, 120},       // a custom-phrase move
                    {ANN, "{not json", 1, 170},
                    {BOB, String.format(plain, 0, "1e12"), 1, Integer.MAX_VALUE},  // kept within an int
                };
                for (Object[] row : table) {
                    long mover = (Long) row[0];
                    f.open(mover, g);
                    f.reloads.clear();
                    QLBindings.sendMove((String) row[1], "");
                    Check.equal(List.of(), f.reloads, "nothing inside the call: " + row[1]);
                    Map<String, Object> xp = Json.object(Json.parse(f.service.masteryJson(mover)));
                    Check.equal((int) row[3], Json.number(Json.object(xp.get(String.valueOf(row[2]))), "mastery_xp"), "XP after " + row[1]);
                    f.host.runQueued();
                    Check.equal(List.of(mover == ANN ? BOB : ANN), f.reloads, "the library reloads for the next player");
                }
                // A game whose moves name no category grows nothing.
                long other = f.open(ANN, f.host.newGame(0));
                String before = f.service.masteryJson(ANN);
                QLBindings.sendMove(String.format(plain, 0, "80"), "");
                Check.equal(before, f.service.masteryJson(ANN), "no category, no XP (game " + other + ")");
                f.host.runQueued();
                // The mover who stays in the seat for the match's end has it reloaded too.
                f.endedOnScreen = true;
                f.open(BOB, other);
                f.shell.clear();
                f.reloads.clear();
                QLBindings.sendMove(String.format(round, 2, "10"), "");
                f.host.runQueued();
                Check.equal(List.of(), f.shell, "Bob keeps the seat");
                Check.equal(List.of(BOB), f.reloads, "and his own XP is reloaded");
            }
        });

        c.test("the tutorial's end is kept for the user who played it, and across runs", () -> {
            Path db;
            try (Fixture f = new Fixture()) {
                db = f.db;
                f.open(BOB, Host.TUTORIAL_GAME);
                Check.truth(!f.service.finishedTutorial(BOB), "not before");
                VantorBindings.trackFinishTutorial();
                VantorBindings.trackFinishTutorial();
                Check.truth(f.service.finishedTutorial(BOB), "Bob finished it");
                Check.truth(!f.service.finishedTutorial(ANN), "Ann did not");
            }
            try (Fixture again = new Fixture(db)) {
                Check.truth(again.service.finishedTutorial(BOB), "kept in the database");
            }
        });

        c.test("gifts wait for their receiver, go to the inventory when accepted, and are confirmed after the frame", () -> {
            try (Fixture f = new Fixture()) {
                f.open(ANN, f.host.newGame(0));
                VantorBindings.sendGiftingRequest(17, (int) BOB);
                VantorBindings.sendGiftingRequest(17, (int) BOB);
                VantorBindings.sendGiftingRequest(999, (int) BOB);  // no such prize
                f.open(BOB, f.host.game());
                Check.equal(3, VantorBindings.getNumberOfPendingGiftsFromUser((int) ANN), "pending");
                VantorBindings.acceptGiftsFromSender((int) ANN);
                Check.equal(0, VantorBindings.getNumberOfPendingGiftsFromUser((int) ANN), "none left");
                Check.equal(2, VantorBindings.getQuantityOfGoodInInventory("com.orvane.tovi.prize.golden_wheel"), "two wheels");
                Check.equal(0, f.shell.size(), "not shown inside the call");
                f.host.runQueued();
                Check.equal(List.of("gifts {\"17\":2}"), f.shell, "confirmation");
            }
        });

        c.test("texts come in the host's language for every key, and a name goes in as text", () -> {
            try (Fixture f = new Fixture()) {
                f.open(ANN, f.host.newGame(0));
                String[] keys = {"RoundX", "FTUEPhrase1", "FTUECategory1", "FTUE_TapSpin", "ItsYourTurn", "Computer"};
                for (String lang : new String[] {"en", "fr"}) {
                    f.host.setLanguage(lang);
                    Check.equal(lang, VantorBindings.getCurrUILanguageID(), "language");
                    for (String k : keys) {
                        Check.truth(f.host.content.hasText(lang, k), lang + " has " + k);
                        Check.truth(!VantorBindings.getLocalizationOverrideFor(k).isEmpty(), lang + " " + k);
                    }
                }
                f.host.setLanguage("en");
                Check.equal("%d %s resigned", VantorBindings.getLocalizationOverrideFor("XResigned", "%d %s"), "a name with % stays text");
                Check.equal("It's Bob's turn", VantorBindings.getLocalizationOverrideFor("ItsPlayerNameTurn", "Bob"), "filled");
                Check.equal("NoSuchKey", VantorBindings.getLocalizationOverrideFor("NoSuchKey"), "a missing key shows itself");
            }
        });

        c.test("content and mastery come from the sample set", () -> {
            try (Fixture f = new Fixture()) {
                f.open(ANN, f.host.newGame(0));
                Check.truth(VantorBindings.getProtoDataForType(1).contains("point_meter_length"), "global settings");
                Check.truth(VantorBindings.getProtoDataForType(2).contains("protos"), "wheels");
                Check.truth(!VantorBindings.getPhrasesFromFile("phrases_en.json").isEmpty(), "phrases");
                Check.equal("", VantorBindings.getPhrasesFromFile("../global.json"), "only phrase files are served");
                Check.equal(8, VantorBindings.loadCategoryGoods().length, "categories");
                Check.truth(VantorBindings.loadPowerUpItems().length >= 12, "power-ups");
                Check.truth(VantorBindings.loadUGCHintItems()[0] instanceof com.orvane.tovi.jni.UGCHintItem, "hint items");
                Check.equal("{\"1\":{\"mastery_xp\":120},\"2\":{\"mastery_xp\":350},\"5\":{\"mastery_xp\":40}}",
                    VantorBindings.getMasteryData(), "a new user's mastery");
                Check.equal("{\"game_lang\":\"en\"}", QLBindings.getGameData(), "game data");
            }
        });

        c.test("categories: public ones granted once, items offered while one of their categories is missing", () -> {
            try (Fixture f = new Fixture()) {
                f.open(ANN, f.host.newGame(0));
                VantorBindings.grantPublicCategories();
                VantorBindings.grantPublicCategories();
                Check.equal(1, VantorBindings.getQuantityOfGoodInInventory("com.orvane.tovi.category.sayings"), "once");
                Check.truth(VantorBindings.shouldOfferItemForPurchase("com.orvane.tovi.categoryitem.jobs"), "offered");
                VantorBindings.purchaseCategory("com.orvane.tovi.categoryitem.jobs");
                Check.truth(!VantorBindings.shouldOfferItemForPurchase("com.orvane.tovi.categoryitem.jobs"), "owned");
                VantorBindings.grantBonusRoundCoinsAndPrize(0, "com.orvane.tovi.prize.golden_wheel");
                Check.equal(1, VantorBindings.getPrizesToConsume("com.orvane.tovi.category.sayings").length, "owned prize of the category");
                VantorBindings.unlockCategory("com.orvane.tovi.category.house", new String[] {"com.orvane.tovi.prize.golden_wheel"});
                Check.truth(VantorBindings.isGoodInInventory("com.orvane.tovi.category.house"), "unlocked");
                Check.equal(0, VantorBindings.getQuantityOfGoodInInventory("com.orvane.tovi.prize.golden_wheel"), "prize consumed");
            }
        });

        System.exit(c.finish());
    }

    static void buy(String what, String code) {
        switch (what) {
            case "vowel": VantorBindings.purchaseVowel(code); break;
            case "powerup": VantorBindings.purchasePowerUp(code); break;
            case "prize": VantorBindings.purchasePrize(code); break;
            case "category": VantorBindings.purchaseCategory(code); break;
            case "hint": VantorBindings.purchaseUGCHint(code); break;
            case "shuffle": VantorBindings.purchaseCategoryShuffle(); break;
            case "customHint": VantorBindings.purchaseCustomUGCHint(); break;
            default: VantorBindings.purchaseCustomUGCShuffle();
        }
    }
}
