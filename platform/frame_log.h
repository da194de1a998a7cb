#pragma once

#include <cstdio>

// A measuring aid for scripts/bench.sh, off unless SCHLITTENPOST_BENCH_LOG names a file: each
// presented frame appends a line "wall-clock-us process-cpu-us". The buffer is the object's own,
// so logging allocates nothing per frame.
class FrameLog {
   public:
    FrameLog();
    ~FrameLog();
    FrameLog(const FrameLog&) = delete;
    FrameLog& operator=(const FrameLog&) = delete;

    void framePresented();

   private:
    std::FILE* file_ = nullptr;
    bool flushedFirst_ = false;
    char buffer_[1 << 16];
};
