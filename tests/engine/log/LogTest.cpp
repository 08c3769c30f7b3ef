// Log lines reach every sink whole, in order, from any thread; a sink that logs does not dead-lock.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/log/Log.h"

namespace {

// Runs the logging macros and checks what comes out at the other end. The fixture registers a sink
// that copies each call into lines_, with stderr output switched off, and the tests compare those
// copies with what the macros were given. Sinks and the stderr switch are global state, so
// teardown puts both back for whatever runs next. The tests outside the fixture add no sink and
// check the stderr text and the priority letters directly.
struct Line {
    eng::LogPriority priority;
    std::string tag;
    std::string text;
};

class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::setLogToStderr(false);
        // The lambda holds this and appends without a lock. The threaded test therefore passes
        // only if the log calls sinks one at a time.
        sink_ = eng::setLogSink([this](eng::LogPriority p, const char* tag, const char* text) {
            lines_.push_back({p, tag, text});
        });
    }
    void TearDown() override {
        // Removing all sinks, not just sink_, also takes away the one
        // SinkThatLogsDoesNotReenterSinks adds without keeping its id.
        eng::removeAllLogSinks();
        eng::setLogToStderr(true);
    }
    int sink_ = 0;
    std::vector<Line> lines_;
};

TEST_F(LogTest, SinkSeesFormattedLinesWithTagAndPriority) {
    ENG_LOGI("main", "Hero id %d %s!\n", 12, "Error");
    ENG_LOGE("fight", "hp %.1f", 40.5);
    ASSERT_EQ(lines_.size(), 2u) << "expected one sink call per line";
    EXPECT_EQ(lines_[0].priority, eng::LogPriority::Info);
    EXPECT_EQ(lines_[0].tag, "main");
    EXPECT_EQ(lines_[0].text, "Hero id 12 Error!") << "the trailing newline should be dropped";
    EXPECT_EQ(lines_[1].priority, eng::LogPriority::Error);
    EXPECT_EQ(lines_[1].text, "hp 40.5");
}

TEST_F(LogTest, LongLinesAreNotCut) {
    const std::string word(3000, 'x');
    ENG_LOGD("t", "<%s>", word.c_str());
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_EQ(lines_[0].text.size(), word.size() + 2) << "a 3002-character line came out shorter";
}

TEST_F(LogTest, RemovedSinkHearsNothing) {
    eng::removeLogSink(sink_);
    ENG_LOGW("t", "unheard");
    EXPECT_TRUE(lines_.empty());
}

TEST_F(LogTest, LinesFromAnotherThreadArriveWhole) {
    std::thread other([] {
        for (int i = 0; i < 200; ++i) ENG_LOGI("worker", "line %d of the worker", i);
    });
    for (int i = 0; i < 200; ++i) ENG_LOGI("main", "line %d of main", i);
    // Join before reading lines_, or the worker could still be appending during the checks.
    other.join();
    ASSERT_EQ(lines_.size(), 400u);
    int worker = 0;
    // The two threads may interleave freely, so only the order within the worker's own lines is
    // checked.
    for (const Line& line : lines_) {
        if (line.tag != "worker") continue;
        EXPECT_EQ(line.text, "line " + std::to_string(worker) + " of the worker")
            << "worker lines out of order";
        ++worker;
    }
    EXPECT_EQ(worker, 200);
}

TEST_F(LogTest, SinkThatLogsDoesNotReenterSinks) {
    eng::setLogSink([](eng::LogPriority, const char*, const char* text) {
        // The test for "outer" stops the recursion after one step even if sinks were re-entered,
        // so a failure shows as a second line.
        if (std::string(text) == "outer") ENG_LOGI("sink", "inner");
    });
    ENG_LOGI("t", "outer");
    ASSERT_EQ(lines_.size(), 1u) << "the line logged inside a sink should go to stderr only";
    EXPECT_EQ(lines_[0].text, "outer");
}

TEST(LogStderr, OneLinePerCallWithLetterTagAndText) {
    ::testing::internal::CaptureStderr();
    ENG_LOGW("audio", "no device (%s)", "dummy");
    ENG_LOGD("main", "two\n");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "W/audio: no device (dummy)\nD/main: two\n");
}

TEST(LogLetter, OneLetterPerPriority) {
    EXPECT_EQ(eng::logPriorityLetter(eng::LogPriority::Debug), 'D');
    EXPECT_EQ(eng::logPriorityLetter(eng::LogPriority::Info), 'I');
    EXPECT_EQ(eng::logPriorityLetter(eng::LogPriority::Warning), 'W');
    EXPECT_EQ(eng::logPriorityLetter(eng::LogPriority::Error), 'E');
}

}  // namespace
