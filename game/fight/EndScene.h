// The result screen laid over a finished fight: the outcome, stars, best combo, unlocks and the way on.
#pragma once

#include <cstdint>

#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"
#include "game/fight/ENDSCENEMOD.h"

namespace eng {
class ImageView;
}

// Added by the fight as its own child; the fight under it stays frozen until a button replaces the
// scene. Passing a challenge level advances and saves the progress here (LevelPass). A versus fight's
// result names the winner (or a draw) with "rematch" and "menu": no stars, combo, unlocks or saves.
class EndScene : public eng::Layer {
public:
    // The screen for `mode` with `score` stars (1..3; 0 for a defeat) and the fight's best combo;
    // auto-released, or nullptr when the layer cannot be set up.
    static EndScene* myCreate(ENDSCENEMOD mode, int score, int maxComboNum);
    ~EndScene() override;
    // Sound, layout, the mode's widgets, then "Game Over" to the host.
    bool init() override;

    // Every button's handler, told apart by tag: 5 next fight or menu, 6 challenge select, 7 main menu,
    // 8 a new versus screen, 9 the same two heroes fight again. Acts when the touch ends on the button.
    void ButtonTouchCallBack(eng::Widget* sender, eng::TouchEventType type);
    // Levels 1..3: next level, the level's two heroes unlocked, saved. Level 4: back to level 1, saved.
    // Always empties the team.
    void LevelPass();
    // On "level clear" (CHALLENGE_PASS) the level pass, once, whichever way the screen is left (its
    // "continue" or the back key); nothing in the other modes.
    void applyPass();
    // Animates one, two or three stars and hides the rest.
    void getStars();
    // Drops the star from eight times its size to 0.8 in one second, fading in over the first half.
    void StarsAction(eng::Widget* star);

    static constexpr int kTagContinue = 5;
    static constexpr int kTagPassContinue = 6;
    static constexpr int kTagMenu = 7;
    static constexpr int kTagRestart = 8;
    static constexpr int kTagRematch = 9;

    eng::Widget* rootWidget = nullptr;
    ENDSCENEMOD mode = NORMAL_WIN;
    int32_t score = 0;
    int32_t maxComboNum = 0;
    bool isPassApplied = false;

protected:
    EndScene() = default;

private:
    void attachButton(const char* name, int tag);
    void showCombo();
    void showUnlocks();
};
