/*
 * Turns QImages into the bytes of uncompressed 24-bit bitmap files and of icon files, and writes
 * such bytes to disk. Both encoders build their headers from the little-endian helpers PutU16 and
 * PutU32 and share PutInfoHeader and RowBytes. EncodeIco first encodes each image with IconEntry,
 * then writes a directory whose offsets come from the sizes of those entries. The encoders only
 * return bytes; WriteFileBytes is the separate step that puts them in a file.
 */
#include "image_files.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <cstdint>

namespace skingen {

namespace {

constexpr int FILE_HEADER_SIZE = 14;
constexpr int INFO_HEADER_SIZE = 40;
constexpr int PIXELS_PER_METRE = 2835;  // 72 dots per inch

// Appends the low 16 bits, least significant byte first, which is how the bitmap and icon formats
// store numbers.
void PutU16(QByteArray& out, int value) {
  out.append(static_cast<char>(value & 0xFF));
  out.append(static_cast<char>((value >> 8) & 0xFF));
}

void PutU32(QByteArray& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.append(static_cast<char>((value >> shift) & 0xFF));
}

// BITMAPINFOHEADER without compression.
void PutInfoHeader(QByteArray& out, int width, int height, int bits, std::uint32_t imageBytes) {
  PutU32(out, INFO_HEADER_SIZE);
  PutU32(out, static_cast<std::uint32_t>(width));
  PutU32(out, static_cast<std::uint32_t>(height));
  PutU16(out, 1);
  PutU16(out, bits);
  PutU32(out, 0);
  PutU32(out, imageBytes);
  PutU32(out, PIXELS_PER_METRE);
  PutU32(out, PIXELS_PER_METRE);
  PutU32(out, 0);
  PutU32(out, 0);
}

// Bytes per row, padded up to a multiple of 4. For width 3 at 24 bits, (72 + 31) / 32 * 4 = 12,
// three bytes past the 9 of pixels; for a 1-bit mask 16 wide, (16 + 31) / 32 * 4 = 4.
int RowBytes(int width, int bits) { return (width * bits + 31) / 32 * 4; }

// One icon entry: the colour bitmap (32 bits, with alpha) and the 1-bit AND mask, both
// bottom-up, under a header whose height counts both.
QByteArray IconEntry(const QImage& source) {
  const QImage image = source.convertToFormat(QImage::Format_ARGB32);
  const int w = image.width();
  const int h = image.height();
  const int maskRow = RowBytes(w, 1);
  QByteArray out;
  // The height counts colour rows and mask rows together, so it is doubled. For 16 by 16 the size
  // is 16 * 16 * 4 + 4 * 16 = 1088 bytes; 32-bit colour rows never need padding.
  PutInfoHeader(out, w, 2 * h, 32, static_cast<std::uint32_t>(w * h * 4 + maskRow * h));
  for (int y = h - 1; y >= 0; --y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < w; ++x) {
      out.append(static_cast<char>(qBlue(row[x])));
      out.append(static_cast<char>(qGreen(row[x])));
      out.append(static_cast<char>(qRed(row[x])));
      out.append(static_cast<char>(qAlpha(row[x])));
    }
  }
  for (int y = h - 1; y >= 0; --y) {
    QByteArray bits(maskRow, '\0');
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < w; ++x)
      if (qAlpha(row[x]) == 0) bits[x / 8] = static_cast<char>(bits[x / 8] | (0x80 >> (x % 8)));
    out.append(bits);
  }
  return out;
}

}  // namespace

QByteArray EncodeBmp24(const QImage& source) {
  // RGB32 gives one QRgb per pixel to read the channels from; any alpha in the source is dropped.
  const QImage image = source.convertToFormat(QImage::Format_RGB32);
  const int w = image.width();
  const int h = image.height();
  const int rowBytes = RowBytes(w, 24);
  const std::uint32_t imageBytes = static_cast<std::uint32_t>(rowBytes * h);
  QByteArray out;
  out.append("BM");
  // File size is the 14-byte file header plus the 40-byte info header plus the pixel bytes. The
  // next field is reserved, and the one after it says that the pixels start right after both
  // headers.
  PutU32(out, static_cast<std::uint32_t>(FILE_HEADER_SIZE + INFO_HEADER_SIZE) + imageBytes);
  PutU32(out, 0);
  PutU32(out, FILE_HEADER_SIZE + INFO_HEADER_SIZE);
  PutInfoHeader(out, w, h, 24, imageBytes);
  for (int y = h - 1; y >= 0; --y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < w; ++x) {
      out.append(static_cast<char>(qBlue(row[x])));
      out.append(static_cast<char>(qGreen(row[x])));
      out.append(static_cast<char>(qRed(row[x])));
    }
    // Zero bytes pad each row up to rowBytes.
    out.append(QByteArray(rowBytes - 3 * w, '\0'));
  }
  return out;
}

QByteArray EncodeIco(const std::vector<QImage>& images) {
  std::vector<QByteArray> entries;
  for (const QImage& image : images) entries.push_back(IconEntry(image));
  QByteArray out;
  PutU16(out, 0);  // reserved
  PutU16(out, 1);  // icon
  PutU16(out, static_cast<int>(entries.size()));
  // The first entry starts after the 6-byte header and one 16-byte directory record per image;
  // with two images, that is at 38.
  std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    out.append(static_cast<char>(images[i].width()));
    out.append(static_cast<char>(images[i].height()));
    out.append('\0');  // no palette
    out.append('\0');  // reserved
    PutU16(out, 1);    // colour planes
    PutU16(out, 32);   // bits per pixel
    PutU32(out, static_cast<std::uint32_t>(entries[i].size()));
    PutU32(out, offset);
    offset += static_cast<std::uint32_t>(entries[i].size());
  }
  for (const QByteArray& entry : entries) out.append(entry);
  return out;
}

bool WriteFileBytes(const QString& path, const QByteArray& bytes, QString& error) {
  // QSaveFile writes to a temporary file and replaces path only on commit, so a failed write
  // leaves any earlier file as it was.
  if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
    error = QStringLiteral("%1: cannot create its folder").arg(path);
    return false;
  }
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    error = QStringLiteral("%1: %2").arg(path, file.errorString());
    return false;
  }
  return true;
}

}  // namespace skingen
