// Runs tests/output/read_back.py (the system's python3 with its csv, html.parser and openpyxl)
// on a written file and returns what it read as JSON.
#ifndef TOLVAR_TESTS_OUTPUT_READ_BACK_H_
#define TOLVAR_TESTS_OUTPUT_READ_BACK_H_

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <ostream>

#include <gtest/gtest.h>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
QT_END_NAMESPACE

namespace tolvar::test {

inline QJsonObject ReadBack(const QString& kind, const std::filesystem::path& file) {
  QProcess process;
  process.start(QStringLiteral("/usr/bin/python3"),
                {QStringLiteral(TOLVAR_SOURCE_DIR "/tests/output/read_back.py"), kind,
                 QString::fromStdString(file.string())});
  if (!process.waitForFinished(60000) || process.exitCode() != 0) {
    ADD_FAILURE() << "read_back.py " << kind.toStdString() << " failed: "
                  << process.readAllStandardError().toStdString();
    return {};
  }
  return QJsonDocument::fromJson(process.readAllStandardOutput()).object();
}

}  // namespace tolvar::test

#endif  // TOLVAR_TESTS_OUTPUT_READ_BACK_H_
