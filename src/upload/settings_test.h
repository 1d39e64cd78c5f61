#pragma once
// The upload dialog's settings test: uploads a small file with the values
// of the form, fetches it back from the public address and deletes it,
// through an engine of its own that lives only for the test.
#include <string>

#include "base/message_pump.h"
#include "upload/form_messages.h"
#include "upload/upload_settings.h"

namespace klipora::upload {

// The file the test stores: three lines of PHP, 27 bytes; only stored and
// fetched back, never run or compared.
inline constexpr const char* kSettingsTestFile = "kliptest.test";
inline constexpr const char* kSettingsTestText = "<?php\r\n print \"Test\";\r\n?>\r\n";

enum class SettingsTestResult {
  Incomplete,  // nothing was tried
  ConnectFailed,
  UploadFailed,  // the fetch after it failed as well, or showed an old file
  FetchFailed,
  DeleteFailed,
  Correct,
};

// Runs the whole test and tells the user every outcome through `messages`.
// `pump` is the application's message pump: the test's engine works under
// the registration the main engine holds and leaves it in force. The main
// engine and its open connection are not touched. A server certificate the
// user chose to trust during the test is added to `settings`.
SettingsTestResult runSettingsTest(TFileUploadSettings& settings, FormMessages& messages,
                                   MessagePump* pump);

}  // namespace klipora::upload
