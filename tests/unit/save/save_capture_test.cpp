#include "imaging/save/save_capture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <random>
#include <vector>

#include "base/message_pump.h"
#include "imaging/image_format.h"
#include "net/fake_ftp_server.h"
#include "net/fake_http_server.h"
#include "support/test_files.h"
#include "support/tmpfs_mount.h"
#include "upload/ftp_upload_class.h"
#include "upload/net/socket.h"

namespace klipora::imaging {
namespace {

using net::testing::FakeFtpServer;
using net::testing::FakeHttpServer;
using net::testing::FakeSession;
using net::testing::httpAnswer;

// Records every platform action and upload message in the order the
// pipeline asked for it.
class RecordingActions : public SaveActions, public upload::UploadMessages {
 public:
  void playSound(const std::string& file) override { log.push_back("sound " + file); }
  void showSaveError(const std::string& text) override { log.push_back("error " + text); }
  void showScreenshotWindow(const std::string& label, const std::string& picture,
                            bool saved) override {
    log.push_back("window [" + label + "] [" + picture + "] " + (saved ? "saved" : "unsaved"));
  }
  void showUploadError(const std::string& text) override { log.push_back("upload " + text); }
  std::vector<std::string> log;
};

std::unique_ptr<Bitmap> smallCapture() {
  auto bitmap = std::make_unique<Bitmap>(3, 2, 24);
  bitmap->row(0)[0] = 0xFF;
  return bitmap;
}

class SaveCaptureTest : public testing::TempDirTest {
 protected:
  SaveOptions options() const {
    SaveOptions s;
    s.encode.format = ifBMP;
    s.soundFile = "klick.wav";
    return s;
  }
  void SaveCapture(std::unique_ptr<Bitmap>& capture, const SaveOptions& s) {
    pipeline.SaveCapture(capture, s);
  }
  RecordingActions actions;
  SavePipeline pipeline{actions};
};

TEST_F(SaveCaptureTest, EmptyCaptureDoesNothingAtAll) {
  std::unique_ptr<Bitmap> none;
  SaveOptions s = options();
  s.folder = path("shots");
  SaveCapture(none, s);
  EXPECT_TRUE(actions.log.empty());
  EXPECT_FALSE(std::filesystem::exists(path("shots")));
}

TEST_F(SaveCaptureTest, WithoutFolderTheCallerKeepsTheCaptureAndTheWindowIsUnsaved) {
  auto capture = smallCapture();
  SaveCapture(capture, options());
  EXPECT_NE(capture, nullptr);
  EXPECT_EQ(actions.log, (std::vector<std::string>{"sound klick.wav", "window [] [] unsaved"}));
}

TEST_F(SaveCaptureTest, CreatesTheFolderAndWritesTheNextNumberedFile) {
  for (const std::string& folder : {path("a/b/c"), path("a/b/c") + "\\"}) {
    auto capture = smallCapture();
    SaveOptions s = options();
    s.folder = folder;
    s.digits = 3;
    SaveCapture(capture, s);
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
  SaveOptions s = options();
  s.folder = path("taken");
  s.soundFile.clear();
  SaveCapture(capture, s);
  EXPECT_EQ(capture, nullptr);
  EXPECT_EQ(actions.log, (std::vector<std::string>{"error Konnte Datei " + path("taken") +
                                                       "\\image0001.bmp nicht speichern!",
                                                   "window [] [] unsaved"}));
  EXPECT_EQ(get(path("taken")), "a file where the folder should be");
}

// The upload branch against scripted servers: the web server answers the
// number probes, the FTP server takes the upload.
class UploadBranchTest : public SaveCaptureTest {
 protected:
  SaveOptions uploadOptions(std::uint16_t ftpPort, const std::string& domain) const {
    SaveOptions s = options();
    s.toUploadTarget = true;
    s.digits = 3;
    s.upload.Domain = domain;
    s.upload.FTPUpload = true;
    s.upload.FTPServer = "127.0.0.1";
    s.upload.FTPPort = ftpPort;
    s.upload.FTPUserName = "user";
    s.upload.FTPPassword = "secret";
    s.upload.FTPTLS = 0;  // the scripted server speaks plain FTP
    return s;
  }
  static std::vector<std::string> requestLines(FakeHttpServer& web) {
    std::vector<std::string> lines;
    for (const auto& request : web.requests()) {
      lines.push_back(request.head.substr(0, request.head.find(" HTTP/")));
    }
    return lines;
  }
  static std::string missing() { return httpAnswer("404 Not Found", ""); }
  static std::string found() { return httpAnswer("200 OK", ""); }
};

TEST_F(UploadBranchTest, UploadsUnderTheFirstFreeNumberAndOpensTheClipboardImage) {
  FakeHttpServer web({{found()}, {missing()}, {missing()}});
  std::string stored;
  FakeFtpServer ftp([&](FakeSession& s) {
    s.greetAndLogin();
    stored = s.receivePassiveStore("image002.bmp");
  });
  upload::TFTPUploadClass engine(actions, nullptr);
  pipeline.setUploadEngine(&engine);
  auto capture = smallCapture();
  SaveOptions s = uploadOptions(ftp.port(), web.url("/shots/"));
  s.folder = path("shots");  // not used: the upload target wins
  SaveCapture(capture, s);

  EXPECT_EQ(capture, nullptr);
  EXPECT_EQ(engine.Settings, s.upload);
  EXPECT_EQ(actions.log,
            (std::vector<std::string>{"sound klick.wav", "window [image002.bmp] [] saved"}));
  EXPECT_EQ(stored.substr(0, 2), "BM");
  EXPECT_FALSE(std::filesystem::exists(path("shots")));
  const auto lines = requestLines(web);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "HEAD /shots/image001.bmp");
  EXPECT_EQ(lines[2], "HEAD /shots/image002.bmp");
}

TEST_F(UploadBranchTest, NothingSavedOpensTheWindowUnsaved) {
  struct Case {
    const char* what;
    bool webServer;
    bool emptyCapture;
    std::string storeAnswer;  // the FTP server's answer to STOR; empty: not asked
    std::string message;
  };
  const Case cases[] = {
      {"refused upload", true, false, "553 Could not create file.",
       "upload Beim Upload der Datei \"image001.bmp\" trat ein Fehler auf:\r\r"
       "Could not create file.\r\n"},
      {"encoding failure", true, true, "", "error Konnte Datei image001.bmp nicht speichern!"},
      {"unreachable domain", false, false, "",
       "error Die Domain \"http://127.0.0.1:@/\" ist nicht erreichbar, daher lässt sich keine "
       "freie Dateinummer ermitteln:\r\rSocket Error # 10061\r\nConnection refused.\r\r"
       "Der Screenshot wurde nicht hochgeladen, er befindet sich weiterhin in der "
       "Zwischenablage."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    actions.log.clear();
    std::optional<FakeHttpServer> web;
    std::string domain;
    if (c.webServer) {
      web.emplace(std::vector<net::testing::HttpAnswer>{{missing()}});
      domain = web->url("/");
    } else {
      net::Socket unused = net::Socket::create();
      unused.listen({0x7F000001, 0});
      domain = "http://127.0.0.1:" + std::to_string(unused.localEndpoint().port) + "/";
    }
    std::vector<FakeFtpServer::Script> sessions;
    if (!c.storeAnswer.empty()) {
      sessions.push_back([&](FakeSession& s) {
        s.greetAndLogin();
        s.expect("PASV", s.listenPassive());
        s.expect("STOR image001.bmp", c.storeAnswer);
        s.acceptData();
        s.expect("QUIT", "221 bye");
      });
    }
    FakeFtpServer ftp(sessions);
    upload::TFTPUploadClass engine(actions, nullptr);
    pipeline.setUploadEngine(&engine);
    auto capture = c.emptyCapture ? std::make_unique<Bitmap>() : smallCapture();
    SaveOptions s = uploadOptions(ftp.port(), domain);
    s.soundFile.clear();
    SaveCapture(capture, s);
    EXPECT_EQ(capture, nullptr);
    std::string message = c.message;
    if (const auto at = message.find(":@/"); at != std::string::npos) {
      message.replace(at, 3, domain.substr(domain.rfind(':')));
    }
    EXPECT_EQ(actions.log, (std::vector<std::string>{message, "window [] [] unsaved"}));
  }
}

// Calls back into the pipeline from the first network wait, as a hotkey
// press handled by the message pump during an upload does.
class HotKeyDuringWait : public MessagePump {
 public:
  void processPendingMessages() override {
    if (!pipeline || !capture) return;
    pipeline->SaveCapture(capture, options);
    EXPECT_EQ(capture, nullptr) << "the pipeline takes the capture along";
    ++presses;
  }
  SavePipeline* pipeline = nullptr;
  std::unique_ptr<Bitmap> capture;
  SaveOptions options;
  int presses = 0;
};

TEST_F(UploadBranchTest, ACaptureDuringAnUploadIsUploadedAfterItUnderTheNextNumber) {
  // First capture: image001 is free. Second: image001 is taken by then.
  FakeHttpServer web({{missing()}, {found()}, {missing()}, {missing()}});
  FakeFtpServer ftp([](FakeSession& s) {
    s.greetAndLogin();
    // The final reply comes late: the client's wait handles messages meanwhile.
    s.receivePassiveStore("image001.bmp", 700);
    s.receivePassiveStore("image002.bmp");
  });
  HotKeyDuringWait hotKey;
  upload::TFTPUploadClass engine(actions, &hotKey);
  ASSERT_TRUE(engine.holdsMessagePump());
  pipeline.setUploadEngine(&engine);
  SaveOptions s = uploadOptions(ftp.port(), web.url("/"));
  s.soundFile.clear();
  hotKey.pipeline = &pipeline;
  hotKey.capture = smallCapture();
  hotKey.options = s;

  auto capture = smallCapture();
  SaveCapture(capture, s);
  ftp.join();
  EXPECT_EQ(hotKey.presses, 1);
  EXPECT_FALSE(pipeline.busy());
  EXPECT_EQ(actions.log, (std::vector<std::string>{"window [image001.bmp] [] saved",
                                                   "window [image002.bmp] [] saved"}));
  const auto commands = ftp.commands();
  EXPECT_EQ(std::count(commands.begin(), commands.end(), "USER user"), 1);
  const auto lines = requestLines(web);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "HEAD /image001.bmp");
  EXPECT_EQ(lines[1], "HEAD /image001.bmp");
  EXPECT_EQ(lines[3], "HEAD /image002.bmp");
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
    SaveOptions s = options();
    s.soundFile.clear();
    s.folder = folder;
    s.encode.format = format;
    actions.log.clear();
    SaveCapture(capture, s);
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
