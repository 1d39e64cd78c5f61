#include "save_commands.h"

#include <charconv>
#include <cstdio>
#include <memory>
#include <string>

#include "appcore/save_settings.h"
#include "appcore/settings.h"
#include "appcore/the_ini_file.h"
#include "base/error.h"
#include "engine_messages.h"
#include "image_input.h"
#include "imaging/save/remote_name.h"
#include "imaging/save/save_capture.h"
#include "upload/ftp_upload_class.h"

namespace klipora::kliptool {
namespace {

int usage(const char* text) {
  std::fprintf(stderr, "usage: kliptool %s\n", text);
  return 2;
}

// Every action on stdout (tab-separated), every message on stderr.
class PrintingActions : public imaging::SaveActions, public StderrMessages {
 public:
  void playSound(const std::string& file) override { std::printf("sound\t%s\n", file.c_str()); }
  void showSaveError(const std::string& text) override {
    ++messages;
    std::fprintf(stderr, "%s\n", text.c_str());
  }
  void showScreenshotWindow(const std::string& label, const std::string& picturePath,
                            bool saved) override {
    std::printf("window\t%s\t%s\t%s\n", label.c_str(), picturePath.c_str(),
                saved ? "saved" : "unsaved");
  }
  void showUploadError(const std::string& text) override {
    ++messages;
    StderrMessages::showUploadError(text);
  }
  int messages = 0;
};

TSettings loadSettingsFile(const std::string& path) {
  const auto slash = path.find_last_of("/\\");
  TTheIniFile ini("", "", nullptr);
  ini.setIniLocation(loDefUser);
  ini.setDefFilePath(slash == std::string::npos ? std::string(".") : path.substr(0, slash));
  ini.setIniFileName(slash == std::string::npos ? path : path.substr(slash + 1));
  return LoadSettings(ini);
}

}  // namespace

int runNextRemoteName(Args args) {
  if (args.size() != 2 && args.size() != 4) return usage(kNextRemoteNameUsage);
  int digits = TSettings().LocalNum;
  if (args.size() == 4) {
    const auto text = args[3];
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), digits);
    if (args[2] != "--digits" || error != std::errc() || end != text.data() + text.size()) {
      return usage(kNextRemoteNameUsage);
    }
  }
  StderrMessages messages;
  upload::TFTPUploadClass engine(messages, nullptr);
  engine.Settings.Domain = std::string(args[0]);
  std::puts(imaging::NextRemoteName(engine, args[1], digits).c_str());
  return 0;
}

int runSaveCapture(Args args) {
  if (args.size() < 2) return usage(kSaveCaptureUsage);
  const imaging::SaveOptions options = saveOptionsFrom(loadSettingsFile(std::string(args[0])));
  PrintingActions actions;
  upload::TFTPUploadClass engine(actions, nullptr);
  imaging::SavePipeline pipeline(actions);
  pipeline.setUploadEngine(&engine);
  for (std::size_t i = 1; i < args.size(); ++i) {
    auto capture = std::make_unique<imaging::Bitmap>(readImageFile(std::string(args[i])));
    pipeline.SaveCapture(capture, options);
  }
  return actions.messages == 0 ? 0 : 1;
}

}  // namespace klipora::kliptool
