/*
 * Loads skin pictures. LoadPicture maps the file through ReadPictureBytes, picks the JPEG or the
 * bitmap decoder by IsJpegFileName, turns a decoded picture without pixels into an empty one, and
 * hands the rest to CropPicture, which shortens the pixel rows in place.
 */
#include "skin/picture_file.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <system_error>

#include "skin/bmp_layout.h"
#include "skin/bmp_reader.h"
#include "skin/jpeg_reader.h"

namespace r36 {

namespace {

std::string LowerCase(std::string text) {
  // The cast to unsigned char keeps bytes above 127 from reaching std::tolower as negative values.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

bool IsJpegFileName(const std::filesystem::path& path) {
  // The extension is everything from the last point of the file name, so that a name
  // made of an extension only (".jpg") counts as well.
  const std::string name = path.filename().string();
  const std::size_t point = name.rfind('.');
  // A name without a point has no extension; "photo.tar.JPG" gives ".jpg" and counts, while
  // "pic.jpg.bmp" gives ".bmp" and does not.
  if (point == std::string::npos) return false;
  const std::string extension = LowerCase(name.substr(point));
  return extension == ".jpg" || extension == ".jpeg";
}

Result<MappedFile> ReadPictureBytes(const std::filesystem::path& path) {
  return MappedFile::Open(path, MAX_PICTURE_FILE_BYTES);
}

Picture CropPicture(Picture picture, int maxWidth, int maxHeight) {
  const int width = maxWidth > 0 ? std::min(picture.Width, maxWidth) : picture.Width;
  const int height = maxHeight > 0 ? std::min(picture.Height, maxHeight) : picture.Height;
  // Limits at or above the picture's size change nothing, so the rows are left untouched.
  if (width == picture.Width && height == picture.Height) return picture;
  const std::size_t oldRow = static_cast<std::size_t>(picture.Width) * 3;
  // Example: 10 × 5 cut to width 4 gives rows of 30 and 12 bytes; row 1 moves from byte 30 to 12
  // and row 2 from 60 to 24, while row 0 is already in place, so the loop starts at 1.
  const std::size_t newRow = static_cast<std::size_t>(width) * 3;
  // Rows move towards the front only, so copying them in place from the top is safe.
  for (std::size_t y = 1; y < static_cast<std::size_t>(height); ++y)
    std::memmove(picture.Bgr.data() + y * newRow, picture.Bgr.data() + y * oldRow, newRow);
  picture.Bgr.resize(newRow * static_cast<std::size_t>(height));
  picture.Width = width;
  picture.Height = height;
  return picture;
}

Result<Picture> LoadPicture(const std::filesystem::path& path, int maxWidth, int maxHeight) {
  std::error_code error;
  // The error-code form does not throw, and a path whose existence cannot be checked counts as
  // absent, giving an empty picture.
  if (!std::filesystem::exists(path, error)) return Picture{};
  auto bytes = ReadPictureBytes(path);
  if (!bytes) return Error{bytes.ErrorText()};
  const std::string name = path.string();
  const auto file = bytes.Value().Bytes();
  auto picture = IsJpegFileName(path) ? DecodeJpeg(file, name) : DecodeBmp(file, name);
  if (!picture) return picture;
  if (picture.Value().Empty()) return Picture{};
  return CropPicture(std::move(picture).Value(), maxWidth, maxHeight);
}

}  // namespace r36
