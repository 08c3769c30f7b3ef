// JNI utility: the process's JavaVM, the current thread's JNIEnv and lookups of static Java methods.
#pragma once

#include <jni.h>

#include <optional>

namespace eng {

// A static method ready to call: env->CallStatic<Type>Method(cls, method, ...). cls is a local reference
// of env's thread; call deleteClassRef() when done on threads that stay attached for long.
struct StaticMethod {
    JNIEnv* env = nullptr;
    jclass cls = nullptr;
    jmethodID method = nullptr;

    void deleteClassRef() {
        if (env && cls) env->DeleteLocalRef(cls);
        cls = nullptr;
    }
};

class Jni {
public:
    // Hands in the VM (from JNI_OnLoad on Android, or a test that created one); nullptr forgets it.
    static void setJavaVM(JavaVM* vm);
    static JavaVM* javaVM();
    // The current thread's JNIEnv, attaching the thread (it is detached when the thread ends); null when
    // there is no VM or attaching fails.
    static JNIEnv* env();
    // Looks up a static method, e.g. ("com/example/Host", "notify", "(Ljava/lang/String;I)V"). A failure
    // (no VM, no class, no method) logs one line naming them, clears the pending Java exception and
    // answers nothing. Without a VM that line is written once per process, since desktops never have one.
    static std::optional<StaticMethod> findStaticMethod(const char* className, const char* methodName,
                                                        const char* signature);
};

}  // namespace eng
