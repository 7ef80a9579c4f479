#pragma once
#include <exception>

// Thrown by HapticScene::initDevice when the Phantom Omni cannot be opened;
// caught only by the entry point, which reports the failure to Java.
class HapticException : public std::exception {
public:
    HapticException() = default;
    HapticException(const HapticException&) = default;
    virtual ~HapticException() = default;

    const char* what() const noexcept override { return "Could not initialize Haptic device"; }
};
