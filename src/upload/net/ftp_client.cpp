/*
 * Runs an FTP session over one control connection. Connect reads the greeting, optionally switches
 * to TLS, logs in and probes the server's features. Each later command is one send followed by
 * readReply, which collects a possibly multi-line reply into LastReply. STOR and LIST go through
 * transfer, which opens a passive or active data connection, moves the bytes and then reads the
 * closing reply so that replies and commands stay paired. Failure paths that have already sent a
 * command first read its reply where one is owed.
 */
#include "upload/net/ftp_client.h"

#include <algorithm>

#include "base/ascii.h"
#include "base/strings.h"
#include "upload/net/listing_parser.h"
#include "upload/net/otp.h"

namespace klipora::net {
namespace {

// A listing larger than this is refused rather than held in memory.
constexpr std::size_t kMaxListingBytes = 64 * 1024 * 1024;

bool isAccepted(int code, std::initializer_list<int> accepted) {
  return std::find(accepted.begin(), accepted.end(), code) != accepted.end();
}

// Replies and listings pad with spaces only.
std::string trimmed(std::string_view text) { return std::string(ascii::trim(text, " ")); }

using ascii::upperCase;

// Spaces are trimmed first, so " MDTM" yields "MDTM"; a line without a blank is returned whole.
std::string firstWord(std::string_view line) {
  const auto text = trimmed(line);
  return text.substr(0, text.find(' '));
}

std::string firstLine(const FtpReply& reply) {
  return reply.text.empty() ? std::string() : reply.text.front();
}

}  // namespace

Endpoint parsePassiveReply(const FtpReply& reply) {
  // From "227 Entering Passive Mode (10,0,0,5,4,1)" the text inside the brackets is used; without
  // brackets, the text after the last blank is used.
  const auto line = trimmed(firstLine(reply));
  std::string numbers;
  const auto open = line.find('(');
  const auto close = line.find(')', open == std::string::npos ? 0 : open);
  if (open != std::string::npos && close != std::string::npos) {
    numbers = line.substr(open + 1, close - open - 1);
  } else {
    const auto blank = line.rfind(' ');
    numbers = blank == std::string::npos ? line : line.substr(blank + 1);
  }
  std::vector<unsigned long> fields;
  std::size_t start = 0;
  // Splits at commas, with i equal to the size closing the last field; the loop stops once seven
  // fields exist, and any count other than six is refused below.
  for (std::size_t i = 0; i <= numbers.size() && fields.size() <= 6; ++i) {
    if (i < numbers.size() && numbers[i] != ',') continue;
    const auto field = trimmed(std::string_view(numbers).substr(start, i - start));
    // Each field must be 1 to 9 digits after trimming, which keeps stoul in range; a sign, an
    // inner blank or an empty field throws FtpReplyError carrying the whole reply.
    if (field.empty() || field.size() > 9 ||
        !std::all_of(field.begin(), field.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      throw FtpReplyError(reply);
    }
    fields.push_back(std::stoul(field));
    start = i + 1;
  }
  if (fields.size() != 6 || fields[0] > 255 || fields[1] > 255 || fields[2] > 255 ||
      fields[3] > 255) {
    throw FtpReplyError(reply);
  }
  Endpoint endpoint;
  endpoint.address =
      static_cast<std::uint32_t>(fields[0] << 24 | fields[1] << 16 | fields[2] << 8 | fields[3]);
  // The port is the high byte times 256 plus the low byte: 4,1 gives 1025; values above 255 are
  // reduced modulo 256 rather than refused.
  endpoint.port = static_cast<std::uint16_t>((fields[4] % 256) * 256 + fields[5] % 256);
  return endpoint;
}

namespace {

// Reverses that packing: address 0x0A000005 with port 1025 gives "10,0,0,5,4,1".
std::string portArgument(std::uint32_t address, std::uint16_t port) {
  return std::to_string(address >> 24) + "," + std::to_string((address >> 16) & 255) + "," +
         std::to_string((address >> 8) & 255) + "," + std::to_string(address & 255) + "," +
         std::to_string(port >> 8) + "," + std::to_string(port & 255);
}

}  // namespace

// Disconnect never throws, so it can run here.
TFtpClient::~TFtpClient() { Disconnect(); }

bool TFtpClient::hasCapability(std::string_view name) const {
  // Compared case-insensitively against the first word of each feature line, so "PRET" matches "
  // pret".
  const auto wanted = upperCase(name);
  return std::any_of(Capabilities.begin(), Capabilities.end(),
                     [&](const std::string& line) { return upperCase(firstWord(line)) == wanted; });
}

FtpReply TFtpClient::readReply() {
  // Each line read waits at most ReadTimeout; the loop reads lines until the reader reports a
  // complete reply.
  control_.setReadTimeout(ReadTimeout);
  FtpReplyReader reader;
  for (;;) {
    if (auto reply = reader.addLine(control_.readLine())) {
      LastReply = *reply;
      return *reply;
    }
  }
}

void TFtpClient::send(const std::string& text) { control_.write(text + "\r\n"); }

FtpReply TFtpClient::expect(FtpReply reply, std::initializer_list<int> accepted) {
  if (!isAccepted(reply.code, accepted)) throw FtpReplyError(reply);
  return reply;
}

// With an empty accepted list the reply is returned whatever its code, for the caller to judge;
// otherwise an unlisted code throws FtpReplyError.
FtpReply TFtpClient::command(const std::string& text, std::initializer_list<int> accepted) {
  send(text);
  const auto reply = readReply();
  if (accepted.size() == 0) return reply;
  return expect(reply, accepted);
}

void TFtpClient::Connect() {
  if (IsConnected()) throw Error("Already connected.");
  if (host.empty()) throw Error("");
  Capabilities.clear();
  SystemDescription.clear();
  TimeZoneOffset.reset();
  control_.open(host, port);
  try {
    auto greeting = readReply();
    // One 1xx preliminary greeting is skipped; after it, anything but 220 is refused.
    if (greeting.code >= 100 && greeting.code < 200) greeting = readReply();
    if (greeting.code != 220) throw FtpReplyError(greeting);
    Greeting = greeting;
  } catch (...) {
    control_.close();
    throw;
  }
  try {
    if (UseTLS != FtpTls::never) secureControl();
    if (AutoLogin) {
      login();
      afterLogin();
    }
  } catch (...) {
    Disconnect();
    throw;
  }
}

void TFtpClient::secureControl() {
  // Any reply is accepted; only 234 starts the TLS handshake on the existing socket.
  const auto reply = command("AUTH TLS", {});
  if (reply.code != 234) {
    // Not offered: plain only when the settings allow it; never a word of
    // the login in clear otherwise.
    if (UseTLS == FtpTls::required) throw Error(text::FtpTlsNotOffered + replyText(reply));
    return;
  }
  control_.startTls(host, trustedCertificates);
  // PBSZ 0 and PROT P follow the handshake so that data connections are encrypted as well; each
  // must answer 200.
  command("PBSZ 0", {200});
  command("PROT P", {200});
}

void TFtpClient::secureData(TcpConnection& data) {
  // Data connections get TLS only when the control connection has it; the control connection is
  // passed to the data handshake.
  if (!control_.isEncrypted()) return;
  data.setReadTimeout(ReadTimeout);
  data.startTls(host, trustedCertificates, &control_);
}

void TFtpClient::login() {
  // A 230 or 232 reply means logged in without a password; only 331 goes on to PASS.
  auto reply = command("USER " + userName, {230, 232, 331});
  if (reply.code != 331) return;
  std::string argument = password;
  // When the 331 text holds a one-time-password challenge, the response derived from the password
  // is sent in its place.
  if (const auto challenge = findOtpChallenge(replyText(reply))) {
    argument = otpResponse(*challenge, password);
  }
  reply = command("PASS " + argument, {230, 332});
  // ACCT is sent after a 332, or when the reply mentions ACCOUNT and an account is set; a 332 with
  // no account configured throws.
  if (reply.code == 332 ||
      (!Account.empty() && upperCase(replyText(reply)).find("ACCOUNT") != std::string::npos)) {
    if (Account.empty()) throw FtpReplyError(reply);
    command("ACCT " + Account, {230, 232, 331});
  }
}

void TFtpClient::afterLogin() {
  const auto features = command("FEAT", {});
  Capabilities.clear();
  // A FEAT reply wraps the feature lines in a header line and a closing line, so those two are
  // dropped; a reply of two lines or fewer leaves no capabilities.
  if (features.text.size() > 2) {
    Capabilities.assign(features.text.begin() + 1, features.text.end() - 1);
  }
  const auto system = command("SYST", {});
  // 500 is taken as SYST being unsupported; otherwise the first line is kept as it is, and
  // ListDirectory later hands it to the listing parser.
  SystemDescription = system.code == 500 ? "Unknown" : firstLine(system);

  bool zone = false;
  const auto greeting = firstLine(Greeting);
  for (const char* server : {"Serv-U ", "BPFTP Server ", "TitanFTP server ", "Titan FTP Server "}) {
    if (greeting.starts_with(server)) zone = true;
  }
  for (const auto& line : Capabilities) {
    const auto text = trimmed(line);
    if (upperCase(firstWord(text)) != "SITE") continue;
    // Skips "SITE " and splits the rest at semicolons: "SITE PSWD;SET;ZONE" yields PSWD, SET and
    // ZONE, which sets zone.
    std::string words = upperCase(text.substr(std::min(text.size(), std::size_t{5})));
    std::size_t start = 0;
    for (std::size_t i = 0; i <= words.size(); ++i) {
      if (i < words.size() && words[i] != ';') continue;
      if (trimmed(std::string_view(words).substr(start, i - start)) == "ZONE") zone = true;
      start = i + 1;
    }
  }
  if (zone) {
    const auto reply = command("SITE ZONE", {});
    if (reply.code == 210) {
      // "UTC-300": minutes east of UTC.
      const auto text = firstLine(reply);
      // The number starts at the first sign or digit: "UTC-300" gives stoi("-300") = -300; if no
      // number parses, the exception is swallowed and TimeZoneOffset stays unset.
      const auto at = text.find_first_of("+-0123456789");
      if (at != std::string::npos) {
        try {
          TimeZoneOffset = std::stoi(text.substr(at));
        } catch (const std::exception&) {
        }
      }
    }
  }
  // Set last and required to succeed, so a refused TYPE makes Connect fail.
  command(TransferType == FtpTransferType::Binary ? "TYPE I" : "TYPE A", {200});
}

void TFtpClient::Disconnect() noexcept {
  if (!control_.isOpen()) return;
  try {
    send("QUIT");
    // The QUIT reply is read only when a line arrives within the wait, so a silent server cannot
    // hold up the close; errors here are ignored and the socket closes regardless.
    if (control_.lineArrivesWithin(10)) readReply();
  } catch (...) {
  }
  control_.close();
}

void TFtpClient::ChangeDirectory(const std::string& directory) {
  command("CWD " + directory, {200, 250});
}

void TFtpClient::ChangeToParent() { command("CDUP", {200, 250}); }

void TFtpClient::MakeDirectory(const std::string& name) { command("MKD " + name, {257}); }

void TFtpClient::RemoveDirectory(const std::string& name) { command("RMD " + name, {250}); }

void TFtpClient::DeleteFile(const std::string& name) { command("DELE " + name, {250}); }

std::string TFtpClient::CurrentDirectory() {
  // Returns the text between the first two double quotes: '257 "/pub" is current' gives /pub;
  // without a quoted part the result is empty.
  const auto line = firstLine(command("PWD", {257}));
  const auto open = line.find('"');
  if (open == std::string::npos) return {};
  const auto close = line.find('"', open + 1);
  if (close == std::string::npos) return {};
  return line.substr(open + 1, close - open - 1);
}

void TFtpClient::StoreFile(std::istream& stream, const std::string& name) {
  if (name.empty()) throw Error("The destination filename can not be empty");
  transfer(Transfer::Store, "STOR " + name, &stream, nullptr);
}

void TFtpClient::ListDirectory() {
  // Cleared first so that a failed listing leaves both empty.
  ListingLines.clear();
  ListingItems.clear();
  std::string text;
  command("TYPE A", {200});
  try {
    transfer(Transfer::List, "LIST", nullptr, &text);
  } catch (...) {
    try {
      command("TYPE I", {200});
    } catch (...) {
    }
    throw;
  }
  command("TYPE I", {200});
  ListingLines = splitListingLines(text);
  ListingItems = parseListing(ListingLines, SystemDescription, true);
}

TcpConnection TFtpClient::openPassive() {
  const auto reply = command("PASV", {227});
  const auto endpoint = parsePassiveReply(reply);
  TcpConnection data(connectTo(formatAddress(endpoint.address), endpoint.port));
  return data;
}

void TFtpClient::transfer(Transfer kind, const std::string& commandText, std::istream* upload,
                          std::string* download) {
  const bool store = kind == Transfer::Store;
  TcpConnection data;
  FtpReply preliminary;
  if (Passive) {
    // Announces the coming command to servers that advertise PRET; the reply is not checked.
    if (hasCapability("PRET")) command("PRET " + commandText, {});
    if (store) {
      const auto reply = command("PASV", {227});
      const auto endpoint = parsePassiveReply(reply);
      // For STOR the command goes out before the data socket connects, and its preliminary reply
      // is read only after the connection is made.
      send(commandText);
      try {
        data = TcpConnection(connectTo(formatAddress(endpoint.address), endpoint.port));
      } catch (...) {
        // Collect the server's answer to STOR so the next command reads
        // its own reply.
        try {
          readReply();
        } catch (...) {
        }
        throw;
      }
      preliminary = expect(readReply(), {110, 125, 150});
    } else {
      data = openPassive();
      // For LIST the data socket connects first; 450 means there is nothing to list, so the method
      // returns with an empty download and no closing reply to read.
      preliminary = command(commandText, {125, 150, 154, 450});
      if (preliminary.code == 450) return;  // nothing to list
    }
  } else {
    Socket listener = Socket::create();
    const auto local = control_.localEndpoint();
    // Listens on the control connection's local address at DataPort, or at a port the system picks
    // when that is 0; the real port is then read back to announce it.
    listener.listen({local.address, DataPort});
    const auto announced = listener.localEndpoint();
    const auto address = ExternalIP.empty() ? announced.address : resolveHost(ExternalIP);
    command("PORT " + portArgument(address, announced.port), {200});
    if (store) {
      preliminary = command(commandText, {125, 150});
    } else {
      preliminary = command(commandText, {125, 150, 154});
    }
    try {
      // The server connects back only after the command; the wait ends after ListenTimeout.
      if (!waitForData(listener, ListenTimeout)) throw Error("Accept timed out.");
      data = TcpConnection(listener.accept());
    } catch (...) {
      abandonData(data, preliminary);
      throw;
    }
  }

  try {
    secureData(data);
    moveData(data, upload, download);
    // The close notice tells the server the upload is complete.
    if (upload) data.finishTls();
  } catch (...) {
    abandonData(data, preliminary);
    throw;
  }
  // Closing the data connection completes it for the server, which then sends its closing reply,
  // expected to be 226, 225 or 250.
  data.close();
  if (preliminary.code < 300) expect(readReply(), {226, 225, 250});
}

void TFtpClient::abandonData(TcpConnection& data, const FtpReply& preliminary) {
  data.close();
  // The server answers the broken or dropped transfer on the control
  // connection; read that answer so the connection stays usable.
  try {
    if (preliminary.code < 300) readReply();
  } catch (...) {
  }
}

void TFtpClient::moveData(TcpConnection& data, std::istream* upload, std::string* download) {
  char buffer[32768];
  if (upload) {
    // The error state is reset first so that the rewind to byte 0 succeeds even on a stream
    // already read to its end.
    upload->clear();
    upload->seekg(0);
    while (*upload) {
      // The last partial chunk sets failbit, but gcount still reports its size, so it is written
      // before the loop ends.
      upload->read(buffer, sizeof buffer);
      const auto got = static_cast<std::size_t>(upload->gcount());
      if (got == 0) break;
      data.write({buffer, got});
    }
    return;
  }
  // Downloads wait TransferTimeout for each read, not ReadTimeout.
  data.setReadTimeout(TransferTimeout);
  for (;;) {
    const auto got = data.readSome(buffer, sizeof buffer);
    if (got == 0) return;  // the server closed: the normal end
    // Checked before appending, so the collected text never exceeds the listing limit.
    if (download->size() + got > kMaxListingBytes) throw Error("Listing too large.");
    download->append(buffer, got);
  }
}

}  // namespace klipora::net
