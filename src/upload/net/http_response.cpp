/*
 * Reads HTTP answers from an HttpInput, which is either a live connection or text already in
 * memory. readResponseHead reads the status line and headers, skips interim 1xx answers and
 * decides keepAlive. readResponseBody then reads the body chunked, by Content-Length or until
 * close, passing it through a BodySink. The sink either keeps the bytes in the response or only
 * counts them. A discarded body cut short clears keepAlive, so the connection is not reused with
 * unread bytes pending.
 */
#include "upload/net/http_response.h"

#include <algorithm>
#include <cstring>

#include "base/ascii.h"
#include "base/error.h"
#include "upload/net/tcp_connection.h"

namespace klipora::net {
namespace {

constexpr std::size_t kMaxTrailerLines = 64;
// Blank lines a server may leave before a status line (after a body).
constexpr int kMaxLeadingBlankLines = 8;

using ascii::equalsNoCase;
using ascii::trim;

// True when the comma-separated list `value` names `token`.
bool listContains(std::string_view value, std::string_view token) {
  // Items are trimmed and compared without regard to case, so "Keep-Alive, Upgrade" names
  // "keep-alive".
  while (!value.empty()) {
    const auto comma = value.find(',');
    if (equalsNoCase(trim(value.substr(0, comma)), token)) return true;
    if (comma == std::string_view::npos) break;
    value.remove_prefix(comma + 1);
  }
  return false;
}

// THttpClient treats this exact text as the sign of a stale kept-alive connection.
[[noreturn]] void closedEarly() { throw Error("Connection Closed Gracefully."); }
[[noreturn]] void tooLarge() { throw Error("Response body too large."); }

// With BodyUse::keep, a body over the limit throws. With discard, the sink only counts, and room
// answers false so the reader stops early instead.
class BodySink {
 public:
  BodySink(std::string& body, BodyUse use) : body_(body), use_(use) {}
  // False when a discarded body has grown past its limit.
  bool room(std::size_t more) const {
    if (use_ == BodyUse::keep) {
      // Compared against the remaining room rather than by adding, so a huge size cannot overflow.
      if (more > kMaxResponseBody - body_.size()) tooLarge();
      return true;
    }
    return more <= kMaxDiscardedBody - seen_;
  }
  void add(const char* data, std::size_t size) {
    if (use_ == BodyUse::keep) {
      body_.append(data, size);
    }
    seen_ += size;
  }

 private:
  std::string& body_;
  BodyUse use_;
  std::size_t seen_ = 0;
};

// Exactly `count` bytes into `sink`.
void readExactly(HttpInput& input, BodySink& sink, std::size_t count) {
  char buffer[16384];
  while (count > 0) {
    const auto got = input.readSome(buffer, std::min(count, sizeof buffer));
    // Getting zero bytes before count is reached means the peer closed mid-body.
    if (got == 0) closedEarly();
    sink.add(buffer, got);
    count -= got;
  }
}

std::size_t parseSize(std::string_view text, int base) {
  text = trim(text);
  if (text.empty()) throw Error("Invalid response length.");
  std::size_t value = 0;
  for (const char c : text) {
    const int digit = ascii::digitValue(c, base);
    if (digit < 0) throw Error("Invalid response length.");
    // Anything near this is refused by the sink anyway; stop before overflow.
    if (value > (std::size_t{1} << 48)) tooLarge();
    value = value * static_cast<std::size_t>(base) + static_cast<std::size_t>(digit);
  }
  return value;
}

// False when a discarded body was cut short.
bool readChunked(HttpInput& input, BodySink& sink) {
  for (;;) {
    const std::string line = input.readLine();
    // Chunk extensions after ';' are ignored, so "1a;x=y" gives 26.
    const std::size_t size = parseSize(std::string_view(line).substr(0, line.find(';')), 16);
    if (size == 0) break;
    // A discarded body over its limit stops here, with the rest left unread.
    if (!sink.room(size)) return false;
    readExactly(input, sink, size);
    // Each chunk's data is followed by CRLF, which reads as an empty line.
    if (!input.readLine().empty()) throw Error("Invalid chunk end.");
  }
  // Trailer fields are read and dropped until the blank line, up to 64 of them.
  for (std::size_t trailers = 0; !input.readLine().empty(); ++trailers) {
    if (trailers >= kMaxTrailerLines) throw Error("Too many response header lines.");
  }
  return true;
}

// Until the peer closes; false when a discarded body was cut short.
bool readUntilClose(HttpInput& input, BodySink& sink) {
  char buffer[16384];
  for (;;) {
    // Checked before the read, so a discarded body already at its limit stops without waiting for
    // more data.
    if (!sink.room(1)) return false;
    const auto got = input.readSome(buffer, sizeof buffer);
    if (got == 0) return true;
    if (!sink.room(got)) return false;
    sink.add(buffer, got);
  }
}

}  // namespace

std::string ConnectionInput::readLine() { return connection_.readLine(); }

std::size_t ConnectionInput::readSome(char* buffer, std::size_t size) {
  return connection_.readSome(buffer, size);
}

std::string BufferInput::readLine() {
  const auto end = data_.find('\n');
  // Without a newline, the text ends mid-line. This is treated as an early close, unless the rest
  // is already over the line limit.
  if (end == std::string_view::npos) {
    if (data_.size() > kMaxLineLength) throw Error("Max line length exceeded.");
    closedEarly();
  }
  std::size_t length = end;
  // A line may end in LF or CRLF; the CR is not part of the line.
  if (length > 0 && data_[length - 1] == '\r') --length;
  if (length > kMaxLineLength) throw Error("Max line length exceeded.");
  std::string line(data_.substr(0, length));
  data_.remove_prefix(end + 1);
  return line;
}

std::size_t BufferInput::readSome(char* buffer, std::size_t size) {
  const auto count = std::min(size, data_.size());
  std::memcpy(buffer, data_.data(), count);
  data_.remove_prefix(count);
  // Returns 0 once the text is used up, which the readers treat as the peer closing.
  return count;
}

std::optional<std::string> HttpResponse::header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    // Returns the first header of that name, in any case. headerValues returns all of them, in
    // order.
    if (equalsNoCase(key, name)) return value;
  }
  return std::nullopt;
}

