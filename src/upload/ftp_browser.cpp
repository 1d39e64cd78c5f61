/*
 * Drives an FTP directory browser over its own client connection, keeping the entries, the
 * selection, the path text and the busy and failed flags, and telling an optional view about each
 * change. Enter, up, new and remove each check those flags, hold a BusyScope while they work, run
 * ensureConnection and one FTP command, report a failure through FormMessages and then list the
 * directory again. A refresh relists and rereads the current directory. A failure in open or in
 * rereading the directory puts the browser into the failed state, where select and the commands do
 * nothing and takeOver returns nothing.
 */
#include "upload/ftp_browser.h"

#include <algorithm>
#include <exception>

#include "base/ascii.h"
#include "base/message_pump.h"
#include "base/strings.h"

namespace klipora::upload {
namespace {

// Lines that should have given entries: neither empty nor a "total" line.
bool hasEntryLines(const std::vector<std::string>& lines) {
  // This tells an unparsed listing from a truly empty directory: a line such as "total 0" on its
  // own does not count.
  return std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
    const auto text = ascii::trim(line);
    return !text.empty() && !ascii::startsWithNoCase(text, "total");
  });
}

// A control character in a command's argument would end the command early
// and let the rest of the name through as a command of its own.
bool hasControlCharacter(std::string_view name) {
  return std::any_of(name.begin(), name.end(), [](char c) {
    // Bytes are read as unsigned so that those from 0x80 up are not taken for controls.
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
  });
}

}  // namespace

class FtpBrowser::BusyScope {
 public:
  // The constructor sets the flag and the destructor clears it, so the flag is right again even
  // when the command throws.
  explicit BusyScope(FtpBrowser& browser) : browser_(browser) {
    browser_.busy_ = true;
    if (browser_.view_) browser_.view_->busyChanged(true);
  }
  ~BusyScope() {
    browser_.busy_ = false;
    if (browser_.view_) browser_.view_->busyChanged(false);
  }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  FtpBrowser& browser_;
};

FtpBrowser::FtpBrowser(FormMessages& messages, FtpBrowserView* view)
    : messages_(messages), view_(view) {
  // Without a limit a listing whose data connection stalls would keep the
  // dialog waiting for ever.
  FTP.TransferTimeout = FTP.ReadTimeout;
}

FtpBrowser::~FtpBrowser() { FTP.Disconnect(); }

bool FtpBrowser::openEnabled() const {
  const auto* entry = selectedEntry();
  return entry && entry->kind.canEnter;
}

bool FtpBrowser::removeEnabled() const {
  const auto* entry = selectedEntry();
  return entry && entry->kind.canRemove;
}

const BrowserEntry* FtpBrowser::selectedEntry() const {
  if (!selection_ || *selection_ >= entries_.size()) return nullptr;
  return &entries_[*selection_];
}

void FtpBrowser::open(const FtpBrowserLogin& login) {
  if (busy_) return;
  BusyScope busy(*this);
  // The login is kept so that later reconnections in ensureConnection use the same server and
  // credentials.
  login_ = login;
  try {
    connect();
    if (!login.directory.empty()) {
      try {
        FTP.ChangeDirectory(login.directory);
      } catch (const std::exception&) {
        // A start directory the server refuses leaves the login directory.
      }
    }
    refresh();
  } catch (const std::exception& error) {
    // When updatePath has already entered the failed state it has reported the error, so the error
    // is not shown twice.
    if (!failed_) enterFailedState(error.what());
  }
}

void FtpBrowser::connect() {
  FTP.Passive = login_.passive;
  FTP.host = login_.server;
  FTP.userName = login_.user;
  FTP.password = login_.password;
  FTP.port = login_.port;
  FTP.UseTLS = net::ftpTlsFromSetting(login_.tls);
  FTP.trustedCertificates = login_.trustedCertificates;
  FTP.Connect();
}

void FtpBrowser::ensureConnection() {
  if (FTP.IsConnected()) {
    if (!FTP.IsSpent()) return;
    FTP.Disconnect();
  }
  connect();
  // A fresh connection starts in the login directory. serverPath_, which is empty before the first
  // listing, returns it to the directory being browsed.
  if (!serverPath_.empty()) FTP.ChangeDirectory(serverPath_);
}

