/*
 * Rasterizes the browser's eight list pictures in software. Each drawing function describes its
 * shapes as polygons on a 16 by 16 grid. Canvas turns each polygon into coverage by testing
 * sixteen sample points per pixel and blends it over what lies beneath, so later shapes cover
 * earlier ones. draw picks the shapes for one image value, and Canvas::picture packs the result
 * into 32-bit words with alpha in the top byte.
 */
#include "upload/browser_pictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>

namespace klipora::upload {
namespace {

struct Point {
  double x, y;
};

struct Color {
  double r, g, b;
};

constexpr Color kFolderBack{0.80, 0.60, 0.16};
constexpr Color kFolderFront{0.98, 0.82, 0.36};
constexpr Color kFolderEdge{0.55, 0.38, 0.05};
constexpr Color kPaper{1.0, 1.0, 1.0};
constexpr Color kPaperEdge{0.45, 0.47, 0.52};
constexpr Color kGreen{0.13, 0.60, 0.20};
constexpr Color kRed{0.82, 0.12, 0.10};
constexpr Color kBlue{0.10, 0.35, 0.80};

// Drawing on a 16 x 16 grid, scaled to the picture's size; four by four
// samples per pixel smooth the edges.
class Canvas {
 public:
  // Both buffers start value-initialized, so each pixel is black with zero alpha. alpha_ can take
  // color_.size() because color_ is declared, and therefore initialized, first.
  explicit Canvas(int size)
      : size_(size), color_(std::size_t(size) * size), alpha_(color_.size()) {}

  void fill(std::initializer_list<Point> polygon, Color color) {
    const std::vector<Point> points(polygon);
    const double scale = size_ / 16.0;
    for (int y = 0; y < size_; ++y) {
      for (int x = 0; x < size_; ++x) {
        int inside = 0;
        for (int sy = 0; sy < 4; ++sy) {
          for (int sx = 0; sx < 4; ++sx) {
            // Sample centers sit at quarter-pixel offsets and are mapped back to grid units: at
            // size 32 the scale is 2, so pixel 3's first sample lies at (3 + 0.125) / 2 = 1.5625.
            const Point p{(x + (sx + 0.5) / 4) / scale, (y + (sy + 0.5) / 4) / scale};
            if (contains(points, p)) ++inside;
          }
        }
        // Coverage is the share of samples inside, so 12 of 16 gives 0.75; a pixel with no sample
        // inside is left untouched.
        if (inside) blend(std::size_t(y) * size_ + x, color, inside / 16.0);
      }
    }
  }

  void rect(double left, double top, double right, double bottom, Color color) {
    fill({{left, top}, {right, top}, {right, bottom}, {left, bottom}}, color);
  }

  // A rectangle with an outline of one grid unit's width.
  void framed(double left, double top, double right, double bottom, Color inner, Color edge) {
    // The order matters: the inner rectangle must come second so it covers the edge color
    // everywhere except the one-unit border.
    rect(left, top, right, bottom, edge);
    rect(left + 1, top + 1, right - 1, bottom - 1, inner);
  }

  void line(Point from, Point to, double width, Color color) {
    const double dx = to.x - from.x, dy = to.y - from.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    // The offset is the unit normal times half the width, so the quad reaches width/2 on either
    // side of the segment. From (9.5, 1.5) to (15, 7) with width 2.2, dx = dy = 5.5, the length is
    // about 7.78 and the offset is about (-0.78, 0.78).
    const double nx = -dy / length * width / 2, ny = dx / length * width / 2;
    fill({{from.x + nx, from.y + ny},
          {to.x + nx, to.y + ny},
          {to.x - nx, to.y - ny},
          {from.x - nx, from.y - ny}},
         color);
  }

  Picture picture() const {
    Picture out{size_, std::vector<std::uint32_t>(color_.size())};
    for (std::size_t i = 0; i < color_.size(); ++i) {
      const auto channel = [](double v) {
        // Values are clamped to 0..1 and rounded, so an alpha of 0.5 becomes lround(127.5) = 128.
        return std::uint32_t(std::lround(std::clamp(v, 0.0, 1.0) * 255));
      };
      out.pixels[i] = channel(alpha_[i]) << 24 | channel(color_[i].r) << 16 |
                      channel(color_[i].g) << 8 | channel(color_[i].b);
    }
    return out;
  }

 private:
  static bool contains(const std::vector<Point>& polygon, Point p) {
    bool inside = false;
    // This is an even-odd ray test. j trails i and starts at the last vertex, so the closing edge
    // is checked too, and each edge that the rightward ray from p crosses flips the result.
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
      const auto& a = polygon[i];
      const auto& b = polygon[j];
      // The straddle test comes first, so a.y and b.y always differ whenever the division runs.
      if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
        inside = !inside;
      }
    }
    return inside;
  }

