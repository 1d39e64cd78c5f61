#include "upload/net/http_response.h"

#include <gtest/gtest.h>

#include "base/error.h"
#include "upload/net/url.h"

namespace klipora::net {
namespace {

HttpResponse read(const std::string& raw, BodyUse use = BodyUse::keep, bool head = false) {
  BufferInput input(raw);
  HttpResponse response = readResponseHead(input);
  readResponseBody(input, response, head, use);
  return response;
}

std::string failureText(const std::string& raw) {
  try {
    read(raw);
  } catch (const Error& error) {
    return error.what();
  }
  return "(no failure)";
}

TEST(HttpResponse, StatusCodeIsTheNumberAfterTheFirstBlank) {
  const std::pair<const char*, int> cases[] = {
      {"HTTP/1.1 404 Not Found", 404}, {"HTTP/1.0 200", 200},
      {"HTTP/1.1 abc OK", -1},         {"garbage", -1},
      {"HTTP/1.1  200 OK", -1},
  };
  for (const auto& [line, code] : cases) EXPECT_EQ(parseStatusCode(line), code) << line;
}

TEST(HttpResponse, BodiesByLengthChunksOrClose) {
  auto r = read("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhelloEXTRA");
  EXPECT_EQ(r.body, "hello");
  EXPECT_TRUE(r.keepAlive);

  r = read(
      "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
      "5;ext=1\r\nhello\r\n1A\r\n abcdefghijklmnopqrstuvwxy\r\n0\r\nTrailer: x\r\n\r\n");
  EXPECT_EQ(r.body, "hello abcdefghijklmnopqrstuvwxy");
  EXPECT_TRUE(r.keepAlive);

  r = read("HTTP/1.0 200 OK\r\nConnection: keep-alive\r\n\r\nuntil the end");
  EXPECT_EQ(r.body, "until the end");
  EXPECT_FALSE(r.keepAlive);

  // HEAD, 204 and interim answers carry no body.
  EXPECT_EQ(read("HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\n", BodyUse::keep, true).body, "");
  r = read("HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 204 No Content\r\n\r\n");
  EXPECT_EQ(r.statusLine, "HTTP/1.1 204 No Content");
  EXPECT_TRUE(r.keepAlive);
  EXPECT_FALSE(read("HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: 0\r\n\r\n").keepAlive);
}

TEST(HttpResponse, ServerInputIsBounded) {
  std::string headers;
  for (int i = 0; i < 254; ++i) headers += "X-" + std::to_string(i) + ": v\r\n";
  EXPECT_EQ(read("HTTP/1.1 200 OK\r\n" + headers + "Content-Length: 0\r\n\r\n").headers.size(),
            255u);
  EXPECT_EQ(failureText("HTTP/1.1 200 OK\r\n" + headers + "X-more: v\r\nContent-Length: 0\r\n\r\n"),
            "Too many response header lines.");
  EXPECT_EQ(failureText("HTTP/1.1 200 OK\r\nX: " + std::string(20000, 'a') + "\r\n\r\n"),
            "Max line length exceeded.");
  EXPECT_EQ(failureText("HTTP/1.1 200 OK\r\nContent-Length: 999999999999\r\n\r\n"),
            "Response body too large.");
  EXPECT_EQ(
      failureText("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nFFFFFFFFFFFFFFFFFF\r\n"),
      "Response body too large.");
  EXPECT_EQ(failureText("HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\n"),
            "Invalid response length.");
  EXPECT_EQ(failureText("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nshort"),
            "Connection Closed Gracefully.");
  // A discarded body is not read past its limit; the connection is dropped.
  const auto r =
      read("HTTP/1.1 404 Not Found\r\nContent-Length: 999999999\r\n\r\n", BodyUse::discard);
  EXPECT_FALSE(r.keepAlive);
}

TEST(Url, PartsDefaultsAndHostHeader) {
  const Url url = parseUrl("http://klip:ge%40heim@example.com:8080/dir/upload.php?x=1#top");
  EXPECT_EQ(url.user, "klip");
  EXPECT_EQ(url.password, "ge@heim");
  EXPECT_EQ(url.host, "example.com");
  EXPECT_EQ(url.path, "/dir/upload.php?x=1");
  EXPECT_EQ(url.hostHeader(), "example.com:8080");

  const std::tuple<const char*, const char*, int, const char*> cases[] = {
      {"example.com/upload.php", "http", 80, "example.com"},
      {"HTTP://example.com", "http", 80, "example.com"},
      {"https://example.com/", "https", 443, "example.com"},
      {"https://example.com:8443/", "https", 8443, "example.com:8443"},
      {"http://example.com:80/", "http", 80, "example.com"},
      {"http://example.com?q", "http", 80, "example.com"},
  };
  for (const auto& [text, protocol, port, host] : cases) {
    const Url parsed = parseUrl(text);
    EXPECT_EQ(parsed.protocol, protocol) << text;
    EXPECT_EQ(parsed.port, port) << text;
    EXPECT_EQ(parsed.hostHeader(), host) << text;
    EXPECT_EQ(parsed.path.front(), '/') << text;
  }
  EXPECT_THROW(parseUrl("gopher://example.com/"), Error);

  const Url base = parseUrl("https://u:p@example.com:8443/dir/upload.php?x=1");
  const std::pair<const char*, const char*> locations[] = {
      {"http://other.org/a", "http://other.org/a"},
      {"//cdn.example.com/b", "https://cdn.example.com/b"},
      {"/root", "https://example.com:8443/root"},
      {"next.php", "https://example.com:8443/dir/next.php"},
      {"?y=2", "https://example.com:8443/dir/upload.php?y=2"},
      {"page?to=http://x", "https://example.com:8443/dir/page?to=http://x"},
  };
  for (const auto& [location, resolved] : locations) {
    EXPECT_EQ(resolveLocation(base, location), resolved) << location;
  }
}

}  // namespace
}  // namespace klipora::net
