/*
 * Carries out the requests of THttpClient. perform follows redirects, and performOnce repeats a
 * request that got 401 when Basic credentials are at hand. exchange opens or reuses the connection
 * and reads one answer through readResponseHead and readResponseBody; send and requestHead write
 * the request. connectedProtocol_, connectedHost_, connectedPort_ and reusable_ record which
 * endpoint the open connection serves and whether its last answer left it usable. Every answer
 * read sets lastStatusLine_ and lastStatusCode_, and every Set-Cookie seen goes into cookies_.
 */
#include "upload/net/http_client.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "base/ascii.h"
#include "base/strings.h"
#include "upload/net/multipart_form_stream.h"
#include "upload/net/socket_error.h"
#include "upload/net/url.h"

namespace klipora::net {
namespace {

// Counts retries after the first exchange, so one address gets at most four requests while the
// server keeps answering 401.
constexpr int kMaxAuthorizationTries = 3;
constexpr std::size_t kMaxHeaderLineLength = 1024;

std::string base64(std::string_view data) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string result;
  for (std::size_t i = 0; i < data.size(); i += 3) {
    // Each three-byte group gives four digits. A short last group of n bytes gives n + 1 digits
    // and is padded with '=', so "ab" becomes "YWI=".
    const std::size_t n = std::min<std::size_t>(3, data.size() - i);
    std::uint32_t group = 0;
    for (std::size_t k = 0; k < 3; ++k) {
      group = group << 8 | (k < n ? static_cast<unsigned char>(data[i + k]) : 0u);
    }
    for (std::size_t k = 0; k < 4; ++k) {
      result += k <= n ? kDigits[(group >> (18 - 6 * k)) & 63] : '=';
    }
  }
  return result;
}

// Blanks, controls and non-ASCII bytes cannot stand in a request line.
std::string requestPath(const std::string& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string result;
  for (const char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    // Only these bytes are escaped, each as two upper-case hex digits: "a b" becomes "a%20b".
    // Every other character passes unchanged.
    if (byte <= 0x20 || byte >= 0x7f) {
      result += '%';
      result += kHex[byte >> 4];
      result += kHex[byte & 15];
    } else {
      result += c;
    }
  }
  return result;
}

// "Name: value" CR LF; a line over 1024 characters is folded at blanks onto
// continuation lines.
void appendHeader(std::string& out, std::string_view name, std::string_view value) {
  // An empty value leaves the header out. This is how Authorization before any 401, an empty
  // cookie jar or an unset user agent drop out of the request.
  if (value.empty()) return;
  std::string line = std::string(name) + ": " + std::string(value);
  while (line.size() > kMaxHeaderLineLength) {
    // Folds at the last blank within the first 1024 characters. If there is none, or it is the
    // blank right after the colon (index name.size() + 1, which is 7 for "Cookie"), folding would
    // leave a bare name, so the rest goes out as one over-long line.
    const auto blank = line.rfind(' ', kMaxHeaderLineLength);
    if (blank == std::string::npos || blank <= name.size() + 1) break;
    out.append(line, 0, blank).append("\r\n");
    line.erase(0, blank);  // the blank starts the continuation line
  }
  out.append(line).append("\r\n");
}

bool isRedirect(int status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

bool isSuccess(const HttpResponse& response) {
  // A 2xx answer that carries Location still counts as a failure.
  return response.statusCode >= 200 && response.statusCode <= 299 && !response.header("Location");
}

// The first word of each WWW-Authenticate challenge, upper case.
std::vector<std::string> authSchemes(const HttpResponse& response) {
  std::vector<std::string> schemes;
  for (const auto& challenge : response.headerValues("WWW-Authenticate")) {
    // With no blank, the whole challenge is the scheme: "Basic realm=x" and "basic" both give
    // "BASIC".
    schemes.push_back(ascii::upperCase(challenge.substr(0, challenge.find(' '))));
  }
  return schemes;
}

// A kept-alive connection the server has quietly closed fails this way on
// first use; a read time-out is no such sign.
bool isStaleConnectionError(const Error& error) {
  // This is the exact text http_response throws when a read finds the connection closed before the
  // answer is complete.
  return dynamic_cast<const SocketError*>(&error) ||
         std::string_view(error.what()) == "Connection Closed Gracefully.";
}

}  // namespace

void THttpClient::head(const std::string& url) {
  perform(url, {"HEAD", "1.1", nullptr, BodyUse::discard});
}

std::string THttpClient::get(const std::string& url) {
  return perform(url, {"GET", "1.1", nullptr, BodyUse::keep}).body;
}

void THttpClient::getDiscardingBody(const std::string& url) {
  perform(url, {"GET", "1.1", nullptr, BodyUse::discard});
}

std::string THttpClient::post(const std::string& url, const TMultipartFormStream& body) {
  return perform(url, {"POST", "1.0", &body, BodyUse::keep}).body;
}

void THttpClient::disconnect() noexcept {
  connection_.close();
  reusable_ = false;
}

HttpResponse THttpClient::perform(const std::string& text, const Request& request) {
  // A failure before any answer must not show an older request's status.
  lastStatusLine_.clear();
  // -1 is also what an answer without a parsable code gets, so callers see no code until an answer
  // arrives.
  lastStatusCode_ = -1;
  Url url = parseUrl(text);
  // redirects counts the redirects already followed. The sixth redirect answer in a row throws, so
  // at most five are followed.
  for (int redirects = 0;; ++redirects) {
    if (url.protocol != "http" && url.protocol != "https") throw Error("Unknown Protocol");
    HttpResponse response = performOnce(url, request);
    const auto location = response.header("Location");
    // A redirect status without Location is a final answer. Since it is no success, it ends as an
    // HttpError carrying its status line.
    if (!isRedirect(response.statusCode) || !location) {
      if (!isSuccess(response)) throw HttpError(response.statusLine, response.statusCode);
      return response;
    }
    const std::string target = resolveLocation(url, *location);
    // Sending a body elsewhere is the user's decision: the setting is wrong.
    if (request.body) {
      throw HttpError(text::RedirectedPostBefore + target + text::RedirectedPostAfter,
                      response.statusCode);
    }
    // Status -1 marks failures that are not a server's answer, and probeUrl reports those as
    // unreachable.
    if (redirects >= kMaxRedirects) throw HttpError(text::TooManyRedirects, -1);
    Url next = parseUrl(target);
    if (url.protocol == "https" && next.protocol != "https") {
      throw HttpError(text::RedirectToPlainHttp + target, -1);
    }
    // Credentials go only where the user sent them.
    if (next.host == url.host && !next.hasCredentials()) {
      // Carrying the credentials over to the same host keeps Basic retries working after the
      // redirect. An address with credentials of its own keeps those.
      next.user = url.user;
      next.password = url.password;
    }
    url = std::move(next);
  }
}

HttpResponse THttpClient::performOnce(const Url& url, const Request& request) {
  // Empty at first, so the first request carries no Authorization header. After a Basic challenge,
  // every further try sends the same header.
  std::string authorization;
  for (int tries = 0;; ++tries) {
    HttpResponse response = exchange(url, request, authorization);
    // If the URL has no credentials, or the last try is used up, the 401 is returned and perform
    // turns it into an HttpError.
    if (response.statusCode == 401 && url.hasCredentials() && tries < kMaxAuthorizationTries) {
      const auto schemes = authSchemes(response);
      if (std::find(schemes.begin(), schemes.end(), "BASIC") != schemes.end()) {
        authorization = "Basic " + base64(url.user + ":" + url.password);
        continue;
      }
      // A 401 with no WWW-Authenticate header at all is returned as it came.
      if (!schemes.empty()) {
        throw HttpError(response.statusLine + " (authentication scheme " + schemes.front() +
                            " is not supported)",
                        response.statusCode);
      }
    }
    return response;
  }
}

void THttpClient::open(const Url& url) {
  // Closing first clears reusable_. The endpoint recorded below is what the next exchange compares
  // against when deciding on reuse.
  disconnect();
  connection_.open(url.host, url.port);
  if (url.protocol == "https") connection_.startTls(url.host, trusted_);
  connectedProtocol_ = url.protocol;
  connectedHost_ = url.host;
  connectedPort_ = url.port;
}

HttpResponse THttpClient::exchange(const Url& url, const Request& request,
                                   const std::string& authorization) {
  // A POST always starts afresh; other requests reuse a connection the last
  // answer left open to the same host and port.
  const bool reuse = !request.body && reusable_ && connection_.isOpen() &&
                     connectedProtocol_ == url.protocol && connectedHost_ == url.host &&
                     connectedPort_ == url.port;
  if (!reuse) open(url);
  // Cleared before any I/O and set again only after the whole body is read, so an exception at any
  // point leaves the connection marked unusable.
  reusable_ = false;
  ConnectionInput input(connection_);

  HttpResponse response;
  try {
    send(url, request, authorization);
    response = readResponseHead(input);
  } catch (const Error& error) {
    // Only a reused connection that fails as stale gets a second chance, and only once, on a fresh
    // connection. A failure of that retry propagates.
    if (!reuse || !isStaleConnectionError(error)) throw;
    open(url);
    send(url, request, authorization);
    response = readResponseHead(input);
  }
  // Recorded before the body is read, so the status survives a failing body read and is also kept
  // when the answer counts as a failure.
  lastStatusLine_ = response.statusLine;
  lastStatusCode_ = response.statusCode;
  // Cookies from every answer are stored, redirects and 401s included, under the host of the
  // address asked.
  for (const auto& value : response.headerValues("Set-Cookie")) cookies_.store(url.host, value);

  const bool headRequest = std::string_view(request.method) == "HEAD";
  // Bodies of failed answers are read only to drain the connection, whatever the caller asked for.
  readResponseBody(input, response, headRequest,
                   isSuccess(response) ? request.use : BodyUse::discard);
  // readResponseBody may have cleared keepAlive, for example for a body read until close or a
  // discarded body cut short. The connection is then closed.
  reusable_ = response.keepAlive;
  if (!reusable_) connection_.close();
  return response;
}

void THttpClient::send(const Url& url, const Request& request, const std::string& authorization) {
  connection_.write(requestHead(url, request, authorization));
  if (!request.body) return;
  try {
    for (const auto piece : request.body->pieces()) connection_.write(piece);
  } catch (const SocketError&) {
    // A server may answer (413, 401) and close before taking the whole
    // body; its answer says more than the broken pipe. Read it if it came.
    bool answered = false;
    try {
      // If the check reports an answer waiting, send returns normally and exchange reads that
      // answer. A failure of the check itself counts as no answer, and the write error is
      // rethrown.
      answered = connection_.lineArrivesWithin(0);
    } catch (const Error&) {
    }
    if (answered) return;
    throw;
  }
}

std::string THttpClient::requestHead(const Url& url, const Request& request,
                                     const std::string& authorization) const {
  std::string head = std::string(request.method) + " " + requestPath(url.path) + " HTTP/" +
                     request.version + "\r\n";
  if (request.body) {
    // Only requests with a body carry these three headers. Content-Length is the stream's size,
    // and its pieces are written after the head.
    appendHeader(head, "Connection", "keep-alive");
    appendHeader(head, "Content-Type", request.body->contentType());
    appendHeader(head, "Content-Length", std::to_string(request.body->size()));
  }
  appendHeader(head, "Host", url.hostHeader());
  appendHeader(head, "Accept", "text/html, */*");
  appendHeader(head, "Accept-Encoding", "identity");
  appendHeader(head, "User-Agent", userAgent_);
  appendHeader(head, "Authorization", authorization);
  appendHeader(head, "Cookie", cookies_.headerFor(url.host));
  // The blank line ends the head.
  head += "\r\n";
  return head;
}

}  // namespace klipora::net
