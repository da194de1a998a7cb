#pragma once

#include <filesystem>
#include <string>

// A folder of its own under the system's temporary folder, removed with everything in it when
// the object goes. Its name ends in a random suffix rather than the process id: under node every
// process is number 42, and two test runs at once must not share (and remove) each other's files.
class ScratchFolder {
   public:
    explicit ScratchFolder(const std::string& prefix);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

   private:
    std::filesystem::path path_;
};
