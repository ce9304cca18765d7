// The download window's logic with a fake window: set-up, the capture on the download site,
// the poll's failure message and every way of the completion.
#include "downloader/download_controller.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "downloader/start_download.h"
#include "downloader_test_env.h"
#include "support/package_builder.h"

namespace hangar {
namespace {

namespace fs = std::filesystem;
using testing::DialogStep;
using testing::DownloaderEnv;
using testing::ReadAll;
using testing::WaitUntil;

// Records what the controller asks of the window, so a test can check it without any widgets. The
// optional members tell a call that never came from one with a false or empty value. There is no
// timer behind polling: a test calls PollProgress itself.
class FakeView : public DownloadView {
 public:
  void ShowCover(bool shown) override { cover_shown = shown; }
  void SetCoverCaption(std::string_view text) override { cover_caption = text; }
  void ShowDownloadSite(std::string_view address) override { site = address; }
  void BlankDownloadSite() override { ++blanked; }
  void ShowStartButton() override { start_button = true; }
  void StartPoll() override { polling = true; }
  void StopPoll() override { polling = false; }
  void ShowBar(int percent) override { bar = percent; }
  void ShowTexts(const ProgressTexts& shown) override { texts = shown; }
  bool RunInstallChosen() const override { return run_install; }
  bool Pause(int milliseconds) override {
    // Recorded before the comparison below, so the count is already 1 in the first pause. With
    // close_at_pause at 2 the second pause returns false; at 0 none does.
    pauses.push_back(milliseconds);
    if (during_pause) during_pause();
    return pauses.size() != close_at_pause;
  }
  void OpenFilesWindow() override { ++files_windows; }

