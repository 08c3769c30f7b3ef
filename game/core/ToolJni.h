// The bridge to the Java host: the game reports screens and events as a text with a code (0..8).
#pragma once

#ifndef FIGHTGAME_NO_JDK
#include <jni.h>
#endif

#include "engine/base/Ref.h"
#include "game/core/ToolJniReceiver.h"

// One instance per process, created on first use by init() and never released.
class ToolJni : public eng::Ref {
public:
    static ToolJni* init();

    // Native to Java: calls the static com.tembor.tool.jni.ToolJni.revMessage(String, int). Without a
    // Java VM, or when the class or method is missing, the message is dropped (the JNI utility logs it).
    void sendMessage(const char* text, int code);
    // Java to native: forwards to `receiver`; dropped while there is none. May run on any thread.
    void revMessage(const char* text, int code);

    // Nothing in the game sets it.
    ToolJniReceiver* receiver = nullptr;

    // Where messages go instead of Java when the program has no Java host at all (the browser page: its
    // console); nullptr sends them to Java as usual.
    void (*hostless)(const char* text, int code) = nullptr;

private:
    ToolJni() = default;
};

#ifndef FIGHTGAME_NO_JDK
// The native side of com.tembor.tool.jni.ToolJni.sendJniMessage(String, int); a null text is dropped.
extern "C" JNIEXPORT void JNICALL Java_com_tembor_tool_jni_ToolJni_sendJniMessage(JNIEnv* env, jclass cls,
                                                                                  jstring text, jint code);
#endif
