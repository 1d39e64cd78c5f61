#pragma once
// The upload settings as one value record: copied, never shared, into the
// upload engine and the upload dialog.
#include <string>

#include "upload/net/trusted_certificates.h"

namespace klipora {

struct TFileUploadSettings {
  std::string Domain;
  bool FTPUpload = true;
  std::string FTPServer;
  std::string FTPUserName;
  std::string FTPPassword;
  int FTPPort = 21;
  bool FTPPassive = true;
  std::string FTPDir;
  std::string HTTPUploadScript;
  // FTPS: 0 never, 1 when the server offers it, 2 required.
  int FTPTLS = 1;
  // Server certificates the user chose to trust, by host.
  net::TrustedCertificates TrustedCertificates;

  bool operator==(const TFileUploadSettings&) const = default;
};

}  // namespace klipora
