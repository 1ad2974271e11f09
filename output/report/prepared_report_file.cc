/*
 * Saves a PreparedReport to a binary file and opens it again. WriteReport and ReadReport walk the
 * same fields in the same order through a QDataStream fixed at the Qt 6.0 stream version, behind a
 * raw magic and a quint32 format version. Saving builds the whole content in memory and hands it
 * to ReplaceFileContent. Opening checks, in this order, that the file opens, that the magic
 * matches, that the version is supported, that the report reads without a stream error or an
 * oversized count, and that nothing follows it. Each failure is thrown as a FileError.
 */
#include "output/report/prepared_report_file.h"

#include <QDataStream>
#include <QFile>

#include "core/cp1254.h"
#include "core/file_error.h"
#include "core/file_replacement.h"
#include "output/qt_path.h"
#include "output/unicode_text.h"

namespace tolvar {

namespace {

// Checks whether the file exists before looking at the device's error, so a missing file always
// reads as kFileNotFound. An OpenError counts as an I/O error when reading but as access denied
// when writing.
ErrorKind KindOf(const QFileDevice& file, const QString& name, bool reading) {
  if (reading && !QFile::exists(name)) return ErrorKind::kFileNotFound;
  switch (file.error()) {
    case QFileDevice::PermissionsError:
      return ErrorKind::kAccessDenied;
    case QFileDevice::OpenError:
      return reading ? ErrorKind::kIoError : ErrorKind::kAccessDenied;
    default:
      return ErrorKind::kIoError;
  }
}

// Written and compared as eight raw bytes, with no length prefix and no terminator.
constexpr char kMagic[8] = {'T', 'O', 'L', 'V', 'A', 'R', 'P', 'R'};
// 2 adds the VAT rate; a file of version 1 is read with the 8 % of its time.
constexpr quint32 kVersion = 2;
// Counts beyond these are taken as damage rather than allocated.
constexpr quint32 kMaxItems = 10'000'000;

// ReadFont must read these three values in exactly this order.
void WriteFont(QDataStream& out, const PageFont& font) {
  out << font.family << font.pointSize << font.bold;
}

void ReadFont(QDataStream& in, PageFont& font) { in >> font.family >> font.pointSize >> font.bold; }

// This order of fields is the file format, and ReadReport must mirror it step for step. The VAT
// rate sits between the title values and the rows, which is the place a version 1 file lacks it.
// Counts precede each list so the reader knows how many items follow.
void WriteReport(QDataStream& out, const PreparedReport& report) {
  out << report.pageSize << report.margin;
  out << report.warehouseName << report.pharmacyName << report.registryNumber << report.gln;
  out << static_cast<qint32>(report.vatRate);
  out << static_cast<quint32>(report.rows.size());
  for (const InvoiceReportRow& row : report.rows) {
    out << static_cast<qint32>(row.number) << row.firmName << static_cast<qint32>(row.count)
        << row.amount << row.vatBase << row.vat;
  }
  out << report.totalAmount << report.totalVatBase << report.totalVat;
  out << static_cast<quint32>(report.pages.size());
  for (const ReportPage& page : report.pages) {
    out << static_cast<quint32>(page.texts.size());
    for (const PageText& text : page.texts) {
      out << text.box << text.text;
      WriteFont(out, text.font);
      // The alignment flags are stored as their integer value, and ReadReport turns them back with
      // Qt::Alignment::fromInt.
      out << static_cast<quint32>(text.alignment.toInt()) << text.wordWrap << text.paddingLeft
          << text.paddingRight << text.paddingTop << text.lineSpacing;
    }
    out << static_cast<quint32>(page.lines.size());
    for (const PageLine& line : page.lines) out << line.from << line.to << line.width;
  }
}

// A count is refused both when the stream has already failed and when it exceeds kMaxItems, so one
// damaged count cannot make the reader loop and allocate millions of items.
bool ReadCount(QDataStream& in, quint32& count) {
  in >> count;
  return in.status() == QDataStream::Ok && count <= kMaxItems;
}

bool ReadReport(QDataStream& in, quint32 version, PreparedReport& report) {
  in >> report.pageSize >> report.margin;
  in >> report.warehouseName >> report.pharmacyName >> report.registryNumber >> report.gln;
  // A version 1 file has no rate field; the report keeps the default of 8 from PreparedReport.
  if (version >= 2) {
    qint32 rate = 0;
    in >> rate;
    // A rate outside 0 to 100 is taken as damage, for example a stored value of 250.
    if (rate < 0 || rate > 100) return false;
    report.vatRate = rate;
  }
  quint32 count = 0;
  if (!ReadCount(in, count)) return false;
  // The loop also stops as soon as the stream fails. The partly read row is still pushed, but the
  // status check at the end rejects the whole report.
  for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
    InvoiceReportRow row;
    qint32 number = 0;
    qint32 packs = 0;
    in >> number >> row.firmName >> packs >> row.amount >> row.vatBase >> row.vat;
    row.number = number;
    row.count = packs;
    report.rows.push_back(row);
  }
  in >> report.totalAmount >> report.totalVatBase >> report.totalVat;
  if (!ReadCount(in, count)) return false;
  for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
    ReportPage page;
    quint32 items = 0;
    if (!ReadCount(in, items)) return false;
    for (quint32 j = 0; j < items && in.status() == QDataStream::Ok; ++j) {
      PageText text;
      quint32 alignment = 0;
      in >> text.box >> text.text;
      ReadFont(in, text.font);
      in >> alignment >> text.wordWrap >> text.paddingLeft >> text.paddingRight >>
          text.paddingTop >> text.lineSpacing;
      text.alignment = Qt::Alignment::fromInt(static_cast<int>(alignment));
      page.texts.push_back(std::move(text));
    }
    if (!ReadCount(in, items)) return false;
    for (quint32 j = 0; j < items && in.status() == QDataStream::Ok; ++j) {
      PageLine line;
      in >> line.from >> line.to >> line.width;
      page.lines.push_back(line);
    }
    report.pages.push_back(std::move(page));
  }
  // A stream cut short anywhere after the last count check shows up here as a non-Ok status.
  return in.status() == QDataStream::Ok;
}

}  // namespace

