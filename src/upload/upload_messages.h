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
  // Asked when a server certificate's only fault is an issuer the system
  // does not know; `question` describes it. Only the settings test asks the
  // user: uploads started by a hotkey keep the answer no.
  virtual bool askTrustCertificate(const std::string& question) {
    (void)question;
    return false;
  }
};

}  // namespace klipora::upload
