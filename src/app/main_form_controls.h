#pragma once
// The controls of the configuration window's pages, under the names the
// form's handlers use. Built once on the page control's pages; the handlers
// live in TMain.
#include <memory>

#include "app/http_label.h"
#include "app/speed_button.h"
#include "app/ui/buttons.h"
#include "app/ui/combo_box.h"
#include "app/ui/edits.h"
#include "app/ui/hotkey_edit.h"
#include "app/ui/label.h"
#include "app/ui/ranges.h"
#include "app/ui/tab_control.h"

namespace klipora {

struct TMainControls {
  explicit TMainControls(ui::TabControl& pages);

  // "Allgemein"
  ui::CheckBox AutostartChkBox;
  ui::Label SoundLabel;
  ui::Edit SoundFile;
  ui::Button SoundBrowseBtn;
  TMySpeedButton SndBtn;
  // "Hotkey"
  ui::Label HotKey1Label;
  ui::HotKeyEdit HotKey1;
  ui::Label HotKey2Label;
  ui::HotKeyEdit HotKey2;
  ui::Label HotKey3Label;
  ui::HotKeyEdit HotKey3;
  ui::CheckBox WaitChkBox;
  // The edit and its up-down control (UpDown) in one.
  ui::NumberEdit WaitTimeoutEdit;
  ui::Label SecondsLabel;
  ui::CheckBox MouseChkBox;
  // "Aktionen"
  ui::CheckBox showScreenshotChkBox;
  ui::CheckBox CopyScreenshotAsGif2CllpbrdCheckBox;
  ui::Label AutoSaveLabel;
  ui::RadioButton LocalFolderRB;
  ui::Edit SaveDir;
  ui::Button SaveDirBrowseBtn;
  ui::RadioButton FTPFolderRB;
  ui::Button FTPBtn;
  ui::Label FormatLabel;
  ui::RadioButton RB1, RB2, RB3, RB4, RB5;
  ui::Label NumberingLabel;
  ui::NumberEdit NumFormatEdit;
  ui::Label DigitsLabel;
  // "Grafikoptimierung"
  ui::Label GifGroupLabel;
  ui::Label GIFColorLabel;
  ui::ComboBox GIFColorCB;
  ui::Label GIFDitheringLabel;
  ui::ComboBox GIFDitheringCB;
  ui::Button DefaultBtn;
  ui::Label JpegGroupLabel;
  ui::Label JpegCompLabel;
  ui::TrackBar JpegTrackBar;
  // "Info"
  ui::Label AboutName;
  ui::Label AboutVersion;
  ui::Label AboutNotice;
  ui::Label AboutSettingsLabel;
  ui::Label AboutSettingsPath;
  THTTPLabel AboutSettingsLink;
};

}  // namespace klipora
