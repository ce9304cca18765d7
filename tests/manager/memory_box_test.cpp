// The memory box `外形框1` on the offscreen platform: its controls, the wiring of their events and
// of the timer to the optimiser's rules (covered by the model tests) and to the memory figures.
#include "manager/about/memory_box.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <string>
#include <vector>

#include "config/setting_keys.h"
#include "platform/code_page.h"
#include "platform/file_ops.h"
#include "support/all_answered.h"
#include "support/fake_memory_status.h"
#include "support/recording_processes.h"
#include "support/recording_shell.h"
#include "support/screenshot.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"
#include "support/window_find.h"
#include "ui/application_setup.h"

namespace hangar {
namespace {

using testing::DialogStep;
using testing::ExpectAllAnswered;
using testing::Find;
using testing::SaveScreenshot;

constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;

struct Env {
  MemoryBox::Ports Ports() {
    return {.settings = settings,
            .dialogs = dialogs,
            .shell = shell,
            .memory = memory,
            .processes = processes,
            .work_folder = run.ansi()};
  }
  std::string Tool() const { return run.ansi() + "\\wot.exe"; }
  std::string Stored(const std::string& key) const {
    return AnsiToUtf8(settings.ReadSetting(keys::kSectionMain, key, "(none)"));
  }

  testing::TempFolder run;
  Settings settings{run.ansi() + "\\" + Ansi("配置.ini")};
  testing::ScriptedDialogs dialogs;
  testing::RecordingShell shell;
  testing::FakeMemoryStatus memory;
  testing::RecordingProcesses processes;
};

QCheckBox* TickBox(const QWidget& box) { return Find<QCheckBox>(box, "选择框_启动内存优化工具"); }
QComboBox* StartType(const QWidget& box) { return Find<QComboBox>(box, "组合框_优化工具启动类型"); }

// Chooses the item as a user does: in the open list.
void Choose(QComboBox* combo, int index) {
  combo->showPopup();
  QAbstractItemView* list = combo->view();
  QTRY_VERIFY(list->isVisible());
  const QPoint item = list->visualRect(list->model()->index(index, 0)).center();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item);
  QTRY_VERIFY(!list->isVisible());
}

}  // namespace

class MemoryBoxTest : public QObject {
  Q_OBJECT

