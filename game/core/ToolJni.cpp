// ToolJni: both directions of the Java bridge through the engine's JNI utility.
// Limits: sendMessage runs on the main thread; revMessage runs on the caller's thread without a hand-over.
// A build without the JDK (FIGHTGAME_NO_JDK) has no Java side: its messages are traced and go no further.
#include "game/core/ToolJni.h"

#ifndef FIGHTGAME_NO_JDK
#include "engine/jni/Jni.h"
#endif
#include "engine/log/Log.h"
#include "game/core/Trace.h"

namespace {
const char* const kToolJniTag = "ToolJni";
#ifndef FIGHTGAME_NO_JDK
const char* const kClass = "com/tembor/tool/jni/ToolJni";
#endif
}  // namespace

ToolJni* ToolJni::init() {
    // Thread-safe creation: a message from Java may be the first use.
    static ToolJni* instance = new ToolJni();
    return instance;
}

void ToolJni::sendMessage(const char* text, int code) {
    if (!text) {
        ENG_LOGW(kToolJniTag, "message %d without text dropped", code);
        return;
    }
    Trace::bridge(text, code);
    if (hostless) {
        hostless(text, code);
        return;
    }
#ifndef FIGHTGAME_NO_JDK
    auto method = eng::Jni::findStaticMethod(kClass, "revMessage", "(Ljava/lang/String;I)V");
    if (!method) return;
    JNIEnv* env = method->env;
    jstring jtext = env->NewStringUTF(text);
    if (!jtext) {
        env->ExceptionClear();
        ENG_LOGW(kToolJniTag, "cannot make a Java string for \"%s\"; message dropped", text);
        method->deleteClassRef();
        return;
    }
    env->CallStaticVoidMethod(method->cls, method->method, jtext, static_cast<jint>(code));
    if (env->ExceptionCheck()) {
        // A throwing host must not leave an exception pending for the next JNI call.
        env->ExceptionClear();
        ENG_LOGW(kToolJniTag, "the Java host threw while taking \"%s\" (%d)", text, code);
    }
    env->DeleteLocalRef(jtext);
    method->deleteClassRef();
#endif
}

void ToolJni::revMessage(const char* text, int code) {
    ToolJniReceiver* target = receiver;
    if (!target) return;
    target->onMessage(text, code);
}

#ifndef FIGHTGAME_NO_JDK
extern "C" JNIEXPORT void JNICALL Java_com_tembor_tool_jni_ToolJni_sendJniMessage(JNIEnv* env, jclass,
                                                                                  jstring text, jint code) {
    if (!env || !text) return;
    const char* chars = env->GetStringUTFChars(text, nullptr);
    if (!chars) return;  // out of memory; the JVM has an exception pending for the caller
    ToolJni::init()->revMessage(chars, static_cast<int>(code));
    env->ReleaseStringUTFChars(text, chars);
}
#endif
