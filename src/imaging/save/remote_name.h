#pragma once
// The running number of an upload: the first "image<n>" that the public web
// address does not serve yet.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "upload/net/http_probe.h"

namespace klipora::upload {
class TFTPUploadClass;
}

namespace klipora::imaging {

// Beyond this many taken numbers the search stops and says so; one probe
// per number makes larger folders unusable anyway.
inline constexpr std::int64_t kMaxRemoteNumber = 10000;

// Asks whether a URL is served; for an unreachable one `why` gets the error.
using UrlProbe = std::function<net::UrlState(const std::string& url, std::string* why)>;

// The first free name under `domain`, gaps included. Raises klipora::Error
// with the message for the user when the domain cannot be reached, serves
// names that cannot exist (so every number would look taken), or has every
// number up to kMaxRemoteNumber taken: no number can be trusted then, and
// uploading under a guessed one could overwrite an earlier capture.
std::string findFreeRemoteName(const std::string& domain, std::string_view extension, int digits,
                               const UrlProbe& probe);

// The same through the engine's HTTP client, under its Settings.Domain.
std::string NextRemoteName(upload::TFTPUploadClass& engine, std::string_view extension, int digits);

}  // namespace klipora::imaging
