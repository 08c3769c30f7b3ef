// The Java bridge against a real JVM: game to host, host to game, a null text and a missing receiver.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestJvm.h"
#include "engine/jni/Jni.h"
#include "engine/log/Log.h"
#include "game/core/ToolJni.h"

namespace {

// Messages are sent both ways across the bridge and compared at the far end: the Java class
// BridgeProbe is asked for its count, last text and last code, and a C++ receiver stores what
// arrives from Java as Received records. SetUp attaches the JVM before it looks up any Java
// method, then redirects the log and calls the probe's install method. ToolJni and the log outlive
// each test, so TearDown undoes what was set on them.
struct Received {
    std::string text;
    int code;
};

class RecordingReceiver : public ToolJniReceiver {
public:
    // Copying into a std::string keeps the record independent of the caller's buffer. Null is
    // replaced first, since a std::string cannot be built from a null pointer.
    void onMessage(const char* text, int code) override { got.push_back({text ? text : "<null>", code}); }
    std::vector<Received> got;
};

class ToolJniTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The JVM is created on the first call in the process; later tests get the same one back.
        JavaVM* vm = testjvm::start(TOOLJNI_TEST_CLASSES);
        ASSERT_NE(vm, nullptr) << "the JVM did not start or the bridge class was not found";
        eng::Jni::setJavaVM(vm);
        env_ = eng::Jni::env();
        ASSERT_NE(env_, nullptr);
        eng::setLogToStderr(false);
        sink_ = eng::setLogSink(
            [this](eng::LogPriority, const char*, const char* text) { logs_.push_back(text); });
        auto install = eng::Jni::findStaticMethod("com/tembor/tool/jni/test/BridgeProbe", "install", "()V");
        ASSERT_TRUE(install.has_value());
        env_->CallStaticVoidMethod(install->cls, install->method);
        install->deleteClassRef();
    }
    // The receiver may point at a local of the finished test and the sink captures this fixture,
    // so neither may stay registered.
    void TearDown() override {
        ToolJni::init()->receiver = nullptr;
        eng::removeLogSink(sink_);
        eng::setLogToStderr(true);
    }

    int probeInt(const char* name) {
        auto m = eng::Jni::findStaticMethod("com/tembor/tool/jni/test/BridgeProbe", name, "()I");
        // -100 matches none of the counts or codes the tests expect, so a failed lookup shows up
        // as a mismatch.
        if (!m) return -100;
        const int value = env_->CallStaticIntMethod(m->cls, m->method);
        m->deleteClassRef();
        return value;
    }
    std::string probeText() {
        auto m = eng::Jni::findStaticMethod("com/tembor/tool/jni/test/BridgeProbe", "lastText",
                                            "()Ljava/lang/String;");
        if (!m) return "<no method>";
        auto text = static_cast<jstring>(env_->CallStaticObjectMethod(m->cls, m->method));
        const char* chars = env_->GetStringUTFChars(text, nullptr);
        // The copy has to be made before ReleaseStringUTFChars, after which chars is no longer
        // valid.
        std::string copy = chars;
        env_->ReleaseStringUTFChars(text, chars);
        env_->DeleteLocalRef(text);
        m->deleteClassRef();
        return copy;
    }

    JNIEnv* env_ = nullptr;
    int sink_ = -1;
    std::vector<std::string> logs_;
};

TEST_F(ToolJniTest, GameMessagesReachTheJavaHost) {
    // The accented letter takes more than one byte in UTF-8, so the third text also checks the
    // conversion in both directions.
    const Received messages[] = {{"Enter MainMenu", 0}, {"Game Exit", 8}, {"Enter Sélection", 2}};
    int sent = 0;
    for (const Received& message : messages) {
        ToolJni::init()->sendMessage(message.text.c_str(), message.code);
        ++sent;
        EXPECT_FALSE(env_->ExceptionCheck()) << "a Java exception was left pending";
        EXPECT_EQ(probeInt("count"), sent) << "the host should have taken " << sent << " messages";
        EXPECT_EQ(probeText(), message.text);
        EXPECT_EQ(probeInt("lastCode"), message.code);
    }
    EXPECT_TRUE(logs_.empty()) << "unexpected log line: " << logs_.front();
}

TEST_F(ToolJniTest, HostMessagesReachTheReceiverAndBadOnesAreDropped) {
    RecordingReceiver receiver;
    ToolJni::init()->receiver = &receiver;
    testjvm::sendFromJava(env_, "Host Hello", 5);
    ASSERT_FALSE(env_->ExceptionCheck()) << "the native method was not found or threw";
    ASSERT_EQ(receiver.got.size(), 1u);
    EXPECT_EQ(receiver.got[0].text, "Host Hello");
    EXPECT_EQ(receiver.got[0].code, 5);

    testjvm::sendFromJava(env_, nullptr, 3);
    EXPECT_FALSE(env_->ExceptionCheck()) << "a null text must be dropped quietly";
    // A null that got through would be stored as "<null>" and raise the size to 2.
    EXPECT_EQ(receiver.got.size(), 1u) << "a null text must not reach the receiver";

    // The receiver object is still alive here, so its unchanged size can show that nothing was
    // delivered.
    ToolJni::init()->receiver = nullptr;
    testjvm::sendFromJava(env_, "Nobody listens", 4);
    EXPECT_FALSE(env_->ExceptionCheck()) << "without a receiver the message is dropped";
    EXPECT_EQ(receiver.got.size(), 1u);
}

TEST_F(ToolJniTest, OneInstanceServesEveryCall) {
    ToolJni* first = ToolJni::init();
    for (int i = 0; i < 100; ++i) ASSERT_EQ(ToolJni::init(), first) << "call " << i << " made another object";
    EXPECT_EQ(first->receiver, nullptr) << "nothing in the game sets a receiver";
}

}  // namespace
