// The configuration window's handlers: filling the controls from the
// settings once per run, committing them with "Speichern", and the small
// reactions between controls.
#include <windows.h>
// After windows.h.
#include <mmsystem.h>

#include <cstdio>

#include "app/autostart.h"
#include "app/info_strip.h"
#include "app/main_form.h"
#include "app/module_paths.h"
#include "app/ui/common_dialogs.h"
#include "app/ui/wide_text.h"
#include "appcore/the_ini_file.h"
#include "base/strings.h"

namespace klipora {
namespace {

// SaveType values in the order of the format buttons RB1..RB5.
constexpr int kSaveTypeOfButton[] = {0, 1, 3, 2, 4};

// Reads the running executable's fixed version resource and formats it as major.minor.build from
// the high and low words; any failed step returns an empty string. Example: dwFileVersionMS
// 0x00020005 and dwFileVersionLS 0x00030000 give "2.5.3", and the low word of dwFileVersionLS is
// never shown.
std::string programVersion() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(path, &ignored);
  if (size == 0) return {};
  // The first call sizes the block and the second fills it; VerQueryValueW then points info into
  // this buffer, so block must stay alive while info is read.
  std::string block(size, '\0');
  if (!GetFileVersionInfoW(path, 0, size, block.data())) return {};
  VS_FIXEDFILEINFO* info = nullptr;
  UINT length = 0;
  if (!VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&info), &length) || !info) {
    return {};
  }
  char text[64];
  std::snprintf(text, sizeof text, "%u.%u.%u", HIWORD(info->dwFileVersionMS),
                LOWORD(info->dwFileVersionMS), HIWORD(info->dwFileVersionLS));
  return text;
}

}  // namespace

// The lambdas capture this, so the controls may call back only while the form exists.
void TMain::wireControls() {
  TMainControls& c = *controls_;
  c.AutostartChkBox.onClick = [this] { AutostartChkBoxClick(); };
  c.SoundBrowseBtn.onClick = [this] { SoundBrowseClick(); };
  c.SndBtn.onClick = [this] { SndBtnClick(); };
  c.WaitChkBox.onClick = [this] { WaitChkBoxClick(); };
  c.LocalFolderRB.onClick = [this] { LocalFTPFolderRBChange(); };
  c.FTPFolderRB.onClick = [this] { LocalFTPFolderRBChange(); };
  c.SaveDirBrowseBtn.onClick = [this] { SaveDirBrowseClick(); };
  c.FTPBtn.onClick = [this] { FTPBtnClick(); };
  c.DefaultBtn.onClick = [this] { DefaultBtnClick(); };
  c.JpegTrackBar.onChange = [this] { JpegTrackBarChange(); };
  okButton_.onClick = [this] { OKBtnClick(); };
  // As placed at design: the local folder chosen, quality text for the bar.
  c.LocalFolderRB.setChecked(true);
  // Running these two handlers by hand gives the quality label its text and the folder and FTP
  // controls their enabled state before any user input.
  JpegTrackBarChange();
  LocalFTPFolderRBChange();
}

void TMain::fillAboutPage() {
  TMainControls& c = *controls_;
  const std::string version = programVersion();
  // The prefix is added only when a version was read, so a missing resource leaves the label blank
  // rather than showing a bare prefix.
  c.AboutVersion.setText(version.empty() ? "" : text::AboutVersionPrefix + version);
  c.AboutSettingsPath.setText(joinPath(settingsFolder_, settingsFileName_));
  c.AboutSettingsLink.setUrl(settingsFolder_);
}

// After each value that drives other controls, the matching handler runs so that enabled states
// and the quality label follow the loaded values, not the design-time ones.
void TMain::fillControlsFromSettings() {
  TMainControls& c = *controls_;
  c.AutostartChkBox.setChecked(IsAutostartEnabled());
  c.HotKey1.setShortcut(settings_.HotKey1);
  c.HotKey2.setShortcut(settings_.HotKey2);
  c.HotKey3.setShortcut(settings_.HotKey3);
  c.WaitChkBox.setChecked(settings_.WaitTimeout);
  c.WaitTimeoutEdit.setValue(settings_.WaitTime);
  c.MouseChkBox.setChecked(settings_.MouseCursor);
  c.SaveDir.setText(settings_.SaveToFolder);
  ui::RadioButton* formats[] = {&c.RB1, &c.RB2, &c.RB3, &c.RB4, &c.RB5};
  // Maps SaveType to its button through kSaveTypeOfButton; for example, SaveType 3 is at index 2,
  // so RB3 is checked. A SaveType not in the table checks no button.
  for (int i = 0; i < 5; ++i) {
    if (settings_.SaveType == kSaveTypeOfButton[i]) formats[i]->setChecked(true);
  }
  c.showScreenshotChkBox.setChecked(settings_.ShowScreenshot);
  c.CopyScreenshotAsGif2CllpbrdCheckBox.setChecked(settings_.CopyScreenshotAsGif2Cllpbrd);
  c.SoundFile.setText(settings_.SoundFile);
  WaitChkBoxClick();
  c.NumFormatEdit.setValue(settings_.LocalNum);
  c.GIFColorCB.setSelectedIndex(settings_.GIFOptColor);
  // A stored index outside the list leaves the combo box without a selection, so it falls back to
  // the first entry; the dithering box below does the same.
  if (c.GIFColorCB.selectedIndex() < 0) c.GIFColorCB.setSelectedIndex(0);
  c.GIFDitheringCB.setSelectedIndex(settings_.GIFDithering);
  if (c.GIFDitheringCB.selectedIndex() < 0) c.GIFDitheringCB.setSelectedIndex(0);
  c.JpegTrackBar.setPosition(settings_.JPEGComp);
  JpegTrackBarChange();
  (settings_.FTP ? c.FTPFolderRB : c.LocalFolderRB).setChecked(true);
  LocalFTPFolderRBChange();
}

