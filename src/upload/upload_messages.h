#pragma once
// How the upload engine reaches the user: the shell shows each text in an
// error box with the kind's own caption ("Fehler") and an OK button; tests
// and kliptool record or print them.
#include <string>

namespace klipora::upload {

class UploadMessages {
 public:
  virtual ~UploadMessages() = default;
  virtual void showUploadError(const std::string& text) = 0;
};

}  // namespace klipora::upload
