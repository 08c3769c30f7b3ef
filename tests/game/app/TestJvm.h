// One JVM per test process (a JVM cannot be created twice), started through the invocation API with
// the given class path, with the game's native method bound to its class.
#pragma once

#include <jni.h>

#include <string>

#include "game/core/ToolJni.h"
#include "tests/support/TestJvm.h"

namespace testjvm {

inline JavaVM* start(const char* classPath) {
    static JavaVM* vm = [classPath] {
        JNIEnv* env = nullptr;
        JavaVM* created = testsupport::createJvm(classPath, &env);
        if (!created) return (JavaVM*)nullptr;
        // On Android the library is loaded by the host and the JVM finds the exported symbol by name; a
        // test program is not a loaded library, so the same exported function is bound explicitly.
        jclass cls = env->FindClass("com/tembor/tool/jni/ToolJni");
        if (!cls) return (JavaVM*)nullptr;
        JNINativeMethod method{const_cast<char*>("sendJniMessage"),
                               const_cast<char*>("(Ljava/lang/String;I)V"),
                               reinterpret_cast<void*>(&Java_com_tembor_tool_jni_ToolJni_sendJniMessage)};
        if (env->RegisterNatives(cls, &method, 1) != JNI_OK) return (JavaVM*)nullptr;
        env->DeleteLocalRef(cls);
        return created;
    }();
    return vm;
}

// Calls the Java side's ToolJni.sendJniMessage(text, code) as the host would; text may be null.
inline void sendFromJava(JNIEnv* env, const char* text, int code) {
    jclass cls = env->FindClass("com/tembor/tool/jni/ToolJni");
    jmethodID send = env->GetStaticMethodID(cls, "sendJniMessage", "(Ljava/lang/String;I)V");
    jstring jtext = text ? env->NewStringUTF(text) : nullptr;
    env->CallStaticVoidMethod(cls, send, jtext, static_cast<jint>(code));
    if (jtext) env->DeleteLocalRef(jtext);
    env->DeleteLocalRef(cls);
}

}  // namespace testjvm
