/*
 * Makes and enters a private temporary folder; on destruction it returns to the previous folder
 * and deletes this one.
 */
#include "scratch_dir.h"

#include <unistd.h>

#include <filesystem>

namespace fs = std::filesystem;

ScratchDir::ScratchDir() {
    char pattern[] = "/tmp/porom-test-XXXXXX";
    const char* made = mkdtemp(pattern);
    // If mkdtemp fails, the test runs in /tmp itself.
    path_ = made ? made : "/tmp";
    previous_ = fs::current_path().string();
    fs::current_path(path_);
}

// A test may have left the folder read-only.
ScratchDir::~ScratchDir() {
    std::error_code ec;
    fs::current_path(previous_, ec);
    // The /tmp fallback is never deleted.
    if (path_ == "/tmp") return;
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
}
