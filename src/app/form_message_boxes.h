#pragma once
// The upload dialog's and the FTP browser's messages as message boxes.
#include "upload/form_messages.h"

namespace klipora {

class MessageBoxFormMessages : public upload::FormMessages {
 public:
  void show(const upload::FormMessage& message) override;
  // Yes or No on a certificate whose issuer the system does not know.
  bool askTrustCertificate(const std::string& question) override;
};

}  // namespace klipora
