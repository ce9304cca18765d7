/*
 * Builds the download dialog from widgets at fixed positions and carries out the controller's
 * orders on them. Clicks and the browser's new-window requests go into the controller, which
 * answers through the private DownloadView overrides. A timer drives the controller's poll. That
 * poll may wait while events go on, so the window can be closed in the middle of it; in_poll_ and
 * closed_ together settle whether done or OnPollTick deletes the window.
 */
#include "downloader/download_window.h"

#include <QButtonGroup>
#include <QFrame>
#include <string>
#include <utility>

#include "downloader/cover_caption.h"
#include "downloader/files_window.h"
#include "downloader/link_capture_page.h"
#include "ui/qt_text.h"
#include "ui/wait_with_events.h"
#include "ui/window_title.h"

namespace hangar {

namespace {

// The children are placed by absolute pixels without a layout, so a change of this size means
// moving them by hand.
constexpr QSize kWindowSize(714, 227);
constexpr char kEmptyFigure[] = "----";

QLabel* AddLabel(QWidget* parent, const char* name, const QString& text, const QRect& place) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromUtf8(name));
  label->setGeometry(place);
  return label;
}

// The comparison is made on the converted text, because the label holds a QString and the figures
// come as ANSI.
void SetTextIfChanged(QLabel* label, const std::string& ansi) {
  const QString text = ToQString(ansi);
  if (label->text() != text) label->setText(text);
}

}  // namespace

// The set-up waits until the constructor is through, since it shows and hides widgets that the
// constructor has yet to make when it hands the view to the controller.
DownloadWindow* DownloadWindow::Open(DownloadPorts ports, QWidget* parent) {
  auto* window = new DownloadWindow(std::move(ports), parent);
  window->open();
  window->controller_.SetUpDownloadWindow();
  return window;
}

// The controller gets a copy of ports_, which stays usable for OpenFilesWindow. In the header
// ports_ must stay declared before controller_, or the copy would be taken from an unbuilt member.
DownloadWindow::DownloadWindow(DownloadPorts ports, QWidget* parent)
    : QDialog(parent), ports_(std::move(ports)), controller_(*this, ports_) {
  setObjectName(QStringLiteral("DownloadWindow"));
  SetWindowTitleShown(*this, QString());
  setFixedSize(kWindowSize);
  AddProgressControls();
  AddCutOut();
  AddStartControls();
  AddOptions();
  poll_timer_ = new QTimer(this);
  poll_timer_->setObjectName(QStringLiteral("时钟1"));
  poll_timer_->setInterval(1);
  connect(poll_timer_, &QTimer::timeout, this, &DownloadWindow::OnPollTick);
}

// Accepting, rejecting and the title bar's close button all end here. closed_ is set first, so
// that a Pause under way returns false once its wait is over.
void DownloadWindow::done(int result) {
  closed_ = true;
  poll_timer_->stop();
  QDialog::done(result);
  // A completion under way still needs the window when its wait returns; it goes afterwards.
  if (!in_poll_) deleteLater();
}

void DownloadWindow::AddProgressControls() {
  AddLabel(this, "标签5", QStringLiteral("进度："), QRect(24, 8, 40, 40));
  bar_ = new QProgressBar(this);
  bar_->setObjectName(QStringLiteral("进度条1"));
  bar_->setGeometry(80, 16, 592, 24);
  bar_->setRange(0, 100);
  bar_->setValue(0);
  bar_->setTextVisible(false);
  // The speed is in bytes per second, nine digits on a fast line, which the first label's 104
  // pixels cannot hold in the system's font: it takes 28 more, and the next two move along.
  const QRect places[] = {
      {88, 64, 132, 24}, {228, 64, 120, 24}, {356, 64, 136, 24}, {504, 64, 96, 24}};
  // ShowTexts relies on this order: index 0 is the speed and gets the name 标签1, index 3 is the
  // percentage and gets 标签4.
  for (std::size_t k = 0; k < figures_.size(); ++k) {
    const std::string name = "标签" + std::to_string(k + 1);
    figures_[k] = AddLabel(this, name.c_str(), QString::fromLatin1(kEmptyFigure), places[k]);
  }
}

void DownloadWindow::AddCutOut() {
  // The frame clips the browser, so that only the strip of the page with the download links
  // shows: page x 16 to 504, y 567 to 611.
  auto* frame = new QFrame(this);
  frame->setObjectName(QStringLiteral("外形框1"));
  frame->setGeometry(113, 100, 488, 44);
  frame->hide();
  cut_out_ = frame;
  browser_ = new QWebEngineView(frame);
  browser_->setObjectName(QStringLiteral("超文本浏览框2"));
  // The browser must still fill the frame after the shift: 688 - 567 leaves 121 pixels below the
  // frame's top edge, which is 44 high, and 1032 - 16 leaves 1016 for its width of 488.
  browser_->setGeometry(-16, -567, 1032, 688);
  auto* page = new LinkCapturePage(browser_);
  // The controller's answer decides the request: true cancels the new window, false lets the page
  // open a separate browser window.
  page->CaptureNewWindows([this](std::string_view status_text) {
    return controller_.CaptureFromDownloadSite(status_text);
  });
  browser_->setPage(page);
}

