#include "upload/settings_test.h"

#include <exception>

#include "base/strings.h"
#include "upload/ftp_upload_class.h"
#include "upload/upload_dialog_checks.h"

namespace klipora::upload {
namespace {

// A failure of one step: the error's own text, then what to check.
void showFailure(FormMessages& messages, const std::string& error, const char* advice) {
  messages.show({error + "\r\n\r\n" + advice, MessageKind::Error, text::AppTitle});
}

void showAdvice(FormMessages& messages, const char* advice) {
  messages.show({advice, MessageKind::Error, text::AppTitle});
}

// The steps after the completeness check, on the test's own engine.
SettingsTestResult runWith(TFTPUploadClass& engine, FormMessages& messages) {
  const TFileUploadSettings& settings = engine.Settings;
  try {
    engine.ConnectFTP();
  } catch (const std::exception& error) {
    showFailure(messages, error.what(), text::TestCheckFtpLogin);
    return SettingsTestResult::ConnectFailed;
  }

  bool uploaded = false;
  try {
    uploaded = engine.UploadString(kSettingsTestFile, kSettingsTestText);
  } catch (const std::exception& error) {
    showFailure(messages, error.what(), text::TestUploadFailed);
    return SettingsTestResult::UploadFailed;
  }
  if (!uploaded) showAdvice(messages, text::TestUploadFailed);

  try {
    std::string body;
    engine.GetURL(settings.Domain + kSettingsTestFile, true, body);
  } catch (const std::exception& error) {
    showFailure(messages, error.what(), text::TestCheckWebAddress);
    return uploaded ? SettingsTestResult::FetchFailed : SettingsTestResult::UploadFailed;
  }
  // A test file left by an earlier run answers the fetch even though this
  // upload failed: that is no proof of working settings.
  if (!uploaded) return SettingsTestResult::UploadFailed;

  if (!engine.DeleteRemoteFile(kSettingsTestFile)) return SettingsTestResult::DeleteFailed;
  messages.show({text::TestSettingsCorrect, MessageKind::Information, text::AppTitle});
  return SettingsTestResult::Correct;
}

}  // namespace

SettingsTestResult runSettingsTest(TFileUploadSettings& settings, FormMessages& messages,
                                   MessagePump* pump) {
  if (const auto missing = missingForTest(settings)) {
    messages.show(*missing);
    return SettingsTestResult::Incomplete;
  }
  // Destroyed on every path, which closes its FTP connection.
  TFTPUploadClass engine(messages, pump);
  engine.Settings = settings;
  const auto result = runWith(engine, messages);
  settings.TrustedCertificates = engine.Settings.TrustedCertificates;
  return result;
}

}  // namespace klipora::upload
