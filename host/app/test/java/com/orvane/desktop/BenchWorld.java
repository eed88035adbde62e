package com.orvane.desktop;

import java.nio.file.Files;
import java.nio.file.Path;

// For the desktop benchmark, which hosts this VM itself: a host over a fresh
// database with one game in which Ann has played the given move, opened for
// Bob (so the library replays it).
public final class BenchWorld {
    private BenchWorld() {}

    public static long open(String db, String content, String moveFile) throws Exception {
        GameService service = new GameService(Path.of(db));
        Host host = new Host(service, new Content(Path.of(content)), new long[] {1, 2}, new String[] {"Ann", "Bob"}, 1000);
        Host.install(host);
        long game = service.createGame(1, 2, 0, "{\"game_lang\":\"en\"}");
        if (!service.addMove(game, 1, GameService.MOVE_ORDINARY, Files.readString(Path.of(moveFile)), 0))
            throw new IllegalStateException("the move was refused");
        host.switchTo(2);
        host.setGame(game);
        return game;
    }
}
