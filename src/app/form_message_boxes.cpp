/*
 * Shows upload form messages as message boxes. Information and warning keep their kind, and any
 * other kind shows as an error.
 */
#include "app/form_message_boxes.h"

#include <windows.h>

#include "app/message_box.h"

namespace klipora {

void MessageBoxFormMessages::show(const upload::FormMessage& message) {
  int kind = mkError;
  if (message.kind == upload::MessageKind::Information) kind = mkInformation;
  if (message.kind == upload::MessageKind::Warning) kind = mkWarning;
  ShowMessageBox(message.text, message.caption, kind, btOK);
}

bool MessageBoxFormMessages::askTrustCertificate(const std::string& question) {
  // Only Yes counts as trust.
  return ShowMessageBox(question, "", mkConfirmation, btYesNo) == IDYES;
}

}  // namespace klipora
