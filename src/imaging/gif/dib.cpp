/*
 * Gives the colour reduction checked row access. The reader brings its bitmap to 24 bits once. The
 * writer validates format and size, creates its result on the first GetRow with a 256-entry table,
 * and hands it to the target only in deliver. With a donor, rows are written into the donor's
 * memory, which the result adopts at delivery.
 */
#include "imaging/gif/dib.h"

#include <algorithm>
#include <new>
#include <utility>

#include "base/error.h"
#include "base/strings.h"
#include "imaging/gif/gif_exception.h"
#include "imaging/gif/gif_messages.h"

namespace klipora::imaging::gif {

namespace {

void checkRow(int y, int height) {
  if (y < 0 || y >= height) throw Error(text::RowIndexOutOfRange);
}

}  // namespace

TDIBReader::TDIBReader(Bitmap& bitmap) : bitmap_(bitmap) { bitmap_.convertTo24Bits(); }

const std::uint8_t* TDIBReader::GetRow(int y) const {
  checkRow(y, bitmap_.height());
  return bitmap_.row(y);
}

TDIBWriter::TDIBWriter(Bitmap& target, const Palette& palette, int height, int width, int bits)
    : target_(target), palette_(palette), height_(height), width_(width), bits_(bits) {
  // Checked before any memory is made, so a bad request throws with the target untouched.
  if (bits != 8 && bits != 24) throw GIFException(msg::UnsupportedPixelFormat);
  if (width <= 0 || height <= 0) throw GIFException("Invalid image dimensions");
}

TDIBWriter::TDIBWriter(Bitmap& target, const Palette& palette, int height, int width, int bits,
                       Bitmap& donor)
    : TDIBWriter(target, palette, height, width, bits) {
  // Only the donor's total byte count must cover the result; its stride and row count may differ.
  const std::size_t needed = Bitmap::strideFor(width, bits) * static_cast<std::size_t>(height);
  if (donor.stride() * static_cast<std::size_t>(donor.height()) < needed) {
    throw Error("Pixel memory too small for the bitmap");
  }
  donor_ = &donor;
}

std::uint8_t* TDIBWriter::GetRow(int y) {
  if (!result_) {
    try {
      if (donor_) {
        // The donor keeps its memory until delivery: it is still being read.
        result_.emplace();
      } else {
        result_.emplace(width_, height_, bits_);
      }
    } catch (const std::bad_alloc&) {
      throw GIFException("Failed to allocate memory for GIF DIB");
    }
    if (bits_ == 8) {
      // Always a full table: the entries after the palette's own are black.
      Palette table(256);
      for (std::size_t i = 0; i < palette_.size() && i < table.size(); ++i) {
        table[i] = {palette_[i].red, palette_[i].green, palette_[i].blue, 0};
      }
      result_->palette() = std::move(table);
    }
  }
  checkRow(y, height_);
  if (donor_) {
    // Rows are placed at the result's own stride from the start of the donor's memory, matching
    // the layout of the bitmap that deliver builds over it.
    return donor_->row(0) + static_cast<std::size_t>(y) * Bitmap::strideFor(width_, bits_);
  }
  return result_->row(y);
}

void TDIBWriter::deliver() {
  // A writer never asked for a row still gets its pixel block and table here.
  if (!result_) GetRow(0);
  if (donor_) {
    // The table is taken out first because the next assignment replaces the placeholder bitmap
    // that holds it.
    Palette table = std::move(result_->palette());
    *result_ = Bitmap(width_, height_, bits_, donor_->releasePixels());
    result_->palette() = std::move(table);
    // The padding behind each row still holds donor bytes.
    const std::size_t used = (static_cast<std::size_t>(width_) * bits_ + 7) / 8;
    for (int y = 0; y < height_; ++y) {
      std::fill(result_->row(y) + used, result_->row(y) + result_->stride(), 0);
    }
  }
  // The writer's result is emptied afterwards, so a second deliver makes a fresh black image
  // rather than delivering twice.
  target_ = std::move(*result_);
  result_.reset();
}

}  // namespace klipora::imaging::gif
