#include "ui/qt_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <numeric>
#include <vector>

#include "common/ansi_text.h"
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

// QMessageBox breaks a line anywhere, even inside a word, once the box would be wider than this.
int WidestUnbrokenBox(int screen_width) {
  constexpr int kSmallScreen = 1024;
  constexpr int kBesideBox = 480;
  constexpr int kWidestBox = 1000;
  return screen_width <= kSmallScreen ? screen_width : qMin(screen_width - kBesideBox, kWidestBox);
}

// The margins and the columns left of the text's: the icon and the space after it.
int WidthBesideText(QGridLayout& grid, int text_column) {
  std::vector<int> widths(text_column, 0);
  for (int i = 0; i < grid.count(); ++i) {
    int row = 0;
    int column = 0;
    int rows = 0;
    int columns = 0;
    grid.getItemPosition(i, &row, &column, &rows, &columns);
    if (column < text_column && columns == 1) {
      widths[column] = qMax(widths[column], grid.itemAt(i)->sizeHint().width());
    }
  }
  const QMargins margins = grid.contentsMargins();
  return std::accumulate(widths.begin(), widths.end(), margins.left() + margins.right()) +
         text_column * qMax(grid.horizontalSpacing(), 0);
}

// A list reads best one entry to a line, so the text's column is made as wide as its longest
// line. A line too wide for the screen loses its middle: broken instead, a long list could grow
// taller than the screen and hide the buttons.
void FitLongestLine(QMessageBox& box) {
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
  if (grid == nullptr || label == nullptr) return;
  int row = 0;
  int column = 0;
  int rows = 0;
  int columns = 0;
  grid->getItemPosition(grid->indexOf(label), &row, &column, &rows, &columns);
  // The label lays its text out in whole pixels, which may add one to each measured line.
  constexpr int kRounding = 4;
  const int room = WidestUnbrokenBox(box.screen()->availableGeometry().width()) -
                   WidthBesideText(*grid, column) - kRounding;
  label->ensurePolished();
  const QFontMetrics metrics = label->fontMetrics();
  QStringList lines = box.text().split('\n');
  int widest = 0;
  for (QString& line : lines) {
    line = metrics.elidedText(line, Qt::ElideMiddle, room);
    widest = qMax(widest, metrics.horizontalAdvance(line));
  }
  box.setText(lines.join('\n'));
  grid->addItem(new QSpacerItem(widest + kRounding, 0, QSizePolicy::Minimum), grid->rowCount(),
                column, 1, columns);
}

// Closing the box with the close button or Escape gives the escape button: Cancel or No.
bool Ask(QWidget* parent, std::string_view text, QMessageBox::StandardButton yes,
         QMessageBox::StandardButton no, QMessageBox::Icon icon = QMessageBox::NoIcon) {
  QMessageBox box(icon, kTitle, ToQString(text), yes | no, parent);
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

// Qt's name filters for "caption|patterns|...": each shows its caption as given, with the
// patterns in the parentheses that Qt reads them from and that HideNameFilterDetails keeps off the
// screen. "*.*" becomes "*", which also takes names without a dot, as it does on Windows.
QStringList NameFilters(std::string_view filter) {
  const std::vector<std::string> parts = SplitText(filter, '|');
  QStringList filters;
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns = ToQString(parts[i + 1]).split(';', Qt::SkipEmptyParts);
    for (QString& pattern : patterns) {
      if (pattern == QStringLiteral("*.*")) pattern = QStringLiteral("*");
    }
    filters << ToQString(parts[i]) + QStringLiteral(" (") + patterns.join(' ') + ')';
  }
  return filters;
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

bool QtDialogs::AskYesNoWarning(std::string_view text) {
  bool yes = false;
  RunOnUiAndWait(&ui_context_, [&] {
    yes = Ask(parent_, text, QMessageBox::Yes, QMessageBox::No, QMessageBox::Warning);
  });
  return yes;
}

// 继续 goes on with what the box warns of: an Enter pressed once too often must not choose it.
bool QtDialogs::AskContinueCancel(std::string_view text) {
  bool go_on = false;
  RunOnUiAndWait(&ui_context_, [&] {
    QMessageBox box(QMessageBox::Warning, kTitle, ToQString(text), QMessageBox::NoButton, parent_);
    SetSmallestWidth(box);
    FitLongestLine(box);
    QPushButton* go = box.addButton(QStringLiteral("继续"), QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
    box.setEscapeButton(cancel);
    box.setDefaultButton(cancel);
    box.exec();
    go_on = box.clickedButton() == go;
  });
  return go_on;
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

std::optional<std::string> QtDialogs::ChooseFile(std::string_view filter) {
  std::optional<std::string> chosen;
  RunOnUiAndWait(&ui_context_, [&] {
    QFileDialog dialog(parent_);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilters(NameFilters(filter));
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
      chosen = FromQString(QDir::toNativeSeparators(dialog.selectedFiles().first()));
    }
  });
  return chosen;
}

}  // namespace hangar
