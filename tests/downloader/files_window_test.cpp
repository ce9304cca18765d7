// The files window on its own, on the offscreen platform: a double-click hands the file to the
// shell, or says why not, with a recording shell and association; the real message box once, as
// the player sees it. With HANGAR_DOC_SCREENSHOTS set to a folder, its picture is saved there.
#define QTEST_QPA_MOUSE_HANDLING
#include "downloader/files_window.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <string>
#include <vector>

#include "downloader_test_env.h"
#include "platform/code_page.h"
#include "platform/native_path.h"
#include "support/all_answered.h"
#include "support/screenshot.h"
#include "support/window_find.h"
#include "ui/application_setup.h"
#include "ui/hangar_look.h"
#include "ui/qt_dialogs.h"
#include "ui/qt_text.h"

namespace hangar {
namespace {

using testing::DialogStep;
using testing::DocScreenshot;
using testing::ExpectAllAnswered;
using testing::Find;
using testing::SaveScreenshot;

// The warning when the package's suffix opens in no program.
std::string NotAssociated(const std::string& suffix) {
  return "打开失败：." + suffix +
         " 插件包还没有关联到安装器。\n请到“设置”页，在“欲关联的后缀”中填入 " + suffix +
         "，\n点击“修复关联”后再双击安装。";
}

// Opens the files window over the cache folder with `file` (UTF-8) in it.
FilesWindow* OpenWithFile(const DownloadPorts& ports, const testing::TempFolder& run,
                          const char* file) {
  run.WriteFile(std::filesystem::path("tmp") / file, std::string("PK\x03\x04", 4));
  return FilesWindow::Open(ports, nullptr, nullptr);
}

// Once a message box is up over the modal files window: hands it to `act`, which must end it.
void WhenMessageBoxUp(const std::function<void(QMessageBox*)>& act) {
  QTimer::singleShot(0, [act] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      act(box);
    } else {
      WhenMessageBoxUp(act);
    }
  });
}

void DoubleClickFirstRow(const FilesWindow& window) {
  auto* list = Find<QTreeWidget>(window, "超级列表框1");
  const QPoint centre = list->visualItemRect(list->topLevelItem(0)).center();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre);
}

}  // namespace

class FilesWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // The documentation's picture shows the program's own look.
    if (qEnvironmentVariableIsSet("HANGAR_DOC_SCREENSHOTS")) ApplyHangarLook(*qApp);
  }

  void DoubleClickOpensThroughTheShellOrSaysWhy_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("associated");  // the suffix that opens in the installer
    QTest::addColumn<bool>("shell_opens");
    QTest::addColumn<QString>("warning");  // "" for none; "path" for the shell's failure
    QTest::addColumn<bool>("handed_to_shell");
    const auto text = [](const char* utf8) { return QString::fromUtf8(utf8); };
    QTest::newRow("download not associated")
        << text("夜色车库.wbp") << QString() << true << text("wbp") << false;
    QTest::newRow("package not associated, suffix in capitals")
        << text("插件.ZELT") << text("wbp") << true << text("zelt") << false;
    QTest::newRow("associated") << text("夜色车库.wbp") << text("wbp") << true << QString() << true;
    QTest::newRow("shell fails") << text("夜色车库.wbp") << text("wbp") << false << text("path")
                                 << true;
    QTest::newRow("not a package")
        << text("安装说明.txt") << QString() << true << QString() << true;
  }

  void DoubleClickOpensThroughTheShellOrSaysWhy() {
    QFETCH(QString, file);
    QFETCH(QString, associated);
    QFETCH(bool, shell_opens);
    QFETCH(QString, warning);
    QFETCH(bool, handed_to_shell);
    testing::DownloaderEnv env;
    if (!associated.isEmpty()) {
      env.association.opening[associated.toStdString()] = Ansi("C:\\坦克\\modsetup.exe");
    }
    env.shell.opens = shell_opens;
    const std::string path = env.run.ansi() + "\\tmp\\" + FromQString(file);
    if (warning == QStringLiteral("path")) {
      env.dialogs.Expect(DialogStep::Warning("打开失败：无法打开 " + AnsiToUtf8(ShownPath(path))));
    } else if (!warning.isEmpty()) {
      env.dialogs.Expect(DialogStep::Warning(NotAssociated(warning.toStdString())));
    }

    FilesWindow* window = OpenWithFile(env.Ports(), env.run, file.toUtf8().constData());
    DoubleClickFirstRow(*window);
    QCOMPARE(env.shell.opened,
             handed_to_shell ? std::vector<std::string>{path} : std::vector<std::string>{});
    ExpectAllAnswered(env.dialogs);
    window->close();
  }

  // The box shows the whole text, with the warning icon and the program's title.
  void TheRealBoxNamesTheRepair() {
    testing::DownloaderEnv env;
    QtDialogs dialogs;
    const DownloadPorts ports{.state = env.state,
                              .settings = env.settings,
                              .dialogs = dialogs,
                              .shell = env.shell,
                              .association = env.association,
                              .work_folder = env.run.ansi()};
    QString text;
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool whole = false;
    bool shot_saved = false;
    FilesWindow* window = OpenWithFile(ports, env.run, "夜色车库.wbp");
    WhenMessageBoxUp([&](QMessageBox* box) {
      text = box->text();
      title = box->windowTitle();
      icon = box->icon();
      const QLabel* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
      const QRect needed = label->fontMetrics().boundingRect(
          label->contentsRect(), Qt::TextWordWrap | label->alignment(), text);
      whole = label->contentsRect().contains(needed);
      shot_saved = SaveScreenshot(*box, DocScreenshot("files-not-associated.png"));
      box->close();
    });
    DoubleClickFirstRow(*window);
    QCOMPARE(text, QString::fromStdString(NotAssociated("wbp")));
    QCOMPARE(title, QStringLiteral("信息："));
    QCOMPARE(icon, QMessageBox::Warning);
    QVERIFY(whole);
    QVERIFY(shot_saved);
    QVERIFY(env.shell.opened.empty());
    window->close();
  }
};

}  // namespace hangar

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // The boxes' buttons in Chinese, as the programs have them.
  hangar::SetUpApplication(app);
  hangar::FilesWindowTest test;
  return QTest::qExec(&test, argc, argv);
}
#include "files_window_test.moc"
