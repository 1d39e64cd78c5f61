#pragma once
// TFTPUploadClass: the one way to the place where screenshots go. Uploads
// and deletes by FTP or through the HTTP upload script (chosen by
// Settings.FTPUpload), probes and fetches URLs over HTTP. The FTP connection
// is opened on first use and kept between uploads.
#include <istream>
#include <memory>
#include <string>

#include "base/message_pump.h"
#include "upload/net/ftp_client.h"
#include "upload/net/http_client.h"
#include "upload/net/http_probe.h"
#include "upload/upload_messages.h"
#include "upload/upload_settings.h"

namespace klipora::upload {

class TFTPUploadClass {
 public:
  // Registers `pump` for the network waits unless a pump is registered
  // already (then this engine works under that one); null registers nothing.
  TFTPUploadClass(UploadMessages& messages, MessagePump* pump);
  // Disconnects both clients (QUIT on an open FTP connection), ignoring
  // errors, and ends this engine's pump registration.
  ~TFTPUploadClass();
  TFTPUploadClass(const TFTPUploadClass&) = delete;
  TFTPUploadClass& operator=(const TFTPUploadClass&) = delete;

  net::TFtpClient FTP;
  net::THttpClient HTTP;
  // Copied in before each operation; a new engine has none of the stored
  // defaults, so FTPUpload is false until settings arrive.
  TFileUploadSettings Settings = emptySettings();

  bool holdsMessagePump() const { return messagePump_ != nullptr; }

  // FTP only (nothing otherwise): connect, log in, change into FTPDir.
  // Errors pass to the caller; shows nothing.
  void ConnectFTP();
  // FTP only, and only for a non-empty `dir`: CWD. Errors pass on.
  void ChangeFTPDir(const std::string& dir);

  // HEAD, or GET where a server refuses HEAD; every failure gives false.
  bool URLExists(const std::string& url);
  // The same probe, telling a missing file from a server out of reach.
  net::UrlState ProbeURL(const std::string& url, std::string* why = nullptr);
  // GET into `body` (cleared first); a failure passes on when
  // `raiseOnError`, else leaves `body` empty.
  void GetURL(const std::string& url, bool raiseOnError, std::string& body);

  // Report their failures themselves and return false; never raise.
  bool DeleteRemoteFile(const std::string& name);
  // Sends the whole stream from its first byte, whatever its position.
  bool UploadStream(const std::string& name, std::istream& stream);
  bool UploadString(const std::string& name, const std::string& text);

 private:
  static TFileUploadSettings emptySettings();
  // Hands the TLS settings to both clients.
  void applyTlsSettings();
  // Runs `action`; when a certificate is refused only for its unknown
  // issuer and the user chooses to trust it, stores its fingerprint in
  // Settings and runs `action` once more.
  template <class Action>
  auto withTrustQuestion(Action action) -> decltype(action());
  // An open connection made with other settings than the current ones, or
  // one the server has given up, is closed so the next use opens a fresh one.
  void dropUnfitConnection();
  bool connectForUse();
  void reportUploadFailure(const std::string& name, const std::string& error);

  UploadMessages& messages_;
  std::unique_ptr<TMessagePump> messagePump_;
  // The settings the open FTP connection was made with.
  TFileUploadSettings connectedWith_;
};

}  // namespace klipora::upload
