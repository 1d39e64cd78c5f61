/*
 * Keeps cookies from Set-Cookie headers and builds the Cookie header for a host. store parses the
 * name=value pair and the Domain and Max-Age attributes. It replaces any cookie with the same name
 * and domain, and drops expired ones. headerFor joins the cookies that match the host. Host names
 * are compared in lower case.
 */
#include "upload/net/http_cookies.h"

#include <algorithm>

#include "base/ascii.h"

namespace klipora::net {
namespace {

// A server cannot grow the jar without bound.
constexpr std::size_t kMaxCookies = 64;
constexpr std::size_t kMaxCookieSize = 4096;

using ascii::lowerCase;
using ascii::trim;

bool domainMatches(const std::string& host, const std::string& domain) {
  return host == domain || (host.size() > domain.size() && host.ends_with(domain) &&
                            host[host.size() - domain.size() - 1] == '.');
}

}  // namespace

void CookieJar::store(std::string_view host, std::string_view setCookie) {
  // An oversized Set-Cookie, one without '=' in its first part, or one with an empty name is
  // silently ignored.
  if (setCookie.size() > kMaxCookieSize) return;
  const std::string requestHost = lowerCase(host);
  std::string_view rest = setCookie;
  const auto firstEnd = rest.find(';');
  const std::string_view pair = rest.substr(0, firstEnd);
  rest = firstEnd == std::string_view::npos ? std::string_view() : rest.substr(firstEnd + 1);
  const auto equals = pair.find('=');
  if (equals == std::string_view::npos) return;

  // Without a Domain attribute, the cookie belongs to the requesting host alone (hostOnly).
  Cookie cookie{requestHost, true, std::string(trim(pair.substr(0, equals))),
                std::string(trim(pair.substr(equals + 1)))};
  if (cookie.name.empty()) return;
  bool expired = false;
  while (!rest.empty()) {
    const auto end = rest.find(';');
    const std::string_view attribute = trim(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    const auto eq = attribute.find('=');
    const std::string key = lowerCase(trim(attribute.substr(0, eq)));
    const std::string_view value =
        eq == std::string_view::npos ? std::string_view() : trim(attribute.substr(eq + 1));
    if (key == "domain" && !value.empty()) {
      std::string domain = lowerCase(value);
      // ".Example.com" becomes "example.com".
      if (domain.front() == '.') domain.erase(0, 1);
      // A host may set cookies for itself and its parent domains only.
      if (!domainMatches(requestHost, domain)) return;
      cookie.domain = domain;
      cookie.hostOnly = false;
    } else if (key == "max-age") {
      // Only a negative Max-Age or exactly "0" expires the cookie. No expiry time is kept, and
      // attributes other than Domain and Max-Age are ignored.
      expired = !value.empty() && (value.front() == '-' || value == "0");
    }
  }

  const auto same = std::find_if(cookies_.begin(), cookies_.end(), [&](const Cookie& c) {
    return c.name == cookie.name && c.domain == cookie.domain;
  });
  // The old cookie is removed first, so an expired Set-Cookie deletes it and a replacement never
  // needs a free slot. With 64 other cookies stored, a new one is dropped.
  if (same != cookies_.end()) cookies_.erase(same);
  if (expired || cookies_.size() >= kMaxCookies) return;
  cookies_.push_back(std::move(cookie));
}

std::string CookieJar::headerFor(std::string_view host) const {
  const std::string requestHost = lowerCase(host);
  std::string header;
  for (const auto& cookie : cookies_) {
    const bool applies =
        cookie.hostOnly ? requestHost == cookie.domain : domainMatches(requestHost, cookie.domain);
    if (!applies) continue;
    if (!header.empty()) header += "; ";
    // Pairs appear in storage order, separated by "; ".
    header += cookie.name + "=" + cookie.value;
  }
  return header;
}

}  // namespace klipora::net
