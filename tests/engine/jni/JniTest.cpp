// The JNI utility against a real JVM: a static method is found and called (from this thread and from a
// thread it attaches), a missing class or method fails with one line and no pending exception, and without
// a VM every lookup fails quietly.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/jni/Jni.h"
#include "engine/log/Log.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestJvm.h"

namespace {

// One VM per process (a JVM cannot be created twice), started on first use.
JavaVM* testVm() {
    // The static is initialised once, on the first call. A null result is kept as well, so a VM
    // that failed to start is not tried again and each test stops in SetUp.
    static JavaVM* vm = [] {
        JNIEnv* env = nullptr;
        return testsupport::createJvm(JNI_TEST_CLASSES, &env);
    }();
    return vm;
}

class JniTest : public ::testing::Test {
protected:
    void SetUp() override {
        vm_ = testVm();
        ASSERT_NE(vm_, nullptr) << "the JVM did not start";
        eng::Jni::setJavaVM(vm_);
    }
    // Puts the VM back after the test that sets it to null, so the order of the tests does not
    // matter.
    void TearDown() override { eng::Jni::setJavaVM(vm_); }

    int callsSoFar(JNIEnv* env) {
        auto m = eng::Jni::findStaticMethod("eng/test/JniProbe", "calls", "()I");
        if (!m) return -1;
        const int n = env->CallStaticIntMethod(m->cls, m->method);
        m->deleteClassRef();
        return n;
    }

    JavaVM* vm_ = nullptr;
    // Text only: the tests look for names in the messages.
    testsupport::LogCapture log_{testsupport::LogCapture::Form::TextOnly};
    // Refers into log_ and so must be declared after it, because members are initialised in the
    // order of declaration.
    std::vector<std::string>& logs_ = log_.lines;
};

TEST_F(JniTest, FoundStaticMethodCanBeCalled) {
    JNIEnv* env = eng::Jni::env();
    ASSERT_NE(env, nullptr);
    // The signature is part of the lookup: a String and an int as arguments, V for no result.
    auto m = eng::Jni::findStaticMethod("eng/test/JniProbe", "receive", "(Ljava/lang/String;I)V");
    ASSERT_TRUE(m.has_value()) << (logs_.empty() ? "" : logs_.front());
    EXPECT_EQ(m->env, env);
    jstring text = env->NewStringUTF("Enter MainMenu");
    // The arguments go through C varargs, where nothing converts them to the Java parameter types,
    // hence the explicit jint.
    env->CallStaticVoidMethod(m->cls, m->method, text, static_cast<jint>(0));
    // This native thread does not return into Java, which would free local references, so they are
    // deleted by hand. The class reference goes after the call that uses it.
    env->DeleteLocalRef(text);
    m->deleteClassRef();
    // Must hold before going on, since most JNI functions may not be called while an exception is
    // pending.
    ASSERT_FALSE(env->ExceptionCheck());

    auto code = eng::Jni::findStaticMethod("eng/test/JniProbe", "lastCode", "()I");
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(env->CallStaticIntMethod(code->cls, code->method), 0);
    code->deleteClassRef();
    auto last = eng::Jni::findStaticMethod("eng/test/JniProbe", "lastText", "()Ljava/lang/String;");
    ASSERT_TRUE(last.has_value());
    auto got = static_cast<jstring>(env->CallStaticObjectMethod(last->cls, last->method));
    const char* chars = env->GetStringUTFChars(got, nullptr);
    EXPECT_STREQ(chars, "Enter MainMenu");
    // The characters belong to the string, so they are compared first, then released, and the
    // string reference is deleted last.
    env->ReleaseStringUTFChars(got, chars);
    env->DeleteLocalRef(got);
    last->deleteClassRef();
    EXPECT_TRUE(logs_.empty()) << logs_.front();
}

TEST_F(JniTest, MissingClassOrMethodFailsWithOneLineAndNoPendingException) {
    struct Case {
        const char* cls;
        const char* method;
        const char* sig;
    };
    // Three ways to miss: a wrong method name, the right name with a wrong signature, and a class
    // that does not exist.
    const Case cases[] = {{"eng/test/JniProbe", "revMessage", "(Ljava/lang/String;I)V"},
                          {"eng/test/JniProbe", "receive", "(I)V"},
                          {"eng/test/NoSuchClass", "receive", "(Ljava/lang/String;I)V"}};
    JNIEnv* env = eng::Jni::env();
    ASSERT_NE(env, nullptr);
    for (const Case& c : cases) {
        // Cleared for each case, so the size check below counts the lines of this lookup alone.
        logs_.clear();
        EXPECT_FALSE(eng::Jni::findStaticMethod(c.cls, c.method, c.sig).has_value())
            << c.cls << "." << c.method;
        EXPECT_FALSE(env->ExceptionCheck())
            << "a Java exception was left pending for " << c.cls << "." << c.method;
        // An ASSERT, because the next checks read logs_[0], which does not exist in an empty list.
        ASSERT_EQ(logs_.size(), 1u) << c.cls << "." << c.method;
        EXPECT_NE(logs_[0].find(c.cls), std::string::npos) << "the line should name the class: " << logs_[0];
        EXPECT_NE(logs_[0].find(c.method), std::string::npos)
            << "the line should name the method: " << logs_[0];
    }
}

TEST_F(JniTest, AnotherThreadIsAttachedAndCanCall) {
    JNIEnv* env = eng::Jni::env();
    ASSERT_NE(env, nullptr);
    const int before = callsSoFar(env);
    bool found = false;
    std::thread other([&] {
        // A JNIEnv is valid only on its own thread, so this thread asks for one instead of using
        // env from outside.
        JNIEnv* threadEnv = eng::Jni::env();
        if (!threadEnv || threadEnv == env) return;
        auto m = eng::Jni::findStaticMethod("eng/test/JniProbe", "receive", "(Ljava/lang/String;I)V");
        if (!m) return;
        found = true;
        jstring text = threadEnv->NewStringUTF("Game Exit");
        threadEnv->CallStaticVoidMethod(m->cls, m->method, text, static_cast<jint>(8));
        threadEnv->DeleteLocalRef(text);
        m->deleteClassRef();
    });
    // The join also makes it safe to read found, which the other thread writes.
    other.join();
    ASSERT_TRUE(found) << "the other thread got no JNIEnv of its own or no method";
    EXPECT_EQ(callsSoFar(env), before + 1);
}

TEST_F(JniTest, WithoutAVmLookupsFail) {
    // Only the utility forgets the VM; the JVM itself keeps running, and TearDown hands it back.
    eng::Jni::setJavaVM(nullptr);
    EXPECT_EQ(eng::Jni::env(), nullptr);
    EXPECT_FALSE(
        eng::Jni::findStaticMethod("eng/test/JniProbe", "receive", "(Ljava/lang/String;I)V").has_value());
    EXPECT_FALSE(
        eng::Jni::findStaticMethod("eng/test/JniProbe", "receive", "(Ljava/lang/String;I)V").has_value());
    // Two failed lookups may log one line between them. None is fine too, since the one report may
    // have been used up earlier in the process.
    EXPECT_LE(logs_.size(), 1u) << "without a VM the failure is reported at most once per process";
}

}  // namespace
