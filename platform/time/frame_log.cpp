/*
 * Presented frames become text lines in the object's own buffer, which stdio writes out when full,
 * after the first frame and on closing.
 */
#include "platform/time/frame_log.h"

#include <cstdlib>
#include <ctime>

namespace {
long long microseconds(const timespec& t) {
    return static_cast<long long>(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}
}  // namespace

std::unique_ptr<FrameLog> FrameLog::openIfAsked() {
    const char* path = std::getenv("SCHLITTENPOST_BENCH_LOG");
    if (!path || !*path) return nullptr;
    std::FILE* file = std::fopen(path, "a");
    if (!file) return nullptr;
    // make_unique cannot reach the private constructor.
    return std::unique_ptr<FrameLog>(new FrameLog(file));
}

FrameLog::FrameLog(std::FILE* file) : file_(file) {
    // setvbuf has to come before any other operation on the stream.
    std::setvbuf(file_, buffer_, _IOFBF, sizeof buffer_);
}

FrameLog::~FrameLog() {
    // Closing writes out the lines still held in buffer_, which as a member outlives this body.
    std::fclose(file_);
}

void FrameLog::framePresented() {
    timespec wall{}, cpu{};
    clock_gettime(CLOCK_REALTIME, &wall);
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    std::fprintf(file_, "%lld %lld\n", microseconds(wall), microseconds(cpu));
    if (!flushedFirst_) {
        std::fflush(file_);  // the first frame shows at once that the game has started
        flushedFirst_ = true;
    }
}
