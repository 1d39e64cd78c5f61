#include "upload/net/http_client.h"

#include <gtest/gtest.h>

#include "fake_http_server.h"
#include "upload/net/http_probe.h"
#include "upload/net/multipart_form_stream.h"
#include "upload/net/socket.h"
#include "upload/net/upload_script.h"

namespace klipora::net {
namespace {

using testing::FakeHttpServer;
using testing::httpAnswer;

// The text of the error `action` fails with; empty when it succeeds.
template <typename Action>
std::string failure(Action action) {
  try {
    action();
  } catch (const Error& error) {
    return error.what();
  }
  return {};
}

std::string headerValue(const std::string& head, const std::string& name) {
  const auto at = head.find("\r\n" + name + ": ");
  if (at == std::string::npos) return {};
  const auto start = at + name.size() + 4;
  return head.substr(start, head.find("\r\n", start) - start);
}

TEST(HttpClient, UploadRequestIsByteExact) {
  FakeHttpServer server({{httpAnswer("200 OK", "")}});
  THttpClient client;
  client.setUserAgent(kKliporaUserAgent);
  uploadWithScript(client, server.url(), "image0001.gif", std::string("GIF89a\0\xff", 8));

  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  const auto& request = requests[0];
  const std::string boundary = headerValue(request.head, "Content-Type").substr(30);
  ASSERT_EQ(boundary.size(), 23u);
  EXPECT_EQ(boundary.substr(0, 8), "--------");
  EXPECT_EQ(request.head,
            "POST /upload.php HTTP/1.0\r\n"
            "Connection: keep-alive\r\n"
            "Content-Type: multipart/form-data; boundary=" +
                boundary +
                "\r\n"
                "Content-Length: " +
                std::to_string(request.body.size()) +
                "\r\n"
                "Host: 127.0.0.1:" +
                std::to_string(server.port()) +
                "\r\n"
                "Accept: text/html, */*\r\n"
                "Accept-Encoding: identity\r\n"
                "User-Agent: Mozilla/3.0 (compatible; Klipora)\r\n"
                "\r\n");
  EXPECT_EQ(request.body, "--" + boundary +
                              "\r\nContent-Disposition: form-data; name=\"Action\"\r\n\r\nPUT\r\n"
                              "--" +
                              boundary +
                              "\r\nContent-Disposition: form-data; name=\"UploadFile\"; "
                              "filename=\"image0001.gif\"\r\nContent-Type: image/gif\r\n\r\n" +
                              std::string("GIF89a\0\xff", 8) + "\r\n--" + boundary + "--\r\n");
  EXPECT_EQ(client.readTimeout(), kScriptReadTimeout);
}

TEST(HttpClient, ScriptAnswersAreJudged) {
  struct Case {
    bool upload;
    std::string answer;
    std::string error;  // empty: success
  };
  const std::string redirect =
      "HTTP/1.1 302 Found\r\nLocation: http://elsewhere/\r\nContent-Length: 0\r\n\r\n";
  const Case cases[] = {
      {true, httpAnswer("200 OK", ""), ""},
      {true, httpAnswer("200 OK", "OK"), ""},
      {true, httpAnswer("200 OK", "ERROR: disk full\nsecond line"),
       "ERROR: disk full\nsecond line"},
      {true, httpAnswer("200 OK", "saved, no ERROR here?"), "saved, no ERROR here?"},
      {true, httpAnswer("200 OK", "error in lower case is fine"), ""},
      {true, httpAnswer("201 Created", ""), "HTTP/1.1 201 Created"},
      {true, redirect,
       "Der Server leitet das Upload-Script nach \"http://elsewhere/\" um. Tragen Sie diese "
       "Adresse in den Upload-Einstellungen ein."},
      {true, httpAnswer("200 OK", "", "Location: /other\r\n"), "HTTP/1.1 200 OK"},
      {true, httpAnswer("500 Internal Server Error", "ERROR: x"),
       "HTTP/1.1 500 Internal Server Error"},
      {false, httpAnswer("200 Done", "ERROR ignored"), ""},
      {false, httpAnswer("202 OK", ""), ""},
      {false, httpAnswer("204 No Content", ""), "HTTP/1.1 204 No Content"},
      {false, "HTTP/1.1 204 OK\r\n\r\n", ""},
      {false, httpAnswer("404 Not Found", "ERROR: no such file"), "HTTP/1.1 404 Not Found"},
  };
  for (const auto& c : cases) {
    FakeHttpServer server({{c.answer}});
    THttpClient client;
    const std::string error = failure([&] {
      if (c.upload) {
        uploadWithScript(client, server.url(), "image0001.png", "data");
      } else {
        deleteWithScript(client, server.url(), "image0001.png");
      }
    });
    EXPECT_EQ(error, c.error) << c.answer;
  }
}

TEST(HttpClient, DeleteSendsActionAndFileNameFields) {
  FakeHttpServer server({{httpAnswer("200 OK", "OK")}});
  THttpClient client;
  deleteWithScript(client, server.url(), "image0007.jpg");
  const auto request = server.requests().at(0);
  const std::string boundary = headerValue(request.head, "Content-Type").substr(30);
  EXPECT_EQ(request.body,
            "--" + boundary +
                "\r\nContent-Disposition: form-data; name=\"Action\"\r\n\r\nDELETE\r\n"
                "--" +
                boundary +
                "\r\nContent-Disposition: form-data; name=\"FileName\"\r\n\r\nimage0007.jpg\r\n"
                "--" +
                boundary + "--\r\n");
}

TEST(HttpClient, GetAndHeadReuseAKeptConnectionButPostStartsAfresh) {
  const std::string chunked =
      "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nSet-Cookie: session=abc; Path=/\r\n\r\n"
      "4\r\nchun\r\n3\r\nked\r\n0\r\n\r\n";
  FakeHttpServer server({{chunked, false},
                         {httpAnswer("200 OK", "", "Content-Length: 0\r\n"), false},
                         {httpAnswer("200 OK", "posted"), false},
                         {httpAnswer("200 OK", "again"), true}});
  THttpClient client;
  EXPECT_EQ(client.get(server.url("/a.txt")), "chunked");
  client.head(server.url("/b.gif"));
  TMultipartFormStream form;
  form.addFormField("Action", "PUT");
  EXPECT_EQ(client.post(server.url(), form), "posted");
  EXPECT_EQ(client.get(server.url("/c.txt")), "again");

  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 4u);
  EXPECT_EQ(requests[0].head.substr(0, requests[0].head.find("\r\n")), "GET /a.txt HTTP/1.1");
  EXPECT_EQ(requests[1].head.substr(0, requests[1].head.find("\r\n")), "HEAD /b.gif HTTP/1.1");
  EXPECT_EQ(headerValue(requests[1].head, "Connection"), "");
  EXPECT_EQ(requests[1].connection, 1);
  EXPECT_EQ(requests[2].connection, 2);
  EXPECT_EQ(requests[3].connection, 2);
  // The cookie goes back to the host that set it, last header of all.
  EXPECT_EQ(headerValue(requests[0].head, "Cookie"), "");
  for (int i = 1; i < 4; ++i) {
    EXPECT_TRUE(requests[i].head.ends_with("\r\nCookie: session=abc\r\n\r\n")) << requests[i].head;
  }
}

TEST(HttpClient, AKeptConnectionTheServerDroppedIsReopenedOnce) {
  // The first answer allows reuse, but the server closes the connection.
  FakeHttpServer server({{httpAnswer("200 OK", "one"), true}, {httpAnswer("200 OK", "two")}});
  THttpClient client;
  EXPECT_EQ(client.get(server.url("/1")), "one");
  EXPECT_EQ(client.get(server.url("/2")), "two");
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].connection, 2);
}

