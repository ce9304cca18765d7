/*
 * Lays out the association controls in rows and passes what the two boxes hold to
 * AssociationRepair, which makes the decisions and shows the messages. The buttons read the boxes
 * at the moment of the click, so the boxes are the only place where the typed program and suffix
 * are kept. The first start's repair takes the same texts, so the program box has to be filled
 * before it.
 */
#include "manager/settings/association_panel.h"

#include <QLabel>
#include <QPushButton>
#include <string>

#include "platform/file_association.h"
#include "platform/native_path.h"
#include "ui/qt_text.h"

namespace hangar {

namespace {

// The page's columns: captions, boxes, the buttons beside the boxes.
constexpr int kCaptionX = 24;
constexpr int kCaptionWidth = 120;
// The captions end here: 24 + 120 = 144.
constexpr int kBoxX = 144;
constexpr int kButtonX = 600;
constexpr int kRowHeight = 32;

QLabel* AddCaption(QWidget* parent, const char* name, const QString& text, int y) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromUtf8(name));
  label->setGeometry(kCaptionX, y, kCaptionWidth, kRowHeight);
  return label;
}

// The parent owns the button, so callers may drop the pointer.
QPushButton* AddButton(QWidget* parent, const char* name, const QString& text, QRect place) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(QString::fromUtf8(name));
  button->setGeometry(place);
  return button;
}

}  // namespace

// The suffix box starts with a usable value; the program box stays empty until
// ShowInstallerProgram.
AssociationPanel::AssociationPanel(Settings& settings, Dialogs& dialogs,
                                   FileAssociation& association, QWidget* parent)
    : QWidget(parent),
      repair_(settings, dialogs, association),
      program_(new QLineEdit(this)),
      suffix_(new QLineEdit(QStringLiteral("zelt"), this)) {
  auto* heading = new QLabel(QStringLiteral("无法打开“zelt”后缀文件修复方法："), this);
  heading->setObjectName(QStringLiteral("标签17"));
  heading->setGeometry(kCaptionX, 0, 480, kRowHeight);
  AddProgramRow();
  AddSuffixRow();
  AddRepairButton();
}

void AssociationPanel::AddProgramRow() {
  constexpr int kY = 40;
  AddCaption(this, "标签16", QStringLiteral("关联到安装器:"), kY);
  program_->setObjectName(QStringLiteral("编辑框_路径"));
  program_->setGeometry(kBoxX, kY, 441, kRowHeight);
  // The box ends at 144 + 441 = 585, which leaves 15 pixels before this button.
  QPushButton* browse =
      AddButton(this, "按钮_浏览", QStringLiteral("浏览"), QRect(kButtonX, kY, 96, kRowHeight));
  connect(browse, &QPushButton::clicked, this,
          [this] { program_->setText(ToQString(repair_.BrowseForProgram())); });
}

void AssociationPanel::AddSuffixRow() {
  constexpr int kY = 88;
  // Aligned right so that the caption's final dot stands just before the box, which holds the
  // suffix without a dot.
  AddCaption(this, "标签15", QStringLiteral("欲关联的后缀:  ."), kY)
      ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  suffix_->setObjectName(QStringLiteral("编辑框_后缀"));
  suffix_->setGeometry(kBoxX, kY, 73, kRowHeight);
  // Placed 16 pixels after the narrow suffix box: 144 + 73 + 16 = 233.
  QPushButton* restore = AddButton(this, "按钮_恢复此后缀关联", QStringLiteral("恢复此后缀关联"),
                                   QRect(kBoxX + 73 + 16, kY, 136, kRowHeight));
  connect(restore, &QPushButton::clicked, this,
          [this] { repair_.RestoreAssociation(FromQString(suffix_->text())); });
}

void AssociationPanel::AddRepairButton() {
  QPushButton* repair =
      AddButton(this, "按钮_关联", QStringLiteral("修复关联"), QRect(kBoxX, 140, 265, 69));
  connect(repair, &QPushButton::clicked, this, [this] {
    repair_.RepairAssociation(FromQString(program_->text()), FromQString(suffix_->text()));
  });
}

// Call this before RepairOnFirstStart. The folder is expected without a trailing "\", since one is
// added here.
void AssociationPanel::ShowInstallerProgram(std::string_view run_directory) {
  program_->setText(ToQString(ShownPath(std::string(run_directory) + "\\" + InstallerFileName())));
}

void AssociationPanel::RepairOnFirstStart() {
  repair_.RepairOnFirstStart(FromQString(program_->text()), FromQString(suffix_->text()));
}

}  // namespace hangar
