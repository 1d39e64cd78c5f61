#include "imaging/save/remote_name.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "base/error.h"

namespace klipora::imaging {
namespace {

using net::UrlState;

const std::string kDomain = "http://example.org/shots/";
const std::string kNotUploaded =
    "\r\rDer Screenshot wurde nicht hochgeladen, er befindet sich weiterhin in der "
    "Zwischenablage.";

// A web server in memory: the names it serves, the name it cannot be asked
// for (out of reach from there on), and every URL it was asked about.
struct FakeSite {
  std::set<std::string> served;
  bool servesEverything = false;
  bool servesEveryImageNumber = false;
  std::string unreachableFrom;
  std::vector<std::string> asked;

  UrlState operator()(const std::string& url, std::string* why) {
    asked.push_back(url);
    const std::string name = url.substr(kDomain.size());
    const bool numbered = name.find("klipora") == std::string::npos;
    if (!unreachableFrom.empty() && name >= unreachableFrom) {
      *why = "Socket Error # 10061\r\nConnection refused.";
      return UrlState::unreachable;
    }
    if (servesEverything || (servesEveryImageNumber && numbered) || served.count(name)) {
      return UrlState::exists;
    }
    return UrlState::missing;
  }
};

std::string outcome(FakeSite& site, int digits = 4) {
  try {
    return findFreeRemoteName(
        kDomain, ".png", digits,
        [&](const std::string& url, std::string* why) { return site(url, why); });
  } catch (const Error& error) {
    return error.what();
  }
}

TEST(NextRemoteName, FirstFreeNumberGapsIncluded) {
  FakeSite fresh;
  EXPECT_EQ(outcome(fresh), "image0001.png");
  EXPECT_EQ(fresh.asked, std::vector<std::string>{kDomain + "image0001.png"});

  FakeSite gaps;
  gaps.served = {"image1.png", "image2.png", "image4.png"};
  EXPECT_EQ(outcome(gaps, 1), "image3.png");
  // Once the first number is taken, a name that cannot exist is asked about
  // too; it is missing, so the answers can be trusted.
  ASSERT_EQ(gaps.asked.size(), 4u);
  EXPECT_EQ(gaps.asked[1].rfind(kDomain + "image-klipora-check-", 0), 0u);
  EXPECT_EQ(gaps.asked[1].substr(gaps.asked[1].size() - 4), ".png");
  EXPECT_EQ(gaps.asked[3], kDomain + "image3.png");
}

TEST(NextRemoteName, NoNumberIsGuessedWhenTheAnswersCannotBeTrusted) {
  struct Case {
    std::function<void(FakeSite&)> site;
    std::string message;
    std::size_t probes;
  };
  const std::string unreachable = "Die Domain \"" + kDomain +
                                  "\" ist nicht erreichbar, daher lässt sich keine freie "
                                  "Dateinummer ermitteln:\r\rSocket Error # 10061\r\nConnection "
                                  "refused." +
                                  kNotUploaded;
  const Case cases[] = {
      // No web server at all: number 1 would be overwritten by every upload.
      {[](FakeSite& site) { site.unreachableFrom = "image0001.png"; }, unreachable, 1},
      // Out of reach in the middle of the search.
      {[](FakeSite& site) {
         site.served = {"image0001.png", "image0002.png"};
         site.unreachableFrom = "image0003.png";
       },
       unreachable, 4},
      // A "soft 404": every address answers with success.
      {[](FakeSite& site) { site.servesEverything = true; },
       "Der Webserver der Domain \"" + kDomain +
           "\" meldet auch nicht vorhandene Dateien als vorhanden, daher lässt sich keine freie "
           "Dateinummer ermitteln. Prüfen Sie die Domain in den Upload-Einstellungen." +
           kNotUploaded,
       2},
      // Every number taken, up to the bound.
      {[](FakeSite& site) { site.servesEveryImageNumber = true; },
       "Unter der Domain \"" + kDomain +
           "\" sind alle Dateinummern bis 10000 belegt. Wählen Sie in den Upload-Einstellungen "
           "ein anderes Verzeichnis." +
           kNotUploaded,
       10001},
  };
  for (const auto& c : cases) {
    FakeSite site;
    c.site(site);
    EXPECT_EQ(outcome(site), c.message);
    EXPECT_EQ(site.asked.size(), c.probes);
  }
}

}  // namespace
}  // namespace klipora::imaging
