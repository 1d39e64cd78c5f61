// Drives one upload engine through a sequence of operations against a real
// FTP server, the way the program uses its long-lived engine:
//
//   upload_session OP...
//     set:KEY=VALUE   server, port, user, password, dir, passive (1/0)
//     put:NAME=FILE   UploadStream of a local file
//     text:NAME=TEXT  UploadString
//     delete:NAME     DeleteRemoteFile
//     sleep:MS        waits (for a server's idle time-out)
//
// Prints "ok"/"failed" per operation and every message the engine shows as
// "message<TAB>text" with CR, LF and backslash escaped.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "base/ascii.h"
#include "upload/ftp_upload_class.h"

namespace {

using klipora::TFileUploadSettings;

class PrintedMessages : public klipora::upload::UploadMessages {
 public:
  void showUploadError(const std::string& text) override {
    std::printf("message\t%s\n", klipora::ascii::escapeLineBreaks(text).c_str());
  }
};

bool apply(TFileUploadSettings& settings, const std::string& key, const std::string& value) {
  if (key == "server") {
    settings.FTPServer = value;
  } else if (key == "port") {
    settings.FTPPort = std::stoi(value);
  } else if (key == "user") {
    settings.FTPUserName = value;
  } else if (key == "password") {
    settings.FTPPassword = value;
  } else if (key == "dir") {
    settings.FTPDir = value;
  } else if (key == "passive") {
    settings.FTPPassive = value == "1";
  } else {
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  PrintedMessages messages;
  klipora::upload::TFTPUploadClass engine(messages, nullptr);
  TFileUploadSettings settings;
  settings.FTPUpload = true;
  for (int i = 1; i < argc; ++i) {
    const std::string op = argv[i];
    const auto colon = op.find(':');
    const std::string verb = op.substr(0, colon);
    const std::string rest = colon == std::string::npos ? std::string() : op.substr(colon + 1);
    const auto equals = rest.find('=');
    const std::string name = rest.substr(0, equals);
    const std::string value = equals == std::string::npos ? std::string() : rest.substr(equals + 1);
    // As the save pipeline does: the settings are copied in before each use.
    engine.Settings = settings;
    bool ok = true;
    if (verb == "set") {
      ok = apply(settings, name, value);
    } else if (verb == "put") {
      std::ifstream file(value, std::ios::binary);
      ok = file && engine.UploadStream(name, file);
    } else if (verb == "text") {
      ok = engine.UploadString(name, value);
    } else if (verb == "delete") {
      ok = engine.DeleteRemoteFile(name);
    } else if (verb == "sleep") {
      std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(name)));
    } else {
      std::fprintf(stderr, "unknown operation %s\n", op.c_str());
      return 2;
    }
    std::printf("%s\n", ok ? "ok" : "failed");
    std::fflush(stdout);
  }
  return 0;
}
