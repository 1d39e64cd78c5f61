#include "viewer/save_as_rules.h"

#include "imaging/image_format.h"
#include "imaging/picture_file.h"

namespace klipora::viewer {
namespace {

bool hasExtension(std::string_view name) {
  const std::size_t nameStart = name.find_last_of("\\/:");
  const std::size_t dot = name.rfind('.');
  return dot != std::string_view::npos && (nameStart == std::string_view::npos || dot > nameStart);
}

}  // namespace

std::string_view defaultExtensionForFilter(int filterIndex) {
  // The dialog's types are the stored formats in their order, from 1.
  const auto format = imaging::imageFormatFromIndex(filterIndex - 1);
  return format ? imaging::extensionOf(*format).substr(1) : std::string_view();
}

std::string completeSaveName(std::string name, int filterIndex) {
  const std::string_view extension = defaultExtensionForFilter(filterIndex);
  if (!hasExtension(name) && !extension.empty()) {
    name += '.';
    name += extension;
  }
  return name;
}

// The save extensions are exactly the ones a picture is loaded by, so the
// written file always reloads.
std::optional<imaging::ImageFormat> saveFormatOfName(std::string_view name) {
  const std::optional<imaging::PictureKind> kind = imaging::pictureKindOfName(name);
  if (!kind) return std::nullopt;
  switch (*kind) {
    case imaging::PictureKind::gif:
      return imaging::ifGIF;
    case imaging::PictureKind::jpeg:
      return imaging::ifJPEG;
    case imaging::PictureKind::bmp:
      return imaging::ifBMP;
    case imaging::PictureKind::png:
      return imaging::ifPNG;
    case imaging::PictureKind::tiff:
      return imaging::ifTIFF;
    case imaging::PictureKind::plain:
      break;
  }
  return std::nullopt;
}

}  // namespace klipora::viewer
