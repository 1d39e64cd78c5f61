/*
 * Drives FtpBrowser against scripted FakeFtpServer sessions. It checks the order of listed
 * entries, which actions are enabled for a selection, the message texts recorded by
 * RecordingFormMessages, and the exact FTP commands sent. Each script names, in order, every
 * command the browser must send; a command missing from the script shows that the browser never
 * sent it. It also covers a refused start directory, a failed login, unreadable listings, a
 * stalled transfer, dropped connections, and clicks arriving through the message pump while a
 * command waits.
 */
#include "upload/ftp_browser.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "base/message_pump.h"
#include "net/fake_ftp_server.h"
#include "recording_form_messages.h"

namespace klipora::upload {
namespace {

using net::ItemType;
using net::testing::FakeFtpServer;
using net::testing::FakeSession;
using testing::RecordingFormMessages;
using Commands = std::vector<std::string>;

// One listing round as the browser performs it: ASCII mode, passive data connection, LIST, back to
// binary, then PWD. The tests show the browser's path taken from the PWD reply: a refused CWD
// still ends at "/".
void serveList(FakeSession& s, const std::string& listing, const std::string& pwd) {
  s.expect("TYPE A", "200 ascii");
  s.expect("PASV", s.listenPassive());
  s.acceptData();
  s.expect("LIST", "150 here it comes");
  s.sendData(listing);
  s.closeData();
  s.reply("226 done");
  s.expect("TYPE I", "200 binary");
  s.expect("PWD", "257 \"" + pwd + "\" is the current directory");
}

// A Unix ls -l line whose first character gives the kind: '-' file, 'd' directory, 'l' link. A
// link name carries "-> target", and its caption keeps only the part before the arrow.
std::string line(char kind, const std::string& name) {
  return std::string(1, kind) + "rwxr-xr-x 2 ftp ftp 4096 Jan 01 2024 " + name + "\r\n";
}

// The names are mixed case so the expected order shows that directories come first, then files,
// each ordered without regard to case ("alpha" before "Zeta"), then links in listing order. "lib"
// points at a path ending in '/'.
const std::string kMixed = "total 5\r\n" + line('-', "b.png") + line('d', "Zeta") +
                           line('l', "link -> elsewhere") + line('-', "A.png") +
                           line('d', "alpha") + line('l', "lib -> /usr/lib/");

// An empty directory sends no CWD on opening, as the command script of
// CommandsReportTheirFailureAndAlwaysListAgain shows.
FtpBrowserLogin loginFor(const FakeFtpServer& server, const std::string& directory = "") {
  FtpBrowserLogin login;
  login.server = "127.0.0.1";
  login.user = "user";
  login.password = "secret";
  login.port = server.port();
  login.directory = directory;
  login.tls = 0;  // the scripted server speaks plain FTP
  return login;
}

std::vector<std::string> captions(const FtpBrowser& browser) {
  std::vector<std::string> all;
  for (const auto& entry : browser.entries()) all.push_back(entry.caption);
  return all;
}

// Directories can be entered and removed, links only entered, and files and other types neither.
// Types the browser does not know share the file picture.
TEST(FtpBrowserEntries, KindsByTypeCode) {
  struct Row {
    ItemType type;
    int image;
    std::string text;
    bool enter, remove;
  };
  const Row rows[] = {
      {ItemType::Directory, 3, "Directory", true, true},
      {ItemType::File, 4, "File", false, false},
      {ItemType::SymbolicLink, 7, "Symbolic link", true, false},
      {ItemType::SymbolicLinkToDirectory, 7, "Symbolic link", true, false},
      {ItemType::BlockDevice, 4, "Unknown file", false, false},
      {ItemType::Socket, 4, "Unknown file", false, false},
  };
  for (const auto& row : rows) {
    const auto kind = entryKind(row.type);
    EXPECT_EQ(kind.image, row.image) << row.text;
    EXPECT_EQ(kind.typeText, row.text);
    EXPECT_EQ(kind.canEnter, row.enter) << row.text;
    EXPECT_EQ(kind.canRemove, row.remove) << row.text;
  }
}

// Valid UTF-8 passes unchanged, and other bytes are read as Windows-1252. C0 controls, DEL, tab
// and C1 controls each become '?'.
TEST(FtpBrowserEntries, ShownTextKeepsUtf8AndMarksWhatCannotBeShown) {
  EXPECT_EQ(shownText("Bilder 2024"), "Bilder 2024");
  EXPECT_EQ(shownText("Gr\xC3\xBC\xC3\x9F"
                      "e"),
            "Grüße");
  EXPECT_EQ(shownText("Gr\xFC\xDF"
                      "e"),
            "Grüße");  // Windows-1252
  EXPECT_EQ(shownText("a\x01"
                      "b\x7F"
                      "c\tZ"),
            "a?b?c?Z");
  EXPECT_EQ(shownText("x\xC2\x85y"), "x?y");           // a C1 control in UTF-8
  // A cut-short or surrogate sequence is not UTF-8, so each of its bytes is converted on its own.
  EXPECT_EQ(shownText("\xE2\x82"), "â‚");              // cut short: not UTF-8
  EXPECT_EQ(shownText("\xED\xA0\x80"), "í\xC2\xA0€");  // a surrogate is not UTF-8
}

TEST(FtpBrowser, ListsDirectoriesFirstAndFollowsTheSelection) {
  FakeFtpServer server([](FakeSession& s) {
    s.greetAndLogin();
    s.expect("CWD /bilder", "250 ok");
    serveList(s, kMixed, "/bilder");
    s.expect("QUIT", "221 bye");
  });
  RecordingFormMessages messages;
  {
    FtpBrowser browser(messages);
    browser.open(loginFor(server, "/bilder"));
    EXPECT_EQ(captions(browser),
              (std::vector<std::string>{"alpha", "Zeta", "A.png", "b.png", "link", "lib"}));
    EXPECT_EQ(browser.entries()[5].type, ItemType::SymbolicLinkToDirectory);
    EXPECT_EQ(browser.path(), "/bilder");
    // Nothing is selected after opening, so open and remove are off, while up is on.
    EXPECT_FALSE(browser.openEnabled());
    EXPECT_TRUE(browser.upEnabled());
    EXPECT_FALSE(browser.removeEnabled());
    struct Pick {
      std::size_t index;
      bool open, remove;
    };
    // Index 0 is the directory "alpha", 2 the file "A.png", and 4 the link "link".
    for (const auto& pick : {Pick{0, true, true}, Pick{2, false, false}, Pick{4, true, false}}) {
      browser.select(pick.index);
      EXPECT_EQ(browser.openEnabled(), pick.open) << pick.index;
      EXPECT_EQ(browser.removeEnabled(), pick.remove) << pick.index;
    }
    browser.select(std::nullopt);
    EXPECT_FALSE(browser.openEnabled());
    // With no selection, takeOver returns the current directory.
    EXPECT_EQ(browser.takeOver(), "/bilder");
  }
  // The server script ends with QUIT, which arrives once the browser has gone out of scope.
  server.join();
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_EQ(server.commands().back(), "QUIT");
}

TEST(FtpBrowser, ARefusedStartDirectoryShowsTheLoginDirectory) {
  FakeFtpServer server([](FakeSession& s) {
    s.greetAndLogin();
    s.expect("CWD /gibtsnicht", "550 Failed to change directory.");
    serveList(s, line('d', "upload"), "/");
  });
  RecordingFormMessages messages;
  FtpBrowser browser(messages);
  browser.open(loginFor(server, "/gibtsnicht"));
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_EQ(browser.path(), "/");
  // Up stays enabled at the root, where the PWD reply put the browser after the refused CWD.
  EXPECT_TRUE(browser.upEnabled());  // also at the root
  EXPECT_EQ(captions(browser), std::vector<std::string>{"upload"});
}

TEST(FtpBrowser, AWrongPasswordLeavesOnlyTakingOverNothing) {
  FakeFtpServer server([](FakeSession& s) {
    s.reply("220 fake");
    s.expect("USER ", "331 password please");
    s.expect("PASS ", "530 Login incorrect.");
    s.expect("QUIT", "221 bye");
  });
  RecordingFormMessages messages;
  FtpBrowser browser(messages);
  browser.open(loginFor(server, "/bilder"));
  server.join();
  // A failed login gives one error message quoting the server's reply. The browser then shows
  // "ERROR" as its path and disables every action.
  EXPECT_EQ(messages.texts(), Commands{"Fehler beim FTP-Zugriff: Login incorrect.\r\n"});
  EXPECT_EQ(messages.shown[0].kind, MessageKind::Error);
  EXPECT_TRUE(browser.failed());
  EXPECT_EQ(browser.path(), "ERROR");
  EXPECT_FALSE(browser.listEnabled());
  EXPECT_FALSE(browser.commandsEnabled());
  EXPECT_FALSE(browser.upEnabled());
  EXPECT_EQ(browser.takeOver(), std::nullopt);
  browser.makeDirectory("neu");
  browser.goUp();
  // After the failure, commands send nothing and add no message.
  EXPECT_EQ(messages.shown.size(), 1u);
}

TEST(FtpBrowser, CommandsReportTheirFailureAndAlwaysListAgain) {
  const std::string listing = line('d', "sub") + line('d', "old") + line('-', "file.png");
  FakeFtpServer server([&](FakeSession& s) {
    s.greetAndLogin();
    serveList(s, listing, "/home");
    s.expect("CWD sub", "250 ok");
    serveList(s, "", "/home/sub");
    s.expect("CDUP", "250 ok");
    serveList(s, listing, "/home");
    s.expect("MKD neuerordner", "550 Permission denied.");
    serveList(s, listing, "/home");
    s.expect("RMD old", "550 Directory not empty.");
    serveList(s, listing, "/home");
    s.expect("QUIT", "221 bye");
  });
  RecordingFormMessages messages;
  {
    FtpBrowser browser(messages);
    browser.open(loginFor(server));
    // Directories are ordered, so "old" sits before "sub" at index 0.
    browser.select(0);
    ASSERT_EQ(browser.entries()[0].caption, "old");
    browser.select(1);  // "sub"
    browser.enterSelected();
    EXPECT_EQ(browser.path(), "/home/sub");
    EXPECT_TRUE(browser.entries().empty());
    // Entering a directory clears the selection.
    EXPECT_FALSE(browser.selection());
    browser.goUp();
    // A blank name is dropped without a message, and spaces are removed before MKD is sent, as the
    // script expects "MKD neuerordner".
    browser.makeDirectory("   ");  // nothing
    browser.makeDirectory("neu er ordner");
    // A name with control characters is refused locally with a message and never sent.
    browser.makeDirectory("a\r\nDELE x");  // never reaches the server
    browser.select(0);
    browser.removeSelected();
    // Each command is followed by a new listing, even when the server refused it, as the script
    // shows. The file at index 2 causes neither CWD nor RMD, since the script has nothing between
    // the last listing and QUIT.
    browser.select(2);  // a file: neither entered nor removed
    browser.enterSelected();
    browser.removeSelected();
    EXPECT_EQ(browser.path(), "/home");
    EXPECT_FALSE(browser.failed());
  }
  server.join();
  EXPECT_EQ(messages.texts(),
            (Commands{"Fehler beim Erstellen des FTP-Verzeichnisses: Permission denied.\r\n",
                      "Der Verzeichnisname darf keine Steuerzeichen enthalten.",
                      "Fehler beim Löschen des FTP-Verzeichnisses: Directory not empty.\r\n"}));
  EXPECT_EQ(server.commands().back(), "QUIT");
}

// The pump runs while the browser waits; a click handled there must not
// start a second command on the same connection.
class ClickingPump : public MessagePump {
 public:
  // Holds a reference to the test's pointer, so the test can switch the clicks off by setting that
  // pointer to null.
  explicit ClickingPump(FtpBrowser*& browser) : browser_(browser) {}
  void processPendingMessages() override {
    if (!browser_) return;
    // sawBusy proves that the pump ran during a command, so the clicks below really arrived
    // mid-command.
    sawBusy = sawBusy || browser_->busy();
    browser_->goUp();
    browser_->makeDirectory("zweiter");
    browser_->select(0);
    browser_->enterSelected();
  }
  bool sawBusy = false;

