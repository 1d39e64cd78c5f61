#pragma once
// The one place where an error that no command handled reaches the user:
// the window layer's guardedCall hands it here, and it becomes a message box.
#include "app/ui/guarded_call.h"

namespace klipora {

using ui::guardedCall;

// Shows the exception being handled (call only inside a catch block):
// klipora::Error and std::exception with their own text, anything else with
// a generic German sentence.
void showCurrentException() noexcept;

// Makes showCurrentException the window layer's error reporter, and installs
// the last resort for crashes and for exceptions that escape where nothing
// can catch them: a message box instead of the platform's crash dialog,
// then the process ends.
void installCrashHandlers();

}  // namespace klipora
