// The system's GL driver keeps allocations it never frees and unloads itself before
// the leak check, so the check cannot tell them from ours. A test that drives the
// real driver holds one of these: what is allocated while it lives is not counted.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

struct IgnoreDriverAllocations {
    IgnoreDriverAllocations() {
#if defined(__SANITIZE_ADDRESS__)
        __lsan_disable();
#endif
    }
    ~IgnoreDriverAllocations() {
#if defined(__SANITIZE_ADDRESS__)
        __lsan_enable();
#endif
    }
    IgnoreDriverAllocations(const IgnoreDriverAllocations&) = delete;
    IgnoreDriverAllocations& operator=(const IgnoreDriverAllocations&) = delete;
};
