#pragma once
// FTP subcommands of kliptool.
#include "command.h"

namespace klipora::kliptool {

inline constexpr const char* kParseListingUsage = "parse-listing [--system TEXT]  < LIST lines";
// Every network command also takes the flags of tls_options.h.
inline constexpr const char* kFtpListUsage =
    "ftp-list ftp://USER:PASS@HOST:PORT/DIR [--active] [--tls 0|1|2] [--trust HOST=SHA256]";
inline constexpr const char* kFtpPutUsage =
    "ftp-put ftp://USER:PASS@HOST:PORT/DIR FILE [--name NAME] [--active] [--tls N] "
    "[--trust HOST=SHA256] [--accept-trust]";
inline constexpr const char* kFtpDeleteUsage =
    "ftp-delete ftp://USER:PASS@HOST:PORT/DIR/NAME [--active] [--tls N] [--trust HOST=SHA256]";

inline constexpr const char* kFtpBrowseUsage =
    "ftp-browse ftp://USER:PASS@HOST:PORT/DIR [--active] [enter:NAME|up|mkdir:TEXT|rmdir:NAME]...";
inline constexpr const char* kSettingsTestUsage =
    "settings-test --domain URL (--ftp ftp://USER:PASS@HOST:PORT/DIR [--active] | --script URL)"
    " [--tls N] [--trust HOST=SHA256]... [--accept-trust]";

int runParseListing(Args args);
int runFtpBrowse(Args args);
int runSettingsTest(Args args);
int runFtpList(Args args);
int runFtpPut(Args args);
int runFtpDelete(Args args);

}  // namespace klipora::kliptool