  bool run_install = true;
  std::size_t close_at_pause = 0;      // the player closes the window during this pause (1-based)
  std::function<void()> during_pause;  // what the player does while the completion waits
  std::optional<bool> cover_shown;
  std::string cover_caption;
  std::optional<std::string> site;
  int blanked = 0;
  bool start_button = false;
  bool polling = false;
  int bar = -1;
  std::optional<ProgressTexts> texts;
  std::vector<int> pauses;
  int files_windows = 0;
};

// One row of the set-up table: the mode and both addresses go in, and strip, button and error say
// which of the three outcomes is expected.
struct SetUpCase {
  const char* what;
  DownloadMode mode;
  const char* catalogue_address;
  const char* companion_address;
  bool strip, button, error;
};

class SetUpDownloadWindowTest : public ::testing::TestWithParam<SetUpCase> {};

TEST_P(SetUpDownloadWindowTest, ShowsWhatTheModeHasAnAddressFor) {
  const SetUpCase& c = GetParam();
  DownloaderEnv env;
  env.state.mode = c.mode;
  env.state.catalogue_page_address = c.catalogue_address;
  env.state.companion_download_address = c.companion_address;
  // A leftover from an earlier download. Only the companion box mode with an address may replace
  // it; the other rows must keep it.
  env.state.download_address = "http://earlier/";
  // The message is scripted only for the rows without an address for their mode, and the Faults
  // check at the end covers the dialogs of every row.
  if (c.error) env.dialogs.Expect(DialogStep::Message("出错啦！"));
  FakeView view;
  DownloadController(view, env.Ports()).SetUpDownloadWindow();

  // An unset optional is not equal to false, so this also proves that the cover was explicitly
  // hidden.
  EXPECT_EQ(view.cover_shown, false);
  EXPECT_EQ(view.site.value_or("(none)"), c.strip ? c.catalogue_address : "(none)");
  EXPECT_EQ(view.start_button, c.button);
  EXPECT_EQ(env.state.download_address, c.button ? c.companion_address : "http://earlier/");
  EXPECT_FALSE(view.polling);
  EXPECT_EQ(env.dialogs.Faults(), "");
}

// Both modes get both addresses in the first two rows, so a mix-up of the two would show. The last
// two rows empty just the address their own mode needs.
INSTANTIATE_TEST_SUITE_P(
    Cases, SetUpDownloadWindowTest,
    ::testing::Values(SetUpCase{"catalogue", DownloadMode::Catalogue, "http://dl/a.html",
                                "http://box/Download.php", true, false, false},
                      SetUpCase{"box", DownloadMode::CompanionBox, "http://dl/a.html",
                                "http://box/Download.php", false, true, false},
                      SetUpCase{"emptycatalogue", DownloadMode::Catalogue, "",
                                "http://box/Download.php", false, false, true},
                      SetUpCase{"emptybox", DownloadMode::CompanionBox, "http://dl/a.html", "",
                                false, false, true}),
    [](const ::testing::TestParamInfo<SetUpCase>& info) { return info.param.what; });

TEST(DownloadControllerTest, DownloadSiteLinkOutsideTheHostIsLeftToTheBrowser) {
  DownloaderEnv env;
  FakeView view;
  DownloadController controller(view, env.Ports());
  // The host text must be contained as it is: letter case counts.
  const std::string host = env.settings.ReadSetting(keys::kSectionSites, keys::kDownloadSite);
  // Drops the last three characters of the setting and puts /DL in their place, so the link
  // differs from the host text in letter case.
  const std::string other_case = host.substr(0, host.size() - 3) + "/DL/sight.zip";
  for (const std::string& status :
       {std::string("http://ads.example/offer.html"), std::string(), other_case}) {
    EXPECT_FALSE(controller.CaptureFromDownloadSite(status)) << status;
  }
  // A refused link must leave no trace: the address, cover, strip and poll are all as they were
  // before the calls.
  EXPECT_EQ(env.state.download_address, "");
  EXPECT_FALSE(view.cover_shown.has_value());
  EXPECT_EQ(view.blanked, 0);
  EXPECT_FALSE(view.polling);
  EXPECT_FALSE(env.state.download.Running());
}

// The download host is a host: its links are taken over http and https alike, whatever scheme
// the setting was written with. Letter case counts, and only a web address is taken.
TEST(DownloadControllerTest, DownloadSiteLinkOnTheHostIsTakenOverHttpAndHttps) {
  const std::string host = "127.0.0.1:" + std::to_string(testing::FreeLoopbackPort()) + "/dl";
  // The refused rows change one thing each: the case of the path, the host, or the scheme. The
  // last two contain the host text or its parts but are a file address and a network path, so
  // containing the host is not enough.
  const struct {
    std::string setting;
    std::string link;
    bool taken;
  } cases[] = {
      {host, "https://" + host + "/f/a.zip", true},
      {host, "http://" + host + "/f/a.zip", true},
      {"http://" + host, "https://" + host + "/f/a.zip", true},
      {"https://" + host + "/", "http://" + host + "/f/a.zip", true},
      {host, "HTTPS://" + host + "/f/a.zip", true},
      {host, "https://" + host.substr(0, host.size() - 2) + "DL/f/a.zip", false},
      {host, "https://ads.example/offer.html", false},
      {host, "file:///" + host + "/f/a.exe", false},
      {host, "\\\\" + host + "\\a.exe", false},
  };
  for (const auto& c : cases) {
    // A fresh environment for each row, so an address or a running download from one row cannot
    // affect the next.
    DownloaderEnv env;
    env.settings.WriteSetting(keys::kSectionSites, keys::kDownloadSite, c.setting);
    FakeView view;
    DownloadController controller(view, env.Ports());
    EXPECT_EQ(controller.CaptureFromDownloadSite(c.link), c.taken) << c.setting << " " << c.link;
    EXPECT_EQ(env.state.download_address, c.taken ? c.link : "");
    EXPECT_EQ(view.polling, c.taken);
  }
}

TEST(DownloadControllerTest, DownloadSiteLinkStartsTheDownloadUnderTheCover) {
  testing::NginxServer nginx;
  ASSERT_TRUE(nginx.Started()) << nginx.ErrorLog();
  // Points the environment at the local server, whose /dl path serves the archive requested below.
  DownloaderEnv env(nginx.BaseUrl());
  FakeView view;
  DownloadController controller(view, env.Ports());
  const std::string address = nginx.BaseUrl() + "/dl/sight.zip";
  ASSERT_TRUE(controller.CaptureFromDownloadSite(address));
  EXPECT_EQ(env.state.download_address, address);
  EXPECT_EQ(view.cover_shown, true);
  EXPECT_EQ(view.blanked, 1);
  EXPECT_TRUE(view.polling);

  // The poll follows the download to its completion: unpacked and listed. Until the download is
  // whole, nothing in the folder bears the package's name.
  const fs::path package = env.Cache() / (env.state.package_name + ".zip");
  // Plays the part of the window's timer. The completion runs inside the PollProgress call that
  // finds the download finished, so the package may appear only after the check above that call,
  // and polling is false by the next round.
  ASSERT_TRUE(WaitUntil([&] {
    if (view.polling) {
      EXPECT_FALSE(fs::exists(package));
      controller.PollProgress();
    }
    return !view.polling;
  }));
  EXPECT_EQ(view.bar, 100);
  ASSERT_TRUE(view.texts);
  EXPECT_EQ(view.texts->percent, Ansi("下载进度：100%"));
  EXPECT_EQ(view.files_windows, 1);
  EXPECT_TRUE(fs::exists(env.Cache() / (env.state.package_name + ".zip")));
  EXPECT_TRUE(fs::exists(env.Cache() / NativePath(Ansi("安装说明.txt"))));
  EXPECT_EQ(env.dialogs.Faults(), "");
}

TEST(DownloadControllerTest, FailedDownloadStopsThePollWithItsReason) {
  DownloaderEnv env;
  env.dialogs.Expect(DialogStep::Message("下载失败：HTTP 404"));
  FakeView view;
  DownloadController controller(view, env.Ports());
  // No capture took place, so the poll is marked as running by hand; otherwise the check that it
  // stops would prove nothing.
  view.polling = true;
  const TaskParam param;
  // Feeds the failure straight into the progress state, with no transfer behind it. PollProgress
  // then has to turn it into the scripted message with the HTTP code.
  env.state.progress->OnDownloadNotification(
      kNoticeTaskEnded, static_cast<int>(TaskResult::kFailed), 0, 404, {param, HttpFailure(404)});
  controller.PollProgress();
  EXPECT_FALSE(view.polling);
  EXPECT_EQ(view.files_windows, 0);
  EXPECT_TRUE(env.shell.opened.empty());
  EXPECT_EQ(env.dialogs.Faults(), "");
  // The cover says what happened, and a click on it leads back to the download links.
  EXPECT_EQ(view.cover_caption, Ansi("下载失败，点我重新获取下载地址..."));
  // Set only now, because set-up needs a catalogue address to show the strip; without one it would
  // report an error instead.
  env.state.catalogue_page_address = "http://127.0.0.1/dl/sight.html";
  controller.SetUpDownloadWindow();
  EXPECT_EQ(view.cover_shown, false);
  EXPECT_EQ(view.site, "http://127.0.0.1/dl/sight.html");
}

TEST(DownloadControllerTest, ManualDownloadOpensTheCataloguePage) {
  DownloaderEnv env;
  // The box mode is chosen on purpose: the manual download goes to the catalogue page whatever the
  // mode.
  env.state.mode = DownloadMode::CompanionBox;
  env.state.catalogue_page_address = "http://127.0.0.1/dl/sight.html";
  FakeView view;
  DownloadController(view, env.Ports()).ManualDownload();
  EXPECT_EQ(env.shell.opened, std::vector<std::string>{"http://127.0.0.1/dl/sight.html"});
}

// The address comes from a page: what is not a web address would start a program or open a
// file on one click.
TEST(DownloadControllerTest, ManualDownloadOpensWebAddressesOnly) {
  // The scheme is matched without regard to letter case, and a scheme with nothing after it is
  // refused like an empty address.
  const struct {
    const char* address;
    bool opened;
  } cases[] = {
      {"https://dl.example.test/p/1.html", true},
      {"HTTP://dl.example.test/p/1.html", true},
      {"file:///usr/bin/xterm", false},
      {"\\\\server\\share\\setup.exe", false},
      {"C:\\Windows\\notepad.exe", false},
      {"javascript:alert(1)", false},
      {"http://", false},
      {"", false},
  };
  for (const auto& c : cases) {
    DownloaderEnv env;
    env.state.catalogue_page_address = c.address;
    FakeView view;
    DownloadController(view, env.Ports()).ManualDownload();
    EXPECT_EQ(env.shell.opened.size(), c.opened ? 1u : 0u) << c.address;
  }
}

// A downloaded package waiting in the cache folder for the completion.
class CompleteDownloadTest : public ::testing::Test {
 protected:
  // Puts an archive of `entries` in place of the package just downloaded.
  void Downloaded(DownloadMode mode, const std::vector<testing::ZipEntry>& entries) {
    // The mode and the name are set before UnfinishedPackagePath is called, since it works from
    // this state.
    env_.state.mode = mode;
    env_.state.package_name = "12345678";
    const char* suffix = mode == DownloadMode::Catalogue ? ".zip" : ".wbp";
    fs::create_directories(env_.Cache());
    env_.state.task_param.save_path = UnfinishedPackagePath(env_.state, env_.run.ansi());
    // In catalogue mode this writes 12345678.zip.part, in box mode 12345678.wbp.part. The file has
    // to lie where save_path points, or the completion would not find it.
    ASSERT_TRUE(
        testing::BuildZip(env_.Cache() / ("12345678" + std::string(suffix) + ".part"), entries));
  }
  std::string Cache() const { return env_.run.ansi() + "\\tmp"; }
  // The Files folder comes only from the archive, so its presence shows that unpacking took place.
  bool Unpacked() const { return fs::exists(env_.Cache() / "Files"); }