TEST(HttpClient, HeaderLinesOver1024CharactersAreFolded) {
  std::string setCookies;
  std::string expected;
  for (int i = 0; i < 20; ++i) {
    // Appended piece by piece: GCC 12 at -O3 misreads "literal" + temporary
    // as an overlapping copy (-Wrestrict).
    std::string cookie = "c";
    cookie.append(std::to_string(i)).append("=").append(70, static_cast<char>('a' + i));
    setCookies += "Set-Cookie: " + cookie + "\r\n";
    expected += (i ? "; " : "") + cookie;
  }
  FakeHttpServer server(
      {{httpAnswer("200 OK", "", setCookies), false}, {httpAnswer("200 OK", "")}});
  THttpClient client;
  client.head(server.url("/1"));
  client.head(server.url("/2"));
  const std::string head = server.requests().at(1).head;
  std::string unfolded;
  std::size_t lines = 0;
  for (std::size_t at = head.find("\r\nCookie: ") + 2; head.compare(at, 2, "\r\n") != 0;) {
    const auto end = head.find("\r\n", at);
    EXPECT_LE(end - at, 1024u);
    EXPECT_TRUE(lines == 0 || head[at] == ' ');
    unfolded += head.substr(at, end - at);
    at = end + 2;
    ++lines;
  }
  EXPECT_EQ(lines, 2u);
  EXPECT_EQ(unfolded, "Cookie: " + expected);
}

