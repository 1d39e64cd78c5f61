// TMain's upload engine: made at the end of FormCreate, handed to the save
// pipeline, ended with the form.
#include "app/main_form.h"
#include "app/message_box.h"
#include "app/ui/application.h"
#include "app/upload_dialog.h"

namespace klipora {
namespace {

// The engine's messages are error boxes with the kind's own caption.
class MessageBoxUploadMessages : public upload::UploadMessages {
 public:
  void showUploadError(const std::string& text) override {
    ShowMessageBox(text, "", mkError, btOK);
  }
};

MessageBoxUploadMessages uploadMessages;

}  // namespace

void TMain::createUploadEngine() {
  uploadEngine_ = std::make_unique<upload::TFTPUploadClass>(
      uploadMessages, &ui::Application::instance().messagePump());
  if (captureWorkflow_) captureWorkflow_->savePipeline().setUploadEngine(uploadEngine_.get());
}

void TMain::FTPBtnClick() {
  // The values act on the next capture at once; they reach the settings
  // file with the next "Speichern".
  editUploadSettings(hwnd(), settings_.Upload);
}

void TMain::destroyUploadEngine() {
  // "Beenden" chosen while a capture is being saved (its waits handle the
  // tray menu) must not pull the engine from under that upload: the form's
  // destructor ends it once the upload has returned.
  if (captureWorkflow_ && captureWorkflow_->savePipeline().busy()) return;
  if (captureWorkflow_) captureWorkflow_->savePipeline().setUploadEngine(nullptr);
  uploadEngine_.reset();
}

}  // namespace klipora
