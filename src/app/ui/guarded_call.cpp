/*
 * Keeps the process-wide error reporter in an atomic, so any thread reads it without a lock; with
 * none installed, reporting ends the program.
 */
#include "app/ui/guarded_call.h"

#include <atomic>
#include <exception>

namespace klipora::ui {
namespace {

std::atomic<ErrorReporter> installedReporter{nullptr};

}  // namespace

void setErrorReporter(ErrorReporter reporter) noexcept { installedReporter = reporter; }

void reportCurrentException() noexcept {
  if (const ErrorReporter reporter = installedReporter.load()) {
    reporter();
  } else {
    std::terminate();
  }
}

}  // namespace klipora::ui