TEST(HttpClient, BasicAuthenticationFromUrlCredentialsAtMostThreeTimes) {
  const std::string challenge =
      httpAnswer("401 Unauthorized", "no", "WWW-Authenticate: Basic realm=\"Klipora upload\"\r\n");
  {
    FakeHttpServer server({{challenge, false}, {httpAnswer("200 OK", "OK")}});
    THttpClient client;
    const std::string url =
        "http://klip:geheim@127.0.0.1:" + std::to_string(server.port()) + "/s/upload.php";
    uploadWithScript(client, url, "image0001.gif", "GIF89a");
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(headerValue(requests[0].head, "Authorization"), "");
    EXPECT_EQ(headerValue(requests[1].head, "Authorization"), "Basic a2xpcDpnZWhlaW0=");
    EXPECT_EQ(requests[1].body, requests[0].body);
  }
  {
    FakeHttpServer server({{challenge}, {challenge}, {challenge}, {challenge}, {challenge}});
    THttpClient client;
    const std::string url = "http://klip:falsch@127.0.0.1:" + std::to_string(server.port()) + "/";
    EXPECT_EQ(failure([&] { client.get(url); }), "HTTP/1.1 401 Unauthorized");
    EXPECT_EQ(server.requests().size(), 4u);
  }
  {
    FakeHttpServer server({{challenge}});
    THttpClient client;
    EXPECT_EQ(failure([&] { client.get(server.url()); }), "HTTP/1.1 401 Unauthorized");
  }
  {
    FakeHttpServer server({{httpAnswer("401 Unauthorized", "", "WWW-Authenticate: NTLM\r\n")}});
    THttpClient client;
    const std::string url = "http://klip:geheim@127.0.0.1:" + std::to_string(server.port()) + "/";
    EXPECT_EQ(failure([&] { client.get(url); }),
              "HTTP/1.1 401 Unauthorized (authentication scheme NTLM is not supported)");
  }
}

