/*
 * Runs queued steps in arrival order from the outermost call only; calls made during a step just
 * enqueue, and the first error is rethrown after the queue drains.
 */
#include "imaging/save/save_queue.h"

#include <exception>

namespace klipora::imaging {

void SaveQueue::run(std::function<void()> step) {
  waiting_.push_back(std::move(step));
  if (running_) return;
  running_ = true;
  std::exception_ptr firstError;
  while (!waiting_.empty()) {
    const std::function<void()> next = std::move(waiting_.front());
    waiting_.pop_front();
    try {
      next();
    } catch (...) {
      if (!firstError) firstError = std::current_exception();
    }
  }
  running_ = false;
  if (firstError) std::rethrow_exception(firstError);
}

}  // namespace klipora::imaging
