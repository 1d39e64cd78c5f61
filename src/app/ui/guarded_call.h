#pragma once
// Every window procedure and message filter runs its handler through
// guardedCall, so an error that no command handled reaches the user and the
// program keeps running. How it is shown is the application's business: it
// installs the reporter at start.
#include <utility>

namespace klipora::ui {

// Shows the exception being handled; called only inside a catch block.
using ErrorReporter = void (*)() noexcept;

void setErrorReporter(ErrorReporter reporter) noexcept;

// Hands the exception being handled to the reporter. Without one nothing
// could tell the user, so the program ends rather than let it pass silently.
void reportCurrentException() noexcept;

// Runs fn(); an exception it throws is reported and `fallback` returned.
template <typename Fn, typename Result>
Result guardedCall(Fn&& fn, Result fallback) noexcept {
  try {
    return std::forward<Fn>(fn)();
  } catch (...) {
    reportCurrentException();
    return fallback;
  }
}

template <typename Fn>
void guardedCall(Fn&& fn) noexcept {
  try {
    std::forward<Fn>(fn)();
  } catch (...) {
    reportCurrentException();
  }
}

}  // namespace klipora::ui
