/*
 * Decides whether a URL answers. probeUrl tries HEAD and repeats the request as GET only for the
 * statuses retryWithGet names, then maps the outcome to a UrlState. urlExists reduces that to yes
 * or no.
 */
#include "upload/net/http_probe.h"

#include "upload/net/http_client.h"

namespace klipora::net {
namespace {

bool retryWithGet(int status) { return status == 400 || status == 415 || status >= 500; }

UrlState unreachable(const Error& error, std::string* why) {
  if (why) *why = error.what();
  return UrlState::unreachable;
}

// Negative statuses come from failures such as too many redirects or a status line without a code.
UrlState judgeFailure(const HttpError& error, std::string* why) {
  // A status line without a code is no HTTP answer.
  return error.status() < 0 ? unreachable(error, why) : UrlState::missing;
}

}  // namespace

UrlState probeUrl(THttpClient& client, const std::string& url, std::string* why) {
  try {
    client.head(url);
    return UrlState::exists;
  } catch (const HttpError& error) {
    // Errors other than HttpError, such as connection failures, are not retried with GET.
    if (!retryWithGet(error.status())) return judgeFailure(error, why);
  } catch (const Error& error) {
    return unreachable(error, why);
  }
  try {
    client.getDiscardingBody(url);
    return UrlState::exists;
  } catch (const HttpError& error) {
    return judgeFailure(error, why);
  } catch (const Error& error) {
    return unreachable(error, why);
  }
}

bool urlExists(THttpClient& client, const std::string& url) {
  return probeUrl(client, url) == UrlState::exists;
}

}  // namespace klipora::net
