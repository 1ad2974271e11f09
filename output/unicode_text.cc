#include "output/unicode_text.h"

#include <QByteArray>

#include "core/cp1254.h"

namespace tolvar {

QString FromCp1254(std::string_view text) {
  const std::string utf8 = Cp1254ToUtf8(text);
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string ToCp1254(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  return Utf8ToCp1254(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

}  // namespace tolvar
