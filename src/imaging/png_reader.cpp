/*
 * Decodes PNG data with libpng's simplified reader into a 24-bit bitmap. The reader state lives in
 * a small owner class whose destructor frees it, so returns and thrown errors alike release it.
 */
#include "imaging/png_reader.h"

#include <png.h>

#include <string>

#include "base/error.h"

namespace klipora::imaging {
namespace {

// The simplified reader keeps its own state until freed; every path out
// frees it.
class PngImage {
 public:
  // The simplified reader requires the version field set before the first call.
  PngImage() { image_.version = PNG_IMAGE_VERSION; }
  ~PngImage() { png_image_free(&image_); }
  PngImage(const PngImage&) = delete;
  PngImage& operator=(const PngImage&) = delete;
  png_image& get() { return image_; }
  [[noreturn]] void fail() { throw Error(std::string("PNG: ") + image_.message); }

 private:
  png_image image_{};
};

}  // namespace

Bitmap readPng(std::span<const std::uint8_t> data) {
  PngImage png;
  png_image& image = png.get();
  if (!png_image_begin_read_from_memory(&image, data.data(), data.size())) png.fail();
  // Set after the header is read and before finish_read; blue-green-red matches the bitmap's byte
  // order.
  image.format = PNG_FORMAT_BGR;
  // Both sizes must fit in int for the cast to Bitmap's dimensions below.
  if (image.width > static_cast<png_uint_32>(PNG_UINT_31_MAX) ||
      image.height > static_cast<png_uint_32>(PNG_UINT_31_MAX)) {
    throw Error("PNG: image too large");
  }
  Bitmap bitmap(static_cast<int>(image.width), static_cast<int>(image.height), 24);
  // A zero-sized bitmap has no row 0 to hand libpng, so the pixel read is skipped.
  if (bitmap.empty()) return bitmap;
  // The bitmap's stride is passed so padded rows are filled at their real offsets.
  if (!png_image_finish_read(&image, nullptr, bitmap.row(0),
                             static_cast<png_int_32>(bitmap.stride()), nullptr)) {
    png.fail();
  }
  return bitmap;
}

}  // namespace klipora::imaging
