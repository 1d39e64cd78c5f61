#include "imaging/encode_image.h"

#include <utility>

#include "base/error.h"
#include "imaging/bmp_file.h"
#include "imaging/gif/build_gif_image.h"
#include "imaging/jpeg_writer.h"
#include "imaging/png_writer.h"
#include "imaging/tiff/tiff_file.h"

namespace klipora::imaging {
namespace {

void checkEncodable(const Bitmap& bitmap, const EncodeOptions& options) {
  if (bitmap.empty())
    throw Error("Image is empty: " + std::to_string(bitmap.width()) + " x " +
                std::to_string(bitmap.height()));
  if (!imageFormatFromIndex(options.format))
    throw Error("Unknown image format " + std::to_string(options.format));
}

// `consumable` is the bitmap itself when the caller gives it up.
void encode(const Bitmap& bitmap, Bitmap* consumable, const EncodeOptions& options,
            OutputStream& out) {
  switch (options.format) {
    case ifGIF: {
      // The reduction converts and overwrites the pixels it is given: the
      // caller's own, or else a copy, so that the caller's bitmap stays as
      // it is.
      const auto image =
          consumable
              ? gif::BuildGifImage(std::move(*consumable), options.gifColour, options.gifDither)
              : gif::BuildGifImage(Bitmap(bitmap), options.gifColour, options.gifDither);
      image->saveToStream(out);
      break;
    }
    case ifJPEG:
      writeJpeg(bitmap, options.jpegQuality, out);
      break;
    case ifBMP:
      writeBmp(bitmap, out);
      break;
    case ifPNG:
      writePng(bitmap, out);
      break;
    case ifTIFF:
      // The writer reads the caller's pixels: no copy of a screen-sized image.
      tiff::writeTiff(bitmap, out);
      break;
  }
}

void encodeToFile(const Bitmap& bitmap, Bitmap* consumable, const EncodeOptions& options,
                  const std::string& path) {
  checkEncodable(bitmap, options);
  writeFileOrDiscard(path, [&](OutputStream& file) { encode(bitmap, consumable, options, file); });
}

void encodeToMemory(const Bitmap& bitmap, Bitmap* consumable, const EncodeOptions& options,
                    MemoryStream& stream) {
  checkEncodable(bitmap, options);
  encode(bitmap, consumable, options, stream);
}

}  // namespace

void EncodeImage(const Bitmap& bitmap, const EncodeOptions& options, const std::string& path) {
  encodeToFile(bitmap, nullptr, options, path);
}

void EncodeImage(const Bitmap& bitmap, const EncodeOptions& options, MemoryStream& stream) {
  encodeToMemory(bitmap, nullptr, options, stream);
}

void EncodeImage(Bitmap&& bitmap, const EncodeOptions& options, const std::string& path) {
  Bitmap taken = std::move(bitmap);
  encodeToFile(taken, &taken, options, path);
}

void EncodeImage(Bitmap&& bitmap, const EncodeOptions& options, MemoryStream& stream) {
  Bitmap taken = std::move(bitmap);
  encodeToMemory(taken, &taken, options, stream);
}

}  // namespace klipora::imaging
