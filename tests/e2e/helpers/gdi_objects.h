#pragma once
// How many GDI objects a process holds. Wine's GetGuiResources answers 0;
// Wine keeps the GDI handle table in the process and publishes it in the
// process environment block, as Windows does, so it is read and its entries
// in use (non-zero type) counted.
#include <windows.h>
// After windows.h, whose types it uses.
#include <winternl.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace klipora::uihelper {

inline std::optional<std::size_t> gdiObjectsOf(HANDLE process) {
  if (const DWORD count = GetGuiResources(process, GR_GDIOBJECTS)) return count;
  struct HandleEntry {
    std::uint64_t object;
    std::uint32_t owner;
    std::uint16_t unique;
    std::uint8_t type;
    std::uint8_t flags;
    std::uint64_t user;
  };
  static_assert(sizeof(HandleEntry) == 24);
  constexpr std::size_t kPebGdiSharedHandleTable = 0xF8;
  constexpr std::size_t kEntries = 0x10000;

  using QueryProcess = LONG(NTAPI*)(HANDLE, PROCESSINFOCLASS, PVOID, ULONG, PULONG);
  const auto query = reinterpret_cast<QueryProcess>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationProcess")));
  PROCESS_BASIC_INFORMATION basic{};
  if (!query || query(process, ProcessBasicInformation, &basic, sizeof basic, nullptr) != 0) {
    return std::nullopt;
  }
  std::uint64_t tableAt = 0;
  const auto* peb = static_cast<const std::uint8_t*>(static_cast<void*>(basic.PebBaseAddress));
  std::vector<HandleEntry> table(kEntries);
  if (!ReadProcessMemory(process, peb + kPebGdiSharedHandleTable, &tableAt, sizeof tableAt,
                         nullptr) ||
      !tableAt ||
      !ReadProcessMemory(process, reinterpret_cast<const void*>(tableAt), table.data(),
                         table.size() * sizeof(HandleEntry), nullptr)) {
    return std::nullopt;
  }
  std::size_t live = 0;
  for (const HandleEntry& entry : table) live += entry.type != 0 ? 1 : 0;
  return live;
}

}  // namespace klipora::uihelper
