#include "ui/qt_dialogs.h"

#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>

#include "ui/qt_text.h"
#include "ui/ui_thread.h"

namespace hangar {

namespace {

const QString kTitle = QStringLiteral("信息：");
// A box for a short text is as narrow as its buttons, too narrow for its own title.
constexpr int kSmallestBoxTextWidth = 240;

// The text's column of a message box's grid gets a floor for its width.
void SetSmallestWidth(QMessageBox& box) {
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (grid == nullptr) return;
  grid->addItem(new QSpacerItem(kSmallestBoxTextWidth, 0, QSizePolicy::Minimum), grid->rowCount(),
                0, 1, grid->columnCount());
}

// Closing the box with the close button or Escape gives the escape button: Cancel or No.
bool Ask(QWidget* parent, std::string_view text, QMessageBox::StandardButton yes,
         QMessageBox::StandardButton no) {
  QMessageBox box(QMessageBox::NoIcon, kTitle, ToQString(text), yes | no, parent);
  SetSmallestWidth(box);
  box.setEscapeButton(no);
  box.setDefaultButton(yes);
  return box.exec() == yes;
}

void Tell(QWidget* parent, std::string_view text, QMessageBox::Icon icon) {
  QMessageBox box(icon, kTitle, ToQString(text), QMessageBox::Ok, parent);
  SetSmallestWidth(box);
  box.exec();
}

}  // namespace

QtDialogs::QtDialogs(QWidget* parent) : parent_(parent) {}

void QtDialogs::ShowMessage(std::string_view text) {
  RunOnUiAndWait(&ui_context_, [&] { Tell(parent_, text, QMessageBox::NoIcon); });
}

void QtDialogs::ShowWarning(std::string_view text) {
  RunOnUiAndWait(&ui_context_, [&] { Tell(parent_, text, QMessageBox::Warning); });
}

bool QtDialogs::AskOkCancel(std::string_view text) {
  bool ok = false;
  RunOnUiAndWait(&ui_context_,
                 [&] { ok = Ask(parent_, text, QMessageBox::Ok, QMessageBox::Cancel); });
  return ok;
}

bool QtDialogs::AskYesNo(std::string_view text) {
  bool yes = false;
  RunOnUiAndWait(&ui_context_,
                 [&] { yes = Ask(parent_, text, QMessageBox::Yes, QMessageBox::No); });
  return yes;
}

std::optional<std::string> QtDialogs::InputBox(std::string_view prompt, std::string_view title) {
  std::optional<std::string> answer;
  RunOnUiAndWait(&ui_context_, [&] {
    QInputDialog dialog(parent_);
    dialog.setWindowTitle(ToQString(title));
    dialog.setLabelText(ToQString(prompt));
    dialog.setTextValue(QString());
    if (dialog.exec() == QDialog::Accepted) answer = FromQString(dialog.textValue());
  });
  return answer;
}

}  // namespace hangar
