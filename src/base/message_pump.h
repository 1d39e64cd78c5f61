#pragma once
// Long waits in the core keep the user interface alive through this hook;
// the Win32 shell registers the real message pump (which applies the
// application's message filter), tests a recording fake.
#include <memory>

namespace klipora {

class MessagePump {
 public:
  virtual ~MessagePump() = default;
  // Handles every message that is waiting now and returns; never blocks.
  virtual void processPendingMessages() = 0;
};

// The pump long waits call; null until the shell registers one.
MessagePump* activeMessagePump();
void setActiveMessagePump(MessagePump* pump);

// One registration of a pump as the active one; it ends when the object
// goes. Only one can be in force per application: a second is refused, and
// whoever asked works under the registration that exists.
class TMessagePump {
 public:
  // Null when a pump is registered already.
  static std::unique_ptr<TMessagePump> tryRegister(MessagePump& pump);
  ~TMessagePump();
  TMessagePump(const TMessagePump&) = delete;
  TMessagePump& operator=(const TMessagePump&) = delete;

 private:
  explicit TMessagePump(MessagePump& pump) : pump_(pump) {}
  MessagePump& pump_;
};

}  // namespace klipora
