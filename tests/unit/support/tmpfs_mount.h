#pragma once
// A small tmpfs mounted on an existing folder for one test: a disk that
// fills up after a few kilobytes, or a file system that refuses every write.
// Mounting needs root (CAP_SYS_ADMIN); without it mounted() is false and
// failure() says why, so the test can skip with that reason.
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace klipora::testing {

class TmpfsMount {
 public:
  enum Access { readWrite, readOnly };

  TmpfsMount(const std::string& folder, const std::string& options, Access access = readWrite)
      : folder_(folder) {
    const unsigned long flags = MS_NOSUID | MS_NODEV | (access == readOnly ? MS_RDONLY : 0);
    if (::mount("klipora-test", folder.c_str(), "tmpfs", flags, options.c_str()) == 0) {
      mounted_ = true;
    } else {
      failure_ = "cannot mount a tmpfs on " + folder + ": " + std::strerror(errno);
    }
  }
  ~TmpfsMount() {
    if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
  }
  TmpfsMount(const TmpfsMount&) = delete;
  TmpfsMount& operator=(const TmpfsMount&) = delete;

  bool mounted() const { return mounted_; }
  const std::string& failure() const { return failure_; }

 private:
  std::string folder_;
  bool mounted_ = false;
  std::string failure_;
};

}  // namespace klipora::testing
