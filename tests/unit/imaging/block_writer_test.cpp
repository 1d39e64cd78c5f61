#include "imaging/block_writer.h"

#include <gtest/gtest.h>

#include <vector>

namespace klipora::imaging {
namespace {

// Pieces that fill a block exactly, cross into the next one and outgrow a
// block altogether all arrive in order and complete.
TEST(BlockWriter, PiecesArriveInOrderWhateverTheirSize) {
  constexpr std::size_t block = BlockWriter::kBlockSize;
  MemoryStream stream;
  std::vector<std::uint8_t> expected;
  {
    BlockWriter writer(stream);
    std::uint8_t value = 0;
    for (const std::size_t size :
         {std::size_t{10}, block - 10, std::size_t{7}, block - 3, 2 * block + 5, std::size_t{1}}) {
      std::vector<std::uint8_t> piece(size);
      for (auto& byte : piece) byte = value++;
      if (size % 2) {
        writer.append(piece.data(), piece.size());
      } else {
        std::copy(piece.begin(), piece.end(), writer.reserve(size));
      }
      expected.insert(expected.end(), piece.begin(), piece.end());
    }
    writer.flush();
  }
  EXPECT_EQ(stream.bytes(), expected);
}

}  // namespace
}  // namespace klipora::imaging
