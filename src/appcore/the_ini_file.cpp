/*
 * Gives TTheIniFile its file access. The path is chosen by location_ from the Windows folder, the
 * program folder, the default folder or the bare name. setOpen checks whether the file can be read
 * or created and then makes a Profile. Read and Write calls go through that Profile to
 * IniDocument, rereading the file each time. Every read and write resets errorCode_ and sets it on
 * failure, so ErrorCode describes only the latest call. A refused write throws Error.
 */
#include "appcore/the_ini_file.h"

#include "appcore/ini_document.h"
#include "base/error.h"
#include "base/file_system.h"
#include "base/strings.h"

namespace klipora {

// Reads and writes one file through IniDocument, going to the disk on every
// call as the profile functions do, so that changes made by others are seen.
class TTheIniFile::Profile {
 public:
  explicit Profile(std::string path) : path_(std::move(path)) {}

  std::optional<std::string> read(const std::string& section, const std::string& key) const {
    // A missing or unreadable file reads as empty text, so every key reads as absent.
    return IniDocument(fs::readFile(path_).value_or(std::string())).value(section, key);
  }

  bool write(const std::string& section, const std::string& key, const std::string& value) const {
    std::optional<std::string> current = fs::readFile(path_);
    // Never replace a file whose content could not be read.
    if (!current && fs::fileExists(path_)) return false;
    IniDocument document(std::move(current).value_or(std::string()));
    document.setValue(section, key, value);
    return fs::replaceFile(path_, document.bytes());
  }

 private:
  std::string path_;
};

TTheIniFile::TTheIniFile(std::string windowsDir, std::string programDir, InfoBox showInfo)
    : windowsDir_(std::move(windowsDir)),
      programDir_(std::move(programDir)),
      showInfo_(std::move(showInfo)) {}

TTheIniFile::~TTheIniFile() = default;

void TTheIniFile::setIniFileName(std::string name) {
  // Closing first keeps the profile from pointing at the previous file. The caller must call
  // setOpen(true) again.
  setOpen(false);
  iniFileName_ = std::move(name);
}

void TTheIniFile::setDefFilePath(std::string path) {
  // Example: C:\Data becomes C:\Data\, while an empty path stays empty.
  if (!path.empty() && path.back() != '\\') path += '\\';
  defFilePath_ = std::move(path);
}

bool TTheIniFile::Open() const { return profile_ != nullptr; }

void TTheIniFile::setOpen(bool open) {
  // Any earlier profile is dropped even when open is true, so reopening checks the file again.
  profile_.reset();
  openPath_.clear();
  if (open) OpenIniFile();
}

std::string TTheIniFile::fullPath() const {
  switch (location_) {
    case loWinDir:
      // windowsDir_ and programDir_ are joined as given, so they need a trailing separator. Only
      // defFilePath_ gets one added.
      return windowsDir_ + iniFileName_;
    case loProgDir:
      return programDir_ + iniFileName_;
    case loUser:
      return iniFileName_;
    case loDefUser:
      return defFilePath_ + iniFileName_;
  }
  return iniFileName_;
}

bool TTheIniFile::OpenIniFile() {
  errorCode_ = 0;
  const std::string path = fullPath();
  fs::setArchiveOnly(path);
  if (fs::fileExists(path)) {
    if (fs::isReadOnly(path)) {
      // No Profile is made, so later reads give the defaults and writes set -1.
      errorCode_ = 5;
      if (showInfo_) {
        showInfo_(std::string(text::CannotClearReadOnlyBefore) + path +
                  text::CannotClearReadOnlyAfter);
      }
      return false;
    }
  } else {
    // A missing file leaves errorCode_ at 2 even when it can be created, so ErrorCode can be
    // nonzero after a successful open.
    errorCode_ = 2;
    // The file itself is made by the first write; here we only learn whether
    // it can be.
    if (const int error = fs::probeCreate(path); error != 0) {
      errorCode_ = error;
      return false;
    }
  }
  openPath_ = path;
  profile_ = std::make_unique<Profile>(path);
  return true;
}

// A missing section or file name makes the file behave as closed.
bool TTheIniFile::ready() const { return profile_ && !section_.empty() && !iniFileName_.empty(); }

std::optional<std::string> TTheIniFile::readRaw(const std::string& key) {
  errorCode_ = 0;
  std::optional<std::string> text;
  if (ready()) text = profile_->read(section_, key);
  // A value equal to kMissing counts as absent, the same as a missing key.
  if (!text || *text == kMissing) {
    errorCode_ = -1;
    return std::nullopt;
  }
  return text;
}

std::string TTheIniFile::ReadString(const std::string& key, const std::string& defaultValue) {
  return readRaw(key).value_or(defaultValue);
}

int TTheIniFile::ReadInteger(const std::string& key, int defaultValue) {
  const std::optional<std::string> text = readRaw(key);
  if (!text) return defaultValue;
  const std::optional<int> value = parseInteger(*text);
  if (!value) {
    // -2 tells text that is present but not an integer apart from a missing key, which gives -1.
    errorCode_ = -2;
    return defaultValue;
  }
  return *value;
}

bool TTheIniFile::ReadBool(const std::string& key, bool defaultValue) {
  const std::optional<std::string> text = readRaw(key);
  if (!text || !parseInteger(*text)) return defaultValue;
  // Only the exact text "1" is true, so "2" reads as false. Text that is not an integer gives the
  // default without setting an error code.
  return *text == "1";
}

void TTheIniFile::WriteString(const std::string& key, const std::string& value) {
  errorCode_ = 0;
  if (!ready()) {
    errorCode_ = -1;
    return;
  }
  if (!profile_->write(section_, key, value)) {
    // The message names openPath_, the path fixed when the file was opened.
    throw Error(std::string(text::CannotWriteBefore) + openPath_ + text::CannotWriteAfter);
  }
}

void TTheIniFile::WriteInteger(const std::string& key, int value) {
  WriteString(key, std::to_string(value));
}

void TTheIniFile::WriteBool(const std::string& key, bool value) {
  WriteString(key, value ? "1" : "0");
}

}  // namespace klipora
