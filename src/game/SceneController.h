#pragma once

#include <functional>
#include <string>

#include "base/Ref.h"

class GameScene;
class StoreScene;

// Owner of the full screens. The rest of the game reaches the game screen only
// through sharedController()->getGameScene().
class SceneController : public stage::Ref {
public:
    static SceneController* sharedController();
    ~SceneController() override;
    virtual bool init();

    virtual GameScene* getGameScene() const { return gameScene_; }
    virtual void setGameScene(GameScene* scene);
    // The store scene, made on first use and kept.
    virtual StoreScene* getPrizesScene() const { return prizesScene_; }
    virtual void setPrizesScene(StoreScene* scene);
    virtual bool getIsShowingAcceptedGiftsConfirmationPopup() const { return showingGifts_; }
    virtual void setIsShowingAcceptedGiftsConfirmationPopup(bool v) { showingGifts_ = v; }

    // Replaces the game scene with a new one and runs it.
    void initGameScene();
    bool isGameSceneRunning() const;
    // Replaces the running scene with an empty one (leaving the game).
    void leaveGameScene();
    void reset() {}

    // Opens the store on a tab (an IAPType): pushed over a running game
    // scene, else in place of the running scene. A switch takes effect next
    // frame; a second call before then opens the tab without a second switch.
    virtual void openIAPMenuInGame(int iapType);
    // The host's report of accepted gifts (JSON: prize id -> count); shown on
    // the game scene when there is one and the text parses to something.
    void tryShowingGiftsAcceptedConfirmationLayerAndroid(const std::string& json);
    // The prizes and store scene, when it is shown.
    virtual bool isPrizeSceneRunning() const;
    // Running, or switched to at the next frame.
    bool isPrizeSceneRunningOrPending() const;
    // Closes the store's open dialog; true when it had one.
    virtual bool prizesSceneCanDismissPopup();
    // Back to the game under the store.
    virtual void popPrizesScene();
    virtual void resetPrizesScene();

    // The host's interface language as a sheet name part: two lower-case
    // letters, else "en" (logged when something else was refused).
    static std::string safeLanguageCode(const std::string& code);
    // The localized sheet of that language, or the English one (logged) when
    // the language has none.
    static void loadLocalizedSheet(const std::string& language);
    // Adds a sprite sheet to the sprite-frame cache.
    static void addSpriteFrames(const std::string& plist, const std::string& texture);
    // Stops every running action of the director.
    static void stopAllActions();
    // Design resolution shown whole (320 wide; 504 or 416 high).
    static void setDesignResolution(float width, float height);

    // Builds the game scene that initGameScene installs (tests install a
    // recording scene); none restores the default.
    using GameSceneFactory = std::function<GameScene*()>;
    void setGameSceneFactory(GameSceneFactory factory) { factory_ = std::move(factory); }

private:
    GameScene* gameScene_ = nullptr;
    StoreScene* prizesScene_ = nullptr;  // retained
    bool showingGifts_ = false;
    GameSceneFactory factory_;
};
