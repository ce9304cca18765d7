#include "ui/hangar_look.h"

#include <QColor>
#include <QFile>
#include <QPalette>
#include <QStyleFactory>

// The sheet and its pictures are compiled into the UI library; registering them again is
// harmless, and the look then does not depend on being applied after the rest of the set-up.
static void RegisterLookAssets() { Q_INIT_RESOURCE(assets); }

namespace hangar {

namespace {

QPalette HangarPalette() {
  const QColor text(0xe3, 0xe1, 0xd3);
  const QColor faded(0x7a, 0x7f, 0x70);
  QPalette palette;
  palette.setColor(QPalette::Window, QColor(0x26, 0x2a, 0x22));
  palette.setColor(QPalette::WindowText, text);
  palette.setColor(QPalette::Base, QColor(0x18, 0x1b, 0x16));
  palette.setColor(QPalette::AlternateBase, QColor(0x1f, 0x23, 0x1c));
  palette.setColor(QPalette::Text, text);
  palette.setColor(QPalette::PlaceholderText, faded);
  palette.setColor(QPalette::Button, QColor(0x3f, 0x46, 0x39));
  palette.setColor(QPalette::ButtonText, QColor(0xeb, 0xe8, 0xda));
  palette.setColor(QPalette::BrightText, QColor(0xff, 0xd0, 0x5a));
  palette.setColor(QPalette::Light, QColor(0x5d, 0x66, 0x52));
  palette.setColor(QPalette::Midlight, QColor(0x4a, 0x52, 0x42));
  palette.setColor(QPalette::Mid, QColor(0x33, 0x39, 0x2d));
  palette.setColor(QPalette::Dark, QColor(0x1c, 0x1f, 0x19));
  palette.setColor(QPalette::Shadow, QColor(0x0d, 0x0f, 0x0b));
  palette.setColor(QPalette::Highlight, QColor(0x6b, 0x7d, 0x3a));
  palette.setColor(QPalette::HighlightedText, QColor(0xf7, 0xf4, 0xe4));
  palette.setColor(QPalette::Link, QColor(0xa9, 0xc7, 0xe6));
  palette.setColor(QPalette::LinkVisited, QColor(0xc4, 0xb0, 0xe0));
  palette.setColor(QPalette::ToolTipBase, QColor(0x34, 0x3a, 0x2c));
  palette.setColor(QPalette::ToolTipText, QColor(0xf0, 0xec, 0xd8));
  for (const QPalette::ColorRole role :
       {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::HighlightedText}) {
    palette.setColor(QPalette::Disabled, role, faded);
  }
  palette.setColor(QPalette::Disabled, QPalette::Button, QColor(0x30, 0x35, 0x2b));
  palette.setColor(QPalette::Disabled, QPalette::Base, QColor(0x22, 0x26, 0x1e));
  palette.setColor(QPalette::Disabled, QPalette::Highlight, QColor(0x4a, 0x52, 0x40));
  return palette;
}

}  // namespace

void ApplyHangarLook(QApplication& app) {
  RegisterLookAssets();
  // Fusion draws everything from the palette, so it follows the dark colours where the
  // platform's own style would not.
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  QApplication::setPalette(HangarPalette());
  QFile sheet(QStringLiteral(":/hangar.qss"));
  if (sheet.open(QIODevice::ReadOnly)) app.setStyleSheet(QString::fromUtf8(sheet.readAll()));
}

}  // namespace hangar
