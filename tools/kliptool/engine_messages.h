#pragma once
// The upload engine's messages on stderr, one text per message, as the
// program would show them in its error boxes.
#include <cstdio>
#include <string>

#include "upload/upload_messages.h"

namespace klipora::kliptool {

class StderrMessages : public upload::UploadMessages {
 public:
  void showUploadError(const std::string& text) override {
    std::fprintf(stderr, "%s\n", text.c_str());
  }
  // The question goes to stderr; the answer is the --accept-trust flag.
  bool askTrustCertificate(const std::string& question) override {
    std::fprintf(stderr, "%s\n", question.c_str());
    return acceptTrust;
  }

  bool acceptTrust = false;
};

}  // namespace klipora::kliptool
