/*
 * Keeps the dialog's four values. change clamps the edited field to its range and, when that field
 * is the editable kind for the current mode, recomputes the dependent pair from it. leave adds a
 * fallback for text that is not a number. The conversions go through double and round half to
 * even.
 */
#include "viewer/resize_fields.h"

#include <algorithm>
#include <cmath>

#include "base/ascii.h"

namespace klipora::viewer {
namespace {

bool isPixelField(ResizeField field) {
  return field == ResizeField::width || field == ResizeField::height;
}

// Half to even; the range check happens before the conversion, so no
// quotient can overflow an int.
int roundedInRange(double value, int low, int high) {
  const double rounded = std::nearbyint(value);
  // Written as a negation so that a NaN would also yield low.
  if (!(rounded >= low)) return low;
  if (rounded > high) return high;
  return static_cast<int>(rounded);
}

}  // namespace

ResizeFields::ResizeFields(int origW, int origH)
    : origW_(std::max(origW, 1)), origH_(std::max(origH, 1)), width_(origW_), height_(origH_) {}

bool ResizeFields::enabled(ResizeField field) const {
  // Pixel fields are editable in pixel mode, and percentage fields in percentage mode.
  return isPixelField(field) == (mode_ == ResizeMode::pixels);
}

int ResizeFields::value(ResizeField field) const {
  // Reuses slot's mapping for a read only.
  return const_cast<ResizeFields&>(*this).slot(field);
}

int& ResizeFields::slot(ResizeField field) {
  switch (field) {
    case ResizeField::width:
      return width_;
    case ResizeField::height:
      return height_;
    case ResizeField::widthPercent:
      return widthPercent_;
    case ResizeField::heightPercent:
      break;
  }
  return heightPercent_;
}

void ResizeFields::limit(ResizeField field, int value) {
  const bool pixels = isPixelField(field);
  slot(field) =
      std::clamp(value, pixels ? kMinPixels : kMinPercent, pixels ? kMaxPixels : kMaxPercent);
}

void ResizeFields::change(ResizeField field, int value) {
  limit(field, value);
  // Both percentages are recomputed, not only the edited side: with origW 640, a width of 320
  // gives 320 / 6.4 = 50, while 1000 gives 156.25, clamped to 100.
  if (mode_ == ResizeMode::pixels && isPixelField(field)) {
    widthPercent_ = percentOfSize(width_, origW_);
    heightPercent_ = percentOfSize(height_, origH_);
  } else if (mode_ == ResizeMode::percent && !isPixelField(field)) {
    width_ = sizeOfPercent(widthPercent_, origW_);
    height_ = sizeOfPercent(heightPercent_, origH_);
  }
}

void ResizeFields::leave(ResizeField field, std::string_view text) {
  if (const std::optional<int> parsed = parseFieldText(text)) {
    change(field, *parsed);
    return;
  }
  switch (field) {
    case ResizeField::width:
      change(field, origW_);
      break;
    case ResizeField::height:
      change(field, origH_);
      break;
    // Both percentage fields fall back to 100.
    default:
      change(field, 100);
      break;
  }
}

std::optional<int> parseFieldText(std::string_view text) {
  return ascii::parseInteger(ascii::trim(text, " "));
}

int percentOfSize(int size, int orig) {
  // A size of 1 at orig 300 gives 0.33, which rounds to 0 and is raised to 1.
  return roundedInRange(size / (std::max(orig, 1) / 100.0), ResizeFields::kMinPercent,
                        ResizeFields::kMaxPercent);
}

int sizeOfPercent(int percent, int orig) {
  // Half to even: percent 50 of orig 5 is 2.5, which gives 2.
  return roundedInRange(percent * (std::max(orig, 1) / 100.0), ResizeFields::kMinPixels,
                        ResizeFields::kMaxPixels);
}

}  // namespace klipora::viewer
