// The About page's release check and the announcement window, on the offscreen platform, against
// a private nginx that serves the texts each test writes.
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "config/setting_keys.h"
#include "config/settings.h"
#include "manager/about/update_status_label.h"
#include "manager/services/notice_window.h"
#include "net/http_text.h"
#include "platform/code_page.h"
#include "support/all_answered.h"
#include "support/nginx_server.h"
#include "support/recording_shell.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"
#include "support/window_find.h"
#include "ui/application_setup.h"
#include "ui/hangar_look.h"

namespace hangar {
namespace {

using testing::DialogStep;
using testing::ExpectAllAnswered;
using testing::Find;

// An upper limit, not a delay: the QTRY macros return as soon as the value matches.
constexpr int kTimeoutMs = 20000;
// Appended to the site's address and compared letter by letter, so the escaped %3D has to reach
// the shell still escaped.
const char kForumThread[] = "/forum.php?mod=viewthread&tid=86&extra=page%3D1";

// A site of the test's own: the texts under "/a/" are what each test writes (ANSI).
class Site {
 public:
  Site() : server_(root_.native()) { root_.WriteFile("index.html", "site"); }
  // Serving a name again replaces its text, which the tests use to change the site's answer
  // between two requests.
  void Serve(const std::string& name, const std::string& ansi_body) const {
    root_.WriteFile("a/" + name, ansi_body);
  }
  bool Started() const { return server_.Started(); }
  std::string ErrorLog() const { return server_.ErrorLog(); }
  const std::string& Url() const { return server_.BaseUrl(); }

 private:
  // Declared before the server, which is built from this folder's path and is destroyed before the
  // folder goes.
  testing::TempFolder root_;
  testing::NginxServer server_;
};

// Returns everything from the first "rgb" to the end of the style, which is why the expected
// colours carry a closing semicolon. A style that named another rgb colour earlier, or went on
// after this one, would not match.
QString ColourOf(const QLabel& label) {
  const QString style = label.styleSheet();
  return style.mid(style.indexOf(QStringLiteral("rgb")));
}

// WCAG's relative luminance and contrast ratio.
double Luminance(const QColor& colour) {
  // The two branches undo the sRGB curve, a straight line near black and a power above it. For
  // rgb(0, 128, 0), green is 0.502, which becomes about 0.216, and times 0.7152 that gives a
  // luminance of about 0.154.
  const auto linear = [](double value) {
    return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
         0.0722 * linear(colour.blueF());
}

// The lighter colour goes on top, so the order of the arguments does not matter and the result
// runs from 1 for equal colours to 21 for black on white.
double Contrast(const QColor& a, const QColor& b) {
  const double first = Luminance(a);
  const double second = Luminance(b);
  return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

// The label's letters against its plate on the skin, which the player reads at 4.5:1 or more.
double ContrastOnTheSkin(UpdateStatusLabel& label) {
  static const QRegularExpression kRgb(QStringLiteral("rgb\\((\\d+), (\\d+), (\\d+)\\)"));
  // Relies on the style naming its letter colour as "rgb(r, g, b)" with a space after each comma.
  // The caller has already compared the colour in that form.
  const QRegularExpressionMatch rgb = kRgb.match(label.styleSheet());
  const QColor letters(rgb.captured(1).toInt(), rgb.captured(2).toInt(), rgb.captured(3).toInt());
  // The fixed size settles which pixel is read: x = 328 - 6 = 322 and y = 32 / 2 = 16.
  label.resize(328, 32);
  label.show();
  // Right of the text, inside the border.
  const QColor plate = label.grab().toImage().pixelColor(label.width() - 6, label.height() / 2);
  return Contrast(letters, plate);
}

// One announcement window over a site, with its settings in a temporary folder.
struct NoticeEnv {
  // Each call replaces the window, so a reference from an earlier call must not be used
  // afterwards. The settings stay, and a new window therefore meets the marker that an earlier one
  // stored.
  NoticeWindow& Window(const std::string& site) {
    window = std::make_unique<NoticeWindow>(settings, site, FetchText);
    return *window;
  }
  std::string StoredMarker() const {
    return settings.ReadSetting(keys::kSectionNotice, keys::kNoticeMarker);
  }

  testing::TempFolder folder;
  Settings settings{folder.ansi() + "\\" + Ansi("配置.ini")};
  // Declared last so that it is destroyed before the settings it was built with.
  std::unique_ptr<NoticeWindow> window;
};

}  // namespace

// Qt Test runs the private slots as tests, with initTestCase before the others. A slot whose name
// ends in _data fills the table for the slot of the same name without that ending.
class ServicesWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // The labels are read as the player sees them, on hangar's skin.
  void initTestCase() { ApplyHangarLook(*qApp); }

  void ReleaseCheckShowsWhatTheSiteSays_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("colour");
    // Only a newer release gives 1. Being up to date and a failed check both give 0, so the text
    // and colour columns have to tell those two apart.
    QTest::addColumn<int>("state");
    QTest::newRow("same release") << QByteArray("1.6.0.0") << QStringLiteral("当前已是最新版本！")
                                  << QStringLiteral("rgb(0, 128, 0);") << 0;
    // Only a newer release is news; white space around the number is no part of it.
    const QString latest = QStringLiteral("当前已是最新版本！");
    const QString green = QStringLiteral("rgb(0, 128, 0);");
    QTest::newRow("with a line break") << QByteArray("1.6.0.0\r\n") << latest << green << 0;
    QTest::newRow("older release") << QByteArray("1.5.9.9") << latest << green << 0;
    QTest::newRow("fewer numbers") << QByteArray(" 1.6\n") << latest << green << 0;
    QTest::newRow("newer release")
        << QByteArray("1.7.0.0") << QStringLiteral("有新版本发布！点我获取最新版本")
        << QStringLiteral("rgb(255, 0, 0);") << 1;
    QTest::newRow("newer by its last number")
        << QByteArray("1.6.0.10\n") << QStringLiteral("有新版本发布！点我获取最新版本")
        << QStringLiteral("rgb(255, 0, 0);") << 1;
    const QString failed = QStringLiteral("获取更新失败，点我重新尝试");
    const QString orange = QStringLiteral("rgb(255, 128, 0);");
    QTest::newRow("empty") << QByteArray("") << failed << orange << 0;
    // Not served: the site's 404 page comes instead.
    QTest::newRow("missing") << QByteArray() << failed << orange << 0;
    QTest::newRow("not a version") << QByteArray("<html>1.7</html>") << failed << orange << 0;
  }

