#pragma once
// What the save pipeline needs to know about one capture: the shell fills
// it from its settings at the moment of the hotkey press.
#include <string>

#include "imaging/encode_image.h"
#include "upload/upload_settings.h"

namespace klipora::imaging {

struct SaveOptions {
  std::string soundFile;        // played at once; empty: silent
  std::string folder;           // local target; empty: nothing is written
  bool toUploadTarget = false;  // upload instead of the local folder
  int digits = 4;               // width of the running number
  EncodeOptions encode;
  TFileUploadSettings upload;
  bool showWindow = true;  // open a screenshot window afterwards
};

}  // namespace klipora::imaging
