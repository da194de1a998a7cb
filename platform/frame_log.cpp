/*
 * Opens the log once and adds a line per frame; without a usable file, file_ stays null and each
 * call returns at once.
 */
#include "platform/frame_log.h"

#include <SDL.h>

#include <ctime>

namespace {
long long microseconds(const timespec& t) {
    return static_cast<long long>(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}
}  // namespace

FrameLog::FrameLog() {
    const char* path = SDL_getenv("SCHLITTENPOST_BENCH_LOG");
    if (!path || !*path) return;
    file_ = std::fopen(path, "a");
    // The buffer must be set before the first write, and it lives until the destructor has closed
    // the file.
    if (file_) std::setvbuf(file_, buffer_, _IOFBF, sizeof buffer_);
}

FrameLog::~FrameLog() {
    if (file_) std::fclose(file_);
}

void FrameLog::framePresented() {
    if (!file_) return;
    timespec wall{}, cpu{};
    clock_gettime(CLOCK_REALTIME, &wall);
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    std::fprintf(file_, "%lld %lld\n", microseconds(wall), microseconds(cpu));
    if (!flushedFirst_) {
        std::fflush(file_);  // the first frame shows at once that the game has started
        flushedFirst_ = true;
    }
}
