#include "upload/upload_dialog_checks.h"

#include "base/ascii.h"
#include "base/strings.h"

namespace klipora::upload {
namespace {

// HTTPS works wherever HTTP does.
bool namesWebScheme(std::string_view address) {
  return ascii::containsNoCase(address, "http://") || ascii::containsNoCase(address, "https://");
}

FormMessage error(const char* text) { return {text, MessageKind::Error, ""}; }
FormMessage warning(const char* text) { return {text, MessageKind::Warning, ""}; }

// A web address that lacks the scheme keeps the focus until it is mended.
FieldCheck requireWebScheme(std::string text) {
  FieldCheck check{std::move(text), std::nullopt, false};
  if (!check.text.empty() && !namesWebScheme(check.text)) {
    check.message = error(text::WebAddressNeedsScheme);
    check.keepFocus = true;
  }
  return check;
}

}  // namespace

FieldCheck checkDomain(std::string_view text) {
  auto domain = ascii::removeBlanks(text);
  if (!domain.empty() && domain.back() != '/') domain += '/';
  return requireWebScheme(std::move(domain));
}

FieldCheck checkUploadScript(std::string_view text) {
  auto script = ascii::removeBlanks(text);
  // Returns the text as typed, not the stripped one, so an entry of only blanks is left unchanged
  // with no message.
  if (script.empty()) return {std::string(text), std::nullopt, false};
  return requireWebScheme(std::move(script));
}

FieldCheck checkFtpServer(std::string_view text, bool dialogVisible) {
  FieldCheck check{std::string(ascii::trim(text)), std::nullopt, false};
  if (dialogVisible && check.text.find("://") != std::string::npos) {
    check.message = warning(text::FtpServerLooksWrong);
  }
  return check;
}

FieldCheck checkFtpDir(std::string_view text, bool dialogVisible) {
  FieldCheck check{std::string(ascii::trim(text)), std::nullopt, false};
  if (dialogVisible &&
      (check.text.find("://") != std::string::npos || check.text.find('\\') != std::string::npos)) {
    check.message = warning(text::FtpDirLooksWrong);
  }
  return check;
}

std::optional<FormMessage> missingForTest(const TFileUploadSettings& settings) {
  const bool complete = settings.FTPUpload
                            ? !settings.FTPServer.empty() && !settings.FTPUserName.empty() &&
                                  !settings.FTPPassword.empty() && !settings.FTPDir.empty() &&
                                  !settings.Domain.empty()
                            : !settings.HTTPUploadScript.empty() && !settings.Domain.empty();
  if (complete) return std::nullopt;
  return FormMessage{text::TestNeedsAllFields, MessageKind::Error, text::AppTitle};
}

std::optional<FormMessage> missingForBrowse(std::string_view server, std::string_view user,
                                            std::string_view password) {
  if (!server.empty() && !user.empty() && !password.empty()) return std::nullopt;
  return error(text::BrowseNeedsLogin);
}

std::size_t nextOnEnter(std::span<const TabOrderEntry> order, std::size_t current) {
  // Starting at step 1 skips `current` itself: with four entries and current 3 the candidates are
  // 0, 1, 2 in that order. An empty order returns current.
  for (std::size_t step = 1; step < order.size(); ++step) {
    const auto candidate = (current + step) % order.size();
    if (order[candidate].enabled && order[candidate].tabStop) return candidate;
  }
  return current;
}

}  // namespace klipora::upload
