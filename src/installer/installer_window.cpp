/*
 * Draws the installer's fixed-size window and stands between the user and the controller. Start, a
 * press on the install button and a click on the web address go to the controller, which works
 * back on the widgets through the privately inherited InstallerView calls. Those calls need the
 * labels and the button, so they can come only once the constructor's body has run. Closing shuts
 * the controller down first and emits Closed last.
 */
#include "installer/installer_window.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QScrollArea>
#include <utility>

#include "ui/picture.h"
#include "ui/qt_text.h"
#include "ui/ui_thread.h"
#include "ui/wait_with_events.h"
#include "ui/window_title.h"

namespace hangar {

namespace {

constexpr QSize kOuterSize(760, 413);
constexpr QSize kSplashSize(496, 245);
constexpr QSize kPictureBox(300, 300);

}  // namespace

// The controller gets this window as its view while the label pointers are still null, so it may
// keep the reference here but not yet draw through it.
InstallerWindow::InstallerWindow(Dialogs& dialogs, Shell& shell, InstallerSetup setup,
                                 QWidget* parent)
    : QWidget(parent), controller_(*this, dialogs, shell, std::move(setup)) {
  setObjectName(QStringLiteral("InstallerWindow"));
  SetWindowTitleShown(*this, QString());
  move(50, 50);
  // Provisional: showEvent takes the frame off this size once it can be measured.
  setFixedSize(kOuterSize);

  picture_ = AddLabel("图片框_预览", {}, {24, 15, 300, 300});
  picture_->setAlignment(Qt::AlignCenter);
  AddLabel("标签1", QStringLiteral("名称："), {344, 16, 48, 16});
  name_ = AddLabel("标签_增强包名字", {}, {400, 16, 328, 16});
  AddLabel("标签3", QStringLiteral("版本："), {344, 48, 48, 16});
  version_ = AddLabel("标签_版本", {}, {400, 48, 328, 16});
  AddLabel("标签2", QStringLiteral("作者："), {344, 88, 48, 16});
  author_ = AddLabel("标签_作者", {}, {400, 88, 328, 16});
  AddLabel("标签4", QStringLiteral("网址："), {344, 128, 48, 16});
  url_ = AddLabel("标签_网址", {}, {400, 128, 328, 16});
  // A QLabel has no click signal, so presses on the address are caught in eventFilter.
  url_->installEventFilter(this);
  AddLabel("标签5", QStringLiteral("简介："), {344, 160, 56, 16});
  AddSummary();

  install_ = new QPushButton(QStringLiteral("安装插件"), this);
  install_->setObjectName(QStringLiteral("按钮_安装插件"));
  install_->setGeometry(26, 336, 688, 40);
  install_->setEnabled(false);
  connect(install_, &QPushButton::clicked, this, [this] { controller_.Install(); });
}

// After an ordinary close this is the second Shutdown, so that call has to bear repeating. It runs
// while the child widgets still exist, since QWidget's destructor deletes them later.
InstallerWindow::~InstallerWindow() { controller_.Shutdown(); }

// Package texts are shown as they are: a caption is never taken for markup.
QLabel* InstallerWindow::AddLabel(const char* name, const QString& caption, const QRect& place) {
  auto* label = new QLabel(caption, this);
  label->setObjectName(QString::fromUtf8(name));
  label->setTextFormat(Qt::PlainText);
  label->setGeometry(place);
  return label;
}

// A long summary scrolls inside the summary's place instead of being cut off.
void InstallerWindow::AddSummary() {
  auto* area = new QScrollArea(this);
  area->setObjectName(QStringLiteral("滚动框_简介"));
  area->setGeometry(344, 192, 384, 128);
  area->setFrameShape(QFrame::NoFrame);
  // The label takes the width of the visible area, so its text wraps there and only its height
  // grows.
  area->setWidgetResizable(true);
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Made without a parent: setWidget below hands it to the scroll area, which then owns it.
  summary_ = new QLabel;
  summary_->setObjectName(QStringLiteral("标签_简介"));
  summary_->setTextFormat(Qt::PlainText);
  summary_->setWordWrap(true);
  summary_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // The frame asks the label how tall it is at its width only when the label says it depends.
  QSizePolicy policy = summary_->sizePolicy();
  policy.setHeightForWidth(true);
  summary_->setSizePolicy(policy);
  area->setWidget(summary_);
  // The window's own background shows through, as behind the other captions.
  area->viewport()->setAutoFillBackground(false);
  // Has to follow setWidget, which switches the label's background filling on.
  summary_->setAutoFillBackground(false);
}

void InstallerWindow::Start() { controller_.Start(); }

void InstallerWindow::closeEvent(QCloseEvent* event) {
  controller_.Shutdown();
  event->accept();
  emit Closed();
}

// The form's size is the outer size, frame included; the frame is known once the window shows.
void InstallerWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The difference between the two sizes is the frame alone, so showing the window again gives the
  // same result. A frame adding 8 by 31 pixels leaves 760 - 8 = 752 by 413 - 31 = 382 for the
  // contents.
  setFixedSize(kOuterSize - (frameGeometry().size() - size()));
}

bool InstallerWindow::eventFilter(QObject* watched, QEvent* event) {
  // The type is tested before the cast, which holds only for mouse events. The press still goes on
  // to the label, because the base class's answer is returned.
  if (watched == url_ && event->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    controller_.OpenWebAddress(FromQString(url_->text()));
  }
  return QWidget::eventFilter(watched, event);
}

void InstallerWindow::ShowSplash() {
  show();
  // The QPointer turns null when the splash is destroyed, so later status and close calls do
  // nothing instead of reaching a dead window.
  splash_ = new SplashWindow(kSplashSize, this);
  splash_->show();
}

void InstallerWindow::SetSplashStatus(std::string_view text) {
  if (splash_) splash_->SetStatus(text);
}

void InstallerWindow::CloseSplash() {
  if (splash_) splash_->close();
}

void InstallerWindow::ShowPicture(std::string_view bytes) {
  picture_->setPixmap(PictureFromBytes(bytes, kPictureBox));
}

void InstallerWindow::ShowCaptions(const PackageInfo& info) {
  name_->setText(ToQString(info.name));
  version_->setText(ToQString(info.version));
  author_->setText(ToQString(info.author));
  url_->setText(ToQString(info.url));
  summary_->setText(ToQString(info.summary));
}

// Once the package can be installed, Enter installs it.
void InstallerWindow::SetInstallEnabled(bool enabled) {
  // Enabled before the focus is set, because Qt gives no focus to a disabled widget.
  install_->setEnabled(enabled);
  if (enabled) install_->setFocus();
}

void InstallerWindow::Wait(int milliseconds) { WaitWithEvents(milliseconds); }

void InstallerWindow::PostToUi(std::function<void()> work) {
  // The qualified name is needed: a plain PostToUi would find this member and hide the free
  // function.
  hangar::PostToUi(this, std::move(work));
}

// Goes through closeEvent, so the shutdown and the Closed signal come with it.
void InstallerWindow::CloseWindow() { close(); }

}  // namespace hangar
