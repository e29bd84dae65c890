#pragma once
// Picture files in the formats the program reads: Windows bitmaps of 24 bits per pixel
// and icon files.

#include <QImage>
#include <QString>
#include <vector>

namespace skingen {

// The image as an uncompressed 24-bit bitmap file (rows bottom-up, padded to 4 bytes).
QByteArray EncodeBmp24(const QImage& image);

// An icon file with one 32-bit bitmap entry (with its AND mask) per image; every image must
// be square and at most 255 pixels wide.
QByteArray EncodeIco(const std::vector<QImage>& images);

// Writes the bytes to `path` through a temporary file, creating its folder; false with
// `error` set when that fails.
bool WriteFileBytes(const QString& path, const QByteArray& bytes, QString& error);

}  // namespace skingen
