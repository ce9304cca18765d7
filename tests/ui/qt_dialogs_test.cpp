// The real Qt dialogs port, with the programs' own application set-up: Chinese buttons, a width
// that shows the title, boxes asked for from worker threads.
#include "ui/qt_dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>
#include <QtTest>
#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <thread>

#include "platform/code_page.h"
#include "platform/native_path.h"
#include "support/screenshot.h"
#include "support/temp_folder.h"
#include "support/window_find.h"
#include "ui/application_setup.h"
#include "ui/background_work.h"
#include "ui/hangar_look.h"
#include "ui/qt_text.h"

namespace hangar {
namespace {

using testing::WhenModalUp;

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
    testing::SaveScreenshot(*box, picture);
    // A box without that button is closed, so that the test fails on its texts instead of
    // waiting for ever.
    if (pressed != nullptr) {
      pressed->click();
    } else {
      box->close();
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

  void OnlyContinueGoesOn_data() {
    QTest::addColumn<QString>("action");  // a button's caption, a key's name or "close"
    QTest::addColumn<bool>("go_on");
    QTest::newRow("继续") << QStringLiteral("继续") << true;
    QTest::newRow("取消") << QStringLiteral("取消") << false;
    QTest::newRow("Escape") << QStringLiteral("Escape") << false;
    // An Enter pressed once too often after the button that asked must not overwrite anything.
    QTest::newRow("Enter") << QStringLiteral("Enter") << false;
    QTest::newRow("close") << QStringLiteral("close") << false;
  }

  void OnlyContinueGoesOn() {
    QFETCH(QString, action);
    QFETCH(bool, go_on);
    QtDialogs dialogs;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString text;
    QStringList buttons;
    WhenModalUp([&](QWidget* box) {
      auto* message = qobject_cast<QMessageBox*>(box);
      if (message == nullptr) return;
      icon = message->icon();
      text = message->text();
      for (QAbstractButton* button : message->buttons()) buttons << button->text();
      buttons.sort();
      QWidget* focus = box->focusWidget() != nullptr ? box->focusWidget() : box;
      if (action == QStringLiteral("Escape")) {
        QTest::keyClick(focus, Qt::Key_Escape);
      } else if (action == QStringLiteral("Enter")) {
        QTest::keyClick(focus, Qt::Key_Return);
      } else if (action == QStringLiteral("close")) {
        box->close();
      } else {
        for (QAbstractButton* button : message->buttons()) {
          if (button->text() == action) button->click();
        }
      }
    });
    QCOMPARE(dialogs.AskContinueCancel(Ansi("以下文件将被覆盖：\ngui\\a.swf")), go_on);
    QCOMPARE(text, QStringLiteral("以下文件将被覆盖：\ngui\\a.swf"));
    QCOMPARE(buttons, (QStringList{QStringLiteral("取消"), QStringLiteral("继续")}));
    QCOMPARE(icon, QMessageBox::Warning);
  }

  // The question's text is a list: each line stays one line, and one too wide for the screen
  // loses its middle, so that the box never outgrows the screen.
  void ContinueCancelKeepsLinesWholeWithinTheScreen_data() {
    QTest::addColumn<int>("repeats");  // of the plug-in's name in each line
    QTest::addColumn<bool>("shortened");
    QTest::newRow("fits") << 3 << false;
    QTest::newRow("wider than the screen") << 40 << true;
  }

  void ContinueCancelKeepsLinesWholeWithinTheScreen() {
    QFETCH(int, repeats);
    QFETCH(bool, shortened);
    QString line = QStringLiteral("gui\\flash\\Minimap.swf（插件：");
    for (int i = 0; i < repeats; ++i) line += QStringLiteral("精准瞄准镜");
    line += QStringLiteral("，安装时间 1140503931）");
    const QStringList asked = QStringList{QStringLiteral("以下文件将被覆盖：")} +
                              QStringList(15, line) +
                              QStringList{QStringLiteral("……以及另外 2 个文件")};
    QtDialogs dialogs;
    QRect box_place;
    QRect screen;
    QStringList shown;
    int label_width = 0;
    int widest_shown = 0;
    WhenModalUp([&](QWidget* box) {
      const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
      box_place = box->frameGeometry();
      screen = box->screen()->availableGeometry();
      shown = qobject_cast<QMessageBox*>(box)->text().split('\n');
      label_width = label->width();
      for (const QString& each : shown) {
        widest_shown = qMax(widest_shown, label->fontMetrics().horizontalAdvance(each));
      }
      box->close();
    });
    dialogs.AskContinueCancel(FromQString(asked.join('\n')));
    QVERIFY2(screen.contains(QRect(QPoint(0, 0), box_place.size()).translated(screen.topLeft())),
             qPrintable(QStringLiteral("%1 x %2").arg(box_place.width()).arg(box_place.height())));
    QVERIFY(label_width >= widest_shown);
    QCOMPARE(shown.size(), asked.size());
    QCOMPARE(shown != asked, shortened);
    for (const QString& each : shown.mid(1, 15)) {
      QVERIFY2(each.startsWith(QStringLiteral("gui\\flash\\")) &&
                   each.endsWith(QStringLiteral("1140503931）")),
               qPrintable(each));
    }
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

  // A question from an owned worker is asked like any other while its owner lives. Once the
  // owner goes (the UI thread then runs no events), the worker stops waiting for an answer, gets
  // none, and no box comes up afterwards.
  void OwnedWorkersAskUntilTheirOwnerGoes() {
    QtDialogs dialogs;
    SeenBox seen;
    AnswerNextBox(seen, QStringLiteral("是"));
    std::atomic<int> answer = -1;
    {
      BackgroundWork work;
      work.Run([&](std::stop_token) { answer = dialogs.AskYesNo(Ansi("后台线程的问题")); });
      QTRY_VERIFY(answer != -1);
    }
    QCOMPARE(answer.load(), 1);

    std::atomic<bool> asking = false;
    answer = -1;
    {
      BackgroundWork work;
      work.Run([&](std::stop_token) {
        asking = true;
        answer = dialogs.AskYesNo(Ansi("关闭时的问题"));
      });
      while (!asking) std::this_thread::yield();
    }
    QCOMPARE(answer.load(), 0);
    QCoreApplication::processEvents();
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
  }

  void APauseEndsWhenItsOwnerGoes() {
    std::atomic<bool> started = false;
    std::atomic<bool> stopped = false;
    {
      BackgroundWork work;
      work.Run([&](std::stop_token stop) {
        started = true;
        stopped = PauseUnlessStopped(stop, std::chrono::hours(1));
      });
      while (!started) std::this_thread::yield();
    }
    QVERIFY(stopped);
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
