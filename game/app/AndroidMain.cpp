// The native start entry of the Android build, called once by the engine's Android glue when the
// activity starts. Compiled only for Android; the desktop's entry is main.cpp.
#ifdef __ANDROID__
#include <jni.h>

#include "engine/log/Log.h"
#include "game/app/FightGameApp.h"

extern "C" JNIEXPORT void JNICALL fightgame_start(JNIEnv*, jobject) {
    ENG_LOGD("main", "fightgame_start: native start entry, creating the application");
    // The engine keeps the one application instance for the life of the process.
    static FightGameApp* app = new FightGameApp();
    (void)app;
}
#endif