 private slots:
  void ShowsItsControlsAndNoFigureBeforeTheFirstTick() {
    Env env;
    MemoryBox box(env.Ports());
    QCOMPARE(box.objectName(), QStringLiteral("外形框1"));
    QCOMPARE(box.size(), QSize(688, 40));
    QCOMPARE(TickBox(box)->text(), QStringLiteral("启动内存优化工具"));
    QVERIFY(!TickBox(box)->isChecked());
    QComboBox* start_type = StartType(box);
    QCOMPARE(start_type->width(), 120);
    QCOMPARE(start_type->count(), 3);
    QCOMPARE(start_type->itemText(0), QStringLiteral("打开程序后启动"));
    QCOMPARE(start_type->itemText(1), QStringLiteral("启动盒子后启动"));
    QCOMPARE(start_type->itemText(2), QStringLiteral("手动选择启动"));
    QCOMPARE(Find<QLabel>(box, "标签9")->text(), QStringLiteral("系统内存使用情况："));
    QCOMPARE(Find<QProgressBar>(box, "进度条_内存使用量")->width(), 240);
    QCOMPARE(Find<QLabel>(box, "标签_百分数")->text(), QStringLiteral("--%"));
    auto* timer = Find<QTimer>(box, "时钟_检测内存");
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 2000);
    // Every text fits its control, the figure of a machine with 256 GB too.
    auto* figure = Find<QLabel>(box, "标签_百分数");
    QVERIFY(figure->fontMetrics().horizontalAdvance(QStringLiteral("131072MB")) <= figure->width());
    auto* caption = Find<QLabel>(box, "标签9");
    QVERIFY(caption->fontMetrics().horizontalAdvance(caption->text()) <= caption->width());
    QVERIFY(TickBox(box)->sizeHint().width() <= TickBox(box)->width());
  }

  // The range is set once at start-up; every tick shows the used MB on the bar and in the label.
  void TimerShowsTheMemoryInUseWithinTheRangeSetAtStartUp() {
    Env env;
    env.memory.memory = PhysicalMemory{8192 * kMiB, 5180 * kMiB + 1};
    MemoryBox box(env.Ports());
    box.SetMemoryBarRange();
    auto* bar = Find<QProgressBar>(box, "进度条_内存使用量");
    QCOMPARE(bar->minimum(), 0);
    QCOMPARE(bar->maximum(), 8192);
    env.memory.memory = PhysicalMemory{16384 * kMiB, 12000 * kMiB};
    auto* caption = Find<QLabel>(box, "标签_百分数");
    QTRY_COMPARE_WITH_TIMEOUT(caption->text(), QStringLiteral("4384MB"), 5000);
    QCOMPARE(bar->value(), 4384);
    QCOMPARE(bar->maximum(), 8192);
    QVERIFY(SaveScreenshot(box, qEnvironmentVariable("MEMORY_BOX_SCREENSHOT")));
  }

  // Start type 2 with the box ticked: had the list's handler run, it would have cleared the box.
  void RestoreSetsTheControlsWithoutRunningTheirHandlers() {
    Env env;
    env.settings.WriteSetting(keys::kSectionMain, keys::kOptimiserChecked, Ansi("真"));
    env.settings.WriteSetting(keys::kSectionMain, keys::kStartType, "2");
    const std::optional<std::string> before = ReadWholeFile(env.settings.FilePath());
    MemoryBox box(env.Ports());
    box.RestoreOptimiserChoice();
    QVERIFY(TickBox(box)->isChecked());
    QCOMPARE(StartType(box)->currentIndex(), 2);
    QVERIFY(env.shell.opened.empty());
    QVERIFY(env.processes.ended.empty());
    QVERIFY(ReadWholeFile(env.settings.FilePath()) == before);
    ExpectAllAnswered(env.dialogs);
  }

  // Where no Windows program runs (Linux without Wine) the tool has nothing to work on: the
  // controls are greyed with the reason, and a choice stored for starting with the manager or the
  // game starts nothing.
  void WithoutWindowsProgramsTheToolIsGreyedAndNeverStarts() {
    Env env;
    env.shell.runs_windows_programs = false;
    env.settings.WriteSetting(keys::kSectionMain, keys::kOptimiserChecked, Ansi("真"));
    env.settings.WriteSetting(keys::kSectionMain, keys::kStartType, "0");
    MemoryBox box(env.Ports());
    box.RestoreOptimiserChoice();
    box.StartOptimiserWithGame();
    QVERIFY(!TickBox(box)->isEnabled());
    QVERIFY(!StartType(box)->isEnabled());
    QVERIFY(TickBox(box)->toolTip().contains(QStringLiteral("Windows")));
    QVERIFY(env.shell.opened.empty());
    QVERIFY(!PathExists(env.Tool()));
    ExpectAllAnswered(env.dialogs);
    QVERIFY(SaveScreenshot(box, qEnvironmentVariable("MEMORY_BOX_GREYED_SCREENSHOT")));
  }

  // Start type 0 with the box ticked starts the tool, and asks nothing as the list's handler would.
  void RestoreStartsTheToolWithTheManager() {
    Env env;
    env.settings.WriteSetting(keys::kSectionMain, keys::kOptimiserChecked, Ansi("真"));
    MemoryBox box(env.Ports());
    box.RestoreOptimiserChoice();
    QVERIFY(TickBox(box)->isChecked());
    QCOMPARE(StartType(box)->currentIndex(), 0);
    QCOMPARE(env.shell.opened, std::vector<std::string>{env.Tool()});
    QVERIFY(PathExists(env.Tool()));
    ExpectAllAnswered(env.dialogs);
  }

  void TickingStartsAndClearingEndsTheTool() {
    Env env;
    MemoryBox box(env.Ports());
    box.show();
    QTest::mouseClick(TickBox(box), Qt::LeftButton);
    QVERIFY(TickBox(box)->isChecked());
    QCOMPARE(env.Stored(keys::kOptimiserChecked), std::string("真"));
    QCOMPARE(env.shell.opened, std::vector<std::string>{env.Tool()});
    QTest::mouseClick(TickBox(box), Qt::LeftButton);
    QCOMPARE(env.Stored(keys::kOptimiserChecked), std::string("假"));
    QCOMPARE(env.processes.ended, std::vector<std::string>{env.Tool()});
    QCOMPARE(env.shell.opened.size(), std::size_t{1});
  }

  void ChoosingStartTypesStoresThemAsksAndClearsTheBox() {
    Env env;
    env.dialogs.Expect(DialogStep::YesNo("优化工具是否早已运行？", false));
    MemoryBox box(env.Ports());
    box.show();
    QTest::mouseClick(TickBox(box), Qt::LeftButton);
    Choose(StartType(box), 1);
    QCOMPARE(env.Stored(keys::kStartType), std::string("1"));
    Choose(StartType(box), 0);
    QCOMPARE(env.Stored(keys::kStartType), std::string("0"));
    // Once for the tick, once on the answer No.
    QCOMPARE(env.shell.opened, (std::vector<std::string>{env.Tool(), env.Tool()}));
    Choose(StartType(box), 2);
    QCOMPARE(env.Stored(keys::kStartType), std::string("2"));
    QVERIFY(!TickBox(box)->isChecked());
    QCOMPARE(env.Stored(keys::kOptimiserChecked), std::string("真"));
    QVERIFY(env.processes.ended.empty());
    ExpectAllAnswered(env.dialogs);
  }
};

}  // namespace hangar

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  hangar::SetUpApplication(app);
  hangar::MemoryBoxTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "memory_box_test.moc"
