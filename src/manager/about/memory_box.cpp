/*
 * Joins the optimiser's two controls to OptimiserStarter and shows memory use on a timer. A user's
 * click or choice is read off the controls by Choice and passed to the starter, which stores it
 * and starts or ends the tool. The start-up calls set the bar's range and restore the stored
 * choice, and StartOptimiserWithGame reports the game's launch. Where no Windows program can run,
 * the controls are disabled and the restore and launch calls do nothing.
 */
#include "manager/about/memory_box.h"

#include <QTimer>
#include <optional>
#include <utility>

#include "manager/about/memory_use.h"

namespace hangar {

namespace {

constexpr int kMemoryIntervalMs = 2000;

// Hands the same widget back with its own type, so that a new one can be named and placed in one
// expression.
template <typename Widget>
Widget* Named(Widget* widget, const char* name, QRect place) {
  widget->setObjectName(QString::fromUtf8(name));
  widget->setGeometry(place);
  return widget;
}

}  // namespace

// The starter keeps a reference to tool_, so tool_ has to stay declared before starter_ in the
// class: members are built in that order and destroyed in reverse.
MemoryBox::MemoryBox(Ports ports, QWidget* parent)
    : QFrame(parent),
      memory_(ports.memory),
      tool_(ports.shell, ports.processes, std::move(ports.work_folder)),
      starter_(ports.settings, ports.dialogs, tool_),
      box_(new QCheckBox(QStringLiteral("启动内存优化工具"), this)),
      start_type_(new QComboBox(this)),
      bar_(new QProgressBar(this)),
      caption_(new QLabel(QStringLiteral("--%"), this)) {
  optimiser_runs_ = ports.shell.RunsWindowsPrograms();
  setObjectName(QStringLiteral("外形框1"));
  setFixedSize(688, 40);
  setFrameShape(QFrame::StyledPanel);
  AddControls();
  // clicked and activated come from the user only: the start-up's restore runs no handler.
  connect(box_, &QCheckBox::clicked, this, [this] { starter_.BoxClicked(Choice()); });
  connect(start_type_, &QComboBox::activated, this, [this] {
    // Clearing the box in code emits no clicked signal, so BoxClicked does not run: the stored
    // tick stays and a running tool is not ended.
    if (starter_.StartTypeChosen(Choice())) box_->setChecked(false);
  });
  auto* timer = new QTimer(this);
  timer->setObjectName(QStringLiteral("时钟_检测内存"));
  connect(timer, &QTimer::timeout, this, &MemoryBox::MemoryMonitor);
  // The first reading comes only after one full interval; until then the caption shows "--%".
  timer->start(kMemoryIntervalMs);
}

void MemoryBox::AddControls() {
  Named(box_, "选择框_启动内存优化工具", QRect(6, 8, 124, 24));
  Named(start_type_, "组合框_优化工具启动类型", QRect(134, 8, 120, 24));
  // The optimiser works on the game's Windows processes: without Wine there are none here.
  if (!optimiser_runs_) {
    box_->setEnabled(false);
    start_type_->setEnabled(false);
    box_->setToolTip(QStringLiteral("内存优化工具只适用于 Windows 上运行的游戏（需要 Wine）"));
  }
  // The order must match the values of OptimiserStartType, because the index is cast to and from
  // it.
  start_type_->addItems({QStringLiteral("打开程序后启动"), QStringLiteral("启动盒子后启动"),
                         QStringLiteral("手动选择启动")});
  Named(new QLabel(QStringLiteral("系统内存使用情况："), this), "标签9", QRect(260, 8, 110, 24));
  Named(bar_, "进度条_内存使用量", QRect(372, 10, 240, 20));
  // The figure stands beside the bar, in `标签_百分数`.
  bar_->setTextVisible(false);
  Named(caption_, "标签_百分数", QRect(616, 8, 68, 24));
}

void MemoryBox::SetMemoryBarRange() {
  if (const std::optional<PhysicalMemory> memory = memory_.ReadPhysicalMemory()) {
    // Needed before the readings: QProgressBar ignores a value outside its range, which is 0 to
    // 100 until set.
    bar_->setRange(0, MemoryUseFrom(*memory).total_mb);
  }
}

void MemoryBox::RestoreOptimiserChoice() {
  if (!optimiser_runs_) return;
  const OptimiserChoice stored = starter_.RestoreOptimiserChoice();
  box_->setChecked(stored.ticked);
  start_type_->setCurrentIndex(static_cast<int>(stored.start_type));
}

void MemoryBox::StartOptimiserWithGame() {
  if (optimiser_runs_) starter_.GameLaunched(Choice());
}

OptimiserChoice MemoryBox::Choice() const {
  return {.ticked = box_->isChecked(),
          .start_type = static_cast<OptimiserStartType>(start_type_->currentIndex())};
}

void MemoryBox::MemoryMonitor() {
  const std::optional<PhysicalMemory> memory = memory_.ReadPhysicalMemory();
  // A failed reading leaves the last figures standing.
  if (!memory) return;
  const MemoryUse use = MemoryUseFrom(*memory);
  bar_->setValue(use.used_mb);
  caption_->setText(QString::number(use.used_mb) + QStringLiteral("MB"));
}

}  // namespace hangar
