#include "http_commands.h"

#include <cstdio>
#include <fstream>
#include <string>

#include "base/error.h"
#include "engine_messages.h"
#include "tls_options.h"
#include "upload/ftp_upload_class.h"

namespace klipora::kliptool {
namespace {

int usage(const char* text) {
  std::fprintf(stderr, "usage: kliptool %s\n", text);
  return 2;
}

// An engine that uploads and deletes through the script at `scriptUrl`.
struct ScriptEngine {
  ScriptEngine(const std::string& scriptUrl, const TlsOptions& tls)
      : tls(tls), engine(messages, nullptr) {
    engine.Settings.FTPUpload = false;
    engine.Settings.HTTPUploadScript = scriptUrl;
    applyTlsOptions(tls, engine, messages);
  }
  ~ScriptEngine() { printNewlyTrusted(tls, engine.Settings.TrustedCertificates); }
  TlsOptions tls;
  StderrMessages messages;
  upload::TFTPUploadClass engine;
};

}  // namespace

int runHttpUpload(Args all) {
  TlsOptions tls;
  const auto remaining = takeTlsOptions(all, tls);
  const Args args(remaining);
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
  ScriptEngine script(rest[0], tls);
  return script.engine.UploadStream(name, stream) ? 0 : 1;
}

int runHttpDelete(Args all) {
  TlsOptions tls;
  const auto remaining = takeTlsOptions(all, tls);
  const Args args(remaining);
  if (args.size() != 2) return usage(kHttpDeleteUsage);
  ScriptEngine script{std::string(args[0]), tls};
  return script.engine.DeleteRemoteFile(std::string(args[1])) ? 0 : 1;
}

int runHttpGet(Args all) {
  TlsOptions tls;
  const auto remaining = takeTlsOptions(all, tls);
  if (remaining.size() != 1) return usage(kHttpGetUsage);
  ScriptEngine script{std::string(), tls};
  std::string body;
  script.engine.GetURL(std::string(remaining[0]), true, body);
  std::fwrite(body.data(), 1, body.size(), stdout);
  return 0;
}

int runProbe(Args all) {
  TlsOptions tls;
  const auto remaining = takeTlsOptions(all, tls);
  if (remaining.size() != 1) return usage(kProbeUsage);
  ScriptEngine script{std::string(), tls};
  std::puts(script.engine.URLExists(std::string(remaining[0])) ? "1" : "0");
  return 0;
}

}  // namespace klipora::kliptool
