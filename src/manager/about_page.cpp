#include "manager/about_page.h"

#include "manager/clickable_label.h"
#include "manager/site_addresses.h"
#include "ui/qt_text.h"

namespace hangar {

namespace {

const QString kLinkStyle = QStringLiteral("color: rgb(0, 0, 255); text-decoration: underline;");

}  // namespace

AboutPage::AboutPage(Shell& shell, std::string maker_site, QWidget* parent) : QWidget(parent) {
  QLabel* heading = AddLabel("标签_关于", QStringLiteral("关于："), QRect(40, 32, 200, 32));
  QFont heading_font = heading->font();
  heading_font.setPointSize(heading_font.pointSize() + 4);
  heading_font.setBold(true);
  heading->setFont(heading_font);

  AddLabel("标签_制作", QStringLiteral("制作：dizez 插件工作室，问题和建议请到论坛发帖"),
           QRect(64, 88, 560, 24));
  AddLabel("标签_交流群", QStringLiteral("玩家交流一群：318 620 001（已满）"),
           QRect(64, 120, 560, 24));

  auto* second_group =
      new ClickableLabel(QStringLiteral("玩家交流二群：318 620 002（点此加入）"), this);
  second_group->setObjectName(QStringLiteral("标签8"));
  second_group->setGeometry(64, 152, 560, 24);
  second_group->setStyleSheet(kLinkStyle);
  second_group->setCursor(Qt::PointingHandCursor);
  connect(second_group, &ClickableLabel::Pressed, this,
          [&shell, forum = ForumThreadAddress(maker_site)] { shell.Open(forum); });

  AddLabel("标签_论坛", QStringLiteral("论坛地址："), QRect(64, 184, 80, 24));
  const std::string home = HomeAddress(maker_site);
  auto* forum_address = new ClickableLabel(ToQString(home), this);
  forum_address->setObjectName(QStringLiteral("标签2"));
  forum_address->setGeometry(144, 184, 400, 24);
  forum_address->setTextFormat(Qt::PlainText);
  forum_address->setStyleSheet(kLinkStyle);
  forum_address->setCursor(Qt::PointingHandCursor);
  connect(forum_address, &ClickableLabel::Pressed, this, [&shell, home] { shell.Open(home); });

  AddLabel("标签_更新说明",
           QStringLiteral("本程序不会自动更新自己，新版本只在论坛的发布帖中公布，请到论坛下载。"),
           QRect(64, 232, 640, 24));

  QLabel* version =
      AddLabel("标签4", QStringLiteral("版本：V1.6.0.0 测试"), QRect(64, 280, 240, 24));
  version->setStyleSheet(QStringLiteral("color: rgb(0, 0, 255);"));
}

QLabel* AboutPage::AddLabel(const char* name, const QString& text, QRect place) {
  auto* label = new QLabel(text, this);
  label->setObjectName(QString::fromUtf8(name));
  label->setGeometry(place);
  return label;
}

}  // namespace hangar
