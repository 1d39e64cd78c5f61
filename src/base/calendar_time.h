#pragma once
// The calendar fields of a moment, through the thread-safe conversions each
// platform offers under its own name.
#include <ctime>

namespace klipora {

inline std::tm utcCalendarTime(std::time_t moment) {
  std::tm parts{};
#ifdef _WIN32
  gmtime_s(&parts, &moment);
#else
  gmtime_r(&moment, &parts);
#endif
  return parts;
}

inline std::tm localCalendarTime(std::time_t moment) {
  std::tm parts{};
#ifdef _WIN32
  localtime_s(&parts, &moment);
#else
  localtime_r(&moment, &parts);
#endif
  return parts;
}

}  // namespace klipora
