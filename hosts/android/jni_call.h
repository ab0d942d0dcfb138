// One static method of a Java class, found for a single call.
//
// The class and method are looked up by name and signature each time, so a
// Java side built without some method simply lacks it: the call is then not
// made, with one log line, and no exception stays pending. The JNIEnv is the
// calling thread's; threads the JVM does not know are refused rather than
// attached (an attached thread must detach before it ends, and the game calls
// Java only from the GL thread, which Java started).
#pragma once

#include <jni.h>

namespace android {

class StaticMethod {
public:
    /// `log` off: a missing class or method is left for the caller to report.
    StaticMethod(JavaVM* vm, const char* className, const char* name, const char* signature, bool log = true);
    ~StaticMethod();
    StaticMethod(const StaticMethod&) = delete;
    StaticMethod& operator=(const StaticMethod&) = delete;

    explicit operator bool() const { return method_ != nullptr; }
    JNIEnv* env() const { return env_; }
    jclass cls() const { return class_; }
    jmethodID id() const { return method_; }

    /// After the call: clears an exception the Java side threw (one log line); true if it did.
    bool threw() const;

private:
    JNIEnv* env_;
    jclass class_ = nullptr;
    jmethodID method_ = nullptr;
    const char* name_ = "";
};

/// Clears a pending Java exception; true when there was one.
bool clearException(JNIEnv* env);

}  // namespace android
