/*
 * Maps TSettings to the "Options" section of an INI file through TTheIniFile. LoadSettings sets
 * the section, opens the file and reads each key, falling back to the member's value in a
 * default-constructed TSettings. SaveSettings writes the same keys in the same order. Range checks
 * and the ShowScreenshot rule depend on ErrorCode() describing the read just made, so each check
 * must directly follow its read.
 */
#include "appcore/settings.h"

#include "appcore/the_ini_file.h"

namespace klipora {
namespace {

constexpr const char* kSection = "Options";

bool inRange(int value, int low, int high) { return value >= low && value <= high; }

// An integer key whose failed read (missing, not an integer) or value
// outside [low, high] gives the default.
int readRanged(TTheIniFile& ini, const char* key, int defaultValue, int low, int high) {
  const int value = ini.ReadInteger(key, defaultValue);
  // Example: JPEGComp=150 fails the range check, and JPEGComp=abc sets an error code. Both give
  // 90.
  return ini.ErrorCode() == 0 && inRange(value, low, high) ? value : defaultValue;
}

// Only the low 16 bits of a stored shortcut count.
TShortCut readShortCut(TTheIniFile& ini, const char* key, TShortCut defaultValue) {
  // Example: a stored 82042 (0x1407A) reads as 16506 (0x407A), the Ctrl+F11 default.
  return static_cast<TShortCut>(ini.ReadInteger(key, defaultValue) & 0xFFFF);
}

}  // namespace

TSettings LoadSettings(TTheIniFile& ini) {
  // Reads need both a section and an open file, as ready() checks. setOpen(true) drops any earlier
  // profile and checks the file again.
  ini.setSection(kSection);
  ini.setOpen(true);
  // d supplies every default, so the defaults live only in TSettings' member initialisers.
  const TSettings d;
  TSettings s;
  s.HotKey1 = readShortCut(ini, "HotKey1", d.HotKey1);
  s.HotKey2 = readShortCut(ini, "HotKey2", d.HotKey2);
  s.HotKey3 = readShortCut(ini, "HotKey3", d.HotKey3);
  s.WaitTimeout = ini.ReadBool("WaitTimeout", d.WaitTimeout);
  // WaitTime, SaveType, LocalNum and FTPPort have no range check, so any integer stored is taken
  // as it is.
  s.WaitTime = ini.ReadInteger("WaitTime", d.WaitTime);
  s.MouseCursor = ini.ReadBool("MouseCursor", d.MouseCursor);
  s.SaveToFolder = ini.ReadString("SaveToFolder", d.SaveToFolder);
  s.SaveType = ini.ReadInteger("SaveType", d.SaveType);
  s.LocalNum = ini.ReadInteger("LocalNum", d.LocalNum);
  s.CopyScreenshotAsGif2Cllpbrd =
      ini.ReadBool("CopyScreenshotAsGif2Cllpbrd", d.CopyScreenshotAsGif2Cllpbrd);
  // A present value that is not an integer reads as false here; only a
  // missing key gives the default.
  s.ShowScreenshot = ini.ReadBool("ShowScreenshot", false);
  // ReadBool sets no error code for text that is not an integer. The code is therefore nonzero
  // here only when no value was found.
  if (ini.ErrorCode() != 0) s.ShowScreenshot = d.ShowScreenshot;
  s.SoundFile = ini.ReadString("SoundFile", d.SoundFile);
  s.GIFOptColor = readRanged(ini, "GIFOptColor", d.GIFOptColor, 0, 3);
  s.GIFDithering = readRanged(ini, "GIFDithering", d.GIFDithering, 0, 6);
  s.JPEGComp = readRanged(ini, "JPEGComp", d.JPEGComp, 1, 100);
  s.FTP = ini.ReadBool("FTP", d.FTP);
  TFileUploadSettings& u = s.Upload;
  u.Domain = ini.ReadString("Domain", d.Upload.Domain);
  u.FTPUpload = ini.ReadBool("FTPUpload", d.Upload.FTPUpload);
  u.FTPServer = ini.ReadString("FTPServer", d.Upload.FTPServer);
  u.FTPUserName = ini.ReadString("FTPUserName", d.Upload.FTPUserName);
  u.FTPPassword = ini.ReadString("FTPPassword", d.Upload.FTPPassword);
  u.FTPPort = ini.ReadInteger("FTPPort", d.Upload.FTPPort);
  u.FTPPassive = ini.ReadBool("FTPPassive", d.Upload.FTPPassive);
  u.FTPDir = ini.ReadString("FTPDir", d.Upload.FTPDir);
  u.HTTPUploadScript = ini.ReadString("HTTPUploadScript", d.Upload.HTTPUploadScript);
  u.FTPTLS = readRanged(ini, "FTPTLS", d.Upload.FTPTLS, 0, 2);
  u.TrustedCertificates = net::parseTrustedCertificates(ini.ReadString("TrustedCertificates", ""));
  return s;
}

void SaveSettings(TTheIniFile& ini, const TSettings& s) {
  ini.setSection(kSection);
  ini.setOpen(true);
  // The open fails on a read-only file or one that cannot be created. Then nothing is written and
  // nothing is raised; the caller can only tell through Open().
  if (!ini.Open()) return;
  // Each write rereads and rewrites the whole file. A refused write throws, leaving the keys
  // before it written.
  ini.WriteInteger("HotKey1", s.HotKey1);
  ini.WriteInteger("HotKey2", s.HotKey2);
  ini.WriteInteger("HotKey3", s.HotKey3);
  ini.WriteBool("WaitTimeout", s.WaitTimeout);
  ini.WriteInteger("WaitTime", s.WaitTime);
  ini.WriteBool("MouseCursor", s.MouseCursor);
  ini.WriteString("SaveToFolder", s.SaveToFolder);
  ini.WriteInteger("SaveType", s.SaveType);
  ini.WriteInteger("LocalNum", s.LocalNum);
  ini.WriteBool("CopyScreenshotAsGif2Cllpbrd", s.CopyScreenshotAsGif2Cllpbrd);
  ini.WriteBool("ShowScreenshot", s.ShowScreenshot);
  ini.WriteString("SoundFile", s.SoundFile);
  ini.WriteInteger("GIFOptColor", s.GIFOptColor);
  ini.WriteInteger("GIFDithering", s.GIFDithering);
  ini.WriteInteger("JPEGComp", s.JPEGComp);
  ini.WriteBool("FTP", s.FTP);
  const TFileUploadSettings& u = s.Upload;
  ini.WriteString("Domain", u.Domain);
  ini.WriteBool("FTPUpload", u.FTPUpload);
  ini.WriteString("FTPServer", u.FTPServer);
  ini.WriteString("FTPUserName", u.FTPUserName);
  ini.WriteString("FTPPassword", u.FTPPassword);
  ini.WriteInteger("FTPPort", u.FTPPort);
  ini.WriteBool("FTPPassive", u.FTPPassive);
  ini.WriteString("FTPDir", u.FTPDir);
  ini.WriteString("HTTPUploadScript", u.HTTPUploadScript);
  ini.WriteInteger("FTPTLS", u.FTPTLS);
  ini.WriteString("TrustedCertificates", net::formatTrustedCertificates(u.TrustedCertificates));
}

}  // namespace klipora
