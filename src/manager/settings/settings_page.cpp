/*
 * Lays out the game path row by fixed coordinates above the association panel, and passes the
 * owner's start-up calls on to that panel. SetGamePath only fills the box; a click on the save
 * button hands its text to SaveGamePath. The widgets made here have the page as parent, so Qt
 * deletes them with it.
 */
#include "manager/settings/settings_page.h"

#include <QLabel>
#include <QPushButton>

#include "manager/settings/game_path_saver.h"
#include "ui/qt_text.h"

namespace hangar {

SettingsPage::SettingsPage(Settings& settings, Dialogs& dialogs, FileAssociation& association,
                           QWidget* parent)
    : QWidget(parent),
      game_path_(new QLineEdit(this)),
      association_(new AssociationPanel(settings, dialogs, association, this)) {
  auto* caption = new QLabel(QStringLiteral("游戏路径："), this);
  caption->setObjectName(QStringLiteral("标签_游戏路径"));
  caption->setGeometry(24, 32, 120, 32);

  game_path_->setObjectName(QStringLiteral("编辑框_游戏路径"));
  game_path_->setGeometry(144, 32, 440, 32);

  auto* save = new QPushButton(QStringLiteral("保存配置"), this);
  save->setObjectName(QStringLiteral("按钮_保存配置"));
  save->setGeometry(600, 32, 96, 32);
  // Settings and dialogs are captured by reference and used at each click, so both must outlive
  // the page.
  connect(save, &QPushButton::clicked, this, [this, &settings, &dialogs] {
    SaveGamePath(settings, dialogs, FromQString(game_path_->text()));
  });

  association_->setGeometry(0, 112, 720, 220);
}

void SettingsPage::SetGamePath(std::string_view game_directory) {
  game_path_->setText(ToQString(game_directory));
}

void SettingsPage::ShowInstallerProgram(std::string_view run_directory) {
  association_->ShowInstallerProgram(run_directory);
}

void SettingsPage::RepairAssociationOnFirstStart() { association_->RepairOnFirstStart(); }

}  // namespace hangar
