#pragma once

#include <string>
#include <vector>

namespace stage {
class Array;
}  // namespace stage

// What the catalogues need from the match in progress, in one place. The
// match controller answers through a Source; without one installed there is
// no game in progress.
class ContentGameLink {
public:
    class Source {
    public:
        virtual ~Source() = default;
        virtual bool availableGameCategoryIds(std::vector<int>& out) = 0;
        virtual std::string currentGameLanguage() = 0;
        virtual int currentRound() = 0;
        virtual int powerUpsUsedInMove(int type) = 0;
        virtual void tryShowPromoBonus(stage::Array* categories) = 0;
    };

    // Installs the source (null: none); returns the previous one.
    static Source* install(Source* source);

    // The ids of categories not yet played in the current game; false when no
    // game is open.
    static bool availableGameCategoryIds(std::vector<int>& out);
    // The current game's language ("" without a game) and round (0 without one).
    static std::string currentGameLanguage();
    static int currentRound();
    // How many power-ups of a type (a PowerUpType code) the move being played has
    // used.
    static int powerUpsUsedInMove(int type);
    // Offers the promotional bonus for the categories the host reported.
    static void tryShowPromoBonus(stage::Array* categories);

private:
    static Source*& installed();
};