 private:
  FtpBrowser*& browser_;
};

TEST(FtpBrowser, NoSecondCommandWhileOneRuns) {
  FakeFtpServer server([](FakeSession& s) {
    s.greetAndLogin();
    serveList(s, line('d', "sub"), "/home");
    s.expect("QUIT", "221 bye");
  });
  FtpBrowser* current = nullptr;
  ClickingPump pump(current);
  auto registration = TMessagePump::tryRegister(pump);
  RecordingFormMessages messages;
  {
    FtpBrowser browser(messages);
    current = &browser;
    browser.open(loginFor(server));
    // The pointer is cleared before the browser goes out of scope, so a pump run during the
    // browser's destruction cannot reach it.
    current = nullptr;
  }
  server.join();
  EXPECT_TRUE(pump.sawBusy);
  // Only the opening's login, listing and closing QUIT appear; none of the clicks reached the
  // server.
  const Commands expected = {"USER user", "PASS secret", "FEAT",   "SYST", "TYPE I", "TYPE A",
                             "PASV",      "LIST",        "TYPE I", "PWD",  "QUIT"};
  EXPECT_EQ(server.commands(), expected);
}

TEST(FtpBrowser, ShowsWhatItCanOfStrangeListings) {
  const std::string longName(100 * 1024, 'n');
  const std::string strange = line('-', longName) + line('d', "ctl\x01name") +
                              line('d',
                                   "gr\xFC\xDF"
                                   "e") +
                              line('d',
                                   "gr\xC3\xBC\xC3\x9F"
                                   "e");
  FakeFtpServer server([&](FakeSession& s) {
    s.greetAndLogin();
    serveList(s, "hello world\r\nthis is no listing\r\n", "/");
    s.expect("CDUP", "250 ok");
    serveList(s, strange, "/");
    s.expect(
        "CWD gr\xFC\xDF"
        "e",
        "250 ok");
    serveList(s, "total 0\r\n",
              "/gr\xFC\xDF"
              "e");
  });
  RecordingFormMessages messages;
  FtpBrowser browser(messages);
  browser.open(loginFor(server));
  // An unreadable listing gives one message and an empty list, but leaves the browser connected
  // and usable.
  EXPECT_FALSE(browser.failed());
  EXPECT_TRUE(browser.entries().empty());
  EXPECT_EQ(messages.texts(),
            Commands{"Der FTP-Server liefert das Verzeichnis in einem unbekannten Format, die "
                     "Einträge können nicht angezeigt werden."});
  messages.shown.clear();
  browser.goUp();
  // The 100 KiB file name is kept whole and sorts after the directories. Both encodings of the
  // name show the same caption.
  EXPECT_EQ(captions(browser), (Commands{"ctl?name", "grüße", "grüße", longName}));
  // The name goes back to the server as the server sent it.
  browser.select(2);
  // The entry at index 2 carries the Windows-1252 bytes, which go back unchanged in the CWD the
  // script expects.
  browser.enterSelected();
  EXPECT_EQ(browser.path(), "/grüße");
  EXPECT_TRUE(browser.entries().empty());
  EXPECT_TRUE(messages.shown.empty());  // an empty directory is no unknown layout
}

TEST(FtpBrowser, AStalledListingEndsWithTheTimeOutAndNoHalfList) {
  FakeFtpServer server([](FakeSession& s) {
    s.greetAndLogin();
    s.expect("TYPE A", "200 ascii");
    s.expect("PASV", s.listenPassive());
    s.acceptData();
    s.expect("LIST", "150 here it comes");
    s.sendData(line('d', "first"));
    s.readAllData();  // until the client gives up and closes
    s.reply("426 Transfer aborted.");
    s.expect("TYPE I", "200 binary");
    s.expect("PWD", "257 \"/\"");
    s.expect("QUIT", "221 bye");
  });
  RecordingFormMessages messages;
  const auto start = std::chrono::steady_clock::now();
  {
    FtpBrowser browser(messages);
    // The default transfer time-out is 60000; the test lowers it to 300 so the stall ends quickly.
    EXPECT_EQ(browser.FTP.TransferTimeout, 60000);
    browser.FTP.TransferTimeout = 300;
    browser.open(loginFor(server));
    // The one line already received ("first") is dropped rather than shown as a partial list.
    EXPECT_TRUE(browser.entries().empty());
    EXPECT_TRUE(browser.failed());
  }
  server.join();
  // Well under the default time-out, which proves that the lowered value took effect.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
  EXPECT_EQ(messages.texts(), Commands{"Fehler beim FTP-Zugriff: Read timed out."});
}

TEST(FtpBrowser, ADroppedConnectionIsOpenedAgainInTheSameDirectory) {
  // Three sessions. The first hangs up idly after 421, the second drops in the middle of a
  // command, and the third serves the retry.
  FakeFtpServer server({[](FakeSession& s) {
                          s.greetAndLogin();
                          serveList(s, line('d', "sub"), "/bilder");
                          s.reply("421 Timeout.");  // and hangs up between commands
                        },
                        [](FakeSession& s) {
                          s.greetAndLogin();
                          // On reconnecting, the browser first returns to its previous directory
                          // with CWD before running the pending CDUP.
                          s.expect("CWD /bilder", "250 ok");
                          s.expect("CDUP", "250 ok");
                          serveList(s, line('d', "bilder"), "/");
                          s.readCommand();  // hangs up in the middle of a command
                        },
                        [](FakeSession& s) {
                          s.greetAndLogin();
                          s.expect("CWD /", "250 ok");
                          serveList(s, line('d', "bilder"), "/");
                          s.expect("QUIT", "221 bye");
                        }});
  RecordingFormMessages messages;
  {
    FtpBrowser browser(messages);
    browser.open(loginFor(server));
    // This gives the 421 and the hang-up time to arrive before goUp.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    browser.goUp();
    EXPECT_EQ(browser.path(), "/");
    // The idle drop is repaired without a message.
    EXPECT_TRUE(messages.shown.empty());
    browser.select(0);
    browser.enterSelected();
    // After the drop in mid-command, the browser reconnects to "/" and lists it again. Only this
    // drop produces a message, the one checked below.
    EXPECT_EQ(browser.path(), "/");
    EXPECT_EQ(captions(browser), Commands{"bilder"});
    EXPECT_FALSE(browser.failed());
  }
  server.join();
  EXPECT_EQ(messages.texts(), Commands{"Fehler beim Wechsel des FTP-Verzeichnisses: Connection "
                                       "Closed Gracefully."});
}

}  // namespace
}  // namespace klipora::upload
