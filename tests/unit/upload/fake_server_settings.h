#pragma once
// Upload settings for the scripted fake servers on 127.0.0.1, and the
// settings test's file as it must arrive.
#include <cstdint>
#include <string>

#include "upload/ftp_upload_class.h"

namespace klipora::upload::testing {

// Three lines of PHP, 27 bytes.
inline const std::string kTestText = "<?php\r\n print \"Test\";\r\n?>\r\n";

inline TFileUploadSettings ftpSettings(std::uint16_t port, const std::string& dir = "") {
  TFileUploadSettings settings;
  settings.FTPUpload = true;
  settings.FTPServer = "127.0.0.1";
  settings.FTPPort = port;
  settings.FTPUserName = "user";
  settings.FTPPassword = "secret";
  settings.FTPPassive = true;
  settings.FTPDir = dir;
  settings.FTPTLS = 0;  // the scripted server speaks plain FTP
  return settings;
}

}  // namespace klipora::upload::testing
