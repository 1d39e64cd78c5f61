#pragma once
// The four number fields of the resize dialog and how they follow each
// other: in pixel mode the percentages follow the pixel sizes, in
// percentage mode the pixel sizes follow the percentages. Width and height
// are independent of each other.
#include <optional>
#include <string_view>

namespace klipora::viewer {

enum class ResizeMode { pixels, percent };
enum class ResizeField { width, height, widthPercent, heightPercent };

class ResizeFields {
 public:
  static constexpr int kMinPixels = 1;
  static constexpr int kMaxPixels = 32767;
  static constexpr int kMinPercent = 1;
  static constexpr int kMaxPercent = 100;  // no enlargement by percentage

  // The picture's size when the dialog opens; the fields start at that size
  // and 100 %, in pixel mode.
  ResizeFields(int origW, int origH);

  ResizeMode mode() const { return mode_; }
  void setMode(ResizeMode mode) { mode_ = mode; }
  // Whether a field can be edited in the current mode.
  bool enabled(ResizeField field) const;

  int value(ResizeField field) const;

  // A typed or stepped new value, limited to the field's range; the fields
  // that follow it in the current mode are recomputed.
  void change(ResizeField field, int value);

  // Leaving a field with this text: a number becomes its value (as a
  // change), anything else resets it to the opening size or 100 %.
  void leave(ResizeField field, std::string_view text);

 private:
  int& slot(ResizeField field);
  void limit(ResizeField field, int value);

  int origW_;
  int origH_;
  ResizeMode mode_ = ResizeMode::pixels;
  int width_;
  int height_;
  int widthPercent_ = 100;
  int heightPercent_ = 100;
};

// An edit field's text as an integer: optional blanks around an optional
// sign and decimal digits. Nothing when that is not what it holds.
std::optional<int> parseFieldText(std::string_view text);

// round(size / (orig / 100)), half to even, limited to 1..100.
int percentOfSize(int size, int orig);
// round(percent * (orig / 100)), half to even, limited to 1..32767.
int sizeOfPercent(int percent, int orig);

}  // namespace klipora::viewer
