/*
 * Feeds page addresses to the two capture calls and checks what lands in the shared state and how
 * often the opening callback runs. The catalogue call takes whatever it is given, the empty text
 * included, while the companion box call takes only an address with Download.php in exactly that
 * spelling. A refusal must leave the mode at Catalogue, the download address empty and the
 * callback uncalled.
 */
#include "downloader/link_capture.h"

#include <gtest/gtest.h>

namespace hangar {
namespace {

struct Capture {
  // The callback holds `this`, so a Capture must stay where it was built; `state` and `opened` are
  // declared first so that they exist before `capture` gets them.
  Capture() : capture(state, [this] { ++opened; }) {}
  DownloaderState state;
  int opened = 0;
  LinkCapture capture;
};

TEST(LinkCaptureTest, CatalogueTakesEveryNewWindow) {
  for (const char* status : {"http://127.0.0.1/dl/sight.html", "http://elsewhere/page", ""}) {
    Capture c;
    // Starts from the other mode, so the check below proves that the capture switches it.
    c.state.mode = DownloadMode::CompanionBox;
    EXPECT_TRUE(c.capture.CaptureFromCatalogue(status)) << status;
    EXPECT_EQ(c.state.catalogue_page_address, status);
    EXPECT_EQ(c.state.mode, DownloadMode::Catalogue);
    EXPECT_EQ(c.opened, 1);
  }
}

struct BoxCase {
  const char* status;
  bool captured;
};

class CompanionBoxCaptureTest : public ::testing::TestWithParam<BoxCase> {};

TEST_P(CompanionBoxCaptureTest, TakesOnlyDownloadPhpInItsOwnLetterCase) {
  Capture c;
  // Set beforehand to show that neither outcome overwrites the catalogue's address.
  c.state.catalogue_page_address = "http://127.0.0.1/dl/sight.html";
  EXPECT_EQ(c.capture.CaptureFromCompanionBox(GetParam().status), GetParam().captured);
  if (GetParam().captured) {
    EXPECT_EQ(c.state.mode, DownloadMode::CompanionBox);
    EXPECT_EQ(c.state.companion_download_address, GetParam().status);
    EXPECT_EQ(c.opened, 1);
  } else {
    EXPECT_EQ(c.state.mode, DownloadMode::Catalogue);
    EXPECT_EQ(c.state.companion_download_address, "");
    EXPECT_EQ(c.opened, 0);
  }
  EXPECT_EQ(c.state.catalogue_page_address, "http://127.0.0.1/dl/sight.html");
}

INSTANTIATE_TEST_SUITE_P(Cases, CompanionBoxCaptureTest,
                         ::testing::Values(BoxCase{"http://127.0.0.1/box/Download.php?id=2", true},
                                           BoxCase{"http://127.0.0.1/box/download.php?id=2", false},
                                           BoxCase{"http://127.0.0.1/box/DOWNLOAD.PHP?id=2", false},
                                           BoxCase{"http://127.0.0.1/box/pluginIndex.php?sort=new",
                                                   false},
                                           BoxCase{"", false}));

}  // namespace
}  // namespace hangar
