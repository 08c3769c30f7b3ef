// A fighter's rules on plain values: refusals in sequence, the events of a change in their order, the
// energy and the attack flag a change sets, the timed states, and the boxes against a node's transform.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "game/rules/FighterRules.h"

namespace {

// All but the id and the state keep their defaults, so a test sets for itself the energy, health
// or counts it depends on.
FighterState fighterIn(HEROSTATE state, int32_t id = 3) {
    FighterState f;
    f.id = id;
    f.state = state;
    return f;
}

// "cue fangun, animation fangun, trace JUMP".
std::string describe(const fighter::StateChange& change) {
    std::string out;
    for (int32_t i = 0; i < change.count; ++i) {
        // Indexed by the event's kind, so the order must follow the values of that enum, and a new
        // kind needs its word here.
        static const char* const kinds[] = {"cue", "animation", "effect", "trace"};
        const fighter::StateEvent& e = change.events[i];
        if (!out.empty()) out += ", ";
        out += kinds[e.kind];
        // An event without a name prints its kind alone, which is why SPECIAL's list below reads
        // "effect" with nothing after it.
        if (e.name[0] != '\0') out += std::string(" ") + e.name;
    }
    return out;
}

// One fighter goes through all the steps of a case, so each accepted request becomes the state the
// next step starts from. In the first case HIT refuses WALK twice, DEFEND is accepted, and the
// same stopped WALK then passes because it is now asked of DEFEND.
TEST(FighterRules, RequestsInSequence) {
    // The playing flag says whether the current state's animation is still running when the
    // request comes.
    struct Step {
        HEROSTATE request;
        bool playing;
        bool accepted;
    };
    struct Case {
        const char* what;
        HEROSTATE start;
        std::vector<Step> steps;
    } cases[] = {
        {"a reel refuses a walk, even stopped, until another state",
         HIT,
         {{WALK, false, false}, {WALK, true, false}, {DEFEND, false, true}, {WALK, false, true}}},
        {"a kick's lock holds against walking once its animation is over",
         KICK,
         {{WALK, false, false},
          {KICK, true, false},
          {KICK, false, true},
          {READY, false, true},
          {WALK, true, true}}},
        {"a repeated special effect does not restart, another one does",
         FROZEN,
         {{FROZEN, false, false}, {BLOWN_AWAY, true, true}, {BLOWN_AWAY, false, false}, {READY, true, true}}},
        {"a walk restarts only once its animation is over; a jump is never walked out of",
         WALK,
         {{WALK, true, false}, {WALK, false, true}, {JUMP, true, true}, {WALK, false, false}}},
        {"a value outside the sixteen states is refused",
         READY,
         {{static_cast<HEROSTATE>(16), false, false}}},
    };
    for (const Case& c : cases) {
        FighterState f = fighterIn(c.start);
        for (const Step& s : c.steps) {
            // changeState writes the new state into the fighter, so the old one is kept for asking
            // refuses the same question and for checking that a refusal left the state alone.
            const HEROSTATE before = f.state;
            const fighter::StateChange change = fighter::changeState(f, s.request, s.playing);
            // The text is built for each step, passing or not, so heroStateName also gets the
            // value 16 and has to return a usable string for it.
            const std::string what = std::string(c.what) + ": " + heroStateName(s.request) + " in " +
                                     heroStateName(before) + (s.playing ? " (playing)" : " (stopped)");
            EXPECT_EQ(change.accepted, s.accepted) << what;
            // refuses and changeState must give the same answer, so that code asking first never
            // sees a different outcome from the change itself.
            EXPECT_EQ(fighter::refuses(before, s.request, s.playing), !s.accepted) << what;
            EXPECT_EQ(f.state, s.accepted ? s.request : before) << what;
            if (!s.accepted) {
                EXPECT_EQ(change.count, 0) << what << ": a refused request does nothing";
            }
        }
    }
}

TEST(FighterRules, AnAcceptedChangeSetsEnergyAndTheAttackFlagAndListsItsEventsInOrder) {
    struct Case {
        HEROSTATE request;
        float energyGain;
        bool attackUnresolved;  // isAtkDone cleared
        const char* events;
    } cases[] = {
        {READY, 0, false, "animation zhunbei, trace READY"},
        {WALK, 0, false, "cue zou, animation zou, trace WALK"},
        {JUMP, 0, false, "cue fangun, animation fangun, trace JUMP"},
        {AIR_KICK, 0, true, "cue ti, animation kongzhongti, trace AIR_KICK"},
        {CROUCH, 0, false, "animation xia, trace CROUCH"},
        {CROUCH_STRIKE, 0, true, "cue ti, animation xiachuji, trace CROUCH_STRIKE"},
        {KNOCKDOWN, 10, false, "cue jizhong, animation dao, trace KNOCKDOWN"},
        {HIT, 10, false, "cue jizhong, animation jizhong, trace HIT"},
        {LIGHT_ATTACK, 0, true, "cue qingji, animation qingji, trace LIGHT_ATTACK"},
        {KICK, 0, true, "cue ti, animation ti, trace KICK"},
        {HEAVY_ATTACK, 0, true, "cue zhongji, animation zhongji, trace HEAVY_ATTACK"},
        {SPECIAL, 0, true, "cue dazhao, animation dazhao, effect, trace SPECIAL"},
        {DEFEND, 0, false, "animation fangyu, trace DEFEND"},
        {FROZEN, 0, false, "animation bingdong, trace FROZEN"},
        {BLOWN_AWAY, 0, false, "animation fly, trace BLOWN_AWAY"},
        {BOUND, 0, false, "animation jingu, trace BOUND"},
    };
    for (const Case& c : cases) {
        // Stopped in WALK every request is accepted (READY too, which a playing READY would refuse).
        FighterState f = fighterIn(WALK);
        // Starting from 25 shows that energy is added and not assigned: HIT must give 35, and a
        // state without a gain must leave 25.
        f.mp = 25;
        // Set to true so that clearing it is visible. The six attacking states must turn it false,
        // and the others must leave it true.
        f.isAtkDone = true;  // what the attack before left behind
        // The count survives a change of state. The timed states below depend on this: a count
        // left by one state goes on in the next.
        f.stateFrameCount = 7;
        const fighter::StateChange change = fighter::changeState(f, c.request, false);
        // Stops here on a refusal, since the checks that follow would only describe a change that
        // never took place.
        ASSERT_TRUE(change.accepted) << heroStateName(c.request);
        EXPECT_EQ(f.mp, 25 + c.energyGain) << heroStateName(c.request) << ": energy";
        EXPECT_EQ(f.isAtkDone, !c.attackUnresolved) << heroStateName(c.request) << ": attack flag";
        EXPECT_EQ(f.stateFrameCount, 7) << heroStateName(c.request) << ": the count is not reset on entry";
        EXPECT_EQ(describe(change), c.events) << heroStateName(c.request);
        for (int32_t i = 0; i < change.count; ++i) EXPECT_EQ(change.events[i].state, c.request);
    }
}

// The count goes up first and is compared afterwards: a frozen fighter at 148 goes to 149 and
// stays, while one at 149 reaches 150, stands, and has its count set to 0. The case of 120 in
// BLOWN_AWAY reaches 121, past the limit of 90, so the test must be "at least" and not "equal". A
// fighter knocked down with no health still counts, to 60, but does not stand.
TEST(FighterRules, TimedStatesCountTheirFramesThenStand) {
    struct Case {
        const char* what;
        HEROSTATE state;
        int32_t countBefore;
        float hp;
        bool stands;
        int32_t countAfter;
    } cases[] = {
        {"frozen, one frame short", FROZEN, 148, 50, false, 149},
        {"frozen, its 150th frame", FROZEN, 149, 50, true, 0},
        {"blown away, its 90th frame", BLOWN_AWAY, 89, 50, true, 0},
        {"bound, its 180th frame", BOUND, 179, 50, true, 0},
        {"knocked down, its 60th frame", KNOCKDOWN, 59, 50, true, 0},
        {"knocked down with no health left stays down", KNOCKDOWN, 59, 0, false, 60},
        {"a count carried over from a longer state ends a shorter one at once", BLOWN_AWAY, 120, 50, true, 0},
        {"not a timed state: nothing counts", DEFEND, 5, 50, false, 5},
    };
    for (const Case& c : cases) {
        FighterState f = fighterIn(c.state);
        f.stateFrameCount = c.countBefore;
        f.hp = c.hp;
        // The animation is passed as still playing, so the return to READY has to go through
        // without waiting for it to end.
        const fighter::StateChange change = fighter::countTimedState(f, true);
        EXPECT_EQ(change.accepted, c.stands) << c.what;
        EXPECT_EQ(f.state, c.stands ? READY : c.state) << c.what;
        EXPECT_EQ(f.stateFrameCount, c.countAfter) << c.what;
        if (c.stands) {
            EXPECT_EQ(describe(change), "animation zhunbei, trace READY") << c.what;
        }
    }
}

// The boxes are what the fight measured through the fighter's node: compared bit for bit (signed zeros
// and rounding included) with an engine node placed and mirrored alike.
TEST(FighterRules, BoxesMatchTheNodesTransformBitForBit) {
    struct Body {
        float width, height;
    };
    // Sizes with fractions that floats cannot hold exactly, and a height of 3e7, where
    // neighbouring floats are 2 apart, bring out any difference in the order of rounding.
    const Body bodies[] = {{80, 120}, {111.3f, 229.7f}, {0.1f, 3e7f}};
    // Both zeros are here for their sign bit. The literal 16777217 is one more than 2 to the 24th
    // and has no float of its own, so it becomes 16777216.
    const float xs[] = {100, 0.0f, -0.0f, 123.456f, 799.99f, -35.25f, 1e-30f, 16777217.0f};
    const float ys[] = {0.0f, -0.0f, 240.1f, 0.3f};
    // Compares the bytes because == calls 0.0f and -0.0f equal and would let a lost sign pass.
    auto same = [](float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    eng::Node* node = eng::Node::create();
    for (const Body& body : bodies) {
        node->setContentSize(eng::Size(body.width, body.height));
        // Negative scales mirror the fighter, and 0.6 and -2.5 make the scale itself take part in
        // the rounding.
        for (float scaleX : {1.0f, -1.0f, 0.6f, -2.5f}) {
            for (float x : xs) {
                for (float y : ys) {
                    node->setScaleX(scaleX);
                    node->setPosition(eng::Vec2(x, y));
                    FighterState f;
                    f.x = x;
                    f.y = y;
                    f.scaleX = scaleX;
                    // Each box is paired with the untransformed size it should come from: for a
                    // body 80 wide, 72 for the body, 96 for the reach, and 72 with no height for
                    // the feet. The widths multiply before they divide, because a single factor
                    // such as 0.9f can round to another last bit.
                    struct Measured {
                        const char* what;
                        fighter::Box box;
                        float width, height;
                    } measured[] = {
                        {"body", fighter::hurtBox(f, body.width, body.height), body.width * 9 / 10,
                         body.height},
                        {"reach", fighter::attackBox(f, body.width, body.height), body.width * 12 / 10,
                         body.height},
                        {"feet", fighter::feetBox(f, body.width, body.height), body.width * 9 / 10, 0},
                    };
                    for (const Measured& m : measured) {
                        // The rectangle starts at the node's local origin and may be wider than
                        // its content, as the reach is. The node's own transform then places,
                        // scales and mirrors it, giving the values the plain arithmetic must
                        // reproduce.
                        const eng::Rect r =
                            node->getNodeToParentTransform().applyToRect(eng::Rect(0, 0, m.width, m.height));
                        const bool bitEqual = same(m.box.x, r.origin.x) && same(m.box.y, r.origin.y) &&
                                              same(m.box.width, r.size.width) &&
                                              same(m.box.height, r.size.height);
                        EXPECT_TRUE(bitEqual)
                            << m.what << " of " << body.width << " x " << body.height << " at (" << x << ", "
                            << y << ") scale " << scaleX << ": (" << m.box.x << ", " << m.box.y << ", "
                            << m.box.width << ", " << m.box.height << ") against (" << r.origin.x << ", "
                            << r.origin.y << ", " << r.size.width << ", " << r.size.height << ")";
                    }
                }
            }
        }
    }
}

TEST(FighterRules, HeroTable) {
    // Id 12 is still in the table and 13 is just past it, so the pair pins the table's upper end.
    FighterState boss = fighterIn(READY, 12);
    fighter::initAttributes(boss);
    EXPECT_EQ(boss.maxHp, 600);
    EXPECT_EQ(boss.maxMp, 90);
    EXPECT_EQ(boss.atk, 5);
    FighterState unknown = fighterIn(READY, 13);
    // A marker value, so that an untouched attribute can be told from one that was written.
    unknown.maxHp = 1;
    fighter::initAttributes(unknown);
    EXPECT_EQ(unknown.maxHp, 1) << "an id outside the table leaves the attributes as they were";

    // Damage reads the attacker's attack value as it is now, not the table's.
    FighterState attacker = fighterIn(READY, 4);
    // initAttributes is not called for this attacker, so the 9 set here is the attack value the
    // expected damages rest on: 4.5 for a kick up to 19 for the special. DEFEND is no attack and
    // gives 0.
    attacker.atk = 9;
    EXPECT_EQ(fighter::damage(attacker, KICK), 4.5f);
    EXPECT_EQ(fighter::damage(attacker, LIGHT_ATTACK), 6.0f);
    EXPECT_EQ(fighter::damage(attacker, HEAVY_ATTACK), 11.0f);
    EXPECT_EQ(fighter::damage(attacker, SPECIAL), 19.0f);
    EXPECT_EQ(fighter::damage(attacker, DEFEND), 0.0f);
    // Only the id changes, and the special falls from 19 to 0, so damage depends on who attacks as
    // well as on the attack value.
    attacker.id = 8;  // a binding special does no damage of its own
    EXPECT_EQ(fighter::damage(attacker, SPECIAL), 0.0f);

    // One id below the table and one above it. For either, the special must be refused and leave
    // the victim standing in READY, without reading outside the table.
    for (int32_t outside : {-1, 13}) {
        FighterState victim = fighterIn(READY);
        EXPECT_FALSE(fighter::hitBySpecial(victim, outside, false).accepted) << "attacker " << outside;
        EXPECT_EQ(victim.state, READY);
    }
}

}  // namespace
