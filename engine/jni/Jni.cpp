// JNI utility. Threads that the utility attaches are detached by a thread_local guard when they end.
// Limits: FindClass uses the class loader of the calling thread; on Android, threads started in native
// code see only system classes. The JNI_OnLoad entry exists only on Android.
#include "engine/jni/Jni.h"

#include <atomic>

#include "engine/log/Log.h"

namespace eng {
namespace {

const char* const kJniTag = "jni";
std::atomic<JavaVM*> gVm{nullptr};
std::atomic<bool> gReportedNoVm{false};

// Detaches the thread at its end if env() attached it.
struct AttachedThread {
    JavaVM* vm = nullptr;
    ~AttachedThread() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local AttachedThread tAttached;

}  // namespace

void Jni::setJavaVM(JavaVM* vm) {
    gVm.store(vm);
}

JavaVM* Jni::javaVM() {
    return gVm.load();
}

JNIEnv* Jni::env() {
    JavaVM* vm = gVm.load();
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    const jint got = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (got == JNI_OK) return env;
    if (got != JNI_EDETACHED) {
        logPrint(LogPriority::Error, kJniTag, "GetEnv failed (%d)", static_cast<int>(got));
        return nullptr;
    }
    void* attached = nullptr;
    if (vm->AttachCurrentThread(&attached, nullptr) != JNI_OK) {
        logPrint(LogPriority::Error, kJniTag, "cannot attach this thread to the Java VM");
        return nullptr;
    }
    tAttached.vm = vm;
    return static_cast<JNIEnv*>(attached);
}

std::optional<StaticMethod> Jni::findStaticMethod(const char* className, const char* methodName,
                                                  const char* signature) {
    if (!className) className = "";
    if (!methodName) methodName = "";
    if (!signature) signature = "";
    JNIEnv* env = Jni::env();
    if (!env) {
        if (!gReportedNoVm.exchange(true))
            logPrint(LogPriority::Info, kJniTag, "no Java VM: %s.%s%s and later Java calls are dropped",
                     className, methodName, signature);
        return std::nullopt;
    }
    jclass cls = env->FindClass(className);
    if (!cls || env->ExceptionCheck()) {
        env->ExceptionClear();
        if (cls) env->DeleteLocalRef(cls);
        logPrint(LogPriority::Warning, kJniTag, "class %s not found (looking for %s%s)", className,
                 methodName, signature);
        return std::nullopt;
    }
    jmethodID method = env->GetStaticMethodID(cls, methodName, signature);
    if (!method || env->ExceptionCheck()) {
        env->ExceptionClear();
        env->DeleteLocalRef(cls);
        logPrint(LogPriority::Warning, kJniTag, "static method %s.%s%s not found", className, methodName,
                 signature);
        return std::nullopt;
    }
    return StaticMethod{env, cls, method};
}

}  // namespace eng

#ifdef __ANDROID__
// The Java side loads the game library; the VM is kept for every later JNI call.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    eng::Jni::setJavaVM(vm);
    return JNI_VERSION_1_6;
}
#endif
