#pragma once

#include <functional>

#include "base/Ref.h"

class GameScene;

// Owner of the full screens. The rest of the game reaches the game screen only
// through sharedController()->getGameScene().
class SceneController : public stage::Ref {
public:
    static SceneController* sharedController();
    ~SceneController() override;
    virtual bool init();

    virtual GameScene* getGameScene() const { return gameScene_; }
    virtual void setGameScene(GameScene* scene);
    virtual bool getIsShowingAcceptedGiftsConfirmationPopup() const { return showingGifts_; }
    virtual void setIsShowingAcceptedGiftsConfirmationPopup(bool v) { showingGifts_ = v; }

    // Replaces the game scene with a new one and runs it.
    void initGameScene();
    bool isGameSceneRunning() const;
    // Replaces the running scene with an empty one (leaving the game).
    void leaveGameScene();
    void reset() {}

    // Builds the game scene that initGameScene installs (tests install a
    // recording scene); none restores the default.
    using GameSceneFactory = std::function<GameScene*()>;
    void setGameSceneFactory(GameSceneFactory factory) { factory_ = std::move(factory); }

private:
    GameScene* gameScene_ = nullptr;
    bool showingGifts_ = false;
    bool gameSceneRunning_ = false;
    GameSceneFactory factory_;
};
