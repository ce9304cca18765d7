// hangar's look as Qt takes it: the sheet parses, its pictures load, the controls named in it get
// its colours, and the splash status stays see-through.
#include "ui/hangar_look.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>

#include "ui/application_setup.h"
#include "ui/splash_window.h"

namespace hangar {
namespace {

QStringList& SheetWarnings() {
  static QStringList warnings;
  return warnings;
}

QtMessageHandler previous_handler = nullptr;

// Qt reports a sheet it cannot parse only as a warning, and then draws without any of it.
void RecordSheetWarnings(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtWarningMsg && text.contains(QStringLiteral("stylesheet"), Qt::CaseInsensitive)) {
    SheetWarnings() << text;
  }
  previous_handler(type, context, text);
}

QPushButton* NamedButton(const QString& name, const QString& text, QRect place, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(name);
  button->setGeometry(place);
  return button;
}

}  // namespace

class HangarLookTest : public QObject {
  Q_OBJECT

 private slots:
  // After the test framework's own handler, which passes the messages on to the log.
  void initTestCase() {
    previous_handler = qInstallMessageHandler(RecordSheetWarnings);
    ApplyHangarLook(*qApp);
  }

  // Every kind of control the sheet styles, drawn once: parsing and the pictures' loading happen
  // only then.
  void SheetParsesAndItsPicturesLoad() {
    QTabWidget window;
    window.setObjectName(QStringLiteral("选择夹1"));
    auto* page = new QWidget;
    window.addTab(page, QStringLiteral("管理"));
    auto* check = new QCheckBox(QStringLiteral("启动内存优化工具"), page);
    check->setChecked(true);
    auto* radio = new QRadioButton(QStringLiteral("下载完成后运行安装"), page);
    radio->setChecked(true);
    radio->move(0, 30);
    auto* combo = new QComboBox(page);
    combo->addItem(QStringLiteral("打开程序后启动"));
    combo->move(0, 60);
    auto* bar = new QProgressBar(page);
    bar->setValue(40);
    bar->move(0, 90);
    (new QLineEdit(QStringLiteral("E:\\坦克世界"), page))->move(0, 120);
    (new QGroupBox(QStringLiteral("组"), page))->setGeometry(200, 0, 100, 60);
    auto* list = new QTreeWidget(page);
    list->setGeometry(200, 70, 200, 80);
    for (int row = 0; row < 20; ++row) new QTreeWidgetItem(list, {QStringLiteral("文件名")});
    window.resize(420, 200);
    window.show();
    QVERIFY(!window.grab().isNull());
    QVERIFY2(SheetWarnings().isEmpty(), qPrintable(SheetWarnings().join('\n')));

    QFile sheet(QStringLiteral(":/hangar.qss"));
    QVERIFY(sheet.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(sheet.readAll());
    QCOMPARE(qApp->styleSheet(), text);
    static const QRegularExpression kPicture(QStringLiteral("url\\(([^)]+)\\)"));
    int pictures = 0;
    for (const QRegularExpressionMatch& match : kPicture.globalMatch(text)) {
      QVERIFY2(!QImage(match.captured(1)).isNull(), qPrintable(match.captured(1)));
      ++pictures;
    }
    QVERIFY(pictures > 0);
  }

  // The big start button is olive and lettered larger than the page buttons, which are grey
  // steel; both are found by their Chinese names.
  void LaunchButtonStandsOutFromThePageButtons() {
    QWidget window;
    QPushButton* launch = NamedButton(QStringLiteral("按钮_启动盒子"), QStringLiteral("启动游戏"),
                                      QRect(8, 408, 144, 96), &window);
    QPushButton* about = NamedButton(QStringLiteral("按钮_关于"), QStringLiteral("关于"),
                                     QRect(8, 344, 144, 40), &window);
    window.resize(160, 512);
    window.show();
    // Inside the edges and clear of the centred caption.
    const QColor olive = launch->grab().toImage().pixelColor(20, 12);
    const QColor steel = about->grab().toImage().pixelColor(20, 8);
    QVERIFY2(olive.green() > olive.red() && olive.red() > olive.blue() + 30,
             qPrintable(olive.name()));
    QVERIFY2(steel.hsvSaturation() < olive.hsvSaturation() / 2, qPrintable(steel.name()));
    QVERIFY(launch->font().pixelSize() > about->font().pixelSize());
    QVERIFY(QFontMetrics(launch->font()).horizontalAdvance(launch->text()) < launch->width() - 16);
  }

  // A message box, which the sheet hardly names, is dark through the palette.
  void MessageBoxesAreDark() {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("信息："), QStringLiteral("卸载完成！"),
                    QMessageBox::Ok);
    box.show();
    const QImage picture = box.grab().toImage();
    QVERIFY2(picture.pixelColor(2, 2).lightness() < 64,
             qPrintable(picture.pixelColor(2, 2).name()));
    const auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    QVERIFY(label->palette().color(label->foregroundRole()).lightness() > 180);
  }

  // Beside its letters, the status label shows the splash picture unchanged, edges included.
  void SplashStatusLetsThePictureThrough() {
    SplashWindow splash(QSize(499, 248));
    splash.show();
    auto* status = splash.findChild<QLabel*>(QStringLiteral("透明标签_内容显示"));
    const int letters_end = status->fontMetrics().horizontalAdvance(status->text()) + 4;
    const QRect beside(status->mapTo(&splash, QPoint(letters_end, 0)),
                       QSize(status->width() - letters_end, status->height()));
    const QImage with_status = splash.grab(beside).toImage();
    status->hide();
    QCOMPARE(with_status, splash.grab(beside).toImage());
  }
};

}  // namespace hangar

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  hangar::SetUpApplication(app);
  hangar::HangarLookTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "hangar_look_test.moc"
