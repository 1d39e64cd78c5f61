/*
 * Chooses the remote name of an upload by probing the public URL of each numbered name from 1
 * upward and taking the first one the server reports missing. When number 1 is found taken, one
 * random name that no upload gets is probed as well: if that too is served, the server answers
 * everything and no number can be judged. A server out of reach, or every number up to
 * kMaxRemoteNumber taken, ends the search with an Error carrying the message for the user.
 */
#include "imaging/save/remote_name.h"

#include <random>

#include "base/error.h"
#include "base/strings.h"
#include "imaging/save/file_naming.h"
#include "upload/ftp_upload_class.h"

namespace klipora::imaging {
namespace {

// A name no upload ever gets, different each time, to catch servers that
// answer every address with success.
std::string nameThatCannotExist(std::string_view extension) {
  // A new random_device per call, so each check probes a different name.
  std::random_device source;
  std::uniform_int_distribution<unsigned> digit(0, 15);
  std::string name = "image-klipora-check-";
  // Each draw of 0 to 15 indexes the 16 hex characters, giving 16 random hex digits.
  for (int i = 0; i < 16; ++i) name += "0123456789abcdef"[digit(source)];
  return name + std::string(extension);
}

[[noreturn]] void unreachable(const std::string& domain, const std::string& why) {
  throw Error(std::string(text::DomainUnreachableBefore) + domain + text::DomainUnreachableAfter +
              why + text::NotUploadedKeptOnClipboard);
}

// Asks about one URL; a server out of reach ends the search.
bool served(const std::string& domain, const std::string& url, const UrlProbe& probe) {
  std::string why;
  // The probe fills why only when it reports the server unreachable.
  switch (probe(url, &why)) {
    case net::UrlState::exists:
      return true;
    case net::UrlState::missing:
      return false;
    case net::UrlState::unreachable:
      break;
  }
  // Reached for an unreachable server and for any state the switch does not list.
  unreachable(domain, why);
}

}  // namespace

std::string findFreeRemoteName(const std::string& domain, std::string_view extension, int digits,
                               const UrlProbe& probe) {
  // Counting from 1 refills gaps: with 1 and 3 taken, the result is 2.
  for (std::int64_t number = 1; number <= kMaxRemoteNumber; ++number) {
    std::string name = numberedName(number, digits, extension);
    // The name is appended to the domain with no separator added.
    if (!served(domain, domain + name, probe)) return name;
    // The check runs once, and only when number 1 is taken; a free number 1 is returned without
    // it.
    if (number == 1 && served(domain, domain + nameThatCannotExist(extension), probe)) {
      throw Error(std::string(text::DomainAnswersEverythingBefore) + domain +
                  text::DomainAnswersEverythingAfter + text::NotUploadedKeptOnClipboard);
    }
  }
  // Reached only after every number up to kMaxRemoteNumber was reported served.
  throw Error(std::string(text::NoFreeNumberBefore) + domain + text::NoFreeNumberMiddle +
              std::to_string(kMaxRemoteNumber) + text::NoFreeNumberAfter +
              text::NotUploadedKeptOnClipboard);
}

std::string NextRemoteName(upload::TFTPUploadClass& engine, std::string_view extension,
                           int digits) {
  // The probe captures the engine by reference and reads its Domain setting once, when the search
  // starts.
  return findFreeRemoteName(
      engine.Settings.Domain, extension, digits,
      [&](const std::string& url, std::string* why) { return engine.ProbeURL(url, why); });
}

}  // namespace klipora::imaging
