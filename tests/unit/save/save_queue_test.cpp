/*
 * Checks SaveQueue's ordering. A step started while another runs waits until that step ends, and
 * queued steps run in arrival order. busy() holds only while steps remain. A failing step still
 * lets the queued steps run before its exception reaches the caller, and the queue keeps working
 * afterwards.
 */
#include "imaging/save/save_queue.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace klipora::imaging {
namespace {

TEST(SaveQueue, AStepStartedInsideAnotherRunsAfterItInArrivalOrder) {
  SaveQueue queue;
  std::vector<std::string> log;
  queue.run([&] {
    log.push_back("first begins");
    // Hotkeys handled during the first step's waits.
    queue.run([&] { log.push_back("second"); });
    queue.run([&] {
      log.push_back("third begins");
      queue.run([&] { log.push_back("fourth"); });
      log.push_back("third ends");
    });
    EXPECT_TRUE(queue.busy());
    log.push_back("first ends");
  });
  EXPECT_FALSE(queue.busy());
  // The fourth step was queued while the third, itself a queued step, was running, so it runs only
  // after "third ends".
  EXPECT_EQ(log, (std::vector<std::string>{"first begins", "first ends", "second", "third begins",
                                           "third ends", "fourth"}));
}

TEST(SaveQueue, AFailingStepHoldsUpNothingAndItsErrorArrivesAtTheEnd) {
  SaveQueue queue;
  std::vector<std::string> log;
  EXPECT_THROW(queue.run([&] {
    queue.run([&] { log.push_back("waiting step"); });
    throw std::runtime_error("broken");
  }),
               std::runtime_error);
  EXPECT_EQ(log, std::vector<std::string>{"waiting step"});
  EXPECT_FALSE(queue.busy());
  queue.run([&] { log.push_back("later step"); });
  EXPECT_EQ(log.back(), "later step");
}

}  // namespace
}  // namespace klipora::imaging
