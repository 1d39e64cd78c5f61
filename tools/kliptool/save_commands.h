#pragma once
// kliptool commands around the save pipeline: the remote running number and
// a whole save as after a hotkey press.
#include "command.h"

namespace klipora::kliptool {

inline constexpr const char* kNextRemoteNameUsage = "next-remote-name DOMAIN EXT [--digits N]";
inline constexpr const char* kSaveCaptureUsage =
    "save-capture SETTINGS.ini IMAGE...  (saves or uploads each image as a capture)";

int runNextRemoteName(Args args);
int runSaveCapture(Args args);

}  // namespace klipora::kliptool
