/*
 * Drives the list model with made-up records and no window. A build is opened with StartBuild,
 * which hands out a generation, and closed with FinishBuild, which takes the records if that
 * generation is still the newest. The paging cases walk a table of clicks and compare the label,
 * the slots and the button states after each one; the other tests interleave builds, page turns
 * and late damage reports.
 */
#include "manager/installed/installed_list_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hangar {
namespace {

// The IDs run from "1" to the count, so the first ID shown tells the page: with five slots, page 2
// starts at "6".
std::vector<PluginRecord> Records(int count) {
  std::vector<PluginRecord> records(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i)
    records[static_cast<std::size_t>(i)].install_time = std::to_string(i + 1);
  return records;
}

// A failed ASSERT_TRUE returns from this helper alone; the calling test goes on and reports its
// own mismatches.
void Build(InstalledListModel& model, int count) {
  const int generation = model.StartBuild();
  ASSERT_TRUE(model.FinishBuild(generation, Records(count)));
}

enum class Click { kNone, kNext, kPrevious };

// One click and the whole state expected after it. Steps of a case share one model, so each starts
// from where the one before it ended.
struct Step {
  Click click;
  std::string label;
  int shown;
  std::string first_id;  // of slot 1; "" when no slot is shown
  bool next_enabled;
  bool previous_enabled;
};

struct PagingCase {
  int records;
  std::vector<Step> steps;  // the first is the state right after the build
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const PagingCase& c, std::ostream* os) { *os << c.records << " records"; }

class PagingTest : public ::testing::TestWithParam<PagingCase> {};

TEST_P(PagingTest, FollowsThePageButtonRules) {
  InstalledListModel model;
  Build(model, GetParam().records);
  int index = 0;
  for (const Step& step : GetParam().steps) {
    // Tags a failure with the step's position, since the same checks run for each step.
    SCOPED_TRACE("step " + std::to_string(index++));
    if (step.click == Click::kNext) model.NextPage();
    if (step.click == Click::kPrevious) model.PreviousPage();
    EXPECT_EQ(model.PageLabel(), step.label);
    // A wrong count ends the case here, because the later steps build on this one.
    ASSERT_EQ(static_cast<int>(model.Shown().size()), step.shown);
    EXPECT_EQ(model.Shown().empty() ? "" : model.Shown().front().install_time, step.first_id);
    EXPECT_EQ(model.NextEnabled(), step.next_enabled);
    EXPECT_EQ(model.PreviousEnabled(), step.previous_enabled);
  }
}

// Pages hold five records, rounded up: 6 records make 2 pages, 11 make 3. Both buttons are enabled
// right after a build, even on page 1; a button goes off when a click arrives at its end of the
// list, and a further click there changes nothing. With one page or none the clicks leave both
// enabled. An empty build reads "1/0".
INSTANTIATE_TEST_SUITE_P(
    Records, PagingTest,
    ::testing::Values(PagingCase{0,
                                 {{Click::kNone, "1/0", 0, "", true, true},
                                  {Click::kNext, "1/0", 0, "", true, true},
                                  {Click::kPrevious, "1/0", 0, "", true, true}}},
                      PagingCase{3,
                                 {{Click::kNone, "1/1", 3, "1", true, true},
                                  {Click::kNext, "1/1", 3, "1", true, true},
                                  {Click::kPrevious, "1/1", 3, "1", true, true}}},
                      PagingCase{6,
                                 {{Click::kNone, "1/2", 5, "1", true, true},
                                  {Click::kNext, "2/2", 1, "6", false, true},
                                  {Click::kNext, "2/2", 1, "6", false, true},
                                  {Click::kPrevious, "1/2", 5, "1", true, false},
                                  {Click::kPrevious, "1/2", 5, "1", true, false}}},
                      PagingCase{11,
                                 {{Click::kNone, "1/3", 5, "1", true, true},
                                  {Click::kNext, "2/3", 5, "6", true, true},
                                  {Click::kNext, "3/3", 1, "11", false, true},
                                  {Click::kPrevious, "2/3", 5, "6", true, true},
                                  {Click::kPrevious, "1/3", 5, "1", true, false}}}));

// Before the first build the label is "0/0", unlike the "1/0" that a finished build without
// records gives.
TEST(InstalledListModelTest, StartsEmptyOnPageZero) {
  InstalledListModel model;
  EXPECT_EQ(model.PageLabel(), "0/0");
  EXPECT_EQ(model.PageCount(), 0);
  EXPECT_EQ(model.CurrentPage(), 0);
  EXPECT_TRUE(model.Shown().empty());
  EXPECT_TRUE(model.NextEnabled() && model.PreviousEnabled());
}

TEST(InstalledListModelTest, OnlyTheNewestBuildIsTaken) {
  InstalledListModel model;
  const int older = model.StartBuild();
  const int newer = model.StartBuild();
  EXPECT_TRUE(model.FinishBuild(newer, Records(6)));
  // The older build ends last, and its 3 records must not replace the 6 already taken.
  EXPECT_FALSE(model.FinishBuild(older, Records(3)));
  EXPECT_EQ(model.PageLabel(), "1/2");
  EXPECT_EQ(model.PageListSize(), 2);

  // An older build that finishes first is superseded all the same: the newer one follows.
  const int first = model.StartBuild();
  const int second = model.StartBuild();
  EXPECT_FALSE(model.FinishBuild(first, Records(11)));
  EXPECT_EQ(model.PageListSize(), 0);
  EXPECT_TRUE(model.FinishBuild(second, Records(3)));
  EXPECT_EQ(model.PageLabel(), "1/1");
}

TEST(InstalledListModelTest, PageButtonsNeverShowAPageTheListDoesNotHold) {
  InstalledListModel model;
  Build(model, 6);
  // A build runs: the list is empty until it ends, and one that ends early leaves it so.
  const int generation = model.StartBuild();
  EXPECT_TRUE(model.NextPage());
  EXPECT_TRUE(model.Shown().empty());
  EXPECT_EQ(model.PageLabel(), "2/2");
  // An early end is passed as nullopt and returns false. The page count of 2 still comes from the
  // build before, so paging moves the number while no slot is filled.
  EXPECT_FALSE(model.FinishBuild(generation, std::nullopt));
  EXPECT_EQ(model.PageCount(), 2);
  EXPECT_EQ(model.CurrentPage(), 2);
  EXPECT_TRUE(model.PreviousPage());
  EXPECT_TRUE(model.Shown().empty());
  EXPECT_EQ(model.PageLabel(), "1/2");
}

// The damage found after the list was shown reaches its entries without moving the page shown;
// a newer build's list takes none of it.
TEST(InstalledListModelTest, DamageFoundLaterKeepsThePageShown) {
  InstalledListModel model;
  const int generation = model.StartBuild();
  ASSERT_TRUE(model.FinishBuild(generation, Records(7)));
  ASSERT_TRUE(model.NextPage());
  std::vector<PluginRecord> checked = Records(7);
  checked[5].damage = "missing";
  // Six records against the seven listed: a report of another length is refused whole.
  EXPECT_FALSE(model.MarkDamage(generation, Records(6)));
  ASSERT_TRUE(model.MarkDamage(generation, checked));
  EXPECT_EQ(model.PageLabel(), "2/2");
  ASSERT_EQ(model.Shown().size(), 2u);
  // Page 2 holds the records at index 5 and 6, so checked[5] is its first slot.
  EXPECT_EQ(model.Shown()[0].damage, "missing");
  EXPECT_EQ(model.Shown()[1].damage, "");
  ASSERT_TRUE(model.PreviousPage());
  EXPECT_EQ(model.Shown()[0].damage, "");

  const int newer = model.StartBuild();
  // StartBuild alone retires the older generation, before the newer build has delivered its list.
  EXPECT_FALSE(model.MarkDamage(generation, checked));
  ASSERT_TRUE(model.FinishBuild(newer, Records(7)));
  EXPECT_FALSE(model.MarkDamage(generation, checked));
  ASSERT_TRUE(model.NextPage());
  EXPECT_EQ(model.Shown()[0].damage, "");
}

TEST(InstalledListModelTest, ARebuildStartsAgainOnPageOne) {
  InstalledListModel model;
  Build(model, 11);
  model.NextPage();
  model.NextPage();
  ASSERT_FALSE(model.NextEnabled());
  model.EnablePageButtons();
  // Ten records fill two pages exactly, so the label is "1/2", with no empty third page.
  Build(model, 10);
  EXPECT_EQ(model.CurrentPage(), 1);
  EXPECT_EQ(model.PageLabel(), "1/2");
  EXPECT_TRUE(model.NextEnabled() && model.PreviousEnabled());
  EXPECT_TRUE(model.NextPage());
  EXPECT_EQ(model.PageLabel(), "2/2");
}

}  // namespace
}  // namespace hangar
