#include "manager/installed/installed_slot.h"

#include <array>
#include <string>

#include "platform/file_ops.h"
#include "ui/elided_text.h"
#include "ui/picture.h"
#include "ui/qt_text.h"

namespace hangar {

namespace {

constexpr QSize kPictureSize(60, 60);

// The frames' places on the page, slot 1 first.
constexpr std::array<QPoint, 5> kSlotPlaces = {QPoint(7, 18), QPoint(8, 120), QPoint(8, 216),
                                               QPoint(8, 312), QPoint(8, 408)};

// The names of the static "作者：" and "版本：" labels differ from slot to slot.
const std::array<const char*, 5> kAuthorCaptionNames = {"标签", "标签10", "标签11", "标签12",
                                                        "标签13"};
const std::array<const char*, 5> kVersionCaptionNames = {"标签_作", "标签_作1", "标签_作2",
                                                         "标签_作1117", "标签_者9"};

QString Numbered(const char* name, int k) { return QString::fromUtf8(name) + QString::number(k); }

}  // namespace

InstalledSlot::InstalledSlot(int k, QWidget* parent) : QFrame(parent) {
  setObjectName(Numbered("外形框_显示", k));
  setGeometry(QRect(kSlotPlaces[k - 1], QSize(784, 72)));
  setFrameShape(QFrame::StyledPanel);

  picture_ = AddLabel(Numbered("图片框_显示", k), {}, QRect(24, 8, 60, 60));
  picture_->setAlignment(Qt::AlignCenter);
  name_ = AddLabel(Numbered("标签_名称", k), {}, QRect(104, 8, 152, 24));
  AddLabel(QString::fromUtf8(kAuthorCaptionNames[k - 1]), QStringLiteral("作者："),
           QRect(272, 8, 40, 24));
  author_ = AddLabel(Numbered("标签_作者", k), {}, QRect(328, 8, 96, 24));
  AddLabel(QString::fromUtf8(kVersionCaptionNames[k - 1]), QStringLiteral("版本："),
           QRect(437, 8, 35, 24));
  version_ = AddLabel(Numbered("标签_版本", k), {}, QRect(480, 8, 104, 24));
  id_ = AddLabel(Numbered("标签_ID", k), {}, QRect(615, 6, k == 1 ? 104 : 120, 24));
  // Narrower than 488 so that the switch button fits beside 卸载: it stays empty.
  AddLabel(Numbered("标签_简介", k), {}, QRect(104, 40, 456, 24));
  damage_mark_ =
      AddLabel(Numbered("标签_损坏", k), QStringLiteral("● 文件已损坏"), QRect(104, 40, 152, 24));
  damage_mark_->setStyleSheet(QStringLiteral("color: rgb(220, 40, 40);"));
  damage_mark_->hide();

  // One place for both: a plug-in is either on or off.
  switch_off_ = AddButton(Numbered("按钮_停用", k), QStringLiteral("停用"), QRect(568, 40, 96, 24));
  connect(switch_off_, &QPushButton::clicked, this, &InstalledSlot::SwitchOffClicked);
  switch_on_ = AddButton(Numbered("按钮_启用", k), QStringLiteral("启用"), QRect(568, 40, 96, 24));
  connect(switch_on_, &QPushButton::clicked, this, &InstalledSlot::SwitchOnClicked);
  switch_on_->hide();
  QPushButton* uninstall =
      AddButton(Numbered("按钮_卸载", k), QStringLiteral("卸载"), QRect(672, 40, 96, 24));
  connect(uninstall, &QPushButton::clicked, this, &InstalledSlot::UninstallClicked);
  hide();
}

// Names, authors and versions come from packages and may be longer than their places: they end
// in "…" there, and the whole text is the tooltip.
void InstalledSlot::ShowEntry(const PluginRecord& entry) {
  SetElidedText(name_, ToQString(entry.name),
                entry.switched_off ? QStringLiteral("（已停用）") : QString());
  picture_->setPixmap(
      PictureFromBytes(ReadWholeFile(entry.image).value_or(std::string()), kPictureSize));
  SetElidedText(version_, ToQString(entry.version));
  SetElidedText(author_, ToQString(entry.author));
  id_->setText(ToQString(entry.install_time));
  ShowDamage(entry.damage);
  ShowSwitchedOff(entry.switched_off);
}

void InstalledSlot::ShowDamage(const std::string& damage) {
  damage_mark_->setVisible(!damage.empty());
  damage_mark_->setToolTip(QStringLiteral("以下文件缺失或被改动，重新安装插件可以修复：\n") +
                           ToQString(damage));
}

void InstalledSlot::ShowSwitchedOff(bool off) {
  for (QLabel* label : findChildren<QLabel*>()) label->setEnabled(!off);
  switch_off_->setVisible(!off);
  switch_on_->setVisible(off);
}

QLabel* InstalledSlot::AddLabel(const QString& name, const QString& text, QRect place) {
  auto* label = new QLabel(text, this);
  label->setObjectName(name);
  label->setGeometry(place);
  // Names and authors come from packages: shown as plain text, never as markup.
  label->setTextFormat(Qt::PlainText);
  return label;
}

QPushButton* InstalledSlot::AddButton(const QString& name, const QString& text, QRect place) {
  auto* button = new QPushButton(text, this);
  button->setObjectName(name);
  button->setGeometry(place);
  return button;
}

}  // namespace hangar
