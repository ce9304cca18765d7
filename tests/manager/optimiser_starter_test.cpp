/*
 * Drives the starter through its four entry points: restoring the stored choice, clicking the box,
 * choosing a start type and launching the game. A shared fixture wires it to a settings file in a
 * temporary folder, scripted dialogs, and recorders for the shell and the processes. Each test
 * scripts its questions first, makes the call, then compares the stored values and the recorded
 * starts and ends with what its table row expects.
 */
#include "manager/about/optimiser_starter.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "config/setting_keys.h"
#include "platform/code_page.h"
#include "platform/file_ops.h"
#include "support/recording_processes.h"
#include "support/recording_shell.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace hangar {
namespace {

using testing::DialogStep;
using Type = OptimiserStartType;

struct OptimiserStarterTest : ::testing::Test {
  // The stored check box value, UTF-8; "(none)" when the key is missing.
  std::string StoredTick() const {
    return AnsiToUtf8(settings.ReadSetting(keys::kSectionMain, keys::kOptimiserChecked, "(none)"));
  }
  // Needs no conversion, unlike the tick: the type is stored as digits, which are the same bytes
  // in ANSI and UTF-8.
  std::string StoredType() const {
    return settings.ReadSetting(keys::kSectionMain, keys::kStartType, "(none)");
  }
  // A null argument leaves its key out of the file, which is different from storing an empty
  // value. The tick is converted because the settings hold ANSI text.
  void Store(const char* tick_utf8, const char* type) {
    if (tick_utf8 != nullptr) {
      settings.WriteSetting(keys::kSectionMain, keys::kOptimiserChecked, Ansi(tick_utf8));
    }
    if (type != nullptr) settings.WriteSetting(keys::kSectionMain, keys::kStartType, type);
  }
  // How often the tool was started.
  std::size_t Starts() const { return shell.opened.size(); }

  // The order of these members matters, since each is built from those above it: the settings and
  // the tool need the folder's path, and the starter needs the settings, the dialogs and the tool.
  // Destruction runs the other way, so the starter goes first.
  testing::TempFolder run;
  Settings settings{run.ansi() + "\\" + Ansi("配置.ini")};
  testing::ScriptedDialogs dialogs;
  testing::RecordingShell shell;
  testing::RecordingProcesses processes;
  OptimiserTool tool{shell, processes, run.ansi()};
  OptimiserStarter starter{settings, dialogs, tool};
};

struct RestoreCase {
  const char* label;
  const char* stored_tick;  // UTF-8; nullptr: not stored
  const char* stored_type;  // nullptr: not stored
  bool ticked;
  Type type;
  bool started;
};

void PrintTo(const RestoreCase& c, std::ostream* os) { *os << c.label; }

// WithParamInterface adds just the parameter. The fixture is already a ::testing::Test, and
// TestWithParam would bring in a second one.
class RestoreTest : public OptimiserStarterTest,
                    public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(RestoreTest, ShowsWhatIsStoredAndStartsOnlyWithTheManager) {
  const RestoreCase& param = GetParam();
  Store(param.stored_tick, param.stored_type);
  // The file is compared whole, before and after, because restoring must not write: neither a
  // default for a missing key nor a corrected form of an odd value may reach the settings.
  const std::optional<std::string> before = ReadWholeFile(settings.FilePath());
  const OptimiserChoice shown = starter.RestoreOptimiserChoice();
  EXPECT_EQ(shown.ticked, param.ticked);
  EXPECT_EQ(shown.start_type, param.type);
  EXPECT_EQ(Starts(), param.started ? 1u : 0u);
  EXPECT_EQ(ReadWholeFile(settings.FilePath()), before);
  EXPECT_TRUE(processes.ended.empty());
  EXPECT_EQ(dialogs.Faults(), "");
}

// The tick counts only as the exact word "真", so "true" reads as cleared. A type other than an
// exact "1" or "2" falls back to kWithManager: "3" and "01" both do, and with the box ticked the
// tool is then started.
INSTANTIATE_TEST_SUITE_P(
    Stored, RestoreTest,
    ::testing::Values(RestoreCase{"nothing", nullptr, nullptr, false, Type::kWithManager, false},
                      RestoreCase{"with_manager", "真", "0", true, Type::kWithManager, true},
                      RestoreCase{"with_game", "真", "1", true, Type::kWithGame, false},
                      RestoreCase{"by_hand", "真", "2", true, Type::kByHand, false},
                      RestoreCase{"cleared", "假", "0", false, Type::kWithManager, false},
                      RestoreCase{"tick_not_the_word", "true", "0", false, Type::kWithManager,
                                  false},
                      RestoreCase{"other_type", "真", "3", true, Type::kWithManager, true},
                      RestoreCase{"type_not_exact", "真", "01", true, Type::kWithManager, true}),
    [](const auto& info) { return std::string(info.param.label); });

struct BoxCase {
  const char* label;
  bool ticked;
  Type type;
  const char* stored;  // UTF-8
  bool started;
  bool ended;
};

void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.label; }

