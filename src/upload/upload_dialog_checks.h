#pragma once
// The upload dialog's rules, free of any window: what each field holds after
// the user leaves it and what is said then, whether the form is complete
// enough to test or browse, and where Enter moves the focus.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "upload/form_messages.h"
#include "upload/upload_settings.h"

namespace klipora::upload {

struct FieldCheck {
  std::string text;  // what the edit holds afterwards
  std::optional<FormMessage> message;
  bool keepFocus = false;  // the focus goes back into the edit
};

// The public web address: blanks removed, "/" appended; it must name the
// scheme, and the focus stays until it does.
FieldCheck checkDomain(std::string_view text);
// The upload script's address: blanks removed (unless nothing else is
// left); it must name the scheme, and the focus stays until it does.
FieldCheck checkUploadScript(std::string_view text);
// Trimmed; a server name with a scheme only draws a warning, and only while
// the dialog is visible.
FieldCheck checkFtpServer(std::string_view text, bool dialogVisible);
// Trimmed; a scheme or a backslash only draws a warning while visible.
FieldCheck checkFtpDir(std::string_view text, bool dialogVisible);

// What stops the settings test before it connects anywhere: in FTP mode
// server, user, password, directory and domain are needed, in script mode
// the script's address and the domain.
std::optional<FormMessage> missingForTest(const TFileUploadSettings& settings);
// What stops the directory browser before it connects.
std::optional<FormMessage> missingForBrowse(std::string_view server, std::string_view user,
                                            std::string_view password);

// One control of the dialog's tab order as Enter sees it. A radio button
// is a tab stop only while it is selected.
struct TabOrderEntry {
  bool enabled = true;
  bool tabStop = true;
};

// Enter moves on: the next enabled tab stop after `current`, wrapping
// around; `current` itself when there is no other.
std::size_t nextOnEnter(std::span<const TabOrderEntry> order, std::size_t current);

}  // namespace klipora::upload