void DownloadWindow::AddStartControls() {
  start_button_ = new QPushButton(this);
  start_button_->setObjectName(QStringLiteral("按钮_下载"));
  start_button_->setGeometry(113, 105, 488, 40);
  start_button_->hide();
  start_button_->setEnabled(false);
  connect(start_button_, &QPushButton::clicked, this, [this] { controller_.StartDownload(); });

  cover_ = new ClickableLabel(QString::fromUtf8(kCoverCaption), this);
  cover_->setObjectName(QStringLiteral("标签_遮挡"));
  cover_->setGeometry(113, 97, 488, 48);
  cover_->setAlignment(Qt::AlignCenter);
  // Without a filled background the widgets beneath would show through the label.
  cover_->setAutoFillBackground(true);
  cover_->setCursor(Qt::PointingHandCursor);
  cover_->hide();
  // The cover spans y 97 to 145, over both the cut-out (100 to 144) and the start button (105 to
  // 145), and has to lie above them to hide them and take their clicks.
  cover_->raise();
  connect(cover_, &ClickableLabel::Pressed, this, [this] { controller_.SetUpDownloadWindow(); });
}

void DownloadWindow::AddOptions() {
  run_install_ = new QRadioButton(QStringLiteral("下载完成后运行安装"), this);
  run_install_->setObjectName(QStringLiteral("单选框_下载完成后运行安装"));
  run_install_->setGeometry(184, 152, 152, 24);
  run_install_->setChecked(true);
  auto* open_folder = new QRadioButton(QStringLiteral("下载完成打开文件夹"), this);
  open_folder->setObjectName(QStringLiteral("单选框_下载完成打开文件夹"));
  open_folder->setGeometry(376, 152, 152, 24);
  // A button group is exclusive by default, so RunInstallChosen needs to ask only the first
  // button.
  auto* group = new QButtonGroup(this);
  group->addButton(run_install_);
  group->addButton(open_folder);

  auto* manual = new ClickableLabel(QStringLiteral("无法下载？点我尝试手动下载"), this);
  manual->setObjectName(QStringLiteral("标签_手动下载"));
  manual->setGeometry(528, 154, 160, 22);
  manual->setCursor(Qt::PointingHandCursor);
  connect(manual, &ClickableLabel::Pressed, this, [this] { controller_.ManualDownload(); });
}

void DownloadWindow::OnPollTick() {
  // A tick that comes while the completion waits would start a second completion.
  if (in_poll_) return;
  in_poll_ = true;
  controller_.PollProgress();
  in_poll_ = false;
  // done leaves the deletion to this line when it runs during the poll, because the controller, a
  // member of this window, is then still on the call stack.
  if (closed_) deleteLater();
}

void DownloadWindow::ShowCover(bool shown) { cover_->setVisible(shown); }

void DownloadWindow::SetCoverCaption(std::string_view text) { cover_->setText(ToQString(text)); }

void DownloadWindow::ShowDownloadSite(std::string_view address) {
  browser_->load(QUrl(ToQString(address)));
  cut_out_->show();
}

void DownloadWindow::BlankDownloadSite() {
  // Called from within the browser's own new-window request, which must return before the
  // page navigates elsewhere.
  QTimer::singleShot(0, browser_,
                     [browser = browser_] { browser->load(QUrl(QStringLiteral("about:blank"))); });
}

void DownloadWindow::ShowStartButton() {
  start_button_->setText(QStringLiteral("开始下载"));
  start_button_->setEnabled(true);
  start_button_->show();
  // Enter or Space starts the download, as a click does.
  start_button_->setFocus();
}

// Starting a running QTimer again would restart its interval and put off the tick that is due.
void DownloadWindow::StartPoll() {
  if (!poll_timer_->isActive()) poll_timer_->start();
}

void DownloadWindow::StopPoll() { poll_timer_->stop(); }

void DownloadWindow::ShowBar(int percent) {
  if (bar_->value() != percent) bar_->setValue(percent);
}

void DownloadWindow::ShowTexts(const ProgressTexts& texts) {
  SetTextIfChanged(figures_[0], texts.speed);
  SetTextIfChanged(figures_[1], texts.done);
  SetTextIfChanged(figures_[2], texts.size);
  SetTextIfChanged(figures_[3], texts.percent);
}

bool DownloadWindow::RunInstallChosen() const { return run_install_->isChecked(); }

// Events handled during the wait can close the window, so closed_ is read only afterwards. That
// read needs a living window, which in_poll_ ensures when the call comes from within OnPollTick.
bool DownloadWindow::Pause(int milliseconds) {
  WaitWithEvents(milliseconds);
  return !closed_;
}

void DownloadWindow::OpenFilesWindow() { FilesWindow::Open(ports_, cover_, this); }

}  // namespace hangar
