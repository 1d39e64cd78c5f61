#include "imaging/save/save_capture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <vector>

#include "imaging/image_format.h"
#include "support/test_files.h"
#include "support/tmpfs_mount.h"

namespace klipora::imaging {
namespace {

// Records every platform action in the order the pipeline asked for it.
class RecordingActions : public SaveActions {
 public:
  void playSound(const std::string& file) override { log.push_back("sound " + file); }
  void showSaveError(const std::string& text) override { log.push_back("error " + text); }
  void showScreenshotWindow(const std::string& label, const std::string& picture,
                            bool saved) override {
    log.push_back("window [" + label + "] [" + picture + "] " + (saved ? "saved" : "unsaved"));
  }
  std::vector<std::string> log;
};

std::unique_ptr<Bitmap> smallCapture() {
  auto bitmap = std::make_unique<Bitmap>(3, 2, 24);
  bitmap->row(0)[0] = 0xFF;
  return bitmap;
}

class SaveCaptureTest : public testing::TempDirTest {
 protected:
  TSettings settings() const {
    TSettings s;
    s.SaveType = ifBMP;
    s.SoundFile = "klick.wav";
    return s;
  }
  RecordingActions actions;
};

TEST_F(SaveCaptureTest, EmptyCaptureDoesNothingAtAll) {
  std::unique_ptr<Bitmap> none;
  TSettings s = settings();
  s.SaveToFolder = path("shots");
  SaveCapture(none, s, actions);
  EXPECT_TRUE(actions.log.empty());
  EXPECT_FALSE(std::filesystem::exists(path("shots")));
}

TEST_F(SaveCaptureTest, WithoutFolderTheCallerKeepsTheCaptureAndTheWindowIsUnsaved) {
  auto capture = smallCapture();
  SaveCapture(capture, settings(), actions);
  EXPECT_NE(capture, nullptr);
  EXPECT_EQ(actions.log, (std::vector<std::string>{"sound klick.wav", "window [] [] unsaved"}));
}

TEST_F(SaveCaptureTest, CreatesTheFolderAndWritesTheNextNumberedFile) {
  for (const std::string& folder : {path("a/b/c"), path("a/b/c") + "\\"}) {
    auto capture = smallCapture();
    TSettings s = settings();
    s.SaveToFolder = folder;
    s.LocalNum = 3;
    SaveCapture(capture, s, actions);
    EXPECT_EQ(capture, nullptr);
  }
  const std::string first = path("a/b/c") + "\\image001.bmp";
  const std::string second = path("a/b/c") + "\\image002.bmp";
  EXPECT_EQ(actions.log, (std::vector<std::string>{
                             "sound klick.wav", "window [" + first + "] [" + first + "] saved",
                             "sound klick.wav", "window [" + second + "] [" + second + "] saved"}));
  const auto bytes = get(path("a/b/c/image002.bmp"));
  ASSERT_TRUE(bytes.has_value());
  EXPECT_EQ(bytes->substr(0, 2), "BM");
}

TEST_F(SaveCaptureTest, AFailedWriteIsReportedReleasesTheCaptureAndOpensUnsaved) {
  put(path("taken"), "a file where the folder should be");
  auto capture = smallCapture();
  TSettings s = settings();
  s.SaveToFolder = path("taken");
  s.SoundFile.clear();
  SaveCapture(capture, s, actions);
  EXPECT_EQ(capture, nullptr);
  EXPECT_EQ(actions.log, (std::vector<std::string>{"error Konnte Datei " + path("taken") +
                                                       "\\image0001.bmp nicht speichern!",
                                                   "window [] [] unsaved"}));
  EXPECT_EQ(get(path("taken")), "a file where the folder should be");
}

TEST_F(SaveCaptureTest, UploadTargetSkipsTheLocalBranch) {
  auto capture = smallCapture();
  TSettings s = settings();
  s.SaveToFolder = path("shots");
  s.FTP = true;
  s.ShowScreenshot = false;
  SaveCapture(capture, s, actions);
  EXPECT_FALSE(std::filesystem::exists(path("shots")));
  EXPECT_EQ(actions.log, (std::vector<std::string>{"sound klick.wav"}));
}

// Bad targets and bad captures: the pipeline's message names the file, the
// folder holds nothing that looks like a saved image, the capture is gone
// and the window opens unsaved on the clipboard copy.
class SaveCaptureFailureTest : public SaveCaptureTest {
 protected:
  void SetUp() override {
    SaveCaptureTest::SetUp();
    folder = path("shots");
    std::filesystem::create_directory(folder);
  }