std::vector<std::string> HttpResponse::headerValues(std::string_view name) const {
  std::vector<std::string> values;
  for (const auto& [key, value] : headers) {
    if (equalsNoCase(key, name)) values.push_back(value);
  }
  return values;
}

// The second word must be one to three digits. "HTTP/1.1 404 Not Found" gives 404, while
// "HTTP/1.1" or "HTTP/1.1 20x" gives -1.
int parseStatusCode(std::string_view statusLine) {
  const auto blank = statusLine.find(' ');
  if (blank == std::string_view::npos) return -1;
  std::string_view code = statusLine.substr(blank + 1);
  code = code.substr(0, code.find(' '));
  if (code.empty() || code.size() > 3 ||
      !std::all_of(code.begin(), code.end(), [](unsigned char c) { return std::isdigit(c); })) {
    return -1;
  }
  return std::stoi(std::string(code));
}

HttpResponse readResponseHead(HttpInput& input) {
  for (;;) {
    // A fresh response is built on each pass, so an interim 1xx answer's headers are dropped when
    // the loop reads the next status line.
    HttpResponse response;
    for (int blank = 0; response.statusLine.empty(); ++blank) {
      // Up to eight empty lines are skipped; a ninth empty read throws.
      if (blank > kMaxLeadingBlankLines) throw Error("Invalid HTTP response.");
      response.statusLine = input.readLine();
    }
    response.statusCode = parseStatusCode(response.statusLine);
    for (;;) {
      std::string line = input.readLine();
      if (line.empty()) break;
      // A line starting with a blank or tab before any header is parsed as a header of its own.
      if ((line.front() == ' ' || line.front() == '\t') && !response.headers.empty()) {
        // A folded line continues the previous header.
        auto& value = response.headers.back().second;
        const auto more = trim(line);
        if (value.size() + more.size() + 1 > kMaxLineLength)
          throw Error("Max line length exceeded.");
        value.append(" ").append(more);
        continue;
      }
      if (response.headers.size() >= kMaxHeaderLines)
        throw Error("Too many response header lines.");
      // A line without a colon becomes a header whose name is the whole trimmed line and whose
      // value is empty.
      const auto colon = line.find(':');
      const std::string_view text(line);
      response.headers.emplace_back(
          std::string(trim(text.substr(0, colon))),
          colon == std::string::npos ? std::string() : std::string(trim(text.substr(colon + 1))));
    }
    // An interim answer (100 Continue and the like) precedes the real one.
    if (response.statusCode >= 100 && response.statusCode < 200) continue;

    const bool http10 = response.statusLine.rfind("HTTP/1.0", 0) == 0;
    const auto connection = response.header("Connection").value_or("");
    // An HTTP/1.0 answer stays open only when Connection lists keep-alive. Other HTTP/1.x answers
    // stay open unless it lists close. Any other version, or a garbled status line, is never
    // reused.
    response.keepAlive =
        http10 ? listContains(connection, "keep-alive")
               : response.statusLine.rfind("HTTP/1.", 0) == 0 && !listContains(connection, "close");
    return response;
  }
}

void readResponseBody(HttpInput& input, HttpResponse& response, bool headRequest, BodyUse use) {
  // These answers carry no body, so nothing is read and keepAlive stays as the head decided.
  if (headRequest || response.statusCode == 204 || response.statusCode == 304) return;
  BodySink sink(response.body, use);
  const auto encoding = response.header("Transfer-Encoding");
  bool complete;
  // Transfer-Encoding wins over Content-Length, and any coding other than identity must list
  // chunked.
  if (encoding && !equalsNoCase(trim(*encoding), "identity")) {
    if (!listContains(*encoding, "chunked")) throw Error("Unsupported transfer encoding.");
    complete = readChunked(input, sink);
  } else if (const auto length = response.header("Content-Length")) {
    const std::size_t size = parseSize(*length, 10);
    // A discarded body over the limit is not read at all. With keep, room throws instead.
    complete = sink.room(size);
    if (complete) readExactly(input, sink, size);
  } else {
    complete = readUntilClose(input, sink);
    // A body that ends with the close leaves no connection to reuse.
    response.keepAlive = false;
  }
  if (!complete) response.keepAlive = false;
}

}  // namespace klipora::net
