/*
 * Holds one FTP and one HTTP client, and sends uploads and deletes either over FTP or through the
 * HTTP upload script, depending on Settings.FTPUpload. connectForUse makes the FTP connection on
 * demand and reuses it until Settings differ from the settings it was made with, or until the
 * server has given it up. Actions that can meet a TLS certificate run inside withTrustQuestion,
 * which can ask the user to trust the certificate and then retry once. Upload and delete failures
 * are reported through UploadMessages instead of being thrown.
 */
#include "upload/ftp_upload_class.h"

#include <exception>
#include <sstream>

#include "base/error.h"
#include "base/strings.h"
#include "upload/net/upload_script.h"

namespace klipora::upload {
namespace {

// The settings that decide where an FTP connection leads.
bool sameConnection(const TFileUploadSettings& a, const TFileUploadSettings& b) {
  // FTPUpload itself is not compared; a change in any of these fields forces a new connection.
  return a.FTPServer == b.FTPServer && a.FTPPort == b.FTPPort && a.FTPUserName == b.FTPUserName &&
         a.FTPPassword == b.FTPPassword && a.FTPPassive == b.FTPPassive && a.FTPDir == b.FTPDir &&
         a.FTPTLS == b.FTPTLS && a.TrustedCertificates == b.TrustedCertificates;
}

std::string readWhole(std::istream& stream) {
  // clear() resets the eof and fail flags left by an earlier read; otherwise seekg would fail and
  // nothing would be copied.
  stream.clear();
  stream.seekg(0);
  std::ostringstream bytes;
  bytes << stream.rdbuf();
  return std::move(bytes).str();
}

}  // namespace

TFileUploadSettings TFTPUploadClass::emptySettings() {
  TFileUploadSettings none;
  none.FTPUpload = false;
  none.FTPPort = 0;
  none.FTPPassive = false;
  none.FTPTLS = 0;
  return none;
}

void TFTPUploadClass::applyTlsSettings() {
  FTP.UseTLS = net::ftpTlsFromSetting(Settings.FTPTLS);
  FTP.trustedCertificates = Settings.TrustedCertificates;
  HTTP.setTrustedCertificates(Settings.TrustedCertificates);
}

template <class Action>
auto TFTPUploadClass::withTrustQuestion(Action action) -> decltype(action()) {
  applyTlsSettings();
  try {
    return action();
  } catch (const net::TlsCertificateError& error) {
    // Anything other than a trustable certificate error, or a refusal by the user, rethrows the
    // original exception.
    if (!error.canBeTrusted() || !messages_.askTrustCertificate(net::trustQuestion(error))) throw;
    net::trustCertificate(Settings.TrustedCertificates, error.host(), error.sha256());
  }
  // The new fingerprint must reach both clients before the single retry, and a failure of that
  // retry passes to the caller.
  applyTlsSettings();
  return action();
}

TFTPUploadClass::TFTPUploadClass(UploadMessages& messages, MessagePump* pump)
    : messages_(messages) {
  HTTP.setUserAgent(net::kKliporaUserAgent);
  if (pump) messagePump_ = TMessagePump::tryRegister(*pump);
}

TFTPUploadClass::~TFTPUploadClass() {
  FTP.Disconnect();
  HTTP.disconnect();
}

void TFTPUploadClass::ConnectFTP() {
  if (!Settings.FTPUpload) return;
  FTP.host = Settings.FTPServer;
  FTP.userName = Settings.FTPUserName;
  FTP.password = Settings.FTPPassword;
  FTP.Passive = Settings.FTPPassive;
  FTP.port = static_cast<std::uint16_t>(Settings.FTPPort);
  FTP.TransferType = net::FtpTransferType::Binary;
  withTrustQuestion([this] { FTP.Connect(); });
  connectedWith_ = Settings;
  // FTPDir is recorded only after the CWD succeeds, so a failed change leaves connectedWith_
  // different from Settings and the connection is dropped at the next use.
  connectedWith_.FTPDir.clear();
  ChangeFTPDir(Settings.FTPDir);
}

void TFTPUploadClass::ChangeFTPDir(const std::string& dir) {
  if (!Settings.FTPUpload || dir.empty()) return;
  FTP.ChangeDirectory(dir);
  connectedWith_.FTPDir = dir;
}

bool TFTPUploadClass::URLExists(const std::string& url) {
  return ProbeURL(url) == net::UrlState::exists;
}

net::UrlState TFTPUploadClass::ProbeURL(const std::string& url, std::string* why) {
  applyTlsSettings();
  return net::probeUrl(HTTP, url, why);
}

void TFTPUploadClass::GetURL(const std::string& url, bool raiseOnError, std::string& body) {
  body.clear();
  // Only Error is caught here; other exceptions pass on whatever raiseOnError says.
  try {
    body = withTrustQuestion([&] { return HTTP.get(url); });
  } catch (const Error&) {
    if (raiseOnError) throw;
  }
}

void TFTPUploadClass::dropUnfitConnection() {
  if (!FTP.IsConnected()) return;
  if (FTP.IsSpent() || !sameConnection(connectedWith_, Settings)) FTP.Disconnect();
}

bool TFTPUploadClass::connectForUse() {
  dropUnfitConnection();
  // A connection still open after the check fits the current settings and is reused.
  if (FTP.IsConnected()) return true;
  try {
    ConnectFTP();
    return true;
  } catch (const std::exception& error) {
    // A refused directory change leaves the connection open in the login
    // directory; the next use must start over rather than upload there.
    FTP.Disconnect();
    messages_.showUploadError(std::string(text::FtpConnectFailed) + error.what());
    return false;
  }
}

bool TFTPUploadClass::DeleteRemoteFile(const std::string& name) {
  if (Settings.FTPUpload) {
    if (!connectForUse()) return false;
    try {
      FTP.DeleteFile(name);
    } catch (const std::exception& error) {
      messages_.showUploadError(std::string(text::DeleteFailed) + net::replyText(FTP.LastReply) +
                                text::DeleteFailedSeparator + error.what());
      return false;
    }
    // After a successful FTP delete the connection is closed, so the next use connects again.
    FTP.Disconnect();
    return true;
  }
  try {
    withTrustQuestion([&] { net::deleteWithScript(HTTP, Settings.HTTPUploadScript, name); });
    return true;
  } catch (const std::exception& error) {
    messages_.showUploadError(std::string(text::DeleteFailed) + HTTP.lastStatusLine() +
                              text::DeleteFailedSeparator + error.what());
    return false;
  }
}

bool TFTPUploadClass::UploadStream(const std::string& name, std::istream& stream) {
  if (Settings.FTPUpload && !connectForUse()) return false;
  try {
    if (Settings.FTPUpload) {
      FTP.StoreFile(stream, name);
    } else {
      // The bytes are read once, outside the action, so a retry after the trust question sends the
      // same bytes without reading the stream again.
      const std::string bytes = readWhole(stream);
      withTrustQuestion(
          [&] { net::uploadWithScript(HTTP, Settings.HTTPUploadScript, name, bytes); });
    }
    return true;
  } catch (const std::exception& error) {
    reportUploadFailure(name, error.what());
    return false;
  }
}

bool TFTPUploadClass::UploadString(const std::string& name, const std::string& text) {
  std::istringstream stream(text);
  return UploadStream(name, stream);
}

void TFTPUploadClass::reportUploadFailure(const std::string& name, const std::string& error) {
  messages_.showUploadError(std::string(text::UploadFailedBefore) + name + text::UploadFailedAfter +
                            error);
}

}  // namespace klipora::upload
