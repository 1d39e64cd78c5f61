#include "imaging/output_stream.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "base/error.h"

namespace klipora::imaging {
namespace {

// Small writes the file's buffer joins, large ones that pass it by, gathered
// pieces beyond one system call's limit with empty ones among them, and a
// patch written after seeking back: what the encoders do to a stream.
void writeMixture(OutputStream& out) {
  std::vector<std::uint8_t> data(1 << 20);
  for (std::size_t i = 0; i < data.size(); ++i)
    data[i] = static_cast<std::uint8_t>(i * 13 + i / 251);
  out.write(data.data(), 3);
  out.write(data.data() + 3, 70000);
  for (std::size_t i = 0; i < 100; ++i) out.write(data.data() + i, 5000);
  std::vector<std::span<const std::uint8_t>> pieces;
  for (std::size_t i = 0; i < 2500; ++i) {
    pieces.emplace_back(data.data() + i * 37 % 1000, i % 7 == 0 ? 0 : 11 + i % 50);
  }
  pieces.emplace_back(data.data(), data.size());
  out.write(data.data() + 5, 9);  // still in the buffer when the gathered write starts
  out.writeGathered(pieces);
  const std::uint64_t end = out.position();
  out.seek(1);
  out.write("\xAB\xCD", 2);
  out.seek(end);
  out.write(data.data() + 77, 10);
}

TEST(FileStream, GetsWhatAMemoryStreamGets) {
  const auto path = std::filesystem::temp_directory_path() /
                    ("klipora-stream-" + std::to_string(::getpid()) + ".bin");
  MemoryStream memory;
  writeMixture(memory);
  {
    FileStream file(path.string());
    writeMixture(file);
    EXPECT_EQ(file.position(), memory.position());
    file.close();
    EXPECT_THROW(file.write("x", 1), Error);
  }
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> written{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
  std::filesystem::remove(path);
  EXPECT_EQ(written.size(), memory.bytes().size());
  EXPECT_TRUE(written == memory.bytes());
}

}  // namespace
}  // namespace klipora::imaging
