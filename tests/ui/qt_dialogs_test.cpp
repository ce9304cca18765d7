// The real Qt dialogs port, with the programs' own application set-up: Chinese buttons, a width
// that shows the title, boxes asked for from worker threads.
#include "ui/qt_dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <optional>
#include <thread>

#include "common/ansi_text.h"
#include "common/native_path.h"
#include "support/temp_folder.h"
#include "ui/application_setup.h"
#include "ui/hangar_look.h"

namespace hangar {
namespace {

// What the box that came up showed, and which of its buttons was pressed.
struct SeenBox {
  QString text;
  QStringList buttons;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  int width = 0;
  QThread* thread = nullptr;
};

// A button's caption without its keyboard mnemonic: "是(&Y)" is "是".
QString Caption(const QAbstractButton* button) {
  static const QRegularExpression kMnemonic(QStringLiteral("\\(&[A-Za-z]\\)$"));
  return button->text().remove(kMnemonic).remove('&');
}

// Once a box is up: records it, optionally saves a picture of it, presses `answer`.
void AnswerNextBox(SeenBox& seen, const QString& answer, const QString& picture = {}) {
  QTimer::singleShot(0, [&seen, answer, picture] {
    QWidget* box = QApplication::activeModalWidget();
    if (box == nullptr) {
      AnswerNextBox(seen, answer, picture);
      return;
    }
    if (auto* message = qobject_cast<QMessageBox*>(box)) {
      seen.text = message->text();
      seen.icon = message->icon();
    }
    if (auto* input = qobject_cast<QInputDialog*>(box)) seen.text = input->labelText();
    seen.width = box->width();
    seen.thread = box->thread();
    QAbstractButton* pressed = nullptr;
    for (QAbstractButton* button : box->findChildren<QAbstractButton*>()) {
      seen.buttons << Caption(button);
      if (Caption(button) == answer) pressed = button;
    }
    seen.buttons.sort();
    if (!picture.isEmpty()) box->grab().save(picture);
    // A box without that button is closed, so that the test fails on its texts instead of
    // waiting for ever.
    if (pressed != nullptr) {
      pressed->click();
    } else {
      box->close();
    }
  });
}

// Once a modal window is up: hands it to `act`, which must end it.
void WhenModalUp(const std::function<void(QWidget*)>& act) {
  QTimer::singleShot(0, [act] {
    if (QWidget* box = QApplication::activeModalWidget()) {
      act(box);
    } else {
      WhenModalUp(act);
    }
  });
}

}  // namespace

class QtDialogsTest : public QObject {
  Q_OBJECT

 private slots:
  void EveryKindOfBoxSpeaksChinese() {
    QtDialogs dialogs;
    const QString picture = qEnvironmentVariable("MESSAGE_BOX_SCREENSHOT");
    SeenBox message;
    AnswerNextBox(message, QStringLiteral("确定"));
    dialogs.ShowMessage(Ansi("卸载完成！"));
    QCOMPARE(message.text, QStringLiteral("卸载完成！"));
    QCOMPARE(message.buttons, QStringList{QStringLiteral("确定")});

    SeenBox warning;
    AnswerNextBox(warning, QStringLiteral("确定"));
    dialogs.ShowWarning(Ansi("关联失败"));
    QCOMPARE(warning.buttons, QStringList{QStringLiteral("确定")});

    SeenBox ok_cancel;
    AnswerNextBox(ok_cancel, QStringLiteral("取消"));
    QVERIFY(!dialogs.AskOkCancel(Ansi("确定卸载吗？")));
    QCOMPARE(ok_cancel.buttons, (QStringList{QStringLiteral("取消"), QStringLiteral("确定")}));

    SeenBox yes_no;
    AnswerNextBox(yes_no, QStringLiteral("是"), picture);
    QVERIFY(dialogs.AskYesNo(Ansi("是否手动设置？")));
    QCOMPARE(yes_no.buttons, (QStringList{QStringLiteral("否"), QStringLiteral("是")}));

    SeenBox yes_no_warning;
    AnswerNextBox(yes_no_warning, QStringLiteral("否"));
    QVERIFY(!dialogs.AskYesNoWarning(Ansi("继续关联吗?")));
    QCOMPARE(yes_no_warning.buttons, (QStringList{QStringLiteral("否"), QStringLiteral("是")}));
    QCOMPARE(yes_no_warning.icon, QMessageBox::Warning);

    SeenBox input;
    AnswerNextBox(input, QStringLiteral("取消"));
    QCOMPARE(dialogs.InputBox(Ansi("请输入游戏路径"), Ansi("设置")), std::nullopt);
    QCOMPARE(input.buttons, (QStringList{QStringLiteral("取消"), QStringLiteral("确定")}));
  }

