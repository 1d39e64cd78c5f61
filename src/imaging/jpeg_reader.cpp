#include "imaging/jpeg_reader.h"

// libjpeg's header needs size_t and FILE declared first.
#include <cstddef>
#include <cstdio>
// clang-format off
#include <jpeglib.h>
// clang-format on

#include <csetjmp>
#include <string>

#include "base/error.h"
#include "imaging/pixel_rows.h"

namespace klipora::imaging {
namespace {

// libjpeg reports errors through a callback that must not return; it jumps
// back into the one call below that started the library work. Those calls
// hold no C++ objects, so the jump skips no destructor.
struct JpegSession {
  jpeg_decompress_struct info{};
  jpeg_error_mgr errors{};
  std::jmp_buf jump{};
  char message[JMSG_LENGTH_MAX] = {};
};

JpegSession& sessionOf(j_common_ptr info) {
  return *reinterpret_cast<JpegSession*>(reinterpret_cast<char*>(info) -
                                         offsetof(JpegSession, info));
}

void onError(j_common_ptr info) {
  JpegSession& session = sessionOf(info);
  info->err->format_message(info, session.message);
  std::longjmp(session.jump, 1);
}

// A warning means damaged or missing data; the picture would show grey
// where the data is gone, so it counts as an error. Trace messages
// (level 1 and up) are ignored.
void onMessage(j_common_ptr info, int level) {
  if (level < 0) onError(info);
}

bool start(JpegSession& session, std::span<const std::uint8_t> data) {
  if (setjmp(session.jump)) return false;
  jpeg_create_decompress(&session.info);
  jpeg_mem_src(&session.info, data.data(), static_cast<unsigned long>(data.size()));
  jpeg_read_header(&session.info, TRUE);
#ifdef JCS_EXTENSIONS
  session.info.out_color_space = JCS_EXT_BGR;
#else
  session.info.out_color_space = JCS_RGB;
#endif
  jpeg_start_decompress(&session.info);
  return true;
}

bool readRows(JpegSession& session, Bitmap& bitmap) {
  if (setjmp(session.jump)) return false;
  jpeg_decompress_struct& info = session.info;
  while (info.output_scanline < info.output_height) {
    JSAMPROW rows[1] = {bitmap.row(static_cast<int>(info.output_scanline))};
    jpeg_read_scanlines(&info, rows, 1);
  }
  jpeg_finish_decompress(&info);
  return true;
}

class Decompressor {
 public:
  Decompressor() {
    session_.info.err = jpeg_std_error(&session_.errors);
    session_.errors.error_exit = onError;
    session_.errors.emit_message = onMessage;
  }
  ~Decompressor() { jpeg_destroy_decompress(&session_.info); }
  Decompressor(const Decompressor&) = delete;
  Decompressor& operator=(const Decompressor&) = delete;

  JpegSession& session() { return session_; }
  [[noreturn]] void fail() { throw Error(std::string("JPEG: ") + session_.message); }

 private:
  JpegSession session_;
};

}  // namespace

Bitmap readJpeg(std::span<const std::uint8_t> data) {
  Decompressor decompressor;
  JpegSession& session = decompressor.session();
  if (data.empty()) throw Error("JPEG: empty data");
  if (!start(session, data)) decompressor.fail();
  Bitmap bitmap(static_cast<int>(session.info.output_width),
                static_cast<int>(session.info.output_height), 24);
  if (!readRows(session, bitmap)) decompressor.fail();
#ifndef JCS_EXTENSIONS
  for (int y = 0; y < bitmap.height(); ++y) {
    swapRedBlue(bitmap.row(y), bitmap.row(y), static_cast<std::size_t>(bitmap.width()));
  }
#endif
  return bitmap;
}

}  // namespace klipora::imaging