class BoxClickTest : public OptimiserStarterTest, public ::testing::WithParamInterface<BoxCase> {};

// A click stores the tick alone, so the type key stays missing even though a type is passed in.
// Ticking starts the tool at once for the manager and by-hand types but leaves the game type
// waiting for the launch. Clearing ends the tool whatever the type.
TEST_P(BoxClickTest, StoresTheBoxThenStartsOrEnds) {
  const BoxCase& param = GetParam();
  starter.BoxClicked({.ticked = param.ticked, .start_type = param.type});
  EXPECT_EQ(StoredTick(), param.stored);
  EXPECT_EQ(StoredType(), "(none)");
  EXPECT_EQ(Starts(), param.started ? 1u : 0u);
  EXPECT_EQ(processes.ended, param.ended ? std::vector<std::string>{run.ansi() + "\\wot.exe"}
                                         : std::vector<std::string>{});
  EXPECT_EQ(dialogs.Faults(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Clicks, BoxClickTest,
    ::testing::Values(BoxCase{"ticked_with_manager", true, Type::kWithManager, "真", true, false},
                      BoxCase{"ticked_with_game", true, Type::kWithGame, "真", false, false},
                      BoxCase{"ticked_by_hand", true, Type::kByHand, "真", true, false},
                      BoxCase{"cleared", false, Type::kWithManager, "假", false, true},
                      BoxCase{"cleared_with_game", false, Type::kWithGame, "假", false, true}),
    [](const auto& info) { return std::string(info.param.label); });

struct ChoiceCase {
  const char* label;
  Type type;
  bool ticked;
  std::optional<bool> already_running;  // the answer; nothing: not asked
  bool started;
  bool clear_box;
};

void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.label; }

class StartTypeTest : public OptimiserStarterTest,
                      public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(StartTypeTest, StoresTheTypeAndAsksOnlyForTheManagerStartWithTheBoxTicked) {
  const ChoiceCase& param = GetParam();
  // The stored tick is "真" in each row, also where the row's box is cleared. That row expects no
  // question, which shows that the tick passed in decides and not the stored one.
  Store("真", nullptr);
  // This tests whether an answer is present, not what it is: a row holding false still expects the
  // question, answered No.
  if (param.already_running) {
    dialogs.Expect(DialogStep::YesNo("优化工具是否早已运行？", *param.already_running));
  }
  EXPECT_EQ(starter.StartTypeChosen({.ticked = param.ticked, .start_type = param.type}),
            param.clear_box);
  // The enumerator's own number goes into the file, so renumbering OptimiserStartType would change
  // the meaning of settings that are already stored.
  EXPECT_EQ(StoredType(), std::to_string(static_cast<int>(param.type)));
  // Clearing the box on screen stores nothing and ends nothing.
  EXPECT_EQ(StoredTick(), "真");
  EXPECT_TRUE(processes.ended.empty());
  EXPECT_EQ(Starts(), param.started ? 1u : 0u);
  EXPECT_EQ(dialogs.Faults(), "");
}

// Yes to the question means the tool is already up, so nothing is started; No starts it. Only
// by_hand returns true, which tells the caller to clear the box on screen.
INSTANTIATE_TEST_SUITE_P(
    Choices, StartTypeTest,
    ::testing::Values(
        ChoiceCase{"with_manager_running", Type::kWithManager, true, true, false, false},
        ChoiceCase{"with_manager_not_running", Type::kWithManager, true, false, true, false},
        ChoiceCase{"with_manager_box_cleared", Type::kWithManager, false, std::nullopt, false,
                   false},
        ChoiceCase{"with_game", Type::kWithGame, true, std::nullopt, false, false},
        ChoiceCase{"by_hand", Type::kByHand, true, std::nullopt, false, true}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(OptimiserStarterTest, GameLaunchStartsTheToolOnlyForTheGameStartWithTheBoxTicked) {
  const struct {
    bool ticked;
    Type type;
    bool started;
  } cases[] = {{true, Type::kWithGame, true},
               {false, Type::kWithGame, false},
               {true, Type::kWithManager, false},
               {true, Type::kByHand, false}};
  // Nothing is stored: what the controls show is what counts.
  for (const auto& c : cases) {
    // One starter and one recorder serve the whole loop, so earlier starts are dropped to let
    // Starts() count this launch alone.
    shell.opened.clear();
    starter.GameLaunched({.ticked = c.ticked, .start_type = c.type});
    EXPECT_EQ(Starts(), c.started ? 1u : 0u) << c.ticked << static_cast<int>(c.type);
  }
}

}  // namespace
}  // namespace hangar
