#pragma once
// Where the encoders put their bytes: a growing memory buffer or a file.
// The TIFF writer patches its header last, so a stream can seek back.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace klipora::imaging {

class OutputStream {
 public:
  virtual ~OutputStream() = default;
  // Writes at the current position and advances it; raises klipora::Error.
  virtual void write(std::span<const std::uint8_t> bytes) = 0;
  virtual std::uint64_t position() const = 0;
  virtual void seek(std::uint64_t offset) = 0;
  // Writes the pieces one after another, as write() would. A file takes
  // them from where they lie, in as few system calls as the platform allows.
  virtual void writeGathered(std::span<const std::span<const std::uint8_t>> pieces) {
    for (const auto piece : pieces) write(piece);
  }

  void write(const void* data, std::size_t size) {
    write(std::span(static_cast<const std::uint8_t*>(data), size));
  }
};

class MemoryStream final : public OutputStream {
 public:
  void write(std::span<const std::uint8_t> bytes) override;
  using OutputStream::write;
  std::uint64_t position() const override { return position_; }
  void seek(std::uint64_t offset) override;

  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
  std::size_t position_ = 0;
};

// Creates or overwrites a file. The path is UTF-8; on POSIX hosts '\' counts
// as '/'. Errors carry the path and the system's reason. Small writes are
// gathered in a buffer; large ones go to the system as they are.
class FileStream final : public OutputStream {
 public:
  explicit FileStream(const std::string& path);
  ~FileStream() override;
  FileStream(const FileStream&) = delete;
  FileStream& operator=(const FileStream&) = delete;

  void write(std::span<const std::uint8_t> bytes) override;
  using OutputStream::write;
  void writeGathered(std::span<const std::span<const std::uint8_t>> pieces) override;
  std::uint64_t position() const override { return position_; }
  void seek(std::uint64_t offset) override;

  // Flushes and closes; a full disk often shows only here.
  void close();
  // Closes and deletes the file, so that a failed write leaves no torso
  // behind that looks like a saved image. Only regular files are deleted.
  void discard() noexcept;

 private:
  // Small writes are joined into writes of up to kBufferSize; from
  // kDirectFrom on (the encoders' blocks, for one) a write goes out as it is.
  static constexpr std::size_t kBufferSize = 256 * 1024;
  static constexpr std::size_t kDirectFrom = 64 * 1024;

  void requireOpen() const;
  void flushBuffer();
  // All of the bytes to the file at its current offset.
  void writeThrough(const std::uint8_t* data, std::size_t size);
  [[noreturn]] void fail(const char* what, int error) const;

  std::string path_;
  int file_ = -1;
  std::uint64_t position_ = 0;  // where the next byte goes, buffered bytes included
  std::unique_ptr<std::uint8_t[]> buffer_;
  std::size_t buffered_ = 0;
};

// Creates or overwrites the file at `path`, lets `fill` write it and closes
// it. When anything fails the file is deleted again and the error passed on.
void writeFileOrDiscard(const std::string& path, const std::function<void(OutputStream&)>& fill);

}  // namespace klipora::imaging