void TMain::OKBtnClick() {
  TMainControls& c = *controls_;
  settings_.HotKey1 = c.HotKey1.shortcut();
  settings_.HotKey2 = c.HotKey2.shortcut();
  settings_.HotKey3 = c.HotKey3.shortcut();
  settings_.WaitTimeout = c.WaitChkBox.checked();
  settings_.WaitTime = c.WaitTimeoutEdit.value();
  settings_.MouseCursor = c.MouseChkBox.checked();
  settings_.SaveToFolder = c.SaveDir.text();
  const ui::RadioButton* formats[] = {&c.RB1, &c.RB2, &c.RB3, &c.RB4, &c.RB5};
  // The first checked format button wins; if none is checked, SaveType keeps the value it was
  // loaded with.
  for (int i = 0; i < 5; ++i) {
    if (formats[i]->checked()) {
      settings_.SaveType = kSaveTypeOfButton[i];
      break;
    }
  }
  settings_.ShowScreenshot = c.showScreenshotChkBox.checked();
  settings_.CopyScreenshotAsGif2Cllpbrd = c.CopyScreenshotAsGif2CllpbrdCheckBox.checked();
  settings_.SoundFile = c.SoundFile.text();
  settings_.GIFOptColor = c.GIFColorCB.selectedIndex();
  settings_.GIFDithering = c.GIFDitheringCB.selectedIndex();
  settings_.JPEGComp = c.JpegTrackBar.position();
  settings_.LocalNum = c.NumFormatEdit.value();
  // The FTP flag comes from the local button alone, so if neither target button is checked, the
  // FTP target is stored.
  settings_.FTP = !c.LocalFolderRB.checked();
  // A refused write raises: the message shows, the window stays as it is.
  SaveSettings(*iniFile_, settings_);
  // Hotkeys are registered again only after SaveSettings has returned, with the shortcuts just
  // read from the controls.
  registerHotKeys();
  TrayMinimizeClick();
}

void TMain::WaitChkBoxClick() {
  controls_->WaitTimeoutEdit.setEnabled(controls_->WaitChkBox.checked());
}

// Puts the bar position into text::JpegQualityFormat; for example, position 90 passes the integer
// 90 to the format.
void TMain::JpegTrackBarChange() {
  char caption[64];
  std::snprintf(caption, sizeof caption, text::JpegQualityFormat,
                controls_->JpegTrackBar.position());
  controls_->JpegCompLabel.setText(caption);
}

void TMain::LocalFTPFolderRBChange() {
  controls_->SaveDir.setEnabled(controls_->LocalFolderRB.checked());
  controls_->SaveDirBrowseBtn.setEnabled(controls_->LocalFolderRB.checked());
  controls_->FTPBtn.setEnabled(controls_->FTPFolderRB.checked());
}

// Resets only the graphics page's controls; settings_ changes with the next "Speichern". The label
// is refreshed here because the position is set from code.
void TMain::DefaultBtnClick() {
  controls_->GIFColorCB.setSelectedIndex(3);
  controls_->GIFDitheringCB.setSelectedIndex(0);
  controls_->JpegTrackBar.setPosition(90);
  JpegTrackBarChange();
}

void TMain::SndBtnClick() {
  // The saved setting, not the edit: a newly chosen file sounds after "Speichern".
  if (settings_.SoundFile.empty()) return;
  // SND_ASYNC returns at once while the sound plays; without SND_NODEFAULT, a file that cannot be
  // found plays the system default sound instead.
  PlaySoundW(ui::toWide(settings_.SoundFile).c_str(), nullptr, SND_FILENAME | SND_ASYNC);
}

// Autostart changes as soon as the box is clicked, not on "Speichern", and
// fillControlsFromSettings reads its state from IsAutostartEnabled rather than from settings_.
void TMain::AutostartChkBoxClick() { SetAutostart(controls_->AutostartChkBox.checked()); }

// The dialog starts at the path now in the edit and accepts only existing files; cancelling leaves
// the edit unchanged.
void TMain::SoundBrowseClick() {
  const auto file = ui::openFileDialog(hwnd(), {.title = text::WavDialogTitle,
                                                .filter = text::WavDialogFilter,
                                                .defaultExtension = "wav",
                                                .initialPath = controls_->SoundFile.text(),
                                                .mustExist = true});
  if (file) controls_->SoundFile.setText(*file);
}

void TMain::SaveDirBrowseClick() {
  const auto folder =
      ui::browseForFolder(hwnd(), text::FolderDialogText, controls_->SaveDir.text());
  // A chosen folder changes only the edit; it reaches settings_ on "Speichern".
  if (folder) controls_->SaveDir.setText(*folder);
}

void TMain::Timer1Timer() {
  // Does nothing until the information strip exists.
  if (infoStrip_) infoStrip_->showRandomOtherPage();
}

}  // namespace klipora
