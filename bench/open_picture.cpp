// Loads a picture file the way the screenshot window opens one and prints
// its size: the timed half of bench/open_picture.sh.
#include <cstdio>
#include <exception>

#include "imaging/picture_file.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: open_picture FILE\n");
    return 2;
  }
  try {
    const klipora::imaging::Picture picture = klipora::imaging::loadPictureFile(argv[1]);
    std::printf("%dx%d\n", picture.bitmap.width(), picture.bitmap.height());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  return 0;
}
