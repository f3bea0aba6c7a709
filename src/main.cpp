// ポロム紀行: the game reads its assets through the archive layer.
#include "archive/archive.h"
#include "game/loop.h"

int main() {
    useArchiveFileSystem();
    return runGame();
}
