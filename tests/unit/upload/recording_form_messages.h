#pragma once
// Keeps every message the upload dialog's parts show, in order, together
// with the engine's own.
#include <vector>

#include "upload/form_messages.h"

namespace klipora::upload::testing {

class RecordingFormMessages : public FormMessages {
 public:
  void show(const FormMessage& message) override { shown.push_back(message); }
  std::vector<std::string> texts() const {
    std::vector<std::string> all;
    for (const auto& message : shown) all.push_back(message.text);
    return all;
  }
  std::vector<FormMessage> shown;
};

}  // namespace klipora::upload::testing
