package com.orvane.desktop;

import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;
import java.util.Map;

// Stores a game given in the match tool's file format in a host database, each
// move sent through the game service as its mover's device sends it (a closing
// entry as the draw or game over the file records, a resignation last), and
// prints the stored game's id. With `run-host --export-game` it makes the
// host's own export of a known game:
//   java ... StoreGame GAME.json DB
public final class StoreGame {
    private StoreGame() {}

    static long id(Map<String, Object> o, String key) {
        Object v = o.get(key);
        return v instanceof Double ? ((Double) v).longValue() : 0;
    }

    public static void main(String[] args) throws Exception {
        if (args.length != 2) {
            System.err.println("usage: StoreGame GAME.json DB");
            System.exit(2);
        }
        Map<String, Object> game = Json.object(Json.parse(Files.readString(Path.of(args[0]))));
        long first = id(game, "player1"), second = id(game, "player2");
        String result = Json.text(game, "result");
        try (GameService service = new GameService(Path.of(args[1]))) {
            service.ensureUser(first, "Player 1", 1000);
            service.ensureUser(second, "Player 2", 1000);
            String data = Json.text(game, "game_data");
            long g = service.createGame(first, second, 0, data == null ? "" : data);
            List<Object> moves = Json.list(game.get("moves"));
            for (int i = 0; i < moves.size(); i++) {
                Map<String, Object> m = Json.object(moves.get(i));
                String text = Json.text(m, "data");
                boolean closing = text == null || text.isEmpty() || text.equals("(null)");
                int kind = !closing ? GameService.MOVE_ORDINARY
                    : "draw".equals(result) ? GameService.MOVE_DRAW : GameService.MOVE_GAME_OVER;
                if (!service.addMove(g, id(m, "sender"), kind, closing ? "" : text, id(game, "winner"))) {
                    System.err.println("StoreGame: the service refused entry " + i);
                    System.exit(1);
                }
            }
            long resigned = id(game, "resigned");
            if (resigned != 0 && !service.resign(g, resigned)) {
                System.err.println("StoreGame: the service refused the resignation");
                System.exit(1);
            }
            System.out.println(g);
        }
    }
}
