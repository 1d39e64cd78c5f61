#pragma once
// Reading a picture back: the five formats Klipora writes, chosen by the
// file's extension (as the screenshot window does) or by the file's first
// bytes (as kliptool does).
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "imaging/bitmap.h"

namespace klipora::imaging {

// `plain` is a bitmap that came from no file: the clipboard or a resize.
enum class PictureKind { gif, jpeg, bmp, png, tiff, plain };

// A picture as the screenshot window holds it: the decoded pixels (a GIF
// as its 8-bit rendering, PNG and JPEG at 24 bits, BMP and TIFF at their
// own depth) and the kind they came from.
struct Picture {
  PictureKind kind = PictureKind::plain;
  Bitmap bitmap;
};

// By extension, case-insensitive: "gif"; "jpg", "jpeg", "jpe"; "bmp"; "png";
// "tif". Nothing for any other extension or none.
std::optional<PictureKind> pictureKindOfName(std::string_view path);

// By the stream's signature; nothing when no known format starts so.
std::optional<PictureKind> pictureKindOfContent(std::span<const std::uint8_t> data);

// Decodes a stream of the given kind (not `plain`). Raises klipora::Error
// when the data is empty, damaged, cut short or of another format.
Bitmap decodePicture(std::span<const std::uint8_t> data, PictureKind kind);

// Loads a file, the kind chosen by its extension. Raises klipora::Error
// naming the path when the file cannot be read, has an extension of no
// known picture kind, or does not decode as that kind.
Picture loadPictureFile(const std::string& path);

}  // namespace klipora::imaging
