// Writes the layouts as JSON with keys in a fixed order. Positions are design points (800 x 480, y up);
// every layout's root is a full-screen panel at (0, 0). Overlays (pause, results) dim the fight and swallow
// every touch, so nothing beneath them can be pressed.
#include "tools/assetgen/screens/Layouts.h"

#include <nlohmann/json.hpp>

#include <string>

#include "game/assets/AssetCatalog.h"
#include "tools/assetgen/screens/UiPictures.h"

namespace screens {

namespace {

using J = nlohmann::ordered_json;

J pair(double a, double b) {
    return J::array({a, b});
}

J widget(const char* kind, const std::string& name, double x, double y) {
    J w;
    w["kind"] = kind;
    w["name"] = name;
    w["position"] = pair(x, y);
    return w;
}

J root(const std::string& name) {
    J w = widget("panel", name, 0, 0);
    w["size"] = pair(800, 480);
    return w;
}

// A full-screen dimmed panel that claims and swallows every touch.
J overlayRoot(const std::string& name, int dim) {
    J w = root(name);
    w["backgroundColor"] = J::array({8, 4, 10});
    w["backgroundOpacity"] = dim;
    w["touchEnabled"] = true;
    w["swallow"] = true;
    return w;
}

J picture(const std::string& name, const std::string& path, double x, double y) {
    J w = widget("picture", name, x, y);
    w["picture"] = path;
    return w;
}

J image(const std::string& name, const std::string& path, double x, double y) {
    J w = widget("image", name, x, y);
    w["picture"] = path;
    return w;
}

J button(const std::string& name, const std::string& normal, double x, double y, bool pressedLook = true) {
    J w = widget("button", name, x, y);
    w["normal"] = normal + ".png";
    if (pressedLook) w["pressed"] = normal + "_down.png";
    return w;
}

J zone(const std::string& name, double x0, double y0, double x1, double y1) {
    J w = widget("panel", name, x0, y0);
    w["size"] = pair(x1 - x0, y1 - y0);
    w["swallow"] = false;
    return w;
}

std::string text(const J& root, const std::string& note) {
    J file;
    file["format"] = "ui-layout";
    file["version"] = 1;
    file["_note"] = note;
    file["root"] = root;
    return file.dump(2) + "\n";
}

std::string mainMenu() {
    J r = root("MainScene");
    r["backgroundPicture"] = "MainScene/MainSceneBg.jpg";
    J& c = r["children"] = J::array();
    c.push_back(picture("title", "MainScene/title.png", 400, 362));
    c.push_back(button("start", "MainScene/start", 400, 196));
    c.push_back(button("challenge", "MainScene/challenge", 400, 104));
    // Under the two mode buttons, so the focus goes start, challenge, versus going down.
    c.push_back(button("versus", "MainScene/versus", 400, 31));
    // The switches show their "on" pictures; the menu swaps in l2.png / y2.png for a switch that is off.
    J music = widget("button", "bgMusic", 694, 436);
    music["normal"] = game::kMusicOnPicture;
    c.push_back(music);
    J sound = widget("button", "sound", 762, 436);
    sound["normal"] = game::kSoundOnPicture;
    c.push_back(sound);
    // Top left, away from the mode buttons, so that "start" stays nearest the middle (the first focus).
    c.push_back(button("controls", "MainScene/controls", 95, 440));
    return text(r,
                "main menu: title art, the two mode buttons and versus, the music and sound switches, the "
                "controls editor");
}

std::string fightHud() {
    using namespace ui;
    J r = root("FightScene");
    J& c = r["children"] = J::array();
    // Player on the left, computer on the right; bars fill from the outer edge toward the middle.
    struct Side {
        const char* who;
        double sign, outer;
        const char* face;
    };
    for (const Side& s : {Side{"player", 1, 0, "touxiang1"}, Side{"AI", -1, 800, "touxiang2"}}) {
        const std::string who = s.who;
        const double portraitX = s.outer + s.sign * 46;
        const double barX = s.outer + s.sign * 94;
        const double frameX = s.outer + s.sign * 88;
        const J anchor = s.sign > 0 ? pair(0, 0.5) : pair(1, 0.5);
        const char* dir = s.sign > 0 ? "leftToRight" : "rightToLeft";
        c.push_back(picture(who + "Frame", "FightScene/portraitFrame.png", portraitX, 436));
        J face =
            image(s.face, s.sign > 0 ? "SelectScene/Hero/r1.png" : "SelectScene/Hero/r2.png", portraitX, 436);
        // A fixed size (not a scale), so that mirroring by a scale of -1 keeps the portrait in its frame.
        face["size"] = pair(72, 72);
        c.push_back(face);
        J hpFrame = picture(who + "HpFrame", "FightScene/hpFrame.png", frameX, 450);
        hpFrame["anchor"] = anchor;
        c.push_back(hpFrame);
        J hp = widget("loadingBar", who + "Hp", barX, 450);
        hp["picture"] = "FightScene/hpBar.png";
        hp["anchor"] = anchor;
        hp["direction"] = dir;
        c.push_back(hp);
        J mpFrame = picture(who + "MpFrame", "FightScene/mpFrame.png", frameX, 424);
        mpFrame["anchor"] = anchor;
        c.push_back(mpFrame);
        J mp = widget("loadingBar", who + "Mp", barX, 424);
        mp["picture"] = "FightScene/mpBar.png";
        mp["anchor"] = anchor;
        mp["direction"] = dir;
        mp["percent"] = 0;
        c.push_back(mp);
        for (int k = 1; k <= 2; ++k) {
            const double x = s.outer + s.sign * (94 + kMpBarW + 23 + 26 * (k - 1));
            c.push_back(picture(who + "MpSlot" + std::to_string(k), "FightScene/chargeSlot.png", x, 424));
            c.push_back(image(who + "MpFull" + std::to_string(k), "FightScene/charge.png", x, 424));
        }
    }
    // Greyed while the intro runs (the fight disables it until then).
    J pause = button("pause", "FightScene/pause", 400, 446);
    pause["disabled"] = "FightScene/pause_off.png";
    c.push_back(pause);
    // The combo counter: digits with the word above them; the word is a child so that it shows, hides and
    // pulses with the number.
    J combo = widget("digitLabel", "comboNum", 30, 330);
    combo["anchor"] = pair(0, 0.5);
    combo["charMap"] = "FightScene/comboDigits.png";
    combo["glyphWidth"] = kComboGlyphW;
    combo["glyphHeight"] = kComboGlyphH;
    combo["firstChar"] = "0";
    combo["text"] = "0";
    J word = picture("comboPicture", "FightScene/combo.png", 0, kComboGlyphH - 4);
    word["anchor"] = pair(0, 0);
    combo["children"] = J::array({word});
    c.push_back(combo);
    return text(r,
                "fight HUD: portraits, health and energy bars, special charges, pause button, combo counter");
}

std::string controller() {
    using namespace pad;
    J r = root("ControllerScene");
    J& c = r["children"] = J::array();
    // The pad: a direct child of the root (which sits unscaled at the origin), so its parent space is the
    // screen. Its children live in the pad's own space, 0..192 on both axes.
    J padW = picture("moveBg", "ControllerScene/pad.png", kCentreX, kCentreY);
    padW["swallow"] = false;
    J& kids = padW["children"] = J::array();
    const double lo = -kReach, c1 = kCell, c2 = 2 * kCell, hi = 3 * kCell + kReach;
    // The eight outer cells of a 3 x 3 grid over the pad, reaching past the rim so that the dragged knob
    // (always on the rim) lies inside one; the straight zones keep to their middle cells.
    kids.push_back(zone("up", c1, c2, c2, hi));
    kids.push_back(zone("down", c1, lo, c2, c1));
    kids.push_back(zone("right", c2, c1, hi, c2));
    kids.push_back(zone("left", lo, c1, c1, c2));
    kids.push_back(zone("right_up", c2, c2, hi, hi));
    kids.push_back(zone("right_down", c2, lo, hi, c1));
    kids.push_back(zone("left_up", lo, c2, c1, hi));
    kids.push_back(zone("left_down", lo, lo, c1, c1));
    J knob = picture("yuan", "ControllerScene/knob.png", 1.5 * kCell, 1.5 * kCell);
    knob["zOrder"] = 1;
    kids.push_back(knob);
    c.push_back(padW);
    // Action buttons, bottom right, thumb-sized, staggered: light and heavy below, kick and guard above.
    struct Btn {
        const char* name;
        double x, y;
    };
    for (const Btn& b :
         {Btn{"qingji", 585, 68}, Btn{"zhongji", 695, 68}, Btn{"ti", 640, 172}, Btn{"fangyu", 750, 172}}) {
        J w = button(b.name, std::string("ControllerScene/") + b.name, b.x, b.y);
        w["opacity"] = 235;
        c.push_back(w);
    }
    c.push_back(button("fight", "ControllerScene/fightButton", 700, 424));
    c.push_back(picture("introduce", "ControllerScene/introduce.png", 250, 412));
    c.push_back(picture("guideMoveIntroduce", "ControllerScene/guideMove.png", kCentreX, 262));
    c.push_back(picture("guideAtkIntroduce", "ControllerScene/guideAtk.png", 668, 262));
    return text(r,
                "touch controller: pad with knob and eight zones, four action buttons, fight button, help");
}

std::string pauseLayer() {
    J r = overlayRoot("PauseLayer", 150);
    J& c = r["children"] = J::array();
    c.push_back(picture("frame", "PauseLayer/frame.png", 400, 240));
    c.push_back(button("resume", "PauseLayer/resume", 400, 248));
    c.push_back(button("menu", "PauseLayer/menu", 400, 156));
    // The switches act as the main menu's; they show their "on" pictures until the overlay swaps them.
    J music = widget("button", "bgMusic", 290, 78);
    music["normal"] = game::kMusicOnPicture;
    c.push_back(music);
    J sound = widget("button", "sound", 356, 78);
    sound["normal"] = game::kSoundOnPicture;
    c.push_back(sound);
    c.push_back(button("controls", "MainScene/controls", 490, 78));
    return text(r,
                "pause overlay: a dimmed full-screen panel that swallows touches, resume and menu, the "
                "music and sound switches, the controls editor");
}

void stars(J& c, double y) {
    const double xs[] = {310, 400, 490}, ys[] = {y, y + 14, y};
    for (int i = 0; i < 3; ++i) {
        J slot = picture("starSlot" + std::to_string(i + 1), "EndScene/starSlot.png", xs[i], ys[i]);
        slot["scale"] = 0.8;
        c.push_back(slot);
    }
    for (int i = 0; i < 3; ++i) {
        J s = image("stars" + std::to_string(i + 1), "EndScene/star.png", xs[i], ys[i]);
        s["scale"] = 0.8;
        s["zOrder"] = 1;
        c.push_back(s);
    }
}

void comboLine(J& c, double y) {
    using namespace ui;
    c.push_back(picture("maxComboLabel", "EndScene/maxCombo.png", 350, y));
    J n = widget("digitLabel", "comboNum", 470, y);
    n["anchor"] = pair(0, 0.5);
    n["charMap"] = "EndScene/digits.png";
    n["glyphWidth"] = kEndGlyphW;
    n["glyphHeight"] = kEndGlyphH;
    n["firstChar"] = "0";
    n["text"] = "0";
    c.push_back(n);
}

std::string challengeFailure() {
    J r = overlayRoot("ChallengeFailure", 170);
    J& c = r["children"] = J::array();
    c.push_back(picture("frame", "EndScene/frameSmall.png", 400, 240));
    // Both titles sit on the same spot; the result screen hides the one that does not apply.
    // Each title carries its own line of explanation as a child, so it hides with its title.
    J gameOver = picture("gameOver", "EndScene/gameOver.png", 400, 300);
    gameOver["children"] = J::array({picture("challengeOver", "EndScene/challengeOver.png", 220, -22)});
    c.push_back(gameOver);
    J youLost = picture("youLost", "EndScene/youLost.png", 400, 300);
    youLost["children"] = J::array({picture("nextHero", "EndScene/nextHero.png", 200, -22)});
    c.push_back(youLost);
    c.push_back(button("continue", "EndScene/continue", 400, 156));
    return text(r, "challenge fight lost: GAME OVER (last hero) or YOU LOST (next hero), continue");
}

std::string challengePass() {
    J r = overlayRoot("ChallengePass", 170);
    J& c = r["children"] = J::array();
    c.push_back(picture("frame", "EndScene/frame.png", 400, 240));
    c.push_back(picture("title", "EndScene/levelClear.png", 400, 386));
    stars(c, 300);
    // The unlock pictures carry their frames (and the first one the "UNLOCKED" label) as children, so that
    // the result screen hiding them (nothing left to unlock) hides those too. Children live in the
    // portrait's 128 x 128 space, which the screen scales by 0.6; they undo that scale.
    const double heroScale = 0.6, undo = 1 / heroScale, half = 64;
    for (int k = 1; k <= 2; ++k) {
        const double x = k == 1 ? 345 : 455, y = 178;
        J hero = image("unlockHero" + std::to_string(k), "SelectScene/Hero/r13.png", x, y);
        hero["scale"] = heroScale;
        J frame = picture("unlockFrame" + std::to_string(k), "EndScene/heroFrame.png", half, half);
        frame["scale"] = undo;
        frame["zOrder"] = -1;
        hero["children"] = J::array({frame});
        if (k == 1) {
            J label = picture("unlockedLabel", "EndScene/unlocked.png", half + (400 - x) * undo,
                              half + (240 - y) * undo);
            label["scale"] = undo;
            hero["children"].push_back(label);
        }
        c.push_back(hero);
    }
    c.push_back(button("continue", "EndScene/continue", 400, 90));
    return text(r, "challenge level passed: stars, the two heroes it unlocks, continue");
}

// A won fight's overlay: frame, title, stars, best combo and one button (named after its picture).
std::string winOverlay(const std::string& name, const std::string& buttonName,
                       const std::string& description) {
    J r = overlayRoot(name, 170);
    J& c = r["children"] = J::array();
    c.push_back(picture("frame", "EndScene/frame.png", 400, 240));
    c.push_back(picture("title", "EndScene/victory.png", 400, 384));
    stars(c, 296);
    comboLine(c, 212);
    c.push_back(button(buttonName, "EndScene/" + buttonName, 400, 104));
    return text(r, description);
}

std::string challengeWin() {
    return winOverlay("ChallengeWin", "continue",
                      "challenge fight won, more opponents left: stars, best combo, continue");
}

std::string normalFailure() {
    J r = overlayRoot("NormalFailure", 170);
    J& c = r["children"] = J::array();
    c.push_back(picture("frame", "EndScene/frameSmall.png", 400, 240));
    c.push_back(picture("title", "EndScene/youLost.png", 400, 300));
    c.push_back(button("restart", "EndScene/restart", 285, 168));
    c.push_back(button("menu", "EndScene/menu", 515, 168));
    return text(r, "normal fight lost: restart against a new opponent, or back to the menu");
}

std::string normalWin() {
    return winOverlay("NormalWin", "menu", "normal fight won: stars, best combo, back to the menu");
}

std::string versusResult() {
    J r = overlayRoot("VersusResult", 170);
    J& c = r["children"] = J::array();
    c.push_back(picture("frame", "EndScene/frameSmall.png", 400, 240));
    // The three titles sit on the same spot; the result screen shows the one that applies.
    c.push_back(picture("player1Wins", "EndScene/player1Wins.png", 400, 300));
    c.push_back(picture("player2Wins", "EndScene/player2Wins.png", 400, 300));
    c.push_back(picture("draw", "EndScene/draw.png", 400, 300));
    c.push_back(button("rematch", "EndScene/rematch", 285, 168));
    c.push_back(button("menu", "EndScene/menu", 515, 168));
    return text(r, "versus fight over: PLAYER 1 WINS, PLAYER 2 WINS or DRAW, rematch or back to the menu");
}

// A line of the online page's character map.
J charLine(const std::string& name, double x, double y, const std::string& initial, bool left) {
    J w = widget("digitLabel", name, x, y);
    w["anchor"] = left ? pair(0, 0.5) : pair(0.5, 0.5);
    w["charMap"] = game::kOnlineCharMap;
    w["glyphWidth"] = game::kOnlineGlyphW;
    w["glyphHeight"] = game::kOnlineGlyphH;
    w["firstChar"] = " ";
    w["text"] = initial;
    return w;
}

std::string versusChoice() {
    J r = root("VersusChoice");
    r["backgroundPicture"] = "MainScene/MainSceneBg.jpg";
    J& c = r["children"] = J::array();
    c.push_back(picture("frame", "EndScene/frame.png", 400, 240));
    c.push_back(picture("title", "OnlineScene/versusTitle.png", 400, 372));
    c.push_back(button("twoPlayers", "OnlineScene/twoPlayers", 400, 272));
    c.push_back(button("online", "OnlineScene/online", 400, 188));
    c.push_back(button("back", "OnlineScene/back", 400, 96));
    return text(r, "versus: two players on this machine, or online; back to the menu");
}

std::string onlinePage() {
    J r = root("Online");
    r["backgroundPicture"] = "MainScene/MainSceneBg.jpg";
    J& c = r["children"] = J::array();
    c.push_back(picture("title", "OnlineScene/onlineTitle.png", 400, 428));
    // Each row: what to type, the box it shows in, the button that uses it, a hint under the box.
    struct Row {
        const char* label;
        const char* field;
        const char* textName;
        const char* buttonName;
        const char* hint;
        double y;
    };
    for (const Row& row :
         {Row{"OnlineScene/portLabel.png", "portField", "portText", "host", "OnlineScene/hostHint.png", 340},
          Row{"OnlineScene/addressLabel.png", "addressField", "addressText", "join",
              "OnlineScene/joinHint.png", 236}}) {
        c.push_back(picture(std::string(row.field) + "Label", row.label, 110, row.y));
        J field = widget("image", row.field, 380, row.y);
        field["picture"] = game::kOnlineFieldPicture;
        field["touchEnabled"] = true;
        field["children"] = J::array({charLine(row.textName, 12, 23, "", true)});
        c.push_back(field);
        c.push_back(button(row.buttonName, std::string("OnlineScene/") + row.buttonName, 650, row.y));
        c.push_back(picture(std::string(row.field) + "Hint", row.hint, 380, row.y - 40));
    }
    // The page's one line for the player (what went wrong, what it is doing), and the wait.
    c.push_back(charLine("status", 400, 110, "", false));
    J waiting = picture("waiting", "OnlineScene/waiting.png", 400, 150);
    waiting["visible"] = false;
    c.push_back(waiting);
    c.push_back(button("back", "OnlineScene/back", 400, 52));
    return text(
        r,
        "online: host on a port or join HOST:PORT, a line for what went wrong, the wait for the other "
        "player, back");
}

std::string onlineStop() {
    J r = overlayRoot("OnlineStop", 170);
    J& c = r["children"] = J::array();
    c.push_back(picture("frame", "EndScene/frameSmall.png", 400, 240));
    // Two messages on the same spot; the fight shows the one that applies.
    c.push_back(picture("desync", "EndScene/desync.png", 400, 310));
    c.push_back(picture("desyncLine", "EndScene/desyncLine.png", 400, 250));
    c.push_back(picture("opponentLeft", "EndScene/opponentLeft.png", 400, 310));
    c.push_back(picture("opponentLeftLine", "EndScene/opponentLeftLine.png", 400, 250));
    c.push_back(button("menu", "EndScene/menu", 400, 160));
    return text(r, "online fight stopped: DESYNC or OPPONENT LEFT with a line on why, back to the menu");
}

std::vector<uint8_t> bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

}  // namespace

std::vector<PictureJob> layoutJobs() {
    using namespace game;
    return {
        {kMainLayout, [] { return bytes(mainMenu()); }},
        {kFightLayout, [] { return bytes(fightHud()); }},
        {kControllerLayout, [] { return bytes(controller()); }},
        {kPauseLayout, [] { return bytes(pauseLayer()); }},
        {kChallengeFailureLayout, [] { return bytes(challengeFailure()); }},
        {kChallengePassLayout, [] { return bytes(challengePass()); }},
        {kChallengeWinLayout, [] { return bytes(challengeWin()); }},
        {kNormalFailureLayout, [] { return bytes(normalFailure()); }},
        {kNormalWinLayout, [] { return bytes(normalWin()); }},
        {kVersusResultLayout, [] { return bytes(versusResult()); }},
        {kVersusChoiceLayout, [] { return bytes(versusChoice()); }},
        {kOnlineLayout, [] { return bytes(onlinePage()); }},
        {kOnlineStopLayout, [] { return bytes(onlineStop()); }},
    };
}

}  // namespace screens
