/*
 * Collects the lines of one FTP server reply. addLine is fed each received line and returns
 * nothing until a line ends the reply. It then returns the whole reply and resets the reader for
 * the next one. The code comes from the first line, and later lines that start with the same code
 * text lose their first four characters. replyText turns a reply back into text, ending every line
 * with CRLF.
 */
#include "upload/net/ftp_reply.h"

#include "base/ascii.h"

namespace klipora::net {
namespace {

// A server cannot grow one reply without end.
constexpr std::size_t kMaxReplyLines = 10000;
constexpr std::size_t kMaxReplyBytes = 4 * 1024 * 1024;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A reply ends on a line of at most three characters that are all digits, or on three digits
// followed by a blank, as in "226 Done". A line like "226-More" does not end it.
bool endsReply(std::string_view line) {
  if (line.size() <= 3) {
    for (char c : line) {
      if (!isDigit(c)) return false;
    }
    return true;
  }
  return isDigit(line[0]) && isDigit(line[1]) && isDigit(line[2]) && line[3] == ' ';
}

}  // namespace

std::optional<FtpReply> FtpReplyReader::addLine(std::string_view raw) {
  const auto line = ascii::trim(raw, " ");
  if (line.empty()) return std::nullopt;
  if (!started_) {
    started_ = true;
    codeText_ = std::string(line.substr(0, 3));
    // A short first line such as "12-x" yields the code text "12" and the code 12. Any non-digit
    // in the code text makes the code 0.
    if (!codeText_.empty() && codeText_.back() == '-') codeText_.pop_back();
    int code = 0;
    for (char c : codeText_) {
      if (!isDigit(c)) {
        code = 0;
        break;
      }
      code = code * 10 + (c - '0');
    }
    reply_.code = code;
    reply_.text.emplace_back(line.size() > 4 ? line.substr(4) : std::string_view{});
  } else if (line.size() >= 3 && line.substr(0, 3) == codeText_) {
    reply_.text.emplace_back(line.size() > 4 ? line.substr(4) : std::string_view{});
  } else {
    reply_.text.emplace_back(line);
  }
  textBytes_ += line.size();
  if (reply_.text.size() > kMaxReplyLines || textBytes_ > kMaxReplyBytes) {
    throw Error("Reply too long.");
  }
  if (!endsReply(line)) return std::nullopt;
  // Resetting clears started_, codeText_ and the byte count, so the next line fed starts a new
  // reply.
  FtpReply done = std::move(reply_);
  *this = FtpReplyReader();
  return done;
}

std::string replyText(const FtpReply& reply) {
  std::string out;
  for (const auto& line : reply.text) {
    out += line;
    out += "\r\n";
  }
  return out;
}

}  // namespace klipora::net
