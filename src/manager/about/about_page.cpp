/*
 * Builds a page of labels at fixed places, all of it in the constructor; nothing is updated
 * afterwards. Plain texts go through AddLabel, and the two that can be pressed go through AddLink,
 * which ties each to the address it opens. The page keeps no pointers to its labels: as its
 * children they are deleted with it.
 */
#include "manager/about/about_page.h"

#include <utility>

#include "config/release_version.h"
#include "manager/services/site_addresses.h"
#include "platform/native_path.h"
#include "ui/clickable_label.h"
#include "ui/qt_text.h"

namespace hangar {

namespace {

const QString kLinkStyle = QStringLiteral("color: rgb(0, 0, 255); text-decoration: underline;");

}  // namespace

AboutPage::AboutPage(Shell& shell, std::string maker_site, std::string_view settings_file,
                     QWidget* parent)
    : QWidget(parent) {
  QLabel* heading = AddLabel("标签_关于", QStringLiteral("关于："), QRect(40, 32, 200, 32));
  // A copy of the label's font: the changes show only once setFont hands it back.
  QFont heading_font = heading->font();
  heading_font.setPointSize(heading_font.pointSize() + 4);
  heading_font.setBold(true);
  heading->setFont(heading_font);

  AddLabel("标签_制作", QStringLiteral("制作：dizez 插件工作室，问题和建议请到论坛发帖"),
           QRect(64, 88, 560, 24));
  AddLabel("标签_交流群", QStringLiteral("玩家交流一群：318 620 001（已满）"),
           QRect(64, 120, 560, 24));

  AddLink("标签8", QStringLiteral("玩家交流二群：318 620 002（入群方式见论坛帖）"),
          QRect(64, 152, 560, 24), shell, ForumThreadAddress(maker_site));

  AddLabel("标签_论坛", QStringLiteral("论坛地址："), QRect(64, 184, 80, 24));
  // The text shown and the address opened come from two separate functions, so a change to one
  // does not change the other.
  AddLink("标签2", ToQString(HomeAddress(maker_site)), QRect(144, 184, 400, 24), shell,
          HomeLink(maker_site));

  AddLabel("标签_更新说明",
           QStringLiteral("本程序不会自动更新自己，新版本只在论坛的发布帖中公布，请到论坛下载。"),
           QRect(64, 232, 640, 24));

  QLabel* version =
      AddLabel("标签4", QStringLiteral("版本：V%1 测试").arg(ToQString(kReleaseVersion)),
               QRect(64, 280, 240, 24));
  version->setStyleSheet(QStringLiteral("color: rgb(0, 0, 255);"));

  // A long path keeps its start and its file name; the tooltip has it whole.
  const QString settings_path = ToQString(AnsiPath(NativePath(settings_file)));
  // Created empty because the shortening below needs the label's own font and its width of 640
  // pixels. The text is cut once, with its prefix counted in, and would not adapt to a later
  // change of either.
  QLabel* settings_label = AddLabel("标签_配置文件", QString(), QRect(64, 320, 640, 24));
  settings_label->setText(settings_label->fontMetrics().elidedText(
      QStringLiteral("配置文件：") + settings_path, Qt::ElideMiddle, settings_label->width()));
  settings_label->setToolTip(settings_path);
}

QLabel* AboutPage::AddLabel(const char* name, const QString& text, QRect place) {
  auto* label = new QLabel(text, this);
  label->setObjectName(QString::fromUtf8(name));
  label->setGeometry(place);
  return label;
}

void AboutPage::AddLink(const char* name, const QString& text, QRect place, Shell& shell,
                        std::string address) {
  auto* link = new ClickableLabel(text, this);
  link->setObjectName(QString::fromUtf8(name));
  link->setGeometry(place);
  // Keeps an address built from the site's name from being read as markup.
  link->setTextFormat(Qt::PlainText);
  link->setStyleSheet(kLinkStyle);
  link->setCursor(Qt::PointingHandCursor);
  // The handler owns its copy of the address but holds the shell by reference. With the page as
  // context, the connection ends when the page is destroyed.
  connect(link, &ClickableLabel::Pressed, this,
          [&shell, address = std::move(address)] { shell.Open(address); });
}

}  // namespace hangar
