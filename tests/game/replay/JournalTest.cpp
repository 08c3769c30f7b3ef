// Input words and the fight's journal: a frame's events pack into one word and come back in order; the
// journal keeps each side's words by frame.
#include <gtest/gtest.h>

#include "game/replay/Journal.h"
#include "game/rules/Input.h"

namespace {

using input::Kind;

// Five events of different kinds and two flags share one 64-bit word; the PadDown payload also
// joins a zone with the grabbed bit, so both must survive the trip.
TEST(InputWords, EventsAndFlagsPackIntoOneWordAndBack) {
    input::Frame f;
    ASSERT_TRUE(f.push(Kind::Tap, uint8_t(input::TapSide::Right)));
    ASSERT_TRUE(f.push(Kind::PadDown, uint8_t(input::Zone::RightDown) | input::kGrabbed));
    ASSERT_TRUE(f.push(Kind::PadMoved, input::kAtCentre));
    ASSERT_TRUE(f.push(Kind::Press, uint8_t(input::Button::Defend)));
    ASSERT_TRUE(f.push(Kind::PadUp));
    f.flags = input::Frame::kPadLost | input::Frame::kPauseClosed;
    const input::Frame back = input::Frame::unpack(f.pack());
    // This stops the test on a mismatch, because the loop below indexes both frames by f.count.
    ASSERT_EQ(back.count, f.count);
    for (int i = 0; i < f.count; ++i) EXPECT_EQ(back.events[i], f.events[i]) << "event " << i;
    EXPECT_EQ(back.flags, f.flags);
    EXPECT_TRUE(input::Frame::unpack(0).empty());
}

TEST(InputWords, AFullFrameRefusesMoreAndADamagedWordReadsAsFewerEvents) {
    input::Frame f;
    for (int i = 0; i < input::Frame::kMaxEvents; ++i) ASSERT_TRUE(f.push(Kind::Press, uint8_t(i % 4)));
    EXPECT_FALSE(f.push(Kind::PadUp));
    // Kind 7 does not exist: the events stop before it.
    uint64_t word = f.pack();
    // Events take eight bits each from the low end, so bits 16 to 23 are the third event. 0xe0
    // puts 7 in its top three bits, and the two events below it are still read.
    word = (word & ~(uint64_t(0xff) << 16)) | (uint64_t(0xe0) << 16);
    EXPECT_EQ(input::Frame::unpack(word).count, 2);
}

TEST(Journal, KeepsEachSidesEventsByFrameAndNothingBeforeItsFirst) {
    replay::Journal j(100);
    EXPECT_FALSE(j.record(0, 99, {Kind::PadUp, 0}));
    EXPECT_TRUE(j.record(0, 100, {Kind::Tap, 1}));
    EXPECT_TRUE(j.record(1, 103, {Kind::Press, 2}));
    EXPECT_TRUE(j.record(1, 103, {Kind::PadUp, 0}));
    j.flag(0, 102, input::Frame::kPauseOpened);
    // The span runs from the journal's first frame to the last one written, 100 to 103, so the
    // untouched frame 101 counts too.
    EXPECT_EQ(j.frames(), 4u);
    EXPECT_EQ(j.at(0, 100).count, 1);
    EXPECT_TRUE(j.at(0, 101).empty());
    EXPECT_EQ(j.at(0, 102).flags, input::Frame::kPauseOpened);
    const input::Frame second = j.at(1, 103);
    ASSERT_EQ(second.count, 2);
    EXPECT_EQ(second.events[1].kind, Kind::PadUp);
    EXPECT_TRUE(j.at(1, 500).empty());
    // Frame 7 lies before the first frame, 100, and reads as 0, the word that unpacks to an empty
    // frame.
    EXPECT_EQ(j.word(0, 7), 0u);
}

}  // namespace
