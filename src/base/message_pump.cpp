/*
 * Keeps the one active pump in a file-level pointer. tryRegister claims it only while it is empty.
 */
#include "base/message_pump.h"

namespace klipora {
namespace {
MessagePump* registeredPump = nullptr;
}

MessagePump* activeMessagePump() { return registeredPump; }
void setActiveMessagePump(MessagePump* pump) { registeredPump = pump; }

std::unique_ptr<TMessagePump> TMessagePump::tryRegister(MessagePump& pump) {
  if (registeredPump) return nullptr;
  registeredPump = &pump;
  return std::unique_ptr<TMessagePump>(new TMessagePump(pump));
}

TMessagePump::~TMessagePump() {
  // The pointer is cleared only while it still names this pump. A pump set meanwhile through
  // setActiveMessagePump stays.
  if (registeredPump == &pump_) registeredPump = nullptr;
}

}  // namespace klipora
