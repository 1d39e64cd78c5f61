/*
 * Exercises TFTPUploadClass with Settings copied in, against scripted FTP sessions and a fake HTTP
 * server. The FTP tests compare the exact command sequence: login, optional CWD, PASV with STOR
 * for each upload, and QUIT, to show when a connection is reused and when a new one is opened.
 * They also compare the message texts shown through RecordingMessages. With FTPUpload false,
 * uploads and deletes go over HTTP, with success judged from the answer. The last test checks that
 * only the first engine given a pump registers it for the application.
 */
#include "upload/ftp_upload_class.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <sstream>
#include <thread>

#include "base/error.h"
#include "fake_server_settings.h"
#include "net/fake_ftp_server.h"
#include "net/fake_http_server.h"
#include "recording_messages.h"
#include "upload/net/socket.h"

namespace klipora::upload {
namespace {

using net::testing::FakeFtpServer;
using net::testing::FakeHttpServer;
using net::testing::FakeSession;
using net::testing::httpAnswer;
using testing::ftpSettings;
using testing::kTestText;
using testing::RecordingMessages;

using Commands = std::vector<std::string>;

// Each login's commands as the fake servers expect them, ending in binary mode.
const Commands kLogin = {"USER user", "PASS secret", "FEAT", "SYST", "TYPE I"};

// Concatenates the parts in the given order.
Commands joined(std::initializer_list<Commands> parts) {
  Commands all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Each passive upload sends PASV, then STOR.
Commands store(const std::string& name) { return {"PASV", "STOR " + name}; }

TEST(UploadEngine, UploadsInARowShareOneLoginAndDirectoryChange) {
  std::string first, second;
  FakeFtpServer server([&](FakeSession& s) {
    s.greetAndLogin();
    s.expect("CWD shots", "250 ok");
    first = s.receivePassiveStore("image0001.png");
    second = s.receivePassiveStore("kliptest.test");
    s.expect("QUIT", "221 bye");
  });
  RecordingMessages messages;
  {
    TFTPUploadClass engine(messages, nullptr);
    engine.Settings = ftpSettings(server.port(), "shots");
    std::istringstream png(std::string("\x89PNG\r\n\x1a\n", 8));
    // The stream's position is at its end, yet the full eight bytes still arrive.
    png.seekg(0, std::ios::end);  // the engine sends from the first byte anyway
    EXPECT_TRUE(engine.UploadStream("image0001.png", png));
    EXPECT_TRUE(engine.UploadString("kliptest.test", kTestText));
  }
  server.join();
  // One login and one CWD serve both uploads. QUIT comes when the engine goes out of scope.
  EXPECT_EQ(
      server.commands(),
      joined({kLogin, {"CWD shots"}, store("image0001.png"), store("kliptest.test"), {"QUIT"}}));
  EXPECT_EQ(first, std::string("\x89PNG\r\n\x1a\n", 8));
  // 27 bytes: the CRLF line ends arrive unchanged.
  EXPECT_EQ(second.size(), 27u);
  EXPECT_EQ(second, kTestText);
  EXPECT_TRUE(messages.shown.empty());
}

TEST(UploadEngine, ASuccessfulDeleteClosesAndTheNextOperationLogsInAgain) {
  FakeFtpServer server({[](FakeSession& s) {
                          s.greetAndLogin();
                          s.expect("DELE kliptest.test", "250 deleted");
                          s.expect("QUIT", "221 bye");
                        },
                        [](FakeSession& s) {
                          s.greetAndLogin();
                          s.receivePassiveStore("image0002.gif");
                          s.expect("QUIT", "221 bye");
                        }});
  RecordingMessages messages;
  {
    TFTPUploadClass engine(messages, nullptr);
    engine.Settings = ftpSettings(server.port());
    EXPECT_TRUE(engine.DeleteRemoteFile("kliptest.test"));
    // A successful DELE ends with QUIT, so the next upload needs a new session and logs in again.
    EXPECT_FALSE(engine.FTP.IsConnected());
    EXPECT_TRUE(engine.UploadString("image0002.gif", "GIF89a"));
  }
  server.join();
  // No FTPDir: no CWD on either connection.
  EXPECT_EQ(
      server.commands(),
      joined({kLogin, {"DELE kliptest.test", "QUIT"}, kLogin, store("image0002.gif"), {"QUIT"}}));
  EXPECT_TRUE(messages.shown.empty());
}

TEST(UploadEngine, AFailedDeleteQuotesTheReplyAndKeepsTheConnection) {
  FakeFtpServer server([](FakeSession& s) {
    s.greetAndLogin();
    s.expect("DELE gone.gif", "550 No such file.");
    s.receivePassiveStore("image0001.gif");
  });
  RecordingMessages messages;
  TFTPUploadClass engine(messages, nullptr);
  engine.Settings = ftpSettings(server.port());
  EXPECT_FALSE(engine.DeleteRemoteFile("gone.gif"));
  EXPECT_TRUE(engine.FTP.IsConnected());
  EXPECT_TRUE(engine.UploadString("image0001.gif", "GIF89a"));
  // The server's reply text appears twice, joined by " / ".
  EXPECT_EQ(messages.shown,
            (std::vector<std::string>{"Fehler beim Löschen einer Datei: No such file.\r\n / "
                                      "No such file.\r\n"}));
}

TEST(UploadEngine, ConnectFailuresAreReportedAndNothingIsSent) {
  struct Case {
    std::string server;
    // An empty value means no fake server is started.
    std::string afterPass;  // the fake server's answer; empty: no server at all
    std::string message;
  };
  const std::string prefix = "Beim Verbinden mit dem FTP-Server trat ein Fehler auf: ";
  const Case cases[] = {
      {"127.0.0.1", "530 Login incorrect.", prefix + "Login incorrect.\r\n"},
      // The empty host's error has no text.
      {"", "", prefix},
      {"127.0.0.1", "", prefix + "Socket Error # 10061\r\nConnection refused."},
  };
  // Three ways to fail: login refused, empty host name, and nothing accepting on the port. Each
  // leaves the engine disconnected, with exactly one message.
  for (const auto& c : cases) {
    std::optional<FakeFtpServer> server;
    std::uint16_t port = 0;
    if (!c.afterPass.empty()) {
      server.emplace([&](FakeSession& s) {
        s.reply("220 fake");
        s.expect("USER ", "331 password please");
        s.expect("PASS ", c.afterPass);
        s.expect("QUIT", "221 bye");
      });
      port = server->port();
    } else {
      // A port nobody listens on.
      net::Socket probe = net::Socket::create();
      // Port 0 lets the system choose the port; 0x7F000001 is 127.0.0.1.
      probe.listen({0x7F000001, 0});
      port = probe.localEndpoint().port;
    }
    RecordingMessages messages;
    TFTPUploadClass engine(messages, nullptr);
    engine.Settings = ftpSettings(port);
    engine.Settings.FTPServer = c.server;
    EXPECT_FALSE(engine.UploadString("image0001.gif", "GIF89a")) << c.message;
    EXPECT_FALSE(engine.FTP.IsConnected());
    EXPECT_EQ(messages.shown, std::vector<std::string>{c.message});
  }
}

TEST(UploadEngine, ARefusedDirectoryIsNotReplacedByTheLoginDirectory) {
  FakeFtpServer server({[](FakeSession& s) {
                          s.greetAndLogin();
                          s.expect("CWD shots", "550 Failed to change directory.");
                          s.expect("QUIT", "221 bye");
                        },
                        [](FakeSession& s) {
                          s.greetAndLogin();
                          s.expect("CWD shots", "250 ok");
                          s.receivePassiveStore("image0002.gif");
                        }});
  RecordingMessages messages;
  TFTPUploadClass engine(messages, nullptr);
  engine.Settings = ftpSettings(server.port(), "shots");
  // A refused CWD fails the upload and closes the connection with QUIT. It does not upload into
  // the login directory instead.
  EXPECT_FALSE(engine.UploadString("image0001.gif", "GIF89a"));
  // The next upload logs in again and retries the same CWD.
  EXPECT_TRUE(engine.UploadString("image0002.gif", "GIF89a"));
  server.join();
  EXPECT_EQ(messages.shown,
            (std::vector<std::string>{"Beim Verbinden mit dem FTP-Server trat ein Fehler auf: "
                                      "Failed to change directory.\r\n"}));
  EXPECT_EQ(server.commands(),
            joined({kLogin, {"CWD shots", "QUIT"}, kLogin, {"CWD shots"}, store("image0002.gif")}));
}

TEST(UploadEngine, AnUploadFailureIsReportedAndTheConnectionServesTheNextOne) {
  FakeFtpServer server([](FakeSession& s) {
    s.greetAndLogin();
    s.expect("PASV", s.listenPassive());
    // STOR is refused after PASV. The script then accepts the data connection the engine opened,
    // so that the same session can serve the next upload.
    s.expect("STOR image0001.gif", "553 Could not create file.");
    s.acceptData();
    s.receivePassiveStore("image0002.gif");
  });
  RecordingMessages messages;
  TFTPUploadClass engine(messages, nullptr);
  engine.Settings = ftpSettings(server.port());
  EXPECT_FALSE(engine.UploadString("image0001.gif", "GIF89a"));
  EXPECT_TRUE(engine.UploadString("image0002.gif", "GIF89a"));
  // The message names the file and quotes the reply after two carriage returns.
  EXPECT_EQ(messages.shown, (std::vector<std::string>{
                                "Beim Upload der Datei \"image0001.gif\" trat ein Fehler auf:\r\r"
                                "Could not create file.\r\n"}));
}

// Settings copied in while the connection is open: whatever decides where
// the connection leads opens a new one; the rest keeps it.
TEST(UploadEngine, ChangedConnectionSettingsOpenANewConnection) {
  struct Case {
    const char* what;
    // The change is made to Settings between the two uploads. otherPort is the second server's
    // port, or 0 when there is none.
    std::function<void(TFileUploadSettings&, std::uint16_t otherPort)> change;
    bool reconnects;
    bool otherServer;
    // The prefix of one command that must appear in the second connection's commands.
    std::string secondLogin;
  };
  const Case cases[] = {
      {"user", [](auto& s, auto) { s.FTPUserName = "other"; }, true, false, "USER other"},
      {"password", [](auto& s, auto) { s.FTPPassword = "new"; }, true, false, "PASS new"},
      {"directory", [](auto& s, auto) { s.FTPDir = "sub"; }, true, false, "CWD sub"},
      {"passive", [](auto& s, auto) { s.FTPPassive = false; }, true, false, "PORT "},
      {"server", [](auto& s, auto) { s.FTPServer = "localhost"; }, true, false, "USER user"},
      {"port", [](auto& s, auto port) { s.FTPPort = port; }, true, true, "USER user"},
      {"domain and script",
       [](auto& s, auto) {
         s.Domain = "http://example.org/";
         s.HTTPUploadScript = "http://example.org/upload.php";
       },
       false, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Turning passive mode off means the second upload uses PORT and an active data connection.
    const bool active = std::string(c.what) == "passive";
    const auto secondSession = [&](FakeSession& s) {
      s.greetAndLogin();
      if (std::string(c.what) == "directory") s.expect("CWD sub", "250 ok");
      if (active) {
        s.receiveActiveStore("second.gif");
      } else {
        s.receivePassiveStore("second.gif");
      }
    };
    const auto firstSession = [&](FakeSession& s) {
      s.greetAndLogin();
      s.receivePassiveStore("first.gif");
      if (c.reconnects) {
        s.expect("QUIT", "221 bye");
      } else {
        s.receivePassiveStore("second.gif");
      }
    };
    std::vector<FakeFtpServer::Script> sessions{firstSession};
    // When the second connection goes to the same server, its script is that server's second
    // session. When it goes to another port, the other server gets the script instead.
    if (c.reconnects && !c.otherServer) sessions.push_back(secondSession);
    FakeFtpServer server(sessions);
    std::optional<FakeFtpServer> other;
    if (c.otherServer) other.emplace(secondSession);

    RecordingMessages messages;
    TFTPUploadClass engine(messages, nullptr);
    engine.Settings = ftpSettings(server.port());
    EXPECT_TRUE(engine.UploadString("first.gif", "1"));
    c.change(engine.Settings, other ? other->port() : 0);
    EXPECT_TRUE(engine.UploadString("second.gif", "2"));
    EXPECT_TRUE(messages.shown.empty());
    server.join();
    if (other) other->join();
    // Without a reconnect everything ran in one session: the expected list has one login and two
    // uploads.
    Commands second = other ? other->commands() : server.commands();
    if (!c.reconnects) {
      EXPECT_EQ(second, joined({kLogin, store("first.gif"), store("second.gif")}));
      continue;
    }
    // Both sessions on one server share one command list. Dropping the first session's 5 login
    // commands plus PASV, STOR and QUIT (8 in all) leaves only the second session's commands.
    if (!other) second.erase(second.begin(), second.begin() + kLogin.size() + 3);
    // Even the second session alone has its 5 login commands plus at least the final STOR.
    ASSERT_GE(second.size(), 6u);
    EXPECT_TRUE(std::any_of(second.begin(), second.end(), [&](const std::string& line) {
      // rfind at position 0 tests whether the command starts with the prefix.
      return line.rfind(c.secondLogin, 0) == 0;
    })) << ::testing::PrintToString(second);
    EXPECT_EQ(second.back(), "STOR second.gif");
  }
}

TEST(UploadEngine, AConnectionTheServerGaveUpIsReplacedBeforeTheNextUpload) {
  FakeFtpServer server({[](FakeSession& s) {
                          s.greetAndLogin();
                          s.receivePassiveStore("image0001.gif");
                          // An idle time-out: the server says so and hangs up.
                          s.reply("421 Timeout.");
                        },
                        [](FakeSession& s) {
                          s.greetAndLogin();
                          s.receivePassiveStore("image0002.gif");
                        }});
  RecordingMessages messages;
  TFTPUploadClass engine(messages, nullptr);
  engine.Settings = ftpSettings(server.port());
  EXPECT_TRUE(engine.UploadString("image0001.gif", "1"));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // Waits up to 5 s until the engine sees the server's 421, so the next upload runs against a
  // connection the server has already given up.
  while (!engine.FTP.HasUnsolicitedInput() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // The upload succeeds with no message, so a new connection was opened first.
  EXPECT_TRUE(engine.UploadString("image0002.gif", "2"));
  EXPECT_TRUE(messages.shown.empty());
}

TEST(UploadEngine, ScriptTransportJudgesAnswersAndQuotesThem) {
  // The four answers are consumed in order by the upload, the second upload, the failed delete and
  // the successful delete.
  FakeHttpServer server({{httpAnswer("200 OK", "")},
                         {httpAnswer("200 OK", "ERROR: disk full")},
                         {httpAnswer("404 Not Found", "ERROR: no such file")},
                         {httpAnswer("200 OK", "")}});
  RecordingMessages messages;
  TFTPUploadClass engine(messages, nullptr);
  engine.Settings.FTPUpload = false;
  engine.Settings.HTTPUploadScript = server.url();
  // With FTPUpload false no FTP connection is opened.
  engine.ConnectFTP();  // nothing to do for the script transport
  EXPECT_FALSE(engine.FTP.IsConnected());

  std::istringstream image("GIF89a");
  image.seekg(0, std::ios::end);
  // Stream position is at the end again; the request still carries the whole data, as checked
  // below.
  EXPECT_TRUE(engine.UploadStream("image0001.gif", image));
  EXPECT_FALSE(engine.UploadString("image0002.gif", "GIF89a"));
  EXPECT_FALSE(engine.DeleteRemoteFile("image0009.gif"));
  EXPECT_TRUE(engine.DeleteRemoteFile("image0001.gif"));
  // A 200 answer fails when its body has text; a 404 fails with its status line. Both are quoted
  // in the messages.
  EXPECT_EQ(
      messages.shown,
      (std::vector<std::string>{
          "Beim Upload der Datei \"image0002.gif\" trat ein Fehler auf:\r\rERROR: disk full",
          "Fehler beim Löschen einer Datei: HTTP/1.1 404 Not Found / HTTP/1.1 404 Not Found"}));
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 4u);
  // In the first request the data follows a blank line and ends with CRLF. The User-Agent header
  // is fixed.
  EXPECT_NE(requests[0].body.find("\r\n\r\nGIF89a\r\n"), std::string::npos);
  EXPECT_NE(requests[0].head.find("User-Agent: Mozilla/3.0 (compatible; Klipora)\r\n"),
            std::string::npos);
}

TEST(UploadEngine, GetUrlPassesErrorsOnOnlyWhenAsked) {
  FakeHttpServer server({{httpAnswer("200 OK", "fetched")},
                         {httpAnswer("404 Not Found", "")},
                         {httpAnswer("404 Not Found", "")}});
  RecordingMessages messages;
  TFTPUploadClass engine(messages, nullptr);
  std::string body = "old";
  // With true, a 200 replaces the body.
  engine.GetURL(server.url("/kliptest.test"), true, body);
  EXPECT_EQ(body, "fetched");
  try {
    engine.GetURL(server.url("/kliptest.test"), true, body);
    ADD_FAILURE() << "no error";
  } catch (const Error& error) {
    EXPECT_STREQ(error.what(), "HTTP/1.1 404 Not Found");
  }
  // A failed fetch empties the body and throws an Error carrying the status line.
  EXPECT_EQ(body, "");
  body = "old";
  engine.GetURL(server.url("/kliptest.test"), false, body);
  // With false, the same 404 only empties the body. No message is shown in either case.
  EXPECT_EQ(body, "");
  EXPECT_TRUE(messages.shown.empty());
}

class CountingPump : public MessagePump {
 public:
  void processPendingMessages() override { ++calls; }
  int calls = 0;
};

TEST(UploadEngine, OneMessagePumpRegistrationPerApplication) {
  CountingPump mainPump, testPump;
  RecordingMessages messages;
  {
    TFTPUploadClass main(messages, &mainPump);
    // The first engine given a pump registers it.
    EXPECT_TRUE(main.holdsMessagePump());
    {
      // A settings test's engine works under the main engine's registration.
      TFTPUploadClass test(messages, &testPump);
      // A second engine created while one holds a registration does not register its own pump; the
      // main pump stays active.
      EXPECT_FALSE(test.holdsMessagePump());
      EXPECT_EQ(activeMessagePump(), &mainPump);
    }
    EXPECT_EQ(activeMessagePump(), &mainPump);
    TFTPUploadClass tool(messages, nullptr);
    EXPECT_FALSE(tool.holdsMessagePump());
  }
  // The registration ends with the engine that holds it.
  EXPECT_EQ(activeMessagePump(), nullptr);
}

}  // namespace
}  // namespace klipora::upload
