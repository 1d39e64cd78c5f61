/*
 * Byte sinks for the image writers. The memory stream keeps everything in a growable store with a
 * movable write position. The file stream writes through a raw descriptor: small writes collect in
 * a buffer, large ones go straight out after flushing it, and on POSIX gathered writes go out in
 * batches through writev. close reports failures, while the destructor only tries its best.
 * writeFileOrDiscard ties these together so that a failed fill removes the file it started.
 */
#include "imaging/output_stream.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <limits.h>
#include <sys/uio.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "base/error.h"

namespace klipora::imaging {
namespace {

// Backslashes become slashes outside Windows. The bytes are passed as char8_t, so std::filesystem
// reads them as UTF-8 rather than in the local code page.
std::filesystem::path nativePath(std::string path) {
#ifndef _WIN32
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
#endif
  return std::filesystem::path(
      std::u8string(reinterpret_cast<const char8_t*>(path.data()), path.size()));
}

// The descriptor calls of the C runtime on Windows, of the system elsewhere:
// the same calls, the same errno texts, no stdio buffer in between.
#ifdef _WIN32
int openForWriting(const std::filesystem::path& path) {
  return _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY | _O_NOINHERIT,
                _S_IREAD | _S_IWRITE);
}
long long writeSome(int file, const std::uint8_t* data, std::size_t size) {
  // _write takes an unsigned count, so each call is capped at 1 GiB; writeThrough's loop writes
  // the rest.
  return _write(file, data, static_cast<unsigned>(std::min<std::size_t>(size, 1u << 30)));
}
bool seekTo(int file, std::uint64_t offset) {
  return _lseeki64(file, static_cast<long long>(offset), SEEK_SET) >= 0;
}
int closeFile(int file) { return _close(file); }
#else
int openForWriting(const std::filesystem::path& path) {
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
}
long long writeSome(int file, const std::uint8_t* data, std::size_t size) {
  return ::write(file, data, size);
}
bool seekTo(int file, std::uint64_t offset) {
  return ::lseek(file, static_cast<off_t>(offset), SEEK_SET) >= 0;
}
int closeFile(int file) { return ::close(file); }
#endif

}  // namespace

void MemoryStream::write(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return;
  const std::size_t end = position_ + bytes.size();
  if (end > bytes_.size()) bytes_.resize(end);
  std::memcpy(bytes_.data() + position_, bytes.data(), bytes.size());
  position_ = end;
}

void MemoryStream::seek(std::uint64_t offset) {
  // A seek past the end grows the store, so a later write lands at that offset.
  if (offset > bytes_.size()) bytes_.resize(offset);
  position_ = offset;
}

FileStream::FileStream(const std::string& path)
    : path_(path), file_(openForWriting(nativePath(path))), buffer_(new std::uint8_t[kBufferSize]) {
  if (file_ < 0) fail("cannot create", errno);
}

FileStream::~FileStream() {
  if (file_ < 0) return;
  try {
    // Failures are swallowed here because a destructor must not throw.
    flushBuffer();  // as stdio would; whoever needs to know calls close()
  } catch (...) {
  }
  closeFile(file_);
}

void FileStream::fail(const char* what, int error) const {
  throw Error(path_ + ": " + what + " (" + std::strerror(error) + ")");
}

void FileStream::requireOpen() const {
  if (file_ < 0) throw Error(path_ + ": file is closed");
}

void FileStream::writeThrough(const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    const long long written = writeSome(file_, data, size);
    if (written < 0 && errno == EINTR) continue;
    // Zero bytes written counts as ENOSPC, so the loop cannot spin without making progress.
    if (written <= 0) fail("cannot write", written < 0 ? errno : ENOSPC);
    data += written;
    size -= static_cast<std::size_t>(written);
  }
}

void FileStream::flushBuffer() {
  const std::size_t size = buffered_;
  // The count is cleared before writing, so a failed write is not tried again by the destructor.
  buffered_ = 0;
  writeThrough(buffer_.get(), size);
}

void FileStream::write(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return;
  requireOpen();
  // Large pieces skip the copy. The buffer is flushed first so the bytes keep their order.
  if (bytes.size() >= kDirectFrom) {
    flushBuffer();
    writeThrough(bytes.data(), bytes.size());
  } else {
    if (buffered_ + bytes.size() > kBufferSize) flushBuffer();
    std::memcpy(buffer_.get() + buffered_, bytes.data(), bytes.size());
    buffered_ += bytes.size();
  }
  // The position counts bytes accepted, buffered or not.
  position_ += bytes.size();
}

void FileStream::writeGathered(std::span<const std::span<const std::uint8_t>> pieces) {
#ifdef _WIN32
  // Ordinary files have no gathering write here: the buffer joins the pieces.
  OutputStream::writeGathered(pieces);
#else
  requireOpen();
  flushBuffer();
  std::vector<iovec> batch;
  for (std::size_t next = 0; next < pieces.size();) {
    batch.clear();
    // Each writev takes at most IOV_MAX entries, and empty pieces are left out.
    for (; next < pieces.size() && batch.size() < static_cast<std::size_t>(IOV_MAX); ++next) {
      if (pieces[next].empty()) continue;
      batch.push_back({const_cast<std::uint8_t*>(pieces[next].data()), pieces[next].size()});
    }
    // A short write resumes inside the piece it stopped in.
    for (std::size_t first = 0; first < batch.size();) {
      const ssize_t written =
          ::writev(file_, batch.data() + first, static_cast<int>(batch.size() - first));
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) fail("cannot write", written < 0 ? errno : ENOSPC);
      position_ += static_cast<std::uint64_t>(written);
      // For example, with pieces of 10 and 20 bytes and 15 written, the first piece is used up and
      // the second starts 5 bytes in.
      for (auto left = static_cast<std::size_t>(written); left > 0;) {
        iovec& piece = batch[first];
        const std::size_t taken = std::min(left, piece.iov_len);
        piece.iov_base = static_cast<std::uint8_t*>(piece.iov_base) + taken;
        piece.iov_len -= taken;
        left -= taken;
        if (piece.iov_len == 0) ++first;
      }
    }
  }
#endif
}

void FileStream::seek(std::uint64_t offset) {
  requireOpen();
  // Buffered bytes must reach the old position before the descriptor moves.
  flushBuffer();
  if (!seekTo(file_, offset)) fail("cannot seek", errno);
  position_ = offset;
}

void FileStream::close() {
  if (file_ < 0) return;
  flushBuffer();
  const int file = file_;
  // Marked closed before closing, so a failing close is neither retried nor repeated by the
  // destructor.
  file_ = -1;
  if (closeFile(file) != 0) fail("cannot write", errno);
}

void FileStream::discard() noexcept {
  if (file_ >= 0) {
    closeFile(file_);
    file_ = -1;
  }
  // Buffered bytes are dropped, not written.
  buffered_ = 0;
  // Only a regular file: a device or pipe given as the target stays.
  std::error_code ignored;
  const auto native = nativePath(path_);
  // Errors from the check and the removal are ignored, so this function stays noexcept.
  if (std::filesystem::is_regular_file(native, ignored)) std::filesystem::remove(native, ignored);
}

void writeFileOrDiscard(const std::string& path, const std::function<void(OutputStream&)>& fill) {
  FileStream file(path);
  // If fill or close throws, the file is discarded and the same exception goes on to the caller.
  // On success, close reports any late write error.
  try {
    fill(file);
    file.close();
  } catch (...) {
    file.discard();
    throw;
  }
}

}  // namespace klipora::imaging