  DownloaderEnv env_;
  FakeView view_;
};

// Holds a folder with a file in it as well as a file at the top level, so unpacking has to
// recreate both.
const std::vector<testing::ZipEntry> kArchive = {
    {.name = "Files/", .folder = true},
    {.name = "Files/readme.txt", .data = "inside a folder"},
    {.name = "sight.wbp", .data = "package"},
};

TEST_F(CompleteDownloadTest, CatalogueArchiveIsUnpackedAndListed) {
  Downloaded(DownloadMode::Catalogue, kArchive);
  view_.polling = true;
  DownloadController(view_, env_.Ports()).CompleteDownload();
  EXPECT_FALSE(view_.polling);
  EXPECT_EQ(view_.cover_caption, Ansi("下载完成！ 打开安装窗口.."));
  // One pause more than for a companion box package, because the catalogue route also unpacks.
  EXPECT_EQ(view_.pauses, (std::vector<int>{1000, 1000, 1000}));
  EXPECT_EQ(ReadAll(env_.Cache() / "sight.wbp"), "package");
  EXPECT_TRUE(Unpacked());
  EXPECT_EQ(view_.files_windows, 1);
  EXPECT_TRUE(env_.shell.opened.empty());
  EXPECT_EQ(env_.dialogs.Faults(), "");
}

TEST_F(CompleteDownloadTest, ArchiveThatDoesNotUnpackShowsThePageAndTheFolder) {
  // From tmp this name would lead up into the run folder, so the archive has to be rejected and
  // nothing may be written there.
  Downloaded(DownloadMode::Catalogue, {{.name = "../outside.txt", .data = "escape"}});
  env_.dialogs.Expect(DialogStep::Message("解压失败！ 打开文件夹和下载网址"));
  DownloadController(view_, env_.Ports()).CompleteDownload();
  EXPECT_FALSE(fs::exists(env_.run.native() / "outside.txt"));
  EXPECT_EQ(view_.files_windows, 0);
  const std::string maker = env_.settings.ReadSetting(keys::kSectionSites, keys::kMakerSite);
  // The order counts: first the maker's page, then the cache folder.
  EXPECT_EQ(env_.shell.opened, (std::vector<std::string>{maker + "/a/Index1.asp", Cache()}));
  EXPECT_EQ(env_.dialogs.Faults(), "");
}

TEST_F(CompleteDownloadTest, OpenFolderOptionOnlyOpensTheFolder) {
  for (const DownloadMode mode : {DownloadMode::Catalogue, DownloadMode::CompanionBox}) {
    Downloaded(mode, kArchive);
    // Replacing the view also sets run_install back to true, so the option is cleared after it.
    // The recorded shell calls live in the environment, which both rounds share, and are emptied
    // separately.
    view_ = {};
    view_.run_install = false;
    env_.shell.opened.clear();
    DownloadController(view_, env_.Ports()).CompleteDownload();
    EXPECT_EQ(env_.shell.opened, std::vector<std::string>{Cache()});
    EXPECT_FALSE(Unpacked());
    EXPECT_TRUE(view_.pauses.empty());
    EXPECT_EQ(view_.files_windows, 0);
    EXPECT_EQ(view_.cover_caption, "");
  }
}

// The package is itself a valid archive, so the missing Files folder shows that the mode, not the
// content, decides against unpacking.
TEST_F(CompleteDownloadTest, CompanionBoxPackageIsListedAsItCame) {
  Downloaded(DownloadMode::CompanionBox, kArchive);
  DownloadController(view_, env_.Ports()).CompleteDownload();
  EXPECT_EQ(view_.pauses, (std::vector<int>{1000, 1000}));
  EXPECT_EQ(view_.files_windows, 1);
  EXPECT_FALSE(Unpacked());
  EXPECT_TRUE(env_.shell.opened.empty());
}

// The completion lists what it downloaded: a click meanwhile on the cover or the start button
// starts nothing, and the window stays as it is.
TEST_F(CompleteDownloadTest, ClicksDuringTheCompletionStartNothing) {
  Downloaded(DownloadMode::Catalogue, kArchive);
  env_.state.catalogue_page_address = "http://127.0.0.1/dl/sight.html";
  env_.state.download_address = "http://127.0.0.1:1/dl/other.zip";
  DownloadController controller(view_, env_.Ports());
  // Runs in every pause, while CompleteDownload is still on the stack. Both addresses are set
  // above, so either call would have something to act on if the controller did not hold it back.
  view_.during_pause = [&] {
    controller.SetUpDownloadWindow();
    controller.StartDownload();
  };
  controller.CompleteDownload();
  EXPECT_EQ(view_.files_windows, 1);
  // A newly started download would be expected to show here as a changed name or as a running
  // task.
  EXPECT_EQ(env_.state.package_name, "12345678");
  EXPECT_FALSE(env_.state.download.Running());
  EXPECT_FALSE(view_.polling);
  EXPECT_FALSE(view_.site.has_value());
  EXPECT_FALSE(view_.cover_shown.has_value());
  EXPECT_EQ(env_.dialogs.Faults(), "");
}

TEST_F(CompleteDownloadTest, WindowClosedDuringAPauseEndsTheCompletion) {
  // Unpacking comes between the second and third pause, so only closing in the third leaves
  // unpacked files. The rounds must go upwards: they share one folder, and a Files folder left by
  // the third would spoil the check for the others.
  for (const std::size_t pause : {1u, 2u, 3u}) {
    Downloaded(DownloadMode::Catalogue, kArchive);
    view_ = {};
    view_.close_at_pause = pause;
    DownloadController(view_, env_.Ports()).CompleteDownload();
    // No pause may follow the one in which the window closed.
    EXPECT_EQ(view_.pauses.size(), pause);
    EXPECT_EQ(view_.files_windows, 0) << pause;
    EXPECT_EQ(Unpacked(), pause == 3) << pause;
    EXPECT_TRUE(env_.shell.opened.empty()) << pause;
  }
  EXPECT_EQ(env_.dialogs.Faults(), "");
}

}  // namespace
}  // namespace hangar
