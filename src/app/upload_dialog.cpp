/*
 * Builds the upload settings dialog: one tab page holding the domain field, two radio buttons that
 * switch between the FTP fields and the script address, and the Test, OK and Cancel buttons.
 * Leaving a checked edit only posts kExitCheckMessage; the check runs later in runExitCheck, once
 * the focus has settled. Enter moves the focus along a fixed control order through
 * upload::nextOnEnter. loadSettings and readSettings convert to and from TFileUploadSettings,
 * keeping the TLS level and the trusted certificates that no control shows in full. testing_ keeps
 * a test or a browse from starting while a test is running, and closing_ drops checks once OK or
 * Cancel has been pressed.
 */
#include "app/upload_dialog.h"

#include <array>
#include <optional>

#include "app/browser_image_list.h"
#include "app/ftp_browser_dialog.h"
#include "app/ui/application.h"
#include "base/strings.h"
#include "upload/settings_test.h"
#include "upload/upload_dialog_checks.h"

namespace klipora {
namespace {

constexpr wchar_t kClassName[] = L"TFileUploadCfgDlg";
// Private messages the dialog posts to itself; handleMessage answers both.
constexpr UINT kExitCheckMessage = WM_APP + 1;
constexpr UINT kFocusFirstFieldMessage = WM_APP + 2;

// Label above its edit, as the form lays them out: 16 pixels higher.
ui::Rect96 labelAbove(int left, int top, int width) { return {left, top - 16, width, 13}; }
// Edits are 21 tall; for an edit at top 24, labelAbove gives a label at top 8 that is 13 tall.
ui::Rect96 edit(int left, int top, int width) { return {left, top, width, 21}; }

}  // namespace

TFileUploadCfgDlg::TFileUploadCfgDlg(HWND owner)
    : ui::Dialog({.title = text::UploadDialogCaption,
                  .width96 = 537,
                  .height96 = 442,
                  .owner = owner,
                  .className = kClassName}),
      PC_({hwnd(), {8, 8, 521, 393}}),
      page_(PC_.addPage(text::UploadDialogPage)),
      domainLabel_({page_.hwnd(), labelAbove(24, 24, 457), text::UploadDomainLabel},
                   ui::Label::noPrefix),
      DomainEdit_({page_.hwnd(), edit(24, 24, 457)}),
      RB1_({page_.hwnd(), {24, 64, 217, 17}, text::UploadByFtp}, ui::RadioButton::startsGroup),
      serverLabel_({page_.hwnd(), labelAbove(40, 104, 441), text::UploadFtpServerLabel}),
      FTPServerEdit_({page_.hwnd(), edit(40, 104, 441)}),
      userLabel_({page_.hwnd(), labelAbove(40, 152, 209), text::UploadUserLabel}),
      FTPUserName_({page_.hwnd(), edit(40, 152, 209)}),
      passwordLabel_({page_.hwnd(), labelAbove(272, 152, 209), text::UploadPasswordLabel}),
      FTPPassword_({page_.hwnd(), edit(272, 152, 209)}, ui::Edit::password),
      dirLabel_({page_.hwnd(), labelAbove(40, 200, 417), text::UploadFtpDirLabel}),
      FTPDirEdit_({page_.hwnd(), edit(40, 200, 417)}),
      FTPBrowseBtn_({page_.hwnd(), {456, 200, 23, 22}}),
      PassiveChkBox_({page_.hwnd(), {40, 232, 382, 17}, text::UploadPassive}),
      FTPSChkBox_({page_.hwnd(), {272, 64, 209, 17}, text::UploadFtpsRequired}),
      RB2_({page_.hwnd(), {24, 264, 249, 17}, text::UploadByScript}, ui::RadioButton::startsGroup),
      scriptLabel_({page_.hwnd(), labelAbove(40, 304, 441), text::UploadScriptLabel},
                   ui::Label::noPrefix),
      UploadScriptURLEdit_({page_.hwnd(), edit(40, 304, 441)}),
      HTTPLabel1_({page_.hwnd(), {287, 344, 218, 16}, text::UploadScriptGuide}),
      TestBtn_({hwnd(), {8, 410, 75, 25}, text::UploadTest}),
      OKBtn_({hwnd(), {374, 409, 75, 25}, text::ButtonOK}),
      CancelBtn_({hwnd(), {454, 409, 75, 25}, text::ButtonCancel}) {
  setCancelButton(&CancelBtn_);
  // FTP is the default mode, so only RB1_ is a tab stop at first.
  RB1_.setChecked(true);
  RB2_.setTabStop(false);
  // A speed button takes no focus: Tab and Enter pass it by.
  FTPBrowseBtn_.setTabStop(false);
  // BS_ICON makes the button show the image set by BM_SETIMAGE instead of its text.
  SetWindowLongW(FTPBrowseBtn_.hwnd(), GWL_STYLE,
                 GetWindowLongW(FTPBrowseBtn_.hwnd(), GWL_STYLE) | BS_ICON);
  FTPBrowseBtn_.setHint(text::UploadBrowseHint);
  // The picture shows instead; the text names the button for screen readers.
  FTPBrowseBtn_.setText(text::UploadBrowseHint);
  // Runs again on every DPI change through onLayoutDpiChanged, so the icon is reloaded at the new
  // size.
  applyPictures();
  applyFormLinkStyle(HTTPLabel1_);
  HTTPLabel1_.setUrl(text::UploadScriptGuideUrl);

  // Each handler only posts; the real check waits until the focus has moved.
  DomainEdit_.onExit = [this] { postExitCheck(Field::domain); };
  UploadScriptURLEdit_.onExit = [this] { postExitCheck(Field::script); };
  FTPServerEdit_.onExit = [this] { postExitCheck(Field::server); };
  FTPDirEdit_.onExit = [this] { postExitCheck(Field::directory); };
  RB1_.onClick = [this] { select(RB1_, RB2_); };
  RB2_.onClick = [this] { select(RB2_, RB1_); };
  FTPBrowseBtn_.onClick = [this] { FTPBrowseBtnClick(); };
  TestBtn_.onClick = [this] { TestBtnClick(); };
  OKBtn_.onClick = [this] {
    // closing_ is set before endModal so that checks already posted for the field being left are
    // dropped.
    closing_ = true;
    endModal(IDOK);
  };
  CancelBtn_.onClick = [this] {
    closing_ = true;
    endModal(IDCANCEL);
  };
  // Enter only moves the focus; it never closes the dialog.
  onEnter = [this] { EnterKeyPress(GetFocus()); };
  // The form opens with the cursor in its first field, not on the tab.
  PostMessageW(hwnd(), kFocusFirstFieldMessage, 0, 0);
}

TFileUploadCfgDlg::~TFileUploadCfgDlg() { destroy(); }

void TFileUploadCfgDlg::applyPictures() {
  browseIcon_ = browserIcon(upload::imOpenDirectory, dpi());
  SendMessageW(FTPBrowseBtn_.hwnd(), BM_SETIMAGE, IMAGE_ICON,
               reinterpret_cast<LPARAM>(browseIcon_.get()));
}

void TFileUploadCfgDlg::loadSettings(const TFileUploadSettings& settings) {
  DomainEdit_.setText(settings.Domain);
  // Selecting the button that is selected already changes nothing, so the
  // FTP mode leaves every field enabled; the script mode runs the rule.
  if (!settings.FTPUpload) select(RB2_, RB1_);
  UploadScriptURLEdit_.setText(settings.HTTPUploadScript);
  FTPServerEdit_.setText(settings.FTPServer);
  FTPUserName_.setText(settings.FTPUserName);
  FTPPassword_.setText(settings.FTPPassword);
  PassiveChkBox_.setChecked(settings.FTPPassive);
  FTPDirEdit_.setText(settings.FTPDir);
  // The full TLS level is kept. For example, a loaded 2 ticks the box and, if the user unticks it,
  // readSettings writes 1; a loaded 0 or 1 leaves the box clear and is written back unchanged
  // unless the box is ticked.
  loadedTls_ = settings.FTPTLS;
  FTPSChkBox_.setChecked(settings.FTPTLS == 2);
  trusted_ = settings.TrustedCertificates;
}

void TFileUploadCfgDlg::readSettings(TFileUploadSettings& settings) const {
  settings.Domain = DomainEdit_.text();
  settings.FTPUpload = RB1_.checked();
  settings.HTTPUploadScript = UploadScriptURLEdit_.text();
  settings.FTPServer = FTPServerEdit_.text();
  settings.FTPUserName = FTPUserName_.text();
  settings.FTPPassword = FTPPassword_.text();
  settings.FTPPassive = PassiveChkBox_.checked();
  settings.FTPDir = FTPDirEdit_.text();
  // No control edits the port, so reading back always sets 21.
  settings.FTPPort = 21;
  // Unticking "required" falls back to encrypting when the server offers it.
  settings.FTPTLS = FTPSChkBox_.checked() ? 2 : (loadedTls_ == 2 ? 1 : loadedTls_);
  // Includes any certificate the user chose to trust during a test.
  settings.TrustedCertificates = trusted_;
}

void TFileUploadCfgDlg::select(ui::RadioButton& chosen, ui::RadioButton& other) {
  // Both check states and both tab stops are set explicitly because each radio button starts its
  // own group; RBsClick then updates which fields are enabled.
  other.setChecked(false);
  chosen.setChecked(true);
  // The selected button is the one Tab stops at, as within a group.
  chosen.setTabStop(true);
  other.setTabStop(false);
  RBsClick();
}

void TFileUploadCfgDlg::RBsClick() {
  // FTP mode enables the FTP controls and disables the script address; script mode does the
  // reverse.
  const bool ftp = RB1_.checked();
  UploadScriptURLEdit_.setEnabled(!ftp);
  for (ui::Control* control : std::initializer_list<ui::Control*>{
           &FTPServerEdit_, &FTPUserName_, &FTPPassword_, &PassiveChkBox_, &FTPSChkBox_,
           &FTPDirEdit_, &FTPBrowseBtn_}) {
    control->setEnabled(ftp);
  }
}

void TFileUploadCfgDlg::EnterKeyPress(HWND from) {
  // The logical field order, which the array size of 13 must match.
  const std::array<ui::Control*, 13> order = {
      &DomainEdit_, &RB1_,           &FTPServerEdit_, &FTPUserName_, &FTPPassword_,
      &FTPDirEdit_, &PassiveChkBox_, &FTPSChkBox_,    &RB2_,         &UploadScriptURLEdit_,
      &TestBtn_,    &OKBtn_,         &CancelBtn_};
  std::array<upload::TabOrderEntry, order.size()> stops;
  std::optional<std::size_t> current;
  for (std::size_t i = 0; i < order.size(); ++i) {
    // Snapshot of which controls can take the focus; nextOnEnter chooses the next index from these
    // entries.
    stops[i] = {order[i]->enabled(), order[i]->tabStop()};
    if (order[i]->hwnd() == from) current = i;
  }
  // Focus on no listed control, such as the page's tab, leaves Enter without effect.
  if (!current) return;  // the page's tab: Enter does nothing
  order[upload::nextOnEnter(stops, *current)]->setFocus();
}

void TFileUploadCfgDlg::postExitCheck(Field field) {
  // The field travels in wParam; posting delays the check until the focus change has finished.
  PostMessageW(hwnd(), kExitCheckMessage, static_cast<WPARAM>(field), 0);
}

void TFileUploadCfgDlg::runExitCheck(Field field) {
  if (closing_) return;
  const HWND focus = GetFocus();
  // No check when the focus went to another program, to nothing or to Cancel, so the user can
  // still cancel past an invalid field.
  if (!focus || !IsChild(hwnd(), focus) || focus == CancelBtn_.hwnd()) return;
  switch (field) {
    case Field::domain:
      DomainEditExit();
      break;
    case Field::script:
      UploadScriptURLEditExit();
      break;
    case Field::server:
      FTPServerEditExit();
      break;
    case Field::directory:
      FTPDirEditExit();
      break;
  }
}

namespace {

void applyCheck(const upload::FieldCheck& check, ui::Edit& edit, upload::FormMessages& messages) {
  // The check may rewrite the text; it is set only when it differs.
  if (edit.text() != check.text) edit.setText(check.text);
  if (check.message) messages.show(*check.message);
  // keepFocus sends the user back into the field.
  if (check.keepFocus) edit.setFocus();
}

}  // namespace

void TFileUploadCfgDlg::DomainEditExit() {
  applyCheck(upload::checkDomain(DomainEdit_.text()), DomainEdit_, messages_);
}

void TFileUploadCfgDlg::UploadScriptURLEditExit() {
  applyCheck(upload::checkUploadScript(UploadScriptURLEdit_.text()), UploadScriptURLEdit_,
             messages_);
}

void TFileUploadCfgDlg::FTPServerEditExit() {
  // Whether the dialog is visible yet is handed to the check.
  applyCheck(upload::checkFtpServer(FTPServerEdit_.text(), IsWindowVisible(hwnd()) != FALSE),
             FTPServerEdit_, messages_);
}

void TFileUploadCfgDlg::FTPDirEditExit() {
  applyCheck(upload::checkFtpDir(FTPDirEdit_.text(), IsWindowVisible(hwnd()) != FALSE), FTPDirEdit_,
             messages_);
}

void TFileUploadCfgDlg::FTPBrowseBtnClick() {
  // A running test handles messages while it waits, so a click here could otherwise open the
  // browser in the middle of it.
  if (testing_) return;
  TFileUploadSettings settings;
  // Uses the values as typed, not the saved settings.
  readSettings(settings);
  if (const auto missing = upload::missingForBrowse(settings.FTPServer, settings.FTPUserName,
                                                    settings.FTPPassword)) {
    // Without server, user or password the browser is not opened; the message says what is
    // missing.
    messages_.show(*missing);
    return;
  }
  TFTPBrowserDlg browser(hwnd());
  auto& login = browser.login;
  login.server = settings.FTPServer;
  login.user = settings.FTPUserName;
  login.password = settings.FTPPassword;
  login.passive = settings.FTPPassive;
  login.port = settings.FTPPort;
  login.directory = settings.FTPDir;
  login.tls = settings.FTPTLS;
  login.trustedCertificates = settings.TrustedCertificates;
  browser.showModal();
  // An empty result leaves the directory field unchanged.
  if (!browser.directory().empty()) FTPDirEdit_.setText(browser.directory());
}

void TFileUploadCfgDlg::TestBtnClick() {
  // The test's waits handle messages: a second click must not start another.
  if (testing_) return;
  testing_ = true;
  // The wait cursor shows for the duration of this scope.
  const ui::WaitCursorScope wait(*this);
  TFileUploadSettings settings;
  readSettings(settings);
  // The application's message pump is passed so the test can keep handling messages while it
  // waits.
  upload::runSettingsTest(settings, messages_, &ui::Application::instance().messagePump());
  // Certificates trusted during the test are kept for readSettings and are written back only on
  // OK.
  trusted_ = settings.TrustedCertificates;
  testing_ = false;
}

LRESULT TFileUploadCfgDlg::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kExitCheckMessage:
      // wParam carries the Field that postExitCheck sent.
      runExitCheck(static_cast<Field>(wParam));
      return 0;
    case kFocusFirstFieldMessage:
      // Posted from the constructor, so it runs once the message loop starts, after the initial
      // focus has been placed.
      DomainEdit_.setFocus();
      return 0;
  }
  return ui::Dialog::handleMessage(message, wParam, lParam);
}

bool editUploadSettings(HWND owner, TFileUploadSettings& settings) {
  TFileUploadCfgDlg dialog(owner);
  dialog.loadSettings(settings);
  // On Cancel, or any result other than IDOK, `settings` is left untouched.
  if (dialog.showModal() != IDOK) return false;
  dialog.readSettings(settings);
  return true;
}

}  // namespace klipora
