#pragma once

#include <cstdio>
#include <memory>

// A measuring aid for the benches (bench/linux.sh with its floor, bench/windows.sh, and
// the browser's bench through the page's ?framelog): when SCHLITTENPOST_BENCH_LOG names a file,
// each presented frame appends a line "wall-clock-us process-cpu-us". It stays in the program
// players run, so the bench measures that very program; when not asked for it does not exist, and a
// frame pays one pointer test. The buffer is the object's own, so logging allocates nothing per
// frame.
class FrameLog {
   public:
    static std::unique_ptr<FrameLog> openIfAsked();
    ~FrameLog();
    FrameLog(const FrameLog&) = delete;
    FrameLog& operator=(const FrameLog&) = delete;

    void framePresented();

   private:
    explicit FrameLog(std::FILE* file);

    std::FILE* file_;
    bool flushedFirst_ = false;
    char buffer_[1 << 16];
};
