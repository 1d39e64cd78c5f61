// save_as_gif MODE PICTURE OUT.gif: writes a picture file as a GIF with the
// default settings (colour 3, dither 0), the timed half of
// bench/save_as_gif.sh. MODE "window" goes the screenshot window's way: the
// shown picture stays, Save as works on its CopyPictureToBitmap copy and
// reduces the colours in that copy's memory. MODE "encoder" hands the
// loaded bitmap itself to the encoder, as the GIF benchmark's
// `kliptool encode` does. Prints the picture's pixel bytes.
#include <cstdio>
#include <cstring>
#include <exception>

#include "imaging/gif/build_gif_image.h"
#include "imaging/picture_file.h"
#include "viewer/copy_picture.h"

int main(int argc, char** argv) {
  if (argc != 4 || (std::strcmp(argv[1], "window") != 0 && std::strcmp(argv[1], "encoder") != 0)) {
    std::fprintf(stderr, "usage: save_as_gif window|encoder PICTURE OUT.gif\n");
    return 2;
  }
  using namespace klipora;
  try {
    imaging::Picture picture = imaging::loadPictureFile(argv[2]);
    const auto bytes = picture.bitmap.stride() * static_cast<std::size_t>(picture.bitmap.height());
    if (std::strcmp(argv[1], "window") == 0) {
      imaging::Bitmap copy;
      viewer::CopyPictureToBitmap(picture, copy);
      imaging::gif::BuildGifImage(std::move(copy), 3, 0)->saveToFile(argv[3]);
    } else {
      imaging::gif::BuildGifImage(std::move(picture.bitmap), 3, 0)->saveToFile(argv[3]);
    }
    std::printf("%zu\n", bytes);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  return 0;
}
