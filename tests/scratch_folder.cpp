#include "tests/scratch_folder.h"

#include <random>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// A name already taken is tried again with another suffix; this many misses mean something else
// is wrong with the temporary folder.
constexpr int ATTEMPTS = 100;

}  // namespace

ScratchFolder::ScratchFolder(const std::string& prefix) {
    std::random_device entropy;
    std::uniform_int_distribution<unsigned long long> suffix;
    for (int attempt = 0; attempt < ATTEMPTS; ++attempt) {
        const fs::path candidate =
            fs::temp_directory_path() / (prefix + "_" + std::to_string(suffix(entropy)));
        // create_directory answers false when the folder was there already: someone else's.
        if (fs::create_directory(candidate)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("no free name for a scratch folder starting " + prefix);
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}
