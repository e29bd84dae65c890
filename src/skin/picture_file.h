#pragma once
// Skin picture files: reading one by its extension into a 24-bit picture, cut to a size.

#include <cstdint>
#include <filesystem>
#include <vector>

#include "base/mapped_file.h"
#include "base/result.h"
#include "skin/picture.h"

namespace r36 {

// True for names ending in ".jpg" or ".jpeg", in any case.
bool IsJpegFileName(const std::filesystem::path& path);

// Maps a picture file of at most MAX_PICTURE_FILE_BYTES.
Result<MappedFile> ReadPictureBytes(const std::filesystem::path& path);

// Drops the columns right of maxWidth and the rows below maxHeight; 0 means no limit.
Picture CropPicture(Picture picture, int maxWidth, int maxHeight);

// Loads a picture: JPEG for ".jpg" and ".jpeg" names, a Windows bitmap for every other
// name, cut to maxWidth x maxHeight (0 = no limit). A file that does not exist and a
// picture without pixels give an empty picture (no picture); a file that exists but cannot
// be read or decoded gives an error.
Result<Picture> LoadPicture(const std::filesystem::path& path, int maxWidth, int maxHeight);

}  // namespace r36