  void ReleaseCheckShowsWhatTheSiteSays() {
    QFETCH(QByteArray, body);
    QFETCH(QString, text);
    QFETCH(QString, colour);
    QFETCH(int, state);
    const Site site;
    QVERIFY2(site.Started(), site.ErrorLog().c_str());
    // QByteArray("") is empty but not null, so the "empty" row serves an empty file, while the
    // null body of the "missing" row serves none.
    if (!body.isNull()) site.Serve("update.html", body.toStdString());
    testing::ScriptedDialogs dialogs;
    // The question comes by itself when the check finds a newer release, so it is scripted before
    // the check runs. It is answered with Cancel, and therefore the shell must have opened nothing
    // below.
    if (state == 1) dialogs.Expect(DialogStep::OkCancel("是否下载最新版本？ ", false));
    testing::RecordingShell shell;
    UpdateStatusLabel label(dialogs, shell, site.Url());
    // The label shows the checking text and colour from its construction, before a check has been
    // started.
    QCOMPARE(label.text(), QStringLiteral("正在检查版本..."));
    QCOMPARE(ColourOf(label), QStringLiteral("rgb(255, 128, 192);"));
    // Connected before the check starts, so that its end cannot be missed. The wait below runs the
    // event loop, which lets the check finish.
    QSignalSpy ended(&label, &UpdateStatusLabel::CheckEnded);

    label.RunUpdateCheck();
    QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, kTimeoutMs);
    QCOMPARE(label.text(), text);
    QCOMPARE(ColourOf(label), colour);
    QCOMPARE(label.UpdateState(), state);
    QVERIFY(shell.opened.empty());
    ExpectAllAnswered(dialogs);
    const double contrast = ContrastOnTheSkin(label);
    // One plate colour cannot pass for both red and green letters. Red has a luminance of 0.2126,
    // so even a white plate gives just 1.05 / 0.2626 = 4.0, and it needs a very dark one. Green on
    // black gives about 0.204 / 0.05 = 4.1, and it needs a very light one. Whoever changes a
    // letter colour has to check its plate too.
    QVERIFY2(contrast >= 4.5, qPrintable(QString::number(contrast)));
  }