  // Source over, premultiplied.
  void blend(std::size_t at, Color color, double coverage) {
    auto& c = color_[at];
    c.r = color.r * coverage + c.r * (1 - coverage);
    c.g = color.g * coverage + c.g * (1 - coverage);
    c.b = color.b * coverage + c.b * (1 - coverage);
    // Painted colors are opaque, so their premultiplied value is the color times the coverage; two
    // half-covering fills give alpha 0.5 + 0.5 × 0.5 = 0.75.
    alpha_[at] = coverage + alpha_[at] * (1 - coverage);
  }

  int size_;
  std::vector<Color> color_;
  std::vector<double> alpha_;
};

void folder(Canvas& canvas) {
  canvas.fill({{1, 3}, {6, 3}, {7.5, 4.5}, {15, 4.5}, {15, 14}, {1, 14}}, kFolderEdge);
  canvas.fill({{2, 4}, {5.6, 4}, {7.1, 5.5}, {14, 5.5}, {14, 13}, {2, 13}}, kFolderBack);
  canvas.framed(1, 6.5, 15, 14, kFolderFront, kFolderEdge);
}

void openFolder(Canvas& canvas) {
  canvas.fill({{1, 3}, {6, 3}, {7.5, 4.5}, {14, 4.5}, {14, 14}, {1, 14}}, kFolderEdge);
  canvas.fill({{2, 4}, {5.6, 4}, {7.1, 5.5}, {13, 5.5}, {13, 13}, {2, 13}}, kFolderBack);
  canvas.fill({{3.5, 7.5}, {16, 7.5}, {13.5, 14}, {1, 14}}, kFolderEdge);
  canvas.fill({{4.2, 8.5}, {14.6, 8.5}, {12.8, 13}, {2.4, 13}}, kFolderFront);
}

void file(Canvas& canvas) {
  canvas.fill({{3, 1}, {10, 1}, {13, 4}, {13, 15}, {3, 15}}, kPaperEdge);
  canvas.fill({{4, 2}, {9.6, 2}, {12, 4.4}, {12, 14}, {4, 14}}, kPaper);
  canvas.fill({{9.5, 1.5}, {12.5, 4.5}, {9.5, 4.5}}, kPaperEdge);
  for (const double y : {7.0, 9.0, 11.0}) canvas.rect(5.5, y, 10.5, y + 0.8, kPaperEdge);
}

Picture draw(BrowserImage image, int size) {
  Canvas canvas(size);
  // An image value outside these cases draws nothing, so its picture comes back fully transparent.
  switch (image) {
    case imOpenDirectory:
      openFolder(canvas);
      break;
    case imNewDirectory:
      folder(canvas);
      // A plus with a white rim, so it stands out on the folder.
      canvas.rect(11, 0, 14, 8, Color{1, 1, 1});
      canvas.rect(8.5, 2.5, 16, 5.5, Color{1, 1, 1});
      // The green bars lie 0.8 units inside the white ones on every side (11.8 to 13.2 against 11
      // to 14), and that margin forms the rim.
      canvas.rect(11.8, 0.8, 13.2, 7.2, kGreen);
      canvas.rect(9.3, 3.3, 15.2, 4.7, kGreen);
      break;
    case imDirectoryUp:
      folder(canvas);
      canvas.fill({{8, 6}, {12, 1.5}, {16, 6}}, kGreen);
      canvas.rect(10.9, 5.5, 13.1, 11, kGreen);
      break;
    case imDirectory:
      folder(canvas);
      break;
    case imFile:
      file(canvas);
      break;
    case imRemoveDirectory:
      folder(canvas);
      canvas.line({9.5, 1.5}, {15, 7}, 2.2, kRed);
      canvas.line({15, 1.5}, {9.5, 7}, 2.2, kRed);
      break;
    case imTakeOver:
      // Two thick strokes overlap between x 5.4 and 6.5 to form a check mark; this picture has no
      // folder or file beneath it.
      canvas.line({2, 8.5}, {6.5, 13}, 3, kGreen);
      canvas.line({5.4, 13}, {14.5, 3}, 3, kGreen);
      break;
    case imSymbolicLink:
      file(canvas);
      canvas.rect(1, 8, 9, 16, kPaperEdge);
      canvas.rect(2, 9, 8, 15, kPaper);
      canvas.line({3.5, 13.5}, {6.8, 10.2}, 1.4, kBlue);
      canvas.fill({{4.5, 9.6}, {7.4, 9.6}, {7.4, 12.5}}, kBlue);
      break;
  }
  return canvas.picture();
}

}  // namespace

Picture drawBrowserPicture(BrowserImage image, int size) { return draw(image, size); }

}  // namespace klipora::upload
