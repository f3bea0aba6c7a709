/*
 * Prints a Draw for failure messages and gives an image id's file name as the trace shows it.
 */
#include "drawn_picture.h"

#include "game/asset_tables.h"
#include "view_assets.h"

std::ostream& operator<<(std::ostream& os, const Draw& d) {
    return os << "{" << d.img << " " << d.x1 << "," << d.y1 << "," << d.x2 << "," << d.y2 << "}";
}

std::string imageName(int imageId) { return utf8AssetName(IMAGE_PATHS_UTF8[imageId]); }
