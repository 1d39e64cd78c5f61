// Writes a deterministic, realistic screenshot as a binary PPM: a desktop
// with a photo-like wallpaper, an application window with toolbar, sidebar
// and anti-aliased text, and a terminal window.
//   make_screenshot WIDTH HEIGHT OUT.ppm
#include <cstdio>
#include <cstdlib>

#include "support/synthetic_images.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: make_screenshot WIDTH HEIGHT OUT.ppm\n");
    return 2;
  }
  const int width = std::atoi(argv[1]);
  const int height = std::atoi(argv[2]);
  if (width <= 0 || height <= 0) {
    std::fprintf(stderr, "make_screenshot: invalid size\n");
    return 2;
  }
  const auto pixels = klipora::testing::drawScreenshot(width, height);
  std::FILE* file = std::fopen(argv[3], "wb");
  if (!file) return 1;
  std::fprintf(file, "P6\n%d %d\n255\n", width, height);
  const bool written = std::fwrite(pixels.data(), 1, pixels.size(), file) == pixels.size();
  return std::fclose(file) == 0 && written ? 0 : 1;
}
