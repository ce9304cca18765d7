/*
 * Reads the embedded program whole into a byte string, which is empty when the resource cannot be
 * opened.
 */
#include "manager/about/optimiser_program.h"

#include <QFile>

namespace hangar {

std::string OptimiserProgram() {
  QFile file(QStringLiteral(":/tools/wot.exe"));
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = file.readAll();
  // The length is passed because a program file contains zero bytes.
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace hangar
