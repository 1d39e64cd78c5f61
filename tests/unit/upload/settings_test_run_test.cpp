/*
 * Runs runSettingsTest against fake FTP and HTTP servers. An FTP round trip logs in, changes to
 * bilder, stores kliptest.test, fetches it through Domain, deletes it and quits. Each failing step
 * gets its own result and its own messages. The tests check that the settings test leaves a
 * running main engine's connection and message pump alone, that every FTP path still ends with
 * QUIT, that the script transport uploads, fetches and deletes over HTTP, and that an incomplete
 * form opens no connection.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "fake_server_settings.h"
#include "net/fake_ftp_server.h"
#include "net/fake_http_server.h"
#include "recording_form_messages.h"
#include "recording_messages.h"
#include "upload/ftp_upload_class.h"
#include "upload/net/socket.h"
#include "upload/settings_test.h"

namespace klipora::upload {
namespace {

using net::testing::FakeFtpServer;
using net::testing::FakeHttpServer;
using net::testing::FakeSession;
using net::testing::httpAnswer;
using testing::kTestText;
using testing::RecordingFormMessages;

const std::string kCheckLogin =
    "FTP-Servername, FTP-Benutzername, FTP-Passwort und FTP-Upload-Verzeichnis prüfen.";
const std::string kUploadFailed =
    "Upload der Datei gescheitert, prüfen Sie ob in das Verzeichnis geschrieben werden darf.";
const std::string kCheckAddress =
    "Prüfen Sie den HTTP-Aufruf (HTTP-Domain inkl. Verzeichnis), dieser ist nicht korrekt. Das "
    "FTP-Upload-Verzeichnis muss mit dem HTTP-Aufruf korrespondieren. Achten Sie ebenfalls auf "
    "korrekte Groß-/Kleinschreibung.";
const FormMessage kCorrect{"Die Einstellungen sind korrekt.", MessageKind::Information, "Klipora"};

// Points Domain at the fake web server's /bilder/, so the fetch after the upload arrives there as
// GET /bilder/kliptest.test and matches the FTP directory bilder.
TFileUploadSettings ftpSettings(std::uint16_t ftpPort, const FakeHttpServer& web) {
  auto settings = testing::ftpSettings(ftpPort, "bilder");
  settings.Domain = web.url("/bilder/");
  return settings;
}

// Messages from the settings test itself are errors captioned "Klipora". Messages the engine shows
// on its own carry an empty caption, as the cases below expect.
FormMessage ofTest(const std::string& text) { return {text, MessageKind::Error, "Klipora"}; }

// Only counts calls; the tests use its address to see which pump stays active.
class CountingPump : public MessagePump {
 public:
  void processPendingMessages() override { ++calls; }
  int calls = 0;
};

TEST(SettingsTest, FtpRoundTripLeavesNothingAndSparesTheMainEngine) {
  // The main engine holds the pump and an open connection of its own.
  FakeFtpServer mainServer([](FakeSession& s) {
    s.greetAndLogin();
    s.receivePassiveStore("image0001.gif");
    s.expect("QUIT", "221 bye");
  });
  std::string stored;
  FakeFtpServer server([&](FakeSession& s) {
    s.greetAndLogin();
    s.expect("CWD bilder", "250 ok");
    stored = s.receivePassiveStore("kliptest.test");
    s.expect("DELE kliptest.test", "250 deleted");
    s.expect("QUIT", "221 bye");
  });
  FakeHttpServer web({{httpAnswer("200 OK", kTestText)}});
  CountingPump pump;
  testing::RecordingMessages mainMessages;
  TFTPUploadClass mainEngine(mainMessages, &pump);
  mainEngine.Settings = ftpSettings(mainServer.port(), web);
  // With no directory the main server's script receives the store right after login, without a
  // CWD.
  mainEngine.Settings.FTPDir.clear();
  // Asserted first, so the main engine holds an open connection while the settings test runs.
  ASSERT_TRUE(mainEngine.UploadString("image0001.gif", "GIF89a"));

  RecordingFormMessages messages;
  auto settings = ftpSettings(server.port(), web);
  // Passes the main engine's pump, so the test shares it but must not take it over.
  EXPECT_EQ(runSettingsTest(settings, messages, &pump), SettingsTestResult::Correct);
  // Waits for the server script to finish, so stored and commands() are complete before they are
  // read.
  server.join();
  EXPECT_EQ(messages.shown, std::vector<FormMessage>{kCorrect});
  EXPECT_EQ(stored, kTestText);
  EXPECT_EQ(server.commands().back(), "QUIT");
  ASSERT_EQ(web.requests().size(), 1u);
  EXPECT_TRUE(web.requests()[0].head.starts_with("GET /bilder/kliptest.test HTTP/1.1\r\n"));

  // The settings test uses its own connection: the main engine stays connected, and the active
  // pump is still the one it was given.
  EXPECT_TRUE(mainEngine.FTP.IsConnected());
  EXPECT_EQ(activeMessagePump(), &pump);
  EXPECT_EQ(mainServer.commands().size(), 7u);  // login and one upload, nothing of the test
}

// Each failing step with its sentence; what follows a failure and what is
// left out.
TEST(SettingsTest, EachFailureSaysWhatToCheck) {
  struct Case {
    const char* what;
    std::function<void(FakeSession&)> ftp;
    std::vector<net::testing::HttpAnswer> web;
    SettingsTestResult result;
    std::vector<FormMessage> shown;
  };
  // Prefixes each case's script with the login and the change to bilder that every upload case
  // needs.
  const auto loginThen = [](std::function<void(FakeSession&)> rest) {
    return [rest](FakeSession& s) {
      s.greetAndLogin();
      s.expect("CWD bilder", "250 ok");
      rest(s);
    };
  };
  // The server refuses STOR with 553 but still takes the data connection, then expects QUIT with
  // no DELE.
  const auto refusedStore = [](FakeSession& s) {
    s.expect("PASV", s.listenPassive());
    s.expect("STOR kliptest.test", "553 Could not create file.");
    s.acceptData();
    s.expect("QUIT", "221 bye");
  };
  // Built by the engine from the server's reply text after the 553 code, so it carries an empty
  // caption.
  const std::string uploadMessage =
      "Beim Upload der Datei \"kliptest.test\" trat ein Fehler auf:\r\rCould not create file.\r\n";
  // A refused upload still leads to a fetch. A 404 adds the address hint, while an old copy
  // answering 200 adds nothing and still counts as UploadFailed. A failed fetch or a refused
  // delete ends the run before any success message.
  const Case cases[] = {
      {"wrong password",
       [](FakeSession& s) {
         s.reply("220 fake");
         s.expect("USER ", "331 password please");
         s.expect("PASS ", "530 Login incorrect.");
         s.expect("QUIT", "221 bye");
       },
       {},
       SettingsTestResult::ConnectFailed,
       {ofTest("Login incorrect.\r\n\r\n\r\n" + kCheckLogin)}},
      {"directory not writable",
       loginThen(refusedStore),
       {{httpAnswer("404 Not Found", "")}},
       SettingsTestResult::UploadFailed,
       {{uploadMessage, MessageKind::Error, ""},
        ofTest(kUploadFailed),
        ofTest("HTTP/1.1 404 Not Found\r\n\r\n" + kCheckAddress)}},
      // An old test file answers the fetch: still no success, nothing deleted.
      {"old file on the server",
       loginThen(refusedStore),
       {{httpAnswer("200 OK", kTestText)}},
       SettingsTestResult::UploadFailed,
       {{uploadMessage, MessageKind::Error, ""}, ofTest(kUploadFailed)}},
      {"domain does not publish the folder",
       loginThen([](FakeSession& s) {
         s.receivePassiveStore("kliptest.test");
         s.expect("QUIT", "221 bye");
       }),
       {{httpAnswer("404 Not Found", "")}},
       SettingsTestResult::FetchFailed,
       {ofTest("HTTP/1.1 404 Not Found\r\n\r\n" + kCheckAddress)}},
      {"delete refused",
       loginThen([](FakeSession& s) {
         s.receivePassiveStore("kliptest.test");
         s.expect("DELE kliptest.test", "550 Permission denied.");
         s.expect("QUIT", "221 bye");
       }),
       {{httpAnswer("200 OK", kTestText)}},
       SettingsTestResult::DeleteFailed,
       {{"Fehler beim Löschen einer Datei: Permission denied.\r\n / Permission denied.\r\n",
         MessageKind::Error, ""}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FakeFtpServer server(c.ftp);
    FakeHttpServer web(c.web);
    RecordingFormMessages messages;
    auto settings = ftpSettings(server.port(), web);
    // No pump is given here; the run must work without one.
    EXPECT_EQ(runSettingsTest(settings, messages, nullptr), c.result);
    server.join();
    EXPECT_EQ(messages.shown, c.shown);
    EXPECT_EQ(server.commands().back(), "QUIT");
    // Each case scripts exactly the HTTP answers it should use, so an empty list proves that no
    // fetch was made after a failed login.
    EXPECT_EQ(web.requests().size(), c.web.size());
  }
}

// The answers are served in order: 200 to the upload POST, the test text to the fetch, and OK to
// the delete request.
TEST(SettingsTest, ScriptTransportUploadsFetchesAndDeletes) {
  FakeHttpServer web({{httpAnswer("200 OK", "")},
                      {httpAnswer("200 OK", kTestText)},
                      {httpAnswer("200 OK", "OK")}});
  TFileUploadSettings settings;
  settings.FTPUpload = false;
  // A server name that must not matter once FTPUpload is false.
  settings.FTPServer = "ignored.example.org";
  settings.HTTPUploadScript = web.url("/upload.php");
  settings.Domain = web.url("/");
  RecordingFormMessages messages;
  EXPECT_EQ(runSettingsTest(settings, messages, nullptr), SettingsTestResult::Correct);
  EXPECT_EQ(messages.shown, std::vector<FormMessage>{kCorrect});
  const auto requests = web.requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_TRUE(requests[0].head.starts_with("POST /upload.php HTTP/1.0\r\n"));
  EXPECT_NE(requests[0].body.find("filename=\"kliptest.test\""), std::string::npos);
  // The file's content must form the body of the multipart part, ending before the next boundary.
  EXPECT_NE(requests[0].body.find("\r\n\r\n" + kTestText + "\r\n--"), std::string::npos);
  EXPECT_TRUE(requests[1].head.starts_with("GET /kliptest.test HTTP/1.1\r\n"));
  EXPECT_NE(requests[2].body.find("DELETE"), std::string::npos);
}

TEST(SettingsTest, AnIncompleteFormConnectsNowhere) {
  // Binding to port 0 gives a free local port, which both the FTP server and the script address
  // point at.
  net::Socket listener = net::Socket::create();
  listener.listen({0x7F000001, 0});
  const auto port = listener.localEndpoint().port;
  auto settings = testing::ftpSettings(port, "/");
  settings.HTTPUploadScript = "http://127.0.0.1:" + std::to_string(port) + "/upload.php";
  for (const bool ftp : {true, false}) {
    settings.FTPUpload = ftp;
    RecordingFormMessages messages;
    // Both transports report Incomplete with a single message and return before connecting.
    EXPECT_EQ(runSettingsTest(settings, messages, nullptr), SettingsTestResult::Incomplete);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].caption, "Klipora");
  }
  // Nothing is waiting to be accepted, so neither mode tried to connect.
  EXPECT_FALSE(listener.waitReadable(0));
}

}  // namespace
}  // namespace klipora::upload
