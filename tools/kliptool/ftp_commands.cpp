#include "ftp_commands.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>

#include "base/ascii.h"
#include "base/error.h"
#include "engine_messages.h"
#include "tls_options.h"
#include "upload/ftp_browser.h"
#include "upload/ftp_upload_class.h"
#include "upload/net/ftp_client.h"
#include "upload/net/listing_parser.h"
#include "upload/settings_test.h"

namespace klipora::kliptool {
namespace {

void printItems(const std::vector<net::ListItem>& items) {
  for (const auto& item : items) {
    std::printf("%d\t%s\n", static_cast<int>(item.type), item.name.c_str());
  }
}

// ftp://USER:PASS@HOST:PORT/PATH, user and password percent-encoded.
struct FtpUrl {
  std::string user;
  std::string password;
  std::string host;
  std::uint16_t port = 21;
  std::string path;  // without the leading "/"
};

std::string percentDecoded(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

FtpUrl parseFtpUrl(std::string_view url) {
  constexpr std::string_view kScheme = "ftp://";
  if (!url.starts_with(kScheme)) throw Error("not an ftp:// URL");
  url.remove_prefix(kScheme.size());
  const auto slash = url.find('/');
  auto authority = url.substr(0, slash);
  FtpUrl parsed;
  if (slash != std::string_view::npos) parsed.path = percentDecoded(url.substr(slash + 1));
  if (const auto at = authority.rfind('@'); at != std::string_view::npos) {
    const auto userInfo = authority.substr(0, at);
    const auto colon = userInfo.find(':');
    parsed.user = percentDecoded(userInfo.substr(0, colon));
    if (colon != std::string_view::npos)
      parsed.password = percentDecoded(userInfo.substr(colon + 1));
    authority = authority.substr(at + 1);
  }
  if (const auto colon = authority.rfind(':'); colon != std::string_view::npos) {
    parsed.port = static_cast<std::uint16_t>(std::stoul(std::string(authority.substr(colon + 1))));
    authority = authority.substr(0, colon);
  }
  parsed.host = std::string(authority);
  return parsed;
}

// URL first, then flags; --active switches from passive data connections.
struct FtpArgs {
  TlsOptions tls;
  FtpUrl url;
  std::vector<std::string> rest;
  std::optional<std::string> name;
  bool passive = true;
};

std::optional<FtpArgs> parseArgs(Args all) {
  FtpArgs parsed;
  const auto remaining = takeTlsOptions(all, parsed.tls);
  const Args args(remaining);
  if (args.empty()) return std::nullopt;
  parsed.url = parseFtpUrl(args[0]);
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--active") {
      parsed.passive = false;
    } else if (args[i] == "--name" && i + 1 < args.size()) {
      parsed.name = std::string(args[++i]);
    } else {
      parsed.rest.emplace_back(args[i]);
    }
  }
  return parsed;
}

void connect(net::TFtpClient& client, const FtpArgs& args, const std::string& directory) {
  client.host = args.url.host;
  client.port = args.url.port;
  client.userName = args.url.user;
  client.password = args.url.password;
  client.Passive = args.passive;
  client.UseTLS = net::ftpTlsFromSetting(args.tls.ftpTls);
  client.trustedCertificates = args.tls.trusted;
  client.Connect();
  if (!directory.empty()) client.ChangeDirectory(directory);
}

// The engine's settings for the server, account and mode of the arguments.
TFileUploadSettings uploadSettings(const FtpArgs& args, const std::string& directory) {
  TFileUploadSettings settings;
  settings.FTPUpload = true;
  settings.FTPServer = args.url.host;
  settings.FTPPort = args.url.port;
  settings.FTPUserName = args.url.user;
  settings.FTPPassword = args.url.password;
  settings.FTPPassive = args.passive;
  settings.FTPDir = directory;
  return settings;
}

// Messages of the dialogs' parts on stdout, "message<TAB>KIND<TAB>CAPTION<TAB>TEXT",
// with CR, LF and backslash escaped.
class PrintedFormMessages : public upload::FormMessages {
 public:
  explicit PrintedFormMessages(bool trust = false) : trust_(trust) {}
  bool askTrustCertificate(const std::string& question) override {
    std::printf("question\t%s\n", ascii::escapeLineBreaks(question).c_str());
    return trust_;
  }
  void show(const upload::FormMessage& message) override {
    static const char* const kinds[] = {"error", "information", "warning"};
    std::printf("message\t%s\t%s\t%s\n", kinds[static_cast<int>(message.kind)],
                message.caption.c_str(), ascii::escapeLineBreaks(message.text).c_str());
  }

 private:
  bool trust_;
};

void printBrowser(const upload::FtpBrowser& browser) {
  std::printf("path\t%s%s\n", browser.path().c_str(), browser.failed() ? "\tfailed" : "");
  for (const auto& entry : browser.entries()) {
    std::printf("entry\t%s\t%s\n", entry.kind.typeText, entry.caption.c_str());
  }
}

int usage(const char* text) {
  std::fprintf(stderr, "usage: kliptool %s\n", text);
  return 2;
}

}  // namespace

