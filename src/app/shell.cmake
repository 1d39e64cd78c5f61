# Win32 shell: the window layer, message boxes, input query, widgets, single
# instance, error reporting and the main form. A library, so the e2e probe
# and the Wine tests link the same code as Klipora.exe.
klipora_add_library(klipora_app_shell
  ui/application.cpp
  ui/buttons.cpp
  ui/combo_box.cpp
  ui/common_dialogs.cpp
  ui/control.cpp
  ui/dialog.cpp
  ui/dpi.cpp
  ui/edits.cpp
  ui/guarded_call.cpp
  ui/hotkey_edit.cpp
  ui/label.cpp
  ui/list_view.cpp
  ui/modal_loop.cpp
  ui/ranges.cpp
  ui/scroll_area.cpp
  ui/tab_control.cpp
  ui/toolbar.cpp
  ui/tooltip.cpp
  ui/wide_text.cpp
  ui/window.cpp
  autostart.cpp
  browser_image_list.cpp
  capture_workflow.cpp
  error_reporting.cpp
  form_message_boxes.cpp
  ftp_browser_dialog.cpp
  hotkeys.cpp
  http_label.cpp
  info_strip.cpp
  input_query.cpp
  input_query_layout.cpp
  link_cursor.cpp
  main_form.cpp
  main_form_config.cpp
  main_form_controls.cpp
  main_form_settings.cpp
  main_form_upload.cpp
  menu_pictures.cpp
  message_box.cpp
  module_paths.cpp
  single_instance.cpp
  speed_button.cpp
  tray_icon.cpp
  upload_dialog.cpp
  windows_version.cpp)
target_link_libraries(klipora_app_shell PUBLIC
  klipora_app_core klipora_capture klipora_save klipora_upload_forms comctl32 comdlg32 shell32
  ole32 version winmm advapi32 gdi32 user32)

add_executable(Klipora WIN32 main.cpp "${PROJECT_SOURCE_DIR}/resources/klipora.rc")
target_link_options(Klipora PRIVATE -municode)
target_link_libraries(Klipora PRIVATE klipora_app_shell)
