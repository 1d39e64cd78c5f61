// Program entry: the single-instance check first, then module set-up, the
// hidden main form and the message loop.
#include <windows.h>

#include "app/error_reporting.h"
#include "app/link_cursor.h"
#include "app/main_form.h"
#include "app/single_instance.h"
#include "app/ui/application.h"
#include "appcore/tools.h"
#include "base/strings.h"
#include "viewer/screenshot_windows.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  klipora::CheckSingleInstance();
  klipora::installCrashHandlers();
  klipora::LowerCaseTable();
  klipora::loadLinkCursor(instance);

  klipora::ui::Application& application = klipora::ui::Application::instance();
  application.setTitle(klipora::text::AppTitle);
  application.registerMessagePump();
  return klipora::guardedCall(
      [&] {
        klipora::TMain mainForm;
        // Before the main form goes: the windows it owns go first.
        klipora::viewer::ScreenshotWindows screenshots(mainForm.hwnd(), mainForm.settings(),
                                                       mainForm.infoStripActions());
        mainForm.setScreenshotWindowOpener(
            [&screenshots](const std::string& label, const std::string& picturePath, bool saved) {
              screenshots.ShowScreenshotWindow(label, picturePath, saved);
            });
        return application.run();
      },
      1);
}
