// ポロム紀行: the game reads its assets through the archive layer.
#include "app/modes.h"
#include "archive/archive.h"

int main() {
    useArchiveFileSystem();
    return runGame();
}
