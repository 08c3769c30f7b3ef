// A Java host class without "revMessage": the game's messages are dropped with a log line and the game
// goes on; messages from Java still arrive.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestJvm.h"
#include "engine/jni/Jni.h"
#include "engine/log/Log.h"
#include "game/core/ToolJni.h"

namespace {

// Three sends towards a Java class that lacks the method, then one message from Java to a counting
// receiver, all on the JVM that testjvm::start() keeps for the process. A log sink gathers what
// each send reports. The sink and the receiver refer to locals of the test, so both are detached
// before it returns.
class CountingReceiver : public ToolJniReceiver {
public:
    void onMessage(const char*, int) override { ++count; }
    int count = 0;
};

TEST(ToolJniWithoutRevMessage, MessagesAreDroppedAndTheGameGoesOn) {
    JavaVM* vm = testjvm::start(TOOLJNI_NOREV_CLASSES);
    ASSERT_NE(vm, nullptr) << "the JVM did not start or the stub class was not found";
    eng::Jni::setJavaVM(vm);
    JNIEnv* env = eng::Jni::env();
    ASSERT_NE(env, nullptr);
    std::vector<std::string> logs;
    eng::setLogToStderr(false);
    const int sink =
        eng::setLogSink([&logs](eng::LogPriority, const char*, const char* text) { logs.push_back(text); });

    // Repeating the send shows that the missing method is logged each time, not just at the first
    // lookup, and that no exception is left to disturb the next call.
    for (int i = 0; i < 3; ++i) {
        logs.clear();
        ToolJni::init()->sendMessage("Enter MainMenu", 0);
        EXPECT_FALSE(env->ExceptionCheck()) << "send " << i << " left a Java exception pending";
        ASSERT_EQ(logs.size(), 1u) << "send " << i << " should log the missing method once";
        EXPECT_NE(logs[0].find("revMessage"), std::string::npos) << logs[0];
    }

    CountingReceiver receiver;
    ToolJni::init()->receiver = &receiver;
    testjvm::sendFromJava(env, "Still here", 1);
    EXPECT_FALSE(env->ExceptionCheck());
    EXPECT_EQ(receiver.count, 1) << "the other direction must keep working";
    ToolJni::init()->receiver = nullptr;

    eng::removeLogSink(sink);
    eng::setLogToStderr(true);
}

}  // namespace
