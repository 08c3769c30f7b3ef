// A fighter's values kept in a store it is given (the fight's state): the named fields, the node's place
// and mirror and the computer's counters all read and write that one copy, and a store given back saved
// values puts the node back.
#include <gtest/gtest.h>

#include "FighterTestWorld.h"
#include "game/fighters/Hero.h"
#include "game/fighters/HeroAI.h"
#include "game/fighters/HerosAnim.h"

namespace fighters_test {
namespace {

class FighterValues : public FighterWorld {
protected:
    // The boxes as the node's own transform maps them.
    static eng::Rect nodeBox(const Hero* hero, float widthTenths, bool flat) {
        return hero->getNodeToParentTransform().applyToRect(
            eng::Rect(0, 0, hero->size.width * widthTenths / 10, flat ? 0 : hero->size.height));
    }
    static void expectBoxesFollowTheNode(const Hero* hero, const char* when) {
        auto equal = [](const eng::Rect& a, const eng::Rect& b) {
            return a.origin.x == b.origin.x && a.origin.y == b.origin.y && a.size.width == b.size.width &&
                   a.size.height == b.size.height;
        };
        EXPECT_TRUE(equal(hero->getHurtBoundingBox(), nodeBox(hero, 9, false))) << when << ": body box";
        EXPECT_TRUE(equal(hero->getAtkBoundingBox(), nodeBox(hero, 12, false))) << when << ": attack box";
        EXPECT_TRUE(equal(hero->getOverlapBoundingBox(), nodeBox(hero, 9, true))) << when << ": feet segment";
    }

    // Outlive the heroes, as the fight's state does.
    FighterState store;
    ComputerState counters;
};

TEST_F(FighterValues, AHeroKeepsEveryValueInTheStoreItIsGiven) {
    store.hp = 999;  // left over: a new fighter starts afresh whatever the store held
    store.state = KICK;
    store.charge1 = true;
    Hero* hero = Hero::myCreate(3, &store);
    stage->addChild(hero);
    hero->changeState(READY);
    EXPECT_EQ(store.id, 3);
    EXPECT_EQ(store.state, READY);
    EXPECT_EQ(store.hp, hero->maxHp);
    EXPECT_EQ(store.maxHp, 110);
    EXPECT_FALSE(store.charge1);
    EXPECT_EQ(&hero->values(), &store);

    hero->hp -= 4;
    EXPECT_EQ(store.hp, 106);
    store.mp = 30;
    hero->changeState(HIT);
    EXPECT_EQ(store.state, HIT);
    EXPECT_EQ(hero->mp, 40) << "the change reads and writes the store";
    hero->isMpBox2Full = true;
    hero->isFacingRight = false;
    EXPECT_TRUE(store.charge2);
    EXPECT_FALSE(store.facingRight);

    // The place and the mirror, through the setters and through a move.
    hero->setPosition(50, 0);
    hero->setScaleX(-1);
    EXPECT_EQ(store.x, 50);
    EXPECT_EQ(store.scaleX, -1);
    expectBoxesFollowTheNode(hero, "placed and mirrored");
    hero->runMove(FighterMove::chain(0.1f, 30, 12, FighterMove::NoEnd));
    frames(8);
    EXPECT_EQ(hero->getPositionX(), 80);
    EXPECT_EQ(store.x, 80);
    EXPECT_EQ(store.y, 12);
    expectBoxesFollowTheNode(hero, "after a move");
}

// Moves under way handed to a host and back carry on, none lost or stepped twice: the host is told of every
// move that begins, the hero's own action rests while the host steps them, and a cleanup drops them with a
// host as without.
TEST_F(FighterValues, MovesUnderWayGoOnWithAHostAndBack) {
    struct Host final : Hero::MovesHost {
        int began = 0;
        void movesBegan(Hero&) override { ++began; }
    } host;
    Hero* hero = Hero::myCreate(3, &store);
    stage->addChild(hero);
    hero->setPosition(0, 0);
    hero->runMove(FighterMove::chain(0.1f, 60, 0, FighterMove::NoEnd));  // 6 steps of 10
    frames(3);
    const float x = hero->getPositionX();
    ASSERT_GT(x, 0);
    hero->runMovesBy(&host);
    EXPECT_EQ(host.began, 1) << "the host is told of what is under way";
    frames(2);
    EXPECT_EQ(hero->getPositionX(), x) << "the hero's own action stepped a hosted move";
    hero->stepMoves();
    EXPECT_EQ(hero->getPositionX(), x + 10);
    hero->runMove(FighterMove::chain(0.1f, 0, 30, FighterMove::NoEnd));
    EXPECT_EQ(host.began, 2);

    hero->runMovesBy(nullptr);
    frames(12);
    EXPECT_EQ(hero->moves().count, 0);
    EXPECT_EQ(hero->getPositionX(), 60);
    EXPECT_EQ(hero->getPositionY(), 30);

    hero->runMovesBy(&host);
    hero->runMove(FighterMove::chain(0.1f, 60, 0, FighterMove::NoEnd));
    hero->retain();  // the stage held the last reference
    hero->removeFromParent();
    EXPECT_EQ(hero->moves().count, 0) << "a hosted hero taken off the stage kept its moves";
    hero->release();
}

TEST_F(FighterValues, SavedValuesGivenBackPutTheNodeBack) {
    Hero* hero = Hero::myCreate(2, &store);
    stage->addChild(hero);
    hero->changeState(READY);
    hero->setPosition(120, 0);
    hero->setScaleX(-1);
    hero->mp = 15;
    const FighterState saved = store;

    hero->setPosition(400, 60);
    hero->setScaleX(1);
    hero->mp = 0;
    hero->changeState(DEFEND);
    store = saved;
    hero->followValues();

    EXPECT_EQ(hero->getPositionX(), 120);
    EXPECT_EQ(hero->getPositionY(), 0);
    EXPECT_EQ(hero->getScaleX(), -1);
    EXPECT_EQ(hero->mp, 15);
    EXPECT_EQ(hero->getState(), READY);
    expectBoxesFollowTheNode(hero, "restored");
}

TEST_F(FighterValues, TheComputerKeepsItsCountersAndItsPlaceOnTheStageInTheStores) {
    counters.isWaiting = false;  // left over
    counters.holdFrameCount = 8;
    HeroAI* ai = HeroAI::myCreate(5, &store, &counters);
    stage->addChild(ai);
    ai->changeState(READY);
    EXPECT_TRUE(counters.isWaiting);
    EXPECT_EQ(counters.holdFrameCount, 0);
    EXPECT_FALSE(store.facingRight);
    EXPECT_EQ(store.scaleX, -1);
    EXPECT_EQ(store.x, ai->getPositionX()) << "mirrored, it moved right by its width";
    EXPECT_EQ(&ai->counters(), &counters);

    EXPECT_TRUE(ai->isNeedWait());
    EXPECT_EQ(counters.waitFrameCount, 1);
    ai->holdFrameCount = 3;
    EXPECT_EQ(counters.holdFrameCount, 3);
    counters.isActing = true;
    EXPECT_TRUE(ai->isActing);

    // The stage's bounds apply before the store sees the place.
    ai->setPosition(5000, 0);
    EXPECT_LT(store.x, 5000);
    EXPECT_EQ(store.x, ai->getPositionX());
    expectBoxesFollowTheNode(ai, "kept on the stage");
}

}  // namespace
}  // namespace fighters_test