QString PreparedReportFileSuffix() { return QStringLiteral("tzr"); }

// The stream is closed by the inner scope before the bytes are handed on, so the file is only
// replaced once the whole content exists. A failure while streaming never touches the old file.
void SavePreparedReport(const PreparedReport& report, const std::filesystem::path& path) {
  QByteArray content;
  {
    QDataStream out(&content, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out.writeRawData(kMagic, sizeof kMagic);
    out << kVersion;
    WriteReport(out, report);
  }
  ReplaceFileContent(path, std::string_view(content.constData(),
                                            static_cast<std::size_t>(content.size())));
}

PreparedReport OpenPreparedReport(const std::filesystem::path& path) {
  const QString name = PathToQString(path);
  QFile file(name);
  if (!file.open(QIODevice::ReadOnly)) {
    throw FileError(FileAction::kOpen, path, KindOf(file, name, true),
                    ToCp1254(file.errorString()));
  }
  QDataStream in(&file);
  in.setVersion(QDataStream::Qt_6_0);
  char magic[sizeof kMagic] = {};
  quint32 version = 0;
  // A file shorter than the magic, or with other leading bytes, is reported as not being a
  // prepared report, before any version is read.
  if (in.readRawData(magic, sizeof magic) != sizeof magic ||
      !std::equal(magic, magic + sizeof magic, kMagic)) {
    throw FileErrorBecause(FileAction::kOpen, path, ErrorKind::kDamaged,
                           Utf8ToCp1254("bir hazırlanmış rapor dosyası değil"));
  }
  in >> version;
  // Version 0, or anything above kVersion such as 3, is refused, and the number read is put into
  // the message.
  if (in.status() != QDataStream::Ok || version < 1 || version > kVersion) {
    throw FileErrorBecause(FileAction::kOpen, path, ErrorKind::kDamaged,
                           Utf8ToCp1254("sürümü (") + std::to_string(version) +
                               Utf8ToCp1254(") desteklenmiyor"));
  }
  PreparedReport report;
  // Trailing bytes after a complete report count as damage, just as a failed read does.
  if (!ReadReport(in, version, report) || !in.atEnd()) {
    throw FileError(FileAction::kRead, path, ErrorKind::kDamaged);
  }
  return report;
}

}  // namespace tolvar