  // The filter's captions are shown as given, and "*.*" takes a program without a dot in its name,
  // as on Windows.
  void OpenFileDialogShowsTheCaptionsAndEveryFile() {
    QtDialogs dialogs;
    const testing::TempFolder folder;
    folder.WriteFile("modsetup", "#!/bin/sh\n");
    folder.WriteFile("tool.exe", "MZ");
    QStringList captions;
    bool every_file_shown = false;
    WhenModalUp([&](QWidget* box) {
      auto* dialog = qobject_cast<QFileDialog*>(box);
      if (dialog == nullptr) return;
      auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
      for (int i = 0; i < types->count(); ++i) captions << types->itemText(i);
      dialog->setDirectory(QString::fromStdString(folder.native().string()));
      dialog->selectNameFilter(dialog->nameFilters().last());
      auto* view = dialog->findChild<QListView*>(QStringLiteral("listView"));
      const auto shown = [view](const QString& name) {
        return !view->model()
                    ->match(view->model()->index(0, 0, view->rootIndex()), Qt::DisplayRole, name, 1,
                            Qt::MatchExactly)
                    .isEmpty();
      };
      every_file_shown = QTest::qWaitFor(
          [&] { return shown(QStringLiteral("modsetup")) && shown(QStringLiteral("tool.exe")); });
      // As typed by the user: selectFile() of a bare name leaves the selection empty.
      dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
          ->setText(QStringLiteral("modsetup"));
      // QFileDialog::accept, which checks the name, is protected; QDialog::accept reaches it.
      static_cast<QDialog*>(dialog)->accept();
    });
    const std::optional<std::string> chosen =
        dialogs.ChooseFile(Ansi("应用程序(*.exe)|*.exe|所有文件(*.*)|*.*|"));
    QCOMPARE(captions,
             (QStringList{QStringLiteral("应用程序(*.exe)"), QStringLiteral("所有文件(*.*)")}));
    QVERIFY(every_file_shown);
    QCOMPARE(chosen, std::optional<std::string>(AnsiPath(folder.native() / "modsetup")));

    WhenModalUp([](QWidget* box) { box->close(); });
    QCOMPARE(dialogs.ChooseFile(Ansi("所有文件(*.*)|*.*|")), std::nullopt);
  }

  // A box for one short word is still wide enough for its title "信息：".
  void ShortMessageBoxesAreWideEnoughForTheirTitle() {
    QtDialogs dialogs;
    SeenBox seen;
    AnswerNextBox(seen, QStringLiteral("确定"));
    dialogs.ShowMessage(Ansi("好"));
    QVERIFY2(seen.width >= 240, QByteArray::number(seen.width));
  }

  // A worker's question waits for the answer given on the UI thread.
  void WorkerThreadsAskThroughTheUiThread() {
    QtDialogs dialogs;
    SeenBox seen;
    AnswerNextBox(seen, QStringLiteral("是"));
    std::optional<bool> answer;
    std::thread worker([&] { answer = dialogs.AskYesNo(Ansi("后台线程的问题")); });
    QTRY_VERIFY(answer.has_value());
    worker.join();
    QVERIFY(*answer);
    QCOMPARE(seen.text, QStringLiteral("后台线程的问题"));
    QCOMPARE(seen.thread, QApplication::instance()->thread());
  }

  void EnterPressesTheFocusedButton() {
    QWidget window;
    auto* first = new QPushButton(QStringLiteral("一"), &window);
    auto* second = new QPushButton(QStringLiteral("二"), &window);
    second->move(0, 40);
    window.show();
    QApplication::setActiveWindow(&window);
    QSignalSpy first_clicks(first, &QPushButton::clicked);
    QSignalSpy second_clicks(second, &QPushButton::clicked);
    second->setFocus();
    QTRY_VERIFY(second->hasFocus());
    QTest::keyClick(second, Qt::Key_Return);
    QTest::keyClick(second, Qt::Key_Enter);
    QCOMPARE(second_clicks.count(), 2);
    QCOMPARE(first_clicks.count(), 0);
    second->setEnabled(false);
    first->setFocus();
    QTest::keyClick(second, Qt::Key_Return);
    QCOMPARE(second_clicks.count(), 2);
  }
};

}  // namespace hangar

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  hangar::SetUpApplication(app);
  // The documentation's picture shows hangar's look; modsetup asks with the same boxes unskinned.
  if (qEnvironmentVariableIsSet("MESSAGE_BOX_SCREENSHOT")) hangar::ApplyHangarLook(app);
  hangar::QtDialogsTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "qt_dialogs_test.moc"
