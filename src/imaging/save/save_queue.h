#pragma once
// Save steps one after the other. Network waits and message boxes inside a
// step keep the message loop running, so a hotkey can start another save in
// the middle of one; that save waits here until the running step and every
// step before it are done, so two never share the upload connection or pick
// the same number. Nothing is dropped.
#include <deque>
#include <functional>

namespace klipora::imaging {

class SaveQueue {
 public:
  // Runs `step` now, or, while a step runs, after it and the others waiting.
  // A failing step does not hold up the rest; its error is raised once all
  // have run.
  void run(std::function<void()> step);
  bool busy() const { return running_; }

 private:
  bool running_ = false;
  std::deque<std::function<void()>> waiting_;
};

}  // namespace klipora::imaging
