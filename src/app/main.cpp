// ポロム紀行: the game reads its assets through the archive layer.
#include <cstdio>

#include "app/asset_check.h"
#include "app/modes.h"
#include "archive/archive.h"

// Started away from its pictures the game would only show a black window:
// it says where it looked and does not start.
int main() {
    if (!assetsInStartDirectory()) {
        std::fputs(missingAssetsLine().c_str(), stderr);
        return 1;
    }
    useArchiveFileSystem();
    return runGame();
}
