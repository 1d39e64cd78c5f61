/*
 * Loads picture files by choosing a decoder from the file name's extension or from the data's
 * first bytes, then handing the bytes to the reader for that format. loadPictureFile uses only the
 * extension: it maps the file, passes the mapped bytes to decodePicture, and rethrows any decoder
 * Error with the path in front. pictureKindOfContent stands apart and is not called by the loader.
 * The GIF and TIFF helpers wrap their classes so that every kind is reached through one switch
 * returning a Bitmap.
 */
#include "imaging/picture_file.h"

#include <algorithm>
#include <cstring>

#include "base/ascii.h"
#include "base/error.h"
#include "base/mapped_file.h"
#include "imaging/bmp_file.h"
#include "imaging/gif/gif_image.h"
#include "imaging/jpeg_reader.h"
#include "imaging/png_reader.h"
#include "imaging/tiff/tiff_file.h"

namespace klipora::imaging {
namespace {

// The extension without its dot, as in the last path component.
std::string_view extensionOf(std::string_view path) {
  // A ':' also ends the folder part, so a drive prefix is cut off too. For "dir/shot.v2.PNG" the
  // name is "shot.v2.PNG" and the result is "PNG"; for "a.d/file" it is empty, since dots in
  // folder names are never searched.
  const std::size_t nameStart = path.find_last_of("\\/:");
  const std::string_view name =
      nameStart == std::string_view::npos ? path : path.substr(nameStart + 1);
  const std::size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
}

// The size check comes first, so data shorter than the signature gives false instead of a read
// past its end.
bool startsWith(std::span<const std::uint8_t> data, std::string_view magic) {
  return data.size() >= magic.size() && std::memcmp(data.data(), magic.data(), magic.size()) == 0;
}

Bitmap decodeGif(std::span<const std::uint8_t> data) {
  gif::TGIFImage gif;
  gif.loadFromMemory(data);
  // A GIF that parses but holds no frame would otherwise yield an empty bitmap instead of an
  // error.
  if (gif.empty()) throw Error("GIF: the file holds no image");
  return gif.bitmap();
}

Bitmap decodeTiff(std::span<const std::uint8_t> data) {
  tiff::TTIFFFile tiff;
  tiff.LoadFromStream(data);
  return tiff.takeBitmap();
}

}  // namespace

std::optional<PictureKind> pictureKindOfName(std::string_view path) {
  // Lower-casing first lets "SHOT.JPG" and "shot.jpg" give the same kind.
  const std::string extension = ascii::lowerCase(extensionOf(path));
  if (extension == "gif") return PictureKind::gif;
  if (extension == "jpg" || extension == "jpeg" || extension == "jpe") return PictureKind::jpeg;
  if (extension == "bmp") return PictureKind::bmp;
  if (extension == "png") return PictureKind::png;
  if (extension == "tif") return PictureKind::tiff;
  return std::nullopt;
}

std::optional<PictureKind> pictureKindOfContent(std::span<const std::uint8_t> data) {
  // Only the first two bytes are checked for TIFF, so any data starting "II" or "MM" is sent to
  // the TIFF reader, which then judges the rest.
  if (startsWith(data, "II") || startsWith(data, "MM")) return PictureKind::tiff;
  if (startsWith(data, "BM")) return PictureKind::bmp;
  if (startsWith(data, "\x89PNG")) return PictureKind::png;
  if (startsWith(data, "\xFF\xD8")) return PictureKind::jpeg;
  if (startsWith(data, "GIF8")) return PictureKind::gif;
  return std::nullopt;
}

Bitmap decodePicture(std::span<const std::uint8_t> data, PictureKind kind) {
  // No decoder ever sees zero bytes; this one message covers all kinds.
  if (data.empty()) throw Error("The file is empty");
  switch (kind) {
    case PictureKind::gif:
      return decodeGif(data);
    case PictureKind::jpeg:
      return readJpeg(data);
    case PictureKind::bmp:
      return readBmp(data);
    case PictureKind::png:
      return readPng(data);
    case PictureKind::tiff:
      return decodeTiff(data);
    // A picture with no file format falls through to the error below, as does any value outside
    // the enum.
    case PictureKind::plain:
      break;
  }
  throw Error("No decoder for this kind of picture");
}

Picture loadPictureFile(const std::string& path) {
  const std::optional<PictureKind> kind = pictureKindOfName(path);
  // An unknown extension fails before the file is opened.
  if (!kind) throw Error("Unknown picture type: " + path);
  // Declared outside the try so its own error, which already names the path, is not prefixed a
  // second time; it also keeps the mapped bytes alive for the whole decode.
  const fs::MappedFile file(path);  // its error names the path
  try {
    return Picture{*kind, decodePicture(file.bytes(), *kind)};
  } catch (const Error& error) {
    throw Error(path + ": " + error.what());
  }
}

}  // namespace klipora::imaging
