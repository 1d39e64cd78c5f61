#include "decode.h"

#include <optional>
#include <string>
#include <vector>

#include "base/error.h"
#include "base/mapped_file.h"
#include "imaging/output_stream.h"
#include "imaging/picture_file.h"
#include "imaging/pixel_rows.h"

namespace klipora::kliptool {
namespace {

using imaging::Bitmap;

// By content, so that a file under any name can be checked; the core
// decoders are the ones the screenshot window uses.
Bitmap decode(const std::string& path) {
  const fs::MappedFile file(path);
  const std::optional<imaging::PictureKind> kind = imaging::pictureKindOfContent(file.bytes());
  if (!kind) throw Error("Unknown image format: " + path);
  return imaging::decodePicture(file.bytes(), *kind);
}

void writePpm(const Bitmap& bitmap, const std::string& path) {
  imaging::FileStream out(path);
  try {
    const std::string header =
        "P6\n" + std::to_string(bitmap.width()) + " " + std::to_string(bitmap.height()) + "\n255\n";
    out.write(header.data(), header.size());
    std::vector<std::uint8_t> row(static_cast<std::size_t>(bitmap.width()) * 3);
    for (int y = 0; y < bitmap.height(); ++y) {
      imaging::readRgb24Row(bitmap, y, row.data());
      out.write(row.data(), row.size());
    }
    out.close();
  } catch (...) {
    out.discard();
    throw;
  }
}

}  // namespace

int runDecode(Args args) {
  if (args.size() != 2) {
    std::fprintf(stderr, "usage: kliptool %s\n", kDecodeUsage);
    return 2;
  }
  writePpm(decode(std::string(args[0])), std::string(args[1]));
  return 0;
}

}  // namespace klipora::kliptool
