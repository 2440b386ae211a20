// Runs a piece of a test as on a full disk: writes past a few bytes fail.
#pragma once

#include <csignal>

#include <sys/resource.h>

// Runs f while writes past 64 bytes fail (this also holds for root, whom
// folder permissions do not stop); gives f's result.
template <class F>
auto WithFullDisk(F f)
{
    void (*const oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 64;
    setrlimit(RLIMIT_FSIZE, &small);
    const auto result = f();
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    return result;
}
