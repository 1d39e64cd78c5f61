/*
 * Turns exceptions and crashes into message boxes. currentExceptionText rethrows the exception
 * being handled to pick its text, so every caller must run inside a catch block. onTerminate gets
 * there by rethrowing std::current_exception first.
 */
#include "app/error_reporting.h"

#include <windows.h>

#include <cstdio>
#include <exception>
#include <string>

#include "app/message_box.h"
#include "base/error.h"
#include "base/strings.h"

namespace klipora {
namespace {

std::string currentExceptionText() {
  try {
    throw;
  } catch (const std::exception& e) {
    // klipora::Error is a std::exception: its text is already user-ready.
    return e.what();
  } catch (...) {
    return text::UnknownError;
  }
}

LONG WINAPI onUnhandledException(EXCEPTION_POINTERS* info) {
  char code[16];
  // Example: an exception code of 0x1F prints as 0x0000001F, eleven bytes including the null.
  std::snprintf(code, sizeof code, "0x%08lX",
                static_cast<unsigned long>(info->ExceptionRecord->ExceptionCode));
  ShowMessageBox(std::string(text::CrashBefore) + code + text::CrashAfter, "", mkError, btOK);
  // Running the handler ends the process without the system's crash dialog.
  return EXCEPTION_EXECUTE_HANDLER;
}

[[noreturn]] void onTerminate() {
  std::string message = text::UnknownError;
  if (std::exception_ptr pending = std::current_exception()) {
    try {
      std::rethrow_exception(pending);
    } catch (...) {
      message = currentExceptionText();
    }
  }
  ShowMessageBox(message + text::ProgramEnds, "", mkError, btOK);
  // ExitProcess never returns, which keeps the noreturn promise.
  ExitProcess(3);
}

}  // namespace

void showCurrentException() noexcept {
  try {
    ShowMessageBox(currentExceptionText(), "", mkError, btOK);
  } catch (...) {
    // Not even the message could be shown (out of memory): nothing else is left to try.
  }
}

void installCrashHandlers() {
  ui::setErrorReporter(showCurrentException);
  // Stops the system from showing its own error dialogs for critical errors and faults.
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
  SetUnhandledExceptionFilter(onUnhandledException);
  std::set_terminate(onTerminate);
}

}  // namespace klipora
