// The benchmarks' kit: started headless in an empty scratch directory, or in
// the build's generated assets (POROM_ASSET_DIR), with a cleared world and the
// archive file layer; ended and the scratch directory removed at the end.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <system_error>

#include "archive/archive.h"
#include "game/state.h"
#include "platform/kit.h"
#include "platform/kit_control.h"

struct HeadlessKit {
    std::filesystem::path dir;
    explicit HeadlessKit(bool withAssets = false) {
        char pattern[] = "/tmp/porom-bench-XXXXXX";
        dir = mkdtemp(pattern);
        std::filesystem::current_path(withAssets ? std::filesystem::path(POROM_ASSET_DIR) : dir);
        clearGameWorld();
        useArchiveFileSystem();
        KitUseHeadless(1);
        KitInit();
    }
    ~HeadlessKit() {
        KitEnd();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};
