/*
 * Starts threads that all wait on one latch, then releases and joins them, and prints the system's
 * reason if one could not be made.
 */
#include "platform/qt/start_threads.h"

#include <cstdio>
#include <filesystem>
#include <latch>
#include <system_error>
#include <thread>
#include <vector>

bool CanMakeStartThreads(const char* programPath) {
    // Each waits until all were tried, so that they are alive at once.
    std::latch tried(1);
    std::vector<std::thread> threads;
    std::string reason;
    try {
        for (int i = 0; i < kStartThreads; ++i) threads.emplace_back([&tried] { tried.wait(); });
    } catch (const std::system_error& error) {
        reason = error.code().message();
    }
    // Needed after a failure too: the threads already made still wait on the latch, and joining
    // them would never end.
    tried.count_down();
    for (std::thread& thread : threads) thread.join();
    if (reason.empty()) return true;
    std::fprintf(stderr, "%s: cannot start: no thread can be made (%s)\n",
                 std::filesystem::path(programPath).filename().c_str(), reason.c_str());
    return false;
}
