#include "http_commands.h"

#include <cstdio>
#include <fstream>
#include <string>

#include "base/error.h"
#include "engine_messages.h"
#include "upload/ftp_upload_class.h"

namespace klipora::kliptool {
namespace {

int usage(const char* text) {
  std::fprintf(stderr, "usage: kliptool %s\n", text);
  return 2;
}

// An engine that uploads and deletes through the script at `scriptUrl`.
struct ScriptEngine {
  explicit ScriptEngine(const std::string& scriptUrl) : engine(messages, nullptr) {
    engine.Settings.FTPUpload = false;
    engine.Settings.HTTPUploadScript = scriptUrl;
  }
  StderrMessages messages;
  upload::TFTPUploadClass engine;
};

}  // namespace

int runHttpUpload(Args args) {
  std::vector<std::string> rest;
  std::string name;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--name" && i + 1 < args.size()) {
      name = std::string(args[++i]);
    } else {
      rest.emplace_back(args[i]);
    }
  }
  if (rest.size() != 2) return usage(kHttpUploadUsage);
  const std::string& file = rest[1];
  if (name.empty()) name = file.substr(file.find_last_of("/\\") + 1);
  std::ifstream stream(file, std::ios::binary);
  if (!stream) throw Error("cannot read " + file);
  ScriptEngine script(rest[0]);
  return script.engine.UploadStream(name, stream) ? 0 : 1;
}

int runHttpDelete(Args args) {
  if (args.size() != 2) return usage(kHttpDeleteUsage);
  ScriptEngine script{std::string(args[0])};
  return script.engine.DeleteRemoteFile(std::string(args[1])) ? 0 : 1;
}

int runProbe(Args args) {
  if (args.size() != 1) return usage(kProbeUsage);
  StderrMessages messages;
  upload::TFTPUploadClass engine(messages, nullptr);
  std::puts(engine.URLExists(std::string(args[0])) ? "1" : "0");
  return 0;
}

}  // namespace klipora::kliptool
