#pragma once
// Keeps every message the upload engine shows, in order.
#include <string>
#include <vector>

#include "upload/upload_messages.h"

namespace klipora::upload::testing {

class RecordingMessages : public UploadMessages {
 public:
  void showUploadError(const std::string& text) override { shown.push_back(text); }
  std::vector<std::string> shown;
};

}  // namespace klipora::upload::testing
