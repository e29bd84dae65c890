#include "skin/jpeg_reader.h"

#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <string>

// jpeglib.h needs FILE and size_t declared before it.
// clang-format off
#include <jpeglib.h>
// clang-format on

#include "skin/bmp_layout.h"

namespace r36 {

namespace {

// Caps what libjpeg allocates for one picture, so that a small file that claims a huge
// progressive picture cannot take all memory.
constexpr long JPEG_MEMORY_LIMIT = 512L * 1024 * 1024;

// libjpeg sees only the first member; the jump target and the message are ours.
struct JpegErrors {
  jpeg_error_mgr Manager;
  std::jmp_buf Jump;
  char Message[JMSG_LENGTH_MAX];
};

// Lives in the caller's frame, outside the stretch that a longjmp leaves, so that it is
// always destroyed properly.
struct JpegSession {
  jpeg_decompress_struct Info{};
  JpegErrors Errors{};
  bool Created = false;

  JpegSession() = default;
  JpegSession(const JpegSession&) = delete;
  JpegSession& operator=(const JpegSession&) = delete;
  ~JpegSession() {
    if (Created) jpeg_destroy_decompress(&Info);
  }
};

[[noreturn]] void JumpOnError(j_common_ptr info) {
  auto* errors = reinterpret_cast<JpegErrors*>(info->err);
  (*info->err->format_message)(info, errors->Message);
  std::longjmp(errors->Jump, 1);
}

// Warnings about damaged data are not printed; the picture decodes as far as it can.
void IgnoreMessage(j_common_ptr) {}

enum class DecodeOutcome { DECODED, LIBRARY_ERROR, TOO_LARGE, NO_PIXEL_DATA };

// libjpeg leaves this function through the longjmp of JumpOnError on any error. It holds no
// object with a destructor and changes no local variable after setjmp; the session and the
// picture belong to the caller.
DecodeOutcome RunDecoder(JpegSession& session, std::span<const std::uint8_t> bytes, Picture& picture) {
  jpeg_decompress_struct& info = session.Info;
  info.err = jpeg_std_error(&session.Errors.Manager);
  session.Errors.Manager.error_exit = JumpOnError;
  session.Errors.Manager.output_message = IgnoreMessage;
  if (setjmp(session.Errors.Jump) != 0) return DecodeOutcome::LIBRARY_ERROR;
  jpeg_create_decompress(&info);
  session.Created = true;
  info.mem->max_memory_to_use = JPEG_MEMORY_LIMIT;
  jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  constexpr auto MAX_SIDE = static_cast<JDIMENSION>(MAX_PICTURE_SIDE);
  if (info.image_width > MAX_SIDE || info.image_height > MAX_SIDE ||
      std::int64_t{info.image_width} * info.image_height > MAX_PICTURE_PIXELS)
    return DecodeOutcome::TOO_LARGE;
  info.out_color_space = JCS_EXT_BGR;
  info.dct_method = JDCT_IFAST;
  info.do_fancy_upsampling = FALSE;
  jpeg_start_decompress(&info);
  picture.Width = static_cast<int>(info.output_width);
  picture.Height = static_cast<int>(info.output_height);
  const std::size_t rowBytes = std::size_t{info.output_width} * 3;
  picture.Bgr.resize(rowBytes * info.output_height);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = picture.Bgr.data() + rowBytes * info.output_scanline;
    if (jpeg_read_scanlines(&info, &row, 1) != 1) return DecodeOutcome::NO_PIXEL_DATA;
  }
  return DecodeOutcome::DECODED;
}

}  // namespace

Result<Picture> DecodeJpeg(std::span<const std::uint8_t> bytes, std::string_view name) {
  JpegSession session;
  Picture picture;
  switch (RunDecoder(session, bytes, picture)) {
    case DecodeOutcome::DECODED:
      return picture;
    case DecodeOutcome::LIBRARY_ERROR:
      return Error{std::string(name) + ": " + session.Errors.Message};
    case DecodeOutcome::TOO_LARGE:
      return Error{CheckPictureSize(name, session.Info.image_width, session.Info.image_height).ErrorText()};
    case DecodeOutcome::NO_PIXEL_DATA:
      break;
  }
  return Error{std::string(name) + ": the picture data ends early"};
}

}  // namespace r36
