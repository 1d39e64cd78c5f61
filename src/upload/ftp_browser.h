#pragma once
// The FTP directory browser without its window: one FTP connection of its
// own, the current directory's entries, the path field and which commands
// are possible. The window shows this state and forwards the user's clicks;
// every message goes through FormMessages.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "upload/form_messages.h"
#include "upload/ftp_browser_entries.h"
#include "upload/net/ftp_client.h"
#include "upload/net/trusted_certificates.h"

namespace klipora::upload {

// What the window does when the browser's state changes.
class FtpBrowserView {
 public:
  virtual ~FtpBrowserView() = default;
  // A command starts or ends: the tool rows are disabled meanwhile and the
  // hourglass shows.
  virtual void busyChanged(bool busy) = 0;
  // The entries were replaced: emptied when a refresh starts, filled at its end.
  virtual void entriesChanged() = 0;
  // The path field and the enabled states of the list and buttons changed.
  virtual void controlsChanged() = 0;
};

struct FtpBrowserLogin {
  std::string server;
  std::string user;
  std::string password;
  bool passive = true;
  std::uint16_t port = 21;
  std::string directory;  // where to start; empty: the login directory
  // FTPS as the upload settings ask for it (0 never, 1 when offered, 2
  // required), and the certificates the user trusts.
  int tls = 1;
  net::TrustedCertificates trustedCertificates;
};

class FtpBrowser {
 public:
  explicit FtpBrowser(FormMessages& messages, FtpBrowserView* view = nullptr);
  // Ends the connection with QUIT.
  ~FtpBrowser();
  FtpBrowser(const FtpBrowser&) = delete;
  FtpBrowser& operator=(const FtpBrowser&) = delete;

  // The browser's own connection. A listing that stalls ends after the same
  // time a silent control connection would.
  net::TFtpClient FTP;

  // Connects, changes into the start directory (a refused one leaves the
  // login directory) and lists it. Any failure is shown and leaves the
  // failed state, in which only taking over (which takes nothing) is left.
  void open(const FtpBrowserLogin& login);

  // Each command does nothing while another one runs (the network waits
  // handle window messages, so a click can arrive meanwhile), shows its own
  // failure and lists the current directory again.
  void select(std::optional<std::size_t> index);
  // Double click and the open button: a directory or link is entered,
  // anything else is left alone.
  void enterSelected();
  void goUp();
  // The typed name with its blanks removed; nothing for an empty one.
  void makeDirectory(std::string_view typed);
  // Removes the selected directory, without asking.
  void removeSelected();

  // The current directory, or nothing in the failed state.
  std::optional<std::string> takeOver() const;

  const std::vector<BrowserEntry>& entries() const { return entries_; }
  std::optional<std::size_t> selection() const { return selection_; }
  const std::string& path() const { return path_; }  // the path field's text
  bool failed() const { return failed_; }
  bool busy() const { return busy_; }

  // Enabled states: the list, the path field and the command row are off
  // in the failed state; the buttons follow the selection and the path.
  bool listEnabled() const { return !failed_; }
  bool commandsEnabled() const { return !failed_; }
  bool openEnabled() const;
  bool upEnabled() const { return path_.find('/') != std::string::npos; }
  bool newEnabled() const { return true; }
  bool removeEnabled() const;

 private:
  class BusyScope;

  void connect();
  // Reconnects into the current directory when the server dropped the
  // connection or spoke unasked since the last command.
  void ensureConnection();
  // Lists the current directory and updates the path; a listing failure is
  // passed on after the list, path and buttons are consistent again.
  void refresh();
  void refreshAfterCommand();
  void updatePath();
  void enterFailedState(const std::string& error);
  void report(const char* sentence, const std::string& error);
  const BrowserEntry* selectedEntry() const;

  FormMessages& messages_;
  FtpBrowserView* view_;
  FtpBrowserLogin login_;
  std::vector<BrowserEntry> entries_;
  std::optional<std::size_t> selection_;
  std::string path_ = "/";
  std::string serverPath_;  // the current directory as the server named it
  bool failed_ = false;
  bool busy_ = false;
};

}  // namespace klipora::upload