void FtpBrowser::select(std::optional<std::size_t> index) {
  if (busy_ || failed_) return;
  // An index past the end becomes no selection; for example, 5 with three entries gives nullopt.
  selection_ = index && *index < entries_.size() ? index : std::nullopt;
  if (view_) view_->controlsChanged();
}

void FtpBrowser::enterSelected() {
  if (busy_ || failed_ || !openEnabled()) return;
  const std::string name = selectedEntry()->name;  // the refresh replaces the entries
  BusyScope busy(*this);
  try {
    ensureConnection();
    FTP.ChangeDirectory(name);
  } catch (const std::exception& error) {
    report(text::BrowserChangeFailed, error.what());
  }
  // The listing runs even after a failed command, so the list shows the directory the server is
  // actually in.
  refreshAfterCommand();
}

void FtpBrowser::goUp() {
  if (busy_ || failed_ || !upEnabled()) return;
  BusyScope busy(*this);
  try {
    ensureConnection();
    FTP.ChangeToParent();
  } catch (const std::exception& error) {
    report(text::BrowserChangeFailed, error.what());
  }
  refreshAfterCommand();
}

void FtpBrowser::makeDirectory(std::string_view typed) {
  if (busy_ || failed_) return;
  const auto name = ascii::removeBlanks(typed);
  if (name.empty()) return;
  // This is checked before any network step, so such a name never reaches the server.
  if (hasControlCharacter(name)) {
    messages_.show({text::BrowserNameHasControls, MessageKind::Error, ""});
    return;
  }
  BusyScope busy(*this);
  try {
    ensureConnection();
    FTP.MakeDirectory(name);
  } catch (const std::exception& error) {
    report(text::BrowserCreateFailed, error.what());
  }
  refreshAfterCommand();
}

void FtpBrowser::removeSelected() {
  if (busy_ || failed_ || !removeEnabled()) return;
  const std::string name = selectedEntry()->name;
  BusyScope busy(*this);
  try {
    ensureConnection();
    FTP.RemoveDirectory(name);
  } catch (const std::exception& error) {
    report(text::BrowserRemoveFailed, error.what());
  }
  refreshAfterCommand();
}

std::optional<std::string> FtpBrowser::takeOver() const {
  if (failed_) return std::nullopt;
  return path_;
}

void FtpBrowser::refresh() {
  entries_.clear();
  selection_.reset();
  if (view_) view_->entriesChanged();
  // The emptied list is announced and pending messages are handled before the network wait starts.
  if (auto* pump = activeMessagePump()) pump->processPendingMessages();

  std::exception_ptr listingError;
  bool unknownLayout = false;
  try {
    ensureConnection();
    FTP.ListDirectory();
    entries_ = browserEntries(FTP.ListingItems);
    // Lines with content but no parsed entries mean that the listing's layout was not understood.
    unknownLayout = entries_.empty() && hasEntryLines(FTP.ListingLines);
  } catch (...) {
    entries_.clear();  // never a half-filled list
    listingError = std::current_exception();
  }
  // The path is reread and the view updated even when listing failed, before the error is passed
  // on.
  updatePath();
  if (view_) {
    view_->entriesChanged();
    view_->controlsChanged();
  }
  if (listingError) std::rethrow_exception(listingError);
  if (unknownLayout) messages_.show({text::BrowserUnknownListing, MessageKind::Error, ""});
}

void FtpBrowser::refreshAfterCommand() {
  try {
    refresh();
  } catch (const std::exception& error) {
    // A failed path query has said it already.
    if (!failed_) report(text::BrowserAccessFailed, error.what());
  }
}

void FtpBrowser::updatePath() {
  try {
    serverPath_ = FTP.CurrentDirectory();
    // serverPath_ keeps the server's bytes for the CWD on reconnection; path_ is only the display
    // form.
    path_ = shownText(serverPath_);
  } catch (const std::exception& error) {
    enterFailedState(error.what());
  }
}

void FtpBrowser::enterFailedState(const std::string& error) {
  failed_ = true;
  path_ = text::BrowserErrorPath;
  // Clearing the selection turns off open and remove, since both need a selected entry.
  selection_.reset();
  if (view_) view_->controlsChanged();
  report(text::BrowserAccessFailed, error);
}

void FtpBrowser::report(const char* sentence, const std::string& error) {
  messages_.show({sentence + error, MessageKind::Error, ""});
}

}  // namespace klipora::upload
