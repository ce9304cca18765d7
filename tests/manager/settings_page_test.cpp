// Page 4 ("设置") on the offscreen platform: the association controls wired to their rules, with
// scripted boxes and a recording association. The rules themselves are covered by the model
// tests.
#include "manager/settings/settings_page.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "config/setting_keys.h"
#include "platform/code_page.h"
#include "platform/file_association.h"
#include "platform/native_path.h"
#include "support/all_answered.h"
#include "support/recording_association.h"
#include "support/screenshot.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"
#include "support/window_find.h"
#include "ui/application_setup.h"
#include "ui/qt_text.h"

namespace hangar {
namespace {

using testing::DialogStep;
using testing::ExpectAllAnswered;
using testing::Find;
using testing::SaveScreenshot;

// Pairs of a shown name and a pattern, with a bar after each part, the last one included.
const char* const kFilter = "应用程序(*.exe)|*.exe|所有文件(*.*)|*.*|";

// The page as the main window shows it, on a run directory that holds the installer.
struct Env {
  // Runs after the members below are built, so the page already exists. The installer is written
  // before the page is given the folder, and the page is shown so that the controls can be
  // measured and clicked.
  Env() {
    folder.WriteFile(InstallerFileName(), "MZ");
    page.resize(795, 540);
    page.ShowInstallerProgram(folder.ansi());
    page.show();
  }
  // As the platform writes paths, which is how the page shows it.
  std::string Installer() const { return AnsiPath(folder.native() / InstallerFileName()); }
  // The click is handled before this returns, so the boxes it will raise must be scripted
  // beforehand.
  void Click(const char* button) { Find<QPushButton>(page, button)->click(); }
  QLineEdit* Box(const char* name) { return Find<QLineEdit>(page, name); }

  // The page is declared last because it is built from the settings, the dialogs and the
  // association, and so it is also the first to be destroyed.
  testing::TempFolder folder;
  Settings settings{folder.ansi() + "\\" + Ansi("配置.ini")};
  testing::ScriptedDialogs dialogs;
  testing::RecordingAssociation association;
  SettingsPage page{settings, dialogs, association};
};

}  // namespace

class SettingsPageTest : public QObject {
  Q_OBJECT

 private slots:
  void ControlsShowTheirTextsWholeAndApart() {
    Env env;
    const struct {
      const char* name;
      QString text;
    } texts[] = {
        {"标签17", QStringLiteral("无法打开“zelt”后缀文件修复方法：")},
        {"标签16", QStringLiteral("关联到安装器:")},
        {"标签15", QStringLiteral("欲关联的后缀:  .")},
        {"按钮_浏览", QStringLiteral("浏览")},
        {"按钮_恢复此后缀关联", QStringLiteral("恢复此后缀关联")},
        {"按钮_关联", QStringLiteral("修复关联")},
        {"编辑框_后缀", QStringLiteral("zelt")},
        {"编辑框_路径", ToQString(env.Installer())},
    };
    for (const auto& expected : texts) {
      const QWidget* control = Find<QWidget>(env.page, expected.name);
      // A cast to a class that the control does not have gives null, so just the branch for its
      // real kind fills the text.
      QString text;
      if (auto* label = qobject_cast<const QLabel*>(control)) text = label->text();
      if (auto* button = qobject_cast<const QPushButton*>(control)) text = button->text();
      if (auto* box = qobject_cast<const QLineEdit*>(control)) text = box->text();
      QCOMPARE(text, expected.text);
      // Edit boxes are left out because a long path may scroll inside them. A label or button has
      // to be wider than its text, or the text would be cut.
      if (qobject_cast<const QLineEdit*>(control) == nullptr) {
        QVERIFY2(control->fontMetrics().horizontalAdvance(text) < control->width(), expected.name);
      }
    }
    QCOMPARE(env.Box("编辑框_路径")->width(), 441);
    QCOMPARE(env.Box("编辑框_后缀")->width(), 73);
    QCOMPARE(Find<QPushButton>(env.page, "按钮_关联")->size(), QSize(265, 69));

    // These three belong to the page's other group. Their texts are not checked here, but they
    // count in the check for overlaps.
    QList<QWidget*> controls{Find<QWidget>(env.page, "标签_游戏路径"),
                             Find<QWidget>(env.page, "编辑框_游戏路径"),
                             Find<QWidget>(env.page, "按钮_保存配置")};
    for (const auto& expected : texts) controls << Find<QWidget>(env.page, expected.name);
    for (QWidget* a : controls) {
      // Positions are mapped to the page because a control's own position is relative to its
      // parent, and two controls may have different parents.
      const QRect place(a->mapTo(&env.page, QPoint(0, 0)), a->size());
      QVERIFY2(env.page.rect().contains(place), qPrintable(a->objectName()));
      for (QWidget* b : controls) {
        if (a == b) continue;
        // Rectangles that merely touch do not intersect: one that ends at x = 99 is apart from one
        // that starts at x = 100.
        QVERIFY2(!place.intersects(QRect(b->mapTo(&env.page, QPoint(0, 0)), b->size())),
                 qPrintable(a->objectName() + " / " + b->objectName()));
      }
    }
    QVERIFY(SaveScreenshot(env.page, qEnvironmentVariable("SETTINGS_PAGE_SCREENSHOT"), 300));
  }

