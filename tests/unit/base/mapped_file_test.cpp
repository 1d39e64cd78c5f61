#include "base/mapped_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "base/error.h"

namespace klipora::fs {
namespace {

class MappedFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "klipora-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
    const std::string path = dir_ + "/" + name;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path;
  }

  std::string dir_;
};

// Releasing ranges (unaligned, overlapping the end, beyond it) is a hint
// only: the bytes read afterwards are still the file's.
TEST_F(MappedFileTest, BytesAreTheFilesWhateverIsReleased) {
  std::vector<std::uint8_t> content(3 * 4096 + 123);
  for (std::size_t i = 0; i < content.size(); ++i)
    content[i] = static_cast<std::uint8_t>(i * 7 + 1);
  const MappedFile file(write("data.bin", content));
  ASSERT_EQ(file.bytes().size(), content.size());
  const std::pair<std::size_t, std::size_t> ranges[] = {
      {0, 10}, {1, 4096}, {4095, 2}, {5000, 100000}, {content.size(), 5}, {100000, 1}};
  for (const auto& [offset, size] : ranges) {
    file.release(offset, size);
    EXPECT_TRUE(std::equal(content.begin(), content.end(), file.bytes().begin()));
  }
}

TEST_F(MappedFileTest, EmptyFileAndErrors) {
  const MappedFile empty(write("empty.bin", {}));
  EXPECT_TRUE(empty.bytes().empty());
  empty.release(0, 10);

  for (const std::string& path : {dir_ + "/missing.bin", dir_}) {
    try {
      MappedFile{path};
      ADD_FAILURE() << path;
    } catch (const Error& error) {
      EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
    }
  }
}

}  // namespace
}  // namespace klipora::fs
