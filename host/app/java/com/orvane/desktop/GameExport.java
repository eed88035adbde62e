package com.orvane.desktop;

import java.util.List;

// One stored game in the match tool's file format (tools/matchtool/README.md):
// the game data text, the two players, whose turn, whether and how it ended,
// and the ordered moves with their movers. A closing move carries no text and
// goes out as "(null)", as the library reads it.
final class GameExport {
    private GameExport() {}

    // Null when there is no such game.
    static String json(GameService service, long id) {
        GameService.Game g = service.game(id);
        if (g == null) return null;
        StringBuilder out = new StringBuilder();
        out.append("{\n  \"game_id\": ").append(g.id)
            .append(",\n  \"game_data\": ").append(Json.quote(g.data))
            .append(",\n  \"player1\": ").append(g.creator)
            .append(",\n  \"player2\": ").append(g.opponent)
            .append(",\n  \"turn\": ").append(g.turn)
            .append(",\n  \"over\": ").append(g.over)
            .append(",\n  \"resigned\": ").append(g.resigned)
            .append(",\n  \"result\": ").append(Json.quote(g.draw ? "draw" : g.over ? "game_over" : "none"))
            .append(",\n  \"winner\": ").append(g.winner)
            .append(",\n  \"moves\": [");
        List<GameService.Move> moves = service.moves(id);
        for (int i = 0; i < moves.size(); i++) {
            GameService.Move m = moves.get(i);
            String text = m.kind == GameService.MOVE_ORDINARY && m.text != null ? m.text : "(null)";
            out.append(i == 0 ? "\n    " : ",\n    ")
                .append("{\"sender\": ").append(m.mover).append(", \"data\": ").append(Json.quote(text)).append("}");
        }
        out.append(moves.isEmpty() ? "]\n}\n" : "\n  ]\n}\n");
        return out.toString();
    }
}
