#include "ui/qt_text.h"

#include "platform/code_page.h"

namespace hangar {

QString ToQString(std::string_view ansi) { return QString::fromStdString(AnsiToUtf8(ansi)); }

std::string FromQString(const QString& text) { return Utf8ToAnsi(text.toStdString()); }

}  // namespace hangar
