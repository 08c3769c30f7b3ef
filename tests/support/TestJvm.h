// Starts a JVM through the invocation API for tests; a process can create only one, so callers keep it.
#pragma once

#include <jni.h>

#include <string>

namespace testsupport {

// A new JVM on `classPath` (signals left to the process), or nullptr; `env` receives the creating thread's
// env.
inline JavaVM* createJvm(const std::string& classPath, JNIEnv** env) {
    std::string option = "-Djava.class.path=" + classPath;
    JavaVMOption options[2];
    options[0].optionString = option.data();
    options[1].optionString = const_cast<char*>("-Xrs");
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = 2;
    args.options = options;
    JavaVM* created = nullptr;
    if (JNI_CreateJavaVM(&created, reinterpret_cast<void**>(env), &args) != JNI_OK) return nullptr;
    return created;
}

}  // namespace testsupport
