/*
 * Lists the cached files in two columns and opens the one that is double-clicked. The folder is
 * read once, in the constructor, so files that arrive later do not appear. Each row shows readable
 * text but keeps the path's raw bytes beside it, and those bytes are what the opener gets.
 */
#include "downloader/files_window.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPushButton>

#include "downloader/cache_folder.h"
#include "downloader/cover_caption.h"
#include "platform/native_path.h"
#include "ui/qt_text.h"
#include "ui/window_title.h"

namespace hangar {

namespace {

constexpr QSize kWindowSize(683, 645);
// The path as the file system's bytes: a name that does not decode must still open.
constexpr int kAnsiPathRole = Qt::UserRole;
constexpr double kSmallestPointSize = 7;

// The label's one line of text is a little wider than the label in some fonts; a slightly
// smaller font keeps it whole on its line.
void ShrinkToFit(QLabel* label) {
  QFont font = label->font();
  // A font sized in pixels reports -1 points and is left alone. From 9 points the steps are 8.5, 8
  // and so on to 7, where shrinking ends even if the text is still too wide.
  while (font.pointSizeF() > kSmallestPointSize &&
         QFontMetrics(font).horizontalAdvance(label->text()) > label->width()) {
    font.setPointSizeF(font.pointSizeF() - 0.5);
  }
  label->setFont(font);
}

}  // namespace

// The call returns at once, and the returned pointer is good only until the window closes.
FilesWindow* FilesWindow::Open(const DownloadPorts& ports, QLabel* cover, QWidget* parent) {
  auto* window = new FilesWindow(ports, cover, parent);
  window->open();
  return window;
}

FilesWindow::FilesWindow(const DownloadPorts& ports, QLabel* cover, QWidget* parent)
    : QDialog(parent),
      shell_(ports.shell),
      opener_(ports.shell, ports.association, ports.dialogs),
      work_folder_(ports.work_folder),
      cover_(cover),
      list_(new QTreeWidget(this)) {
  setObjectName(QStringLiteral("FilesWindow"));
  SetWindowTitleShown(*this, QString());
  setFixedSize(kWindowSize);
  setAttribute(Qt::WA_DeleteOnClose);

  auto* instruction = new QLabel(
      QStringLiteral("请您双击需要安装的文件，如需额外另存一份，请复制文件到其他地方，tmp文件夹为"
                     "缓存目录，退出程序后会被清空！"),
      this);
  instruction->setObjectName(QStringLiteral("标签1"));
  instruction->setGeometry(12, 3, 632, 24);
  // The label needs its geometry first, since the text is measured against its width.
  ShrinkToFit(instruction);

  list_->setObjectName(QStringLiteral("超级列表框1"));
  list_->setGeometry(8, 32, 656, 528);
  list_->setRootIsDecorated(false);
  list_->setUniformRowHeights(true);
  list_->setHeaderLabels({QStringLiteral("文件名"), QStringLiteral("文件路径")});
  list_->header()->resizeSection(0, 250);
  list_->header()->resizeSection(1, 400);
  // An item view receives its mouse events on the viewport, so a filter on the list itself would
  // miss the double-click.
  list_->viewport()->installEventFilter(this);

  auto* open_folder = new QPushButton(QStringLiteral("打开文件夹"), this);
  open_folder->setObjectName(QStringLiteral("按钮1"));
  open_folder->setGeometry(16, 568, 632, 40);
  connect(open_folder, &QPushButton::clicked, this, &FilesWindow::OpenCacheFolder);

  FillFilesList();
  // The arrow keys go through the files at once.
  list_->setFocus();
}

FilesWindow::~FilesWindow() { RestoreCoverCaption(); }

bool FilesWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == list_->viewport() && event->type() == QEvent::MouseButtonDblClick) {
    OpenListedFile();
  }
  // The double-click is not swallowed here; the list still gets it for its own handling.
  return QDialog::eventFilter(watched, event);
}

void FilesWindow::FillFilesList() {
  for (const CacheFile& file : ListCacheFiles(work_folder_)) {
    auto* row = new QTreeWidgetItem(list_, {ToQString(file.name), ToQString(ShownPath(file.path))});
    // OpenListedFile reads the same column and role; change them together.
    row->setData(1, kAnsiPathRole, QByteArray::fromStdString(file.path));
  }
}

void FilesWindow::OpenListedFile() {
  const QTreeWidgetItem* row = list_->currentItem();
  // An empty list has no current row.
  if (row == nullptr) return;
  opener_.Open(row->data(1, kAnsiPathRole).toByteArray().toStdString());
}

void FilesWindow::OpenCacheFolder() { shell_.Open(CacheFolder(work_folder_)); }

void FilesWindow::RestoreCoverCaption() {
  // The download window owns both this window and the label and may destroy the label first; the
  // QPointer is null then.
  if (cover_) cover_->setText(QString::fromUtf8(kCoverCaption));
}

}  // namespace hangar
