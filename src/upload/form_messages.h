#pragma once
// How the upload dialog, its settings test and the FTP browser reach the
// user: the shell shows each message in a message box; tests record them.
// The engine's own messages come through the same channel, so their order
// with the dialogs' messages is kept.
#include <string>

#include "upload/upload_messages.h"

namespace klipora::upload {

enum class MessageKind { Error, Information, Warning };

struct FormMessage {
  std::string text;
  MessageKind kind = MessageKind::Error;
  std::string caption;  // empty: the kind's own caption

  bool operator==(const FormMessage&) const = default;
};

class FormMessages : public UploadMessages {
 public:
  virtual void show(const FormMessage& message) = 0;
  void showUploadError(const std::string& text) override { show({text, MessageKind::Error, ""}); }
};

}  // namespace klipora::upload
