/*
 * Tests fs::MappedFile, which maps a whole file for reading. bytes() spans the file, and release()
 * takes any offset and size. Opening a missing file or a folder raises an Error that names the
 * path.
 */
#include "base/mapped_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "base/error.h"
#include "support/test_files.h"

namespace klipora::fs {
namespace {

using MappedFileTest = testing::TempDirTest;

// Releasing ranges (unaligned, overlapping the end, beyond it) is a hint
// only: the bytes read afterwards are still the file's.
TEST_F(MappedFileTest, BytesAreTheFilesWhateverIsReleased) {
  // The data is three full 4096-byte pages plus a partial page, filled with a changing pattern so
  // that lost content would show.
  std::string content(3 * 4096 + 123, '\0');
  for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 7 + 1);
  put(path("data.bin"), content);
  const MappedFile file(path("data.bin"));
  ASSERT_EQ(file.bytes().size(), content.size());
  const std::pair<std::size_t, std::size_t> ranges[] = {
      {0, 10}, {1, 4096}, {4095, 2}, {5000, 100000}, {content.size(), 5}, {100000, 1}};
  for (const auto& [offset, size] : ranges) {
    file.release(offset, size);
    EXPECT_TRUE(
        std::equal(content.begin(), content.end(), file.bytes().begin(),
                   [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; }));
  }
}

TEST_F(MappedFileTest, EmptyFileAndErrors) {
  put(path("empty.bin"), "");
  const MappedFile empty(path("empty.bin"));
  EXPECT_TRUE(empty.bytes().empty());
  // Releasing a range of an empty mapping is accepted.
  empty.release(0, 10);

  for (const std::string& name : {path("missing.bin"), dir_.string()}) {
    try {
      MappedFile{name};
      ADD_FAILURE() << name;
    } catch (const Error& error) {
      EXPECT_NE(std::string(error.what()).find(name), std::string::npos) << error.what();
    }
  }
}

}  // namespace
}  // namespace klipora::fs
