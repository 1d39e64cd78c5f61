#pragma once
// Starting Klipora with Windows: the value "Klipora" under the per-user Run
// key, pointing at the running executable.
#include <string>

namespace klipora {

// The Run value this executable writes (short folder, long file name,
// upper case).
std::string AutostartPath();

// True when the Run value exists and names this executable.
bool IsAutostartEnabled();

// Writes the Run value (on) or removes it (off). An entry that points at
// another executable is left alone when switching off. Refusals are shown
// as messages; a key that cannot be opened changes nothing and shows nothing.
void SetAutostart(bool on);

}  // namespace klipora