  void saveAndExpectFailure(std::unique_ptr<Bitmap> capture, ImageFormat format) {
    TSettings s = settings();
    s.SoundFile.clear();
    s.SaveToFolder = folder;
    s.SaveType = format;
    actions.log.clear();
    SaveCapture(capture, s, actions);
    EXPECT_EQ(capture, nullptr);
    EXPECT_EQ(actions.log,
              (std::vector<std::string>{"error Konnte Datei " + folder + "\\image0001" +
                                            std::string(extensionOf(format)) + " nicht speichern!",
                                        "window [] [] unsaved"}));
  }

  std::vector<std::string> regularFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      if (!entry.is_directory()) names.push_back(entry.path().filename().string());
    }
    return names;
  }

  std::string folder;
};

TEST_F(SaveCaptureFailureTest, EmptyCapturesAreRefusedBeforeAFileIsMade) {
  for (const auto& [width, height] : {std::pair{0, 4}, std::pair{4, 0}}) {
    SCOPED_TRACE(::testing::Message() << width << " x " << height);
    saveAndExpectFailure(std::make_unique<Bitmap>(width, height, 24), ifPNG);
    EXPECT_TRUE(regularFiles().empty());
  }
}

TEST_F(SaveCaptureFailureTest, ANameTakenByAFolderStaysAFolder) {
  std::filesystem::create_directory(folder + "/image0001.bmp");
  put(folder + "/image0001.bmp/inside.txt", "kept");
  saveAndExpectFailure(smallCapture(), ifBMP);
  EXPECT_TRUE(regularFiles().empty());
  EXPECT_EQ(get(folder + "/image0001.bmp/inside.txt"), "kept");
}

TEST_F(SaveCaptureFailureTest, AnUnwritableFolderIsReported) {
  // Root writes through file permissions, so a read-only file system stands
  // in for them where it can be mounted.
  testing::TmpfsMount readOnly(folder, "size=64k", testing::TmpfsMount::readOnly);
  if (!readOnly.mounted()) makeReadOnly(folder);
  if (::access(folder.c_str(), W_OK) == 0) {
    GTEST_SKIP() << "the folder stays writable: running as root and " << readOnly.failure();
  }
  saveAndExpectFailure(smallCapture(), ifTIFF);
  EXPECT_TRUE(regularFiles().empty());
}

TEST_F(SaveCaptureFailureTest, AFullDiskLeavesNoPartialFileInAnyFormat) {
  const testing::TmpfsMount disk(folder, "size=64k");
  if (!disk.mounted()) GTEST_SKIP() << disk.failure();
  // Noise compresses badly: every format needs more than the disk holds.
  std::mt19937 random(11);
  for (const ImageFormat format : {ifGIF, ifJPEG, ifBMP, ifPNG, ifTIFF}) {
    SCOPED_TRACE(static_cast<int>(format));
    auto capture = std::make_unique<Bitmap>(400, 300, 24);
    for (int y = 0; y < capture->height(); ++y) {
      for (std::size_t x = 0; x < capture->stride(); ++x) {
        capture->row(y)[x] = static_cast<std::uint8_t>(random());
      }
    }
    saveAndExpectFailure(std::move(capture), format);
    EXPECT_TRUE(regularFiles().empty());
  }
}

}  // namespace
}  // namespace klipora::imaging