int runFtpList(Args args) {
  const auto parsed = parseArgs(args);
  if (!parsed || !parsed->rest.empty()) return usage(kFtpListUsage);
  net::TFtpClient client;
  connect(client, *parsed, parsed->url.path);
  client.ListDirectory();
  printItems(client.ListingItems);
  client.Disconnect();
  return 0;
}

int runFtpPut(Args args) {
  const auto parsed = parseArgs(args);
  if (!parsed || parsed->rest.size() != 1) return usage(kFtpPutUsage);
  const std::string file = parsed->rest[0];
  std::ifstream stream(file, std::ios::binary);
  if (!stream) throw Error("cannot read " + file);
  const std::string name = parsed->name.value_or(file.substr(file.find_last_of("/\\") + 1));
  StderrMessages messages;
  upload::TFTPUploadClass engine(messages, nullptr);
  engine.Settings = uploadSettings(*parsed, parsed->url.path);
  applyTlsOptions(parsed->tls, engine, messages);
  const bool stored = engine.UploadStream(name, stream);
  printNewlyTrusted(parsed->tls, engine.Settings.TrustedCertificates);
  return stored ? 0 : 1;
}

int runFtpDelete(Args args) {
  const auto parsed = parseArgs(args);
  if (!parsed || !parsed->rest.empty() || parsed->url.path.empty()) return usage(kFtpDeleteUsage);
  const auto& path = parsed->url.path;
  const auto slash = path.rfind('/');
  const std::string directory = slash == std::string::npos ? std::string() : path.substr(0, slash);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  StderrMessages messages;
  upload::TFTPUploadClass engine(messages, nullptr);
  engine.Settings = uploadSettings(*parsed, directory);
  applyTlsOptions(parsed->tls, engine, messages);
  const bool deleted = engine.DeleteRemoteFile(name);
  printNewlyTrusted(parsed->tls, engine.Settings.TrustedCertificates);
  return deleted ? 0 : 1;
}

int runParseListing(Args args) {
  std::string system;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--system" && i + 1 < args.size()) {
      system = std::string(args[++i]);
    } else {
      return usage(kParseListingUsage);
    }
  }
  const std::string text{std::istreambuf_iterator<char>(std::cin), {}};
  printItems(net::parseListing(net::splitListingLines(text), system));
  return 0;
}

// Opens the browser in the URL's directory, runs the operations in order
// and prints the path and the entries after each.
int runFtpBrowse(Args args) {
  const auto parsed = parseArgs(args);
  if (!parsed) return usage(kFtpBrowseUsage);
  PrintedFormMessages messages;
  upload::FtpBrowser browser(messages);
  upload::FtpBrowserLogin login;
  login.server = parsed->url.host;
  login.user = parsed->url.user;
  login.password = parsed->url.password;
  login.passive = parsed->passive;
  login.port = parsed->url.port;
  login.directory = parsed->url.path;
  login.tls = parsed->tls.ftpTls;
  login.trustedCertificates = parsed->tls.trusted;
  browser.open(login);
  printBrowser(browser);
  for (const auto& op : parsed->rest) {
    const auto colon = op.find(':');
    const std::string verb = op.substr(0, colon);
    const std::string operand = colon == std::string::npos ? std::string() : op.substr(colon + 1);
    const auto& entries = browser.entries();
    const auto named = std::find_if(entries.begin(), entries.end(),
                                    [&](const auto& entry) { return entry.caption == operand; });
    if (verb == "enter" || verb == "rmdir") {
      if (named == entries.end()) throw Error("no entry " + operand);
      browser.select(static_cast<std::size_t>(named - entries.begin()));
      if (verb == "enter") {
        browser.enterSelected();
      } else {
        browser.removeSelected();
      }
    } else if (verb == "up") {
      browser.goUp();
    } else if (verb == "mkdir") {
      browser.makeDirectory(operand);
    } else {
      return usage(kFtpBrowseUsage);
    }
    printBrowser(browser);
  }
  return browser.failed() ? 1 : 0;
}

int runSettingsTest(Args all) {
  TlsOptions tls;
  const auto args = takeTlsOptions(all, tls);
  std::string domain, script, ftpUrl;
  bool active = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--active") {
      active = true;
    } else if (i + 1 < args.size() && args[i] == "--domain") {
      domain = std::string(args[++i]);
    } else if (i + 1 < args.size() && args[i] == "--script") {
      script = std::string(args[++i]);
    } else if (i + 1 < args.size() && args[i] == "--ftp") {
      ftpUrl = std::string(args[++i]);
    } else {
      return usage(kSettingsTestUsage);
    }
  }
  TFileUploadSettings settings;
  if (!ftpUrl.empty()) {
    FtpArgs ftp;
    ftp.url = parseFtpUrl(ftpUrl);
    ftp.passive = !active;
    settings = uploadSettings(ftp, ftp.url.path);
  } else {
    settings.FTPUpload = false;
    settings.HTTPUploadScript = script;
  }
  settings.Domain = domain;
  settings.FTPTLS = tls.ftpTls;
  settings.TrustedCertificates = tls.trusted;
  PrintedFormMessages messages(tls.acceptTrust);
  const auto result = upload::runSettingsTest(settings, messages, nullptr);
  printNewlyTrusted(tls, settings.TrustedCertificates);
  return result == upload::SettingsTestResult::Correct ? 0 : 1;
}

}  // namespace klipora::kliptool