  // The program and suffix are the boxes' texts at the click, used as typed.
  void RepairWritesWhatTheBoxesHold() {
    Env env;
    // The leading dot is typed on purpose: it must come through in both the message and the
    // recorded call, neither removed nor doubled.
    env.Box("编辑框_后缀")->setText(QStringLiteral(".插件"));
    env.dialogs.Expect(DialogStep::Message("关联 .插件 文件成功,请重启或注销"));
    env.Click("按钮_关联");
    QCOMPARE(env.association.calls,
             std::vector<std::string>{Ansi("write .插件 ") + env.Installer()});
    ExpectAllAnswered(env.dialogs);
  }

  // A cancelled first browse empties the program box, so that the repair then offers to delete
  // the association; a later cancel puts back the file last chosen.
  void BrowseFillsTheProgramBoxWithTheLastConfirmedFile() {
    Env env;
    const std::string chosen = Ansi("D:\\坦克 工具\\modsetup.exe");
    // The steps are scripted in the order the clicks below reach them. No file stands for Cancel,
    // and the Yes to the warning is what lets the deletion go ahead.
    env.dialogs.Expect(DialogStep::ChooseFile(kFilter, std::nullopt))
        .Expect(DialogStep::YesNoWarning("关联程序为空!  继续关联吗(删除此后缀的关联)?", true))
        .Expect(DialogStep::Message("删除关联成功,请重启或注销"))
        .Expect(DialogStep::ChooseFile(kFilter, chosen))
        .Expect(DialogStep::ChooseFile(kFilter, std::nullopt));
    env.Click("按钮_浏览");
    QCOMPARE(env.Box("编辑框_路径")->text(), QString());
    env.Click("按钮_关联");
    // The suffix comes from its box, which still holds the page's initial "zelt".
    QCOMPARE(env.association.calls, std::vector<std::string>{"clear zelt"});

    env.Click("按钮_浏览");
    QCOMPARE(env.Box("编辑框_路径")->text(), ToQString(chosen));
    // Text typed after a choice does not survive the next cancel: the box goes back to the chosen
    // file and does not keep "typed".
    env.Box("编辑框_路径")->setText(QStringLiteral("typed"));
    env.Click("按钮_浏览");
    QCOMPARE(env.Box("编辑框_路径")->text(), ToQString(chosen));
    ExpectAllAnswered(env.dialogs);
  }

  void RestoreTakesTheSuffixBox() {
    Env env;
    env.Box("编辑框_后缀")->setText(QString());
    // An empty suffix brings only the first message. The recorder then holds a single call, the
    // one for "wbp", so the first click never reached the association.
    env.dialogs.Expect(DialogStep::Message("你玩儿我的吧, 后缀都不填."))
        .Expect(DialogStep::Message("恢复 wbp 关联成功!"));
    env.Click("按钮_恢复此后缀关联");
    env.Box("编辑框_后缀")->setText(QStringLiteral("wbp"));
    env.Click("按钮_恢复此后缀关联");
    QCOMPARE(env.association.calls, std::vector<std::string>{"restore wbp"});
    ExpectAllAnswered(env.dialogs);
  }

  // The start-up's repair takes the installer beside the manager for both package suffixes, once.
  void FirstStartRepairsWithTheInstallerBesideTheManagerOnce() {
    Env env;
    // One message is scripted although two suffixes are repaired: the repair of wbp is silent.
    env.dialogs.Expect(DialogStep::Message("关联 zelt 文件成功,请重启或注销"));
    env.page.RepairAssociationOnFirstStart();
    // The second call must do nothing. The first has stored "真" under kFirstRun, and a further
    // repair would show up as extra calls in the recorder.
    env.page.RepairAssociationOnFirstStart();
    QCOMPARE(env.association.calls, (std::vector<std::string>{"write zelt " + env.Installer(),
                                                              "write wbp " + env.Installer()}));
    QCOMPARE(env.settings.ReadSetting(keys::kSectionSettings, keys::kFirstRun), Ansi("真"));
    ExpectAllAnswered(env.dialogs);
  }
};

}  // namespace hangar

int main(int argc, char** argv) {
  // Has to exist before a test builds its page, since Qt allows no widget without an application
  // object.
  QApplication app(argc, argv);
  hangar::SetUpApplication(app);
  hangar::SettingsPageTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "settings_page_test.moc"
