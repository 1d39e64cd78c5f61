#pragma once
// The settings a save of one capture uses, as the save pipeline takes them.
#include "appcore/settings.h"
#include "imaging/save/save_options.h"

namespace klipora {

imaging::SaveOptions saveOptionsFrom(const TSettings& settings);
// The format and the GIF and JPEG settings alone.
imaging::EncodeOptions encodeOptionsFrom(const TSettings& settings);

}  // namespace klipora
