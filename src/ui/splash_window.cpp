#include "ui/splash_window.h"

#include <QFontMetrics>
#include <QMovie>

#include "ui/qt_text.h"

namespace hangar {

SplashWindow::SplashWindow(QSize size, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint),
      picture_(new QLabel(this)),
      status_(new QLabel(picture_)) {
  setObjectName(QStringLiteral("SplashWindow"));
  setAttribute(Qt::WA_DeleteOnClose);
  setFixedSize(size);
  move(50, 50);

  picture_->setObjectName(QStringLiteral("图片框1"));
  picture_->setGeometry(-1, -1, size.width() + 8, size.height() + 3);
  auto* movie = new QMovie(QStringLiteral(":/splash.gif"), QByteArray(), picture_);
  picture_->setMovie(movie);
  movie->start();

  status_->setObjectName(QStringLiteral("透明标签_内容显示"));
  status_->setGeometry(size.width() - 175, size.height() - 28, 152, 24);
  status_->setAttribute(Qt::WA_TranslucentBackground);
  status_->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
  status_->setText(QStringLiteral("载入中..."));
}

void SplashWindow::SetStatus(std::string_view ansi_text) {
  const QString text = ToQString(ansi_text);
  status_->setText(status_->fontMetrics().elidedText(text, Qt::ElideMiddle, status_->width()));
  status_->setToolTip(text);
}

}  // namespace hangar
