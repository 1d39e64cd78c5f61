#pragma once
// TFileUploadCfgDlg ("Dateiupload"): where uploaded screenshots go. The
// fields are checked as the user leaves them, Enter moves on and never
// closes, the FTP directory can be picked on the server, and "Testen" runs
// the whole upload path with the values as they stand.
#include <windows.h>

#include <memory>
#include <vector>

#include "app/form_message_boxes.h"
#include "app/http_label.h"
#include "app/speed_button.h"
#include "app/ui/buttons.h"
#include "app/ui/dialog.h"
#include "app/ui/edits.h"
#include "app/ui/handles.h"
#include "app/ui/label.h"
#include "app/ui/tab_control.h"
#include "upload/upload_settings.h"

namespace klipora {

class TFileUploadCfgDlg : public ui::Dialog {
 public:
  explicit TFileUploadCfgDlg(HWND owner);
  ~TFileUploadCfgDlg() override;

  // The values the configuration window hands in and takes back (the eight
  // of the form, the FTPS choice and the trusted certificates); reading back
  // sets the port to 21, which no control edits.
  void loadSettings(const TFileUploadSettings& settings);
  void readSettings(TFileUploadSettings& settings) const;

  void EnterKeyPress(HWND from);
  void RBsClick();
  void DomainEditExit();
  void UploadScriptURLEditExit();
  void FTPServerEditExit();
  void FTPDirEditExit();
  void FTPBrowseBtnClick();
  void TestBtnClick();

 protected:
  LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void onLayoutDpiChanged(int /*dpi*/) override { applyPictures(); }

 private:
  enum class Field : WPARAM { domain, script, server, directory };
  // The checks run once the focus has arrived where it goes, so that
  // leaving to "Abbrechen" or to another program checks nothing.
  void postExitCheck(Field field);
  void runExitCheck(Field field);
  void select(ui::RadioButton& chosen, ui::RadioButton& other);
  void applyPictures();

  MessageBoxFormMessages messages_;
  ui::TabControl PC_;
  ui::TabPage& page_;
  ui::Label domainLabel_;
  ui::Edit DomainEdit_;
  ui::RadioButton RB1_;
  ui::Label serverLabel_;
  ui::Edit FTPServerEdit_;
  ui::Label userLabel_;
  ui::Edit FTPUserName_;
  ui::Label passwordLabel_;
  ui::Edit FTPPassword_;
  ui::Label dirLabel_;
  ui::Edit FTPDirEdit_;
  TMySpeedButton FTPBrowseBtn_;
  ui::CheckBox PassiveChkBox_;
  ui::CheckBox FTPSChkBox_;
  ui::RadioButton RB2_;
  ui::Label scriptLabel_;
  ui::Edit UploadScriptURLEdit_;
  THTTPLabel HTTPLabel1_;
  ui::Button TestBtn_;
  ui::Button OKBtn_;
  ui::Button CancelBtn_;
  ui::IconHandle browseIcon_;
  // Kept from the settings: the check box tells only "required" or not, and
  // the test may add a certificate the user chose to trust.
  int loadedTls_ = 1;
  net::TrustedCertificates trusted_;
  bool testing_ = false;
  bool closing_ = false;
};

// FTPBtnClick's work for the configuration window: shows the dialog filled
// from `settings`; only when it is confirmed the eight values (and port 21)
// are written back. True when confirmed.
bool editUploadSettings(HWND owner, TFileUploadSettings& settings);

}  // namespace klipora
