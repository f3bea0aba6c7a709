// The placeholder picture of every image of the game: its pixel size, whether
// it is a sprite (drawn on black, which the game shows as transparent) or an
// opaque picture, and its painter.
#pragma once

#include "assetgen/raster.h"
#include "game/asset_tables.h"

enum class PictureKind { Sprite, Opaque };

struct PictureFormat {
    int width;
    int height;
    PictureKind kind;
};

PictureFormat pictureFormat(ImageId id);
// The finished picture (sprites snapped to the coder's blocks).
Canvas paintPicture(ImageId id);
