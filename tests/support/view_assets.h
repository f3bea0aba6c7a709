// Small stand-in assets for the view's tests and benchmarks: every image as a
// plain 8 x 8 JPEG of a colour of its own, every WAV as a short silence.
#pragma once

#include <string>

// Writes the folder 画像 below dir; false when a file cannot be written.
bool writeViewTestAssets(const std::string& dir);

// The file name of an asset path ("画像\\name" gives "name").
std::string utf8AssetName(const char* utf8Path);