  // After Cancel the label stays red and a click asks again without checking again; OK opens
  // the forum thread.
  void NewReleaseLeadsToTheForumThread() {
    const Site site;
    QVERIFY2(site.Started(), site.ErrorLog().c_str());
    site.Serve("update.html", "1.7.0.0");
    testing::ScriptedDialogs dialogs;
    // The first question is asked when the check ends and is cancelled; the second is asked by the
    // click and accepted.
    dialogs.Expect(DialogStep::OkCancel("是否下载最新版本？ ", false))
        .Expect(DialogStep::OkCancel("是否下载最新版本？ ", true));
    testing::RecordingShell shell;
    UpdateStatusLabel label(dialogs, shell, site.Url());
    QSignalSpy ended(&label, &UpdateStatusLabel::CheckEnded);
    label.RunUpdateCheck();
    QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, kTimeoutMs);
    QVERIFY(shell.opened.empty());

    // The click is delivered before mouseClick returns, so the results can be read straight away.
    // Checking() being false shows that the click led to the question and not to a new check.
    QTest::mouseClick(&label, Qt::LeftButton);
    QVERIFY(!label.Checking());
    QCOMPARE(label.text(), QStringLiteral("有新版本发布！点我获取最新版本"));
    QCOMPARE(shell.opened, std::vector<std::string>{site.Url() + kForumThread});
    ExpectAllAnswered(dialogs);
  }

  // A failed check says so in orange; a click checks again, and a click during that check starts
  // no second one.
  void FailedCheckIsRetriedByAClick() {
    const Site site;
    QVERIFY2(site.Started(), site.ErrorLog().c_str());
    testing::ScriptedDialogs dialogs;
    testing::RecordingShell shell;
    // Uses a port picked as free, so that the request fails without a site. The second label below
    // covers the other kind of failure, a site that answers with an empty text.
    const std::string unreachable =
        "http://127.0.0.1:" + std::to_string(testing::FreeLoopbackPort());
    UpdateStatusLabel offline(dialogs, shell, unreachable);
    QSignalSpy offline_ended(&offline, &UpdateStatusLabel::CheckEnded);
    offline.RunUpdateCheck();
    QTRY_COMPARE_WITH_TIMEOUT(offline_ended.count(), 1, kTimeoutMs);
    QCOMPARE(offline.text(), QStringLiteral("获取更新失败，点我重新尝试"));

    site.Serve("update.html", "");
    UpdateStatusLabel label(dialogs, shell, site.Url());
    QSignalSpy ended(&label, &UpdateStatusLabel::CheckEnded);
    label.RunUpdateCheck();
    QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, kTimeoutMs);
    QCOMPARE(label.text(), QStringLiteral("获取更新失败，点我重新尝试"));
    // Put in place before the click, because the click starts the new request.
    site.Serve("update.html", "1.6.0.0");
    QTest::mouseClick(&label, Qt::LeftButton);
    QCOMPARE(label.text(), QStringLiteral("正在检查版本..."));
    QCOMPARE(ColourOf(label), QStringLiteral("rgb(255, 128, 192);"));
    QVERIFY(label.Checking());
    QTest::mouseClick(&label, Qt::LeftButton);
    // The count carries on from the first check: one failed check and one retry make 2, and the
    // click during the retry adds none.
    QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 2, kTimeoutMs);
    QCOMPARE(label.text(), QStringLiteral("当前已是最新版本！"));
    QVERIFY(!label.Checking());
    ExpectAllAnswered(dialogs);
  }

  void AnnouncementFillsTheWindowUntilAcknowledged() {
    const Site site;
    QVERIFY2(site.Started(), site.ErrorLog().c_str());
    site.Serve("js.html", "m1");
    // The fields are separated by "&": window title, heading, content and button text. Each "#" in
    // the content is a line break, so "##" leaves an empty line, and one more break is added at
    // the end.
    site.Serve("gg.html", Ansi("站点公告&新版本&第一行##第三行&知道了"));
    NoticeEnv env;
    NoticeWindow& window = env.Window(site.Url());
    QCOMPARE(window.size(), QSize(662, 480));

    QVERIFY(window.LoadAnnouncement());
    QCOMPARE(window.windowTitle(), QStringLiteral("站点公告"));
    QCOMPARE(Find<QLabel>(window, "标签_标题")->text(), QStringLiteral("新版本"));
    QCOMPARE(Find<QPlainTextEdit>(window, "编辑框_内容")->toPlainText(),
             QStringLiteral("第一行\n\n第三行\n"));
    QCOMPARE(Find<QPushButton>(window, "按钮_标题")->text(), QStringLiteral("知道了"));
    // Enter acknowledges.
    QCOMPARE(window.focusWidget(), Find<QPushButton>(window, "按钮_标题"));

    // The marker is read again at the press: what is stored is what the site says then.
    site.Serve("js.html", "m2");
    // Shown first, so that being hidden after the click is the work of the button.
    window.show();
    Find<QPushButton>(window, "按钮_标题")->click();
    QVERIFY(!window.isVisible());
    QCOMPARE(env.StoredMarker(), std::string("m2"));
    // The site still says m2, which is now stored, so there is nothing to announce. Changing it to
    // m3 below brings the window back.
    QVERIFY(!env.Window(site.Url()).LoadAnnouncement());
    site.Serve("js.html", "m3");
    QVERIFY(env.Window(site.Url()).LoadAnnouncement());
  }

  void AnnouncementFields_data() {
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("content");
    // Four fields are enough, and what follows the fourth is ignored: "x" appears nowhere.
    QTest::newRow("five fields") << QStringLiteral("t&h&a#b&k&x") << QStringLiteral("t")
                                 << QStringLiteral("a\nb\n");
    QTest::newRow("final separator")
        << QStringLiteral("t&h&a&k&") << QStringLiteral("t") << QStringLiteral("a\n");
    QTest::newRow("empty field counts")
        << QStringLiteral("t&&a&k") << QStringLiteral("t") << QStringLiteral("a\n");
    // With fewer than four fields the window still opens, under a general title, and its content
    // ends in the number of fields found: 3 here, and 1 for a page without a separator.
    QTest::newRow("three fields") << QStringLiteral("t&h&a") << QStringLiteral("有新的公告")
                                  << QStringLiteral("数组超过范围： 3");
    QTest::newRow("an error page")
        << QStringLiteral("<html>404</html>") << QStringLiteral("有新的公告")
        << QStringLiteral("数组超过范围： 1");
  }

  void AnnouncementFields() {
    QFETCH(QString, body);
    QFETCH(QString, title);
    QFETCH(QString, content);
    const Site site;
    QVERIFY2(site.Started(), site.ErrorLog().c_str());
    site.Serve("js.html", "m1");
    site.Serve("gg.html", Ansi(body.toStdString()));
    NoticeEnv env;
    NoticeWindow& window = env.Window(site.Url());
    QVERIFY(window.LoadAnnouncement());
    QCOMPARE(window.windowTitle(), title);
    QCOMPARE(Find<QPlainTextEdit>(window, "编辑框_内容")->toPlainText(), content);
  }

  // A marker is one line: a line break after it is no part of it, and a missing marker (the
  // site's 404 page) or a page in its place is none. Nothing of that kind reaches the settings.
  void AnnouncementMarkerIsOneLine() {
    const Site site;
    QVERIFY2(site.Started(), site.ErrorLog().c_str());
    site.Serve("gg.html", Ansi("站点公告&新版本&第一行&知道了"));
    NoticeEnv env;
    QVERIFY(!env.Window(site.Url()).LoadAnnouncement());
    // A stored marker that differs from the site's normally means news. Here the site has no
    // marker at all, and that must not pass for a new one.
    env.settings.WriteSetting(keys::kSectionNotice, keys::kNoticeMarker, "m0");
    QVERIFY(!env.Window(site.Url()).LoadAnnouncement());
    site.Serve("js.html", "<html>\r\n<body>m1</body>\r\n</html>\r\n");
    QVERIFY(!env.Window(site.Url()).LoadAnnouncement());

    // The marker is stored as "m1", without its line break. The last check below reads "m1\r\n"
    // again and must find it equal to the stored one.
    site.Serve("js.html", "m1\r\n");
    NoticeWindow& window = env.Window(site.Url());
    QVERIFY(window.LoadAnnouncement());
    window.show();
    Find<QPushButton>(window, "按钮_标题")->click();
    QCOMPARE(env.StoredMarker(), std::string("m1"));
    QVERIFY(!env.Window(site.Url()).LoadAnnouncement());
  }

  // An unreachable site shows nothing, with a stored marker or without.
  void NoAnnouncementFromAnUnreachableSite() {
    const std::string unreachable =
        "http://127.0.0.1:" + std::to_string(testing::FreeLoopbackPort());
    NoticeEnv env;
    QVERIFY(!env.Window(unreachable).LoadAnnouncement());
    env.settings.WriteSetting(keys::kSectionNotice, keys::kNoticeMarker, "m1");
    QVERIFY(!env.Window(unreachable).LoadAnnouncement());
  }
};

}  // namespace hangar

// Returns the number of failed tests, so 0 means success. The .moc file included below holds the
// meta-object code for the test class, which Q_OBJECT needs because the class is declared in a
// source file.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  hangar::SetUpApplication(app);
  hangar::ServicesWindowTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "services_window_test.moc"
