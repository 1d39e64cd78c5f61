/*
 * Tests the upload dialog's field checks and helpers. checkDomain, checkUploadScript,
 * checkFtpServer and checkFtpDir each turn typed text into a FieldCheck: the text to keep, an
 * optional message and whether focus stays. missingForTest and missingForBrowse report which
 * required fields are empty. nextOnEnter picks the control that Enter moves to. Most tests are
 * tables of Case run through expectCheck.
 */
#include "upload/upload_dialog_checks.h"

#include <gtest/gtest.h>

#include <vector>

namespace klipora::upload {
namespace {

const std::string kNeedsScheme = "Der HTTP-Aufruf muss mit http:// oder https:// beginnen.";
const std::string kServerWarning =
    "Der Servername des FTP-Servers scheint nicht korrekt zu sein, der FTP-Servername darf z.B. "
    "nicht mit http:// beginnen.";
const std::string kDirWarning =
    "Das FTP-Verzeichnis scheint inkorrekt zu sein, es darf z.B. nicht mit http:// beginnen.";

// One row of typed input with the text the check must keep, the expected message and whether focus
// must stay in the field.
struct Case {
  std::string typed;
  std::string kept;
  std::string message;  // empty: none
  bool keepFocus = false;
};

// The message kind is compared only when a message is expected; the caption is always empty for
// field checks. Each failure prints the typed text.
void expectCheck(const FieldCheck& check, const Case& c, MessageKind kind) {
  EXPECT_EQ(check.text, c.kept) << c.typed;
  EXPECT_EQ(check.keepFocus, c.keepFocus) << c.typed;
  if (c.message.empty()) {
    EXPECT_FALSE(check.message) << c.typed;
  } else {
    ASSERT_TRUE(check.message) << c.typed;
    EXPECT_EQ(*check.message, (FormMessage{c.message, kind, ""})) << c.typed;
  }
}

TEST(UploadDialogChecks, DomainGetsItsSlashAndMustNameTheScheme) {
  const Case cases[] = {
      {"www.example.org/bilder", "www.example.org/bilder/", kNeedsScheme, true},
      {"http://www.example.org/bilder/", "http://www.example.org/bilder/", "", false},
      {" HTTP://www.example.org / bilder", "HTTP://www.example.org/bilder/", "", false},
      {"see http://example.org", "seehttp://example.org/", "", false},  // anywhere in the text
      {"Https://example.org/bilder/", "Https://example.org/bilder/", "", false},
      {"", "", "", false},
      {"   ", "", "", false},
      {"ftp://example.org/", "ftp://example.org/", kNeedsScheme, true},
  };
  for (const auto& c : cases) expectCheck(checkDomain(c.typed), c, MessageKind::Error);
}

// Blanks are removed but no slash is added. All-blank input is kept exactly as typed, while
// checkDomain turns it into an empty string.
TEST(UploadDialogChecks, ScriptAddressLosesBlanksUnlessNothingElseIsLeft) {
  const Case cases[] = {
      {" http://example.org/upload.php ", "http://example.org/upload.php", "", false},
      {"example.org/upload.php", "example.org/upload.php", kNeedsScheme, true},
      {"hTTp://example.org/up load.php", "hTTp://example.org/upload.php", "", false},
      {"   ", "   ", "", false},
      {"", "", "", false},
  };
  for (const auto& c : cases) expectCheck(checkUploadScript(c.typed), c, MessageKind::Error);
}

// Only the ends are trimmed, tabs included. The problems found only warn and never keep focus, and
// with false as the second argument the text is still trimmed but no warning is given.
TEST(UploadDialogChecks, ServerAndDirectoryAreTrimmedAndOnlyWarnWhileVisible) {
  const Case servers[] = {
      {"  ftp.example.org  ", "ftp.example.org", "", false},
      {"ftp://ftp.example.org", "ftp://ftp.example.org", kServerWarning, false},
      {"\tftp.example.org\t", "ftp.example.org", "", false},
  };
  for (const auto& c : servers) expectCheck(checkFtpServer(c.typed, true), c, MessageKind::Warning);
  expectCheck(checkFtpServer(" http://x ", false), {"", "http://x", "", false},
              MessageKind::Warning);

  const Case dirs[] = {
      {" /bilder ", "/bilder", "", false},
      {"http://example.org/bilder", "http://example.org/bilder", kDirWarning, false},
      {"\\bilder", "\\bilder", kDirWarning, false},
  };
  for (const auto& c : dirs) expectCheck(checkFtpDir(c.typed, true), c, MessageKind::Warning);
  expectCheck(checkFtpDir("\\bilder", false), {"", "\\bilder", "", false}, MessageKind::Warning);
}

// Emptying any one of the five FTP fields gives the same message.
TEST(UploadDialogChecks, TestAndBrowseNeedTheirFields) {
  TFileUploadSettings ftp;
  ftp.FTPUpload = true;
  ftp.FTPServer = "ftp.example.org";
  ftp.FTPUserName = "user";
  ftp.FTPPassword = "secret";
  ftp.FTPDir = "/bilder";
  ftp.Domain = "http://example.org/bilder/";
  EXPECT_FALSE(missingForTest(ftp));
  for (auto field : {&TFileUploadSettings::FTPServer, &TFileUploadSettings::FTPUserName,
                     &TFileUploadSettings::FTPPassword, &TFileUploadSettings::FTPDir,
                     &TFileUploadSettings::Domain}) {
    auto incomplete = ftp;
    incomplete.*field = "";
    const auto message = missingForTest(incomplete);
    ASSERT_TRUE(message);
    EXPECT_EQ(*message, (FormMessage{"Füllen Sie zuerst alle Angaben korrekt aus, erst danach ist "
                                     "ein Test der Einstellungen möglich.",
                                     MessageKind::Error, "Klipora"}));
  }
  // The script transport needs neither server nor account.
  TFileUploadSettings script;
  script.FTPUpload = false;
  script.HTTPUploadScript = "http://example.org/upload.php";
  script.Domain = "http://example.org/";
  EXPECT_FALSE(missingForTest(script));
  script.Domain.clear();
  EXPECT_TRUE(missingForTest(script));

  // Browsing needs server, user and password all filled; an empty password is enough to refuse.
  EXPECT_FALSE(missingForBrowse("ftp.example.org", "user", "secret"));
  const auto message = missingForBrowse("ftp.example.org", "user", "");
  ASSERT_TRUE(message);
  EXPECT_EQ(message->text,
            "Sie müssen FTP-Server, Benutzername und Passwort für den Zugriff auf den FTP-Server "
            "eingeben.");
  EXPECT_EQ(message->kind, MessageKind::Error);
}

// Entries that are not tab stops or not enabled are skipped, and the search wraps. From 6, entry 7
// is skipped and 8 is chosen; from 8 it wraps to 0.
TEST(UploadDialogChecks, EnterMovesToTheNextEnabledTabStopAndWraps) {
  // Domain, RB1 (selected), server, user, password, dir, passive, RB2, script.
  std::vector<TabOrderEntry> order(9);
  order[7].tabStop = false;  // the radio button that is not selected
  EXPECT_EQ(nextOnEnter(order, 0), 1u);
  EXPECT_EQ(nextOnEnter(order, 6), 8u);
  EXPECT_EQ(nextOnEnter(order, 8), 0u);
  // Script mode: the FTP fields are disabled, RB2 is the tab stop.
  for (std::size_t i = 2; i <= 6; ++i) order[i].enabled = false;
  order[1].tabStop = false;
  order[7].tabStop = true;
  // From 0, entry 1 is no tab stop and entries 2 to 6 are disabled, so the next control is 7.
  EXPECT_EQ(nextOnEnter(order, 0), 7u);
  EXPECT_EQ(nextOnEnter(order, 8), 0u);
  const std::vector<TabOrderEntry> alone(1);
  // A single entry wraps around to itself.
  EXPECT_EQ(nextOnEnter(alone, 0), 0u);
}

}  // namespace
}  // namespace klipora::upload
