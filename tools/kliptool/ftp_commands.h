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

int runParseListing(Args args);
int runFtpList(Args args);
int runFtpPut(Args args);
int runFtpDelete(Args args);

}  // namespace klipora::kliptool