TEST(HttpClient, ProbeRetriesOnlyRefusedHeadWithGet) {
  struct Case {
    std::vector<std::string> answers;
    UrlState state;
  };
  const Case cases[] = {
      {{httpAnswer("200 OK", "")}, UrlState::exists},
      {{httpAnswer("404 Not Found", "")}, UrlState::missing},
      {{httpAnswer("405 Method Not Allowed", "")}, UrlState::missing},
      {{httpAnswer("400 Bad Request", ""), httpAnswer("200 OK", "GIF89a")}, UrlState::exists},
      {{httpAnswer("415 Unsupported Media Type", ""), httpAnswer("200 OK", "x")}, UrlState::exists},
      {{httpAnswer("503 Service Unavailable", ""), httpAnswer("404 Not Found", "")},
       UrlState::missing},
      {{"SSH-2.0-OpenSSH\r\n\r\n"}, UrlState::unreachable},
  };
  for (const auto& c : cases) {
    std::vector<testing::HttpAnswer> answers;
    for (const auto& raw : c.answers) answers.push_back({raw});
    FakeHttpServer server(answers);
    THttpClient client;
    EXPECT_EQ(probeUrl(client, server.url("/image0001.gif")), c.state) << c.answers[0];
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), c.answers.size()) << c.answers[0];
    EXPECT_TRUE(requests[0].head.starts_with("HEAD "));
    if (requests.size() > 1) {
      EXPECT_TRUE(requests[1].head.starts_with("GET "));
    }
  }
}

TEST(HttpClient, GetAndHeadFollowRedirectsButAPostIsNotSentAgain) {
  const auto moved = [](const std::string& status, const std::string& to) {
    return testing::HttpAnswer{"HTTP/1.1 " + status + "\r\nLocation: " + to +
                               "\r\nContent-Length: 0\r\n\r\n"};
  };
  FakeHttpServer server({moved("301 Moved Permanently", "/dir/b"),
                         moved("302 Found", "c?q=1"),
                         moved("307 Temporary Redirect", "/e"),
                         {httpAnswer("200 OK", "end")},
                         moved("308 Permanent Redirect", "/gone"),
                         {httpAnswer("404 Not Found", "")}});
  THttpClient client;
  EXPECT_EQ(client.get(server.url("/a")), "end");
  EXPECT_EQ(probeUrl(client, server.url("/image0001.gif")), UrlState::missing);
  auto requests = server.requests();
  ASSERT_EQ(requests.size(), 6u);
  const char* lines[] = {"GET /a ", "GET /dir/b ",          "GET /dir/c?q=1 ",
                         "GET /e ", "HEAD /image0001.gif ", "HEAD /gone "};
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_TRUE(requests[i].head.starts_with(lines[i])) << requests[i].head;
  }

  // Five redirects are followed, the sixth is refused.
  std::vector<testing::HttpAnswer> loop(7, moved("302 Found", "/again"));
  FakeHttpServer looping(loop);
  EXPECT_EQ(failure([&] { client.get(looping.url("/")); }), "Zu viele Weiterleitungen.");
  EXPECT_EQ(looping.requests().size(), 6u);

  FakeHttpServer posted({moved("307 Temporary Redirect", "https://example.org/upload.php")});
  TMultipartFormStream form;
  form.addFormField("Action", "PUT");
  EXPECT_EQ(failure([&] { client.post(posted.url(), form); }),
            "Der Server leitet das Upload-Script nach \"https://example.org/upload.php\" um. "
            "Tragen Sie diese Adresse in den Upload-Einstellungen ein.");
  EXPECT_EQ(posted.requests().size(), 1u);
  EXPECT_EQ(client.lastStatusCode(), 307);
}

TEST(HttpClient, NetworkAndProtocolFailureTexts) {
  THttpClient client;
  EXPECT_EQ(failure([&] { client.get("ftp://127.0.0.1/"); }), "Unknown Protocol");

  std::uint16_t closedPort;
  {
    FakeHttpServer server({});
    closedPort = server.port();
  }
  const std::string refused = "http://127.0.0.1:" + std::to_string(closedPort) + "/";
  EXPECT_EQ(failure([&] { client.head(refused); }), "Socket Error # 10061\r\nConnection refused.");
  EXPECT_EQ(probeUrl(client, refused), UrlState::unreachable);

  FakeHttpServer stalled({{"", true, true}});
  client.setReadTimeout(300);
  EXPECT_EQ(failure([&] { client.get(stalled.url()); }), "Read timed out.");
  EXPECT_EQ(client.readTimeout(), 300);
}

}  // namespace
}  // namespace klipora::net
