/*
 * Reads the first worksheet of an .xlsx from memory. XlsxFile opens the octets as a zip archive
 * and hands out inflated parts under a size cap; FindParts resolves the first sheet and the shared
 * strings through xl/workbook.xml and its relationships; ReadSheet streams the sheet's XML into
 * SheetCells, resolving shared string indexes against the list SharedStrings builds. Every failure
 * goes through XlsxFile::Fail as a kDamaged read error naming the file. The caller's octets must
 * outlive the XlsxFile, since the archive reads them in place.
 */
#include "store/xlsx_sheet_reader.h"

#include <zip.h>

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>
#include <charconv>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/cp1254.h"
#include "core/error.h"
#include "core/file_error.h"
#include "core/text_file.h"

namespace tolvar {
namespace {

// Excel's sheet limits: rows 1 to 1048576, columns 1 to 16384 (A to XFD).
constexpr std::uint32_t kMaxRow = 1048576;
constexpr std::uint32_t kMaxColumn = 16384;

// Owns a read-only archive over borrowed octets and keeps a reference to the path for messages, so
// both must outlive it; copying is barred because the destructor discards the archive.
class XlsxFile {
 public:
  XlsxFile(std::string_view octets, const std::filesystem::path& file) : file_(file) {
    zip_error_t error;
    zip_error_init(&error);
    // The buffer stays the caller's: libzip only reads it while the archive is open.
    zip_source_t* source = zip_source_buffer_create(octets.data(), octets.size(), 0, &error);
    if (source == nullptr) Fail(Utf8ToCp1254("bellek yetersiz"));
    // ZIP_CHECKCONS has libzip check the archive's consistency on open, so an inconsistent or
    // truncated directory fails here; on failure the source is still ours to free, on success the
    // archive owns it.
    archive_ = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (archive_ == nullptr) {
      zip_source_free(source);
      // The detail is copied before zip_error_fini releases the error's text.
      const std::string detail = zip_error_strerror(&error);
      zip_error_fini(&error);
      Fail(Utf8ToCp1254("Excel (.xlsx) çalışma kitabı değil ya da bozuk"), detail);
    }
    zip_error_fini(&error);
  }
  ~XlsxFile() {
    // zip_discard closes without writing anything back to the source.
    if (archive_ != nullptr) zip_discard(archive_);
  }
  XlsxFile(const XlsxFile&) = delete;
  XlsxFile& operator=(const XlsxFile&) = delete;

  [[noreturn]] void Fail(const std::string& reason, const std::string& detail = {}) const {
    throw FileErrorBecause(FileAction::kRead, file_, ErrorKind::kDamaged, reason, detail);
  }

  // Flags 0 make the lookup exact and case-sensitive.
  bool Has(const std::string& name) const {
    return zip_name_locate(archive_, name.c_str(), 0) >= 0;
  }

  // The inflated part, at most kMaxXlsxPartSize octets.
  QByteArray Part(const std::string& name) const {
    const zip_int64_t index = zip_name_locate(archive_, name.c_str(), 0);
    if (index < 0) Fail(Utf8ToCp1254("çalışma kitabında ") + name + Utf8ToCp1254(" bölümü yok"));
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive_, static_cast<zip_uint64_t>(index), 0, &stat) != 0) {
      Fail(PartBroken(name), zip_strerror(archive_));
    }
    // The directory's size is only a first cheap check, used when libzip marks it valid.
    if ((stat.valid & ZIP_STAT_SIZE) != 0 && stat.size > kMaxXlsxPartSize) TooBig(name);
    // zip_fclose runs on every exit, including the throws from Fail.
    std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> part(
        zip_fopen_index(archive_, static_cast<zip_uint64_t>(index), 0), zip_fclose);
    if (!part) Fail(PartBroken(name), zip_strerror(archive_));
    // The size in the directory may lie: what is inflated is counted as it comes.
    QByteArray data;
    char buffer[65536];
    for (;;) {
      const zip_int64_t n = zip_fread(part.get(), buffer, sizeof buffer);
      if (n < 0) Fail(PartBroken(name), zip_file_strerror(part.get()));
      if (n == 0) break;
      // Summed in 64 bits before appending: a part of exactly kMaxXlsxPartSize octets passes, one
      // octet more is refused.
      if (static_cast<std::uint64_t>(data.size()) + static_cast<std::uint64_t>(n) >
          kMaxXlsxPartSize) {
        TooBig(name);
      }
      data.append(buffer, static_cast<qsizetype>(n));
    }
    return data;
  }

 private:
  static std::string PartBroken(const std::string& name) {
    return Utf8ToCp1254("çalışma kitabının ") + name + Utf8ToCp1254(" bölümü bozuk");
  }
  // The "200 MB" in the text matches kMaxXlsxPartSize (200 × 1024 × 1024); change both together.
  [[noreturn]] void TooBig(const std::string& name) const {
    Fail(Utf8ToCp1254("çalışma kitabının ") + name +
         Utf8ToCp1254(" bölümü açıldığında 200 MB'tan büyük (bozuk ya da zararlı bir dosya)"));
  }

  // A reference: the path given to the constructor must outlive the object.
  const std::filesystem::path& file_;
  zip_t* archive_ = nullptr;
};

// Called after a reading loop ends; a premature end of document also counts, and the detail gives
// Qt's message and the position, as in "(3:17)".
void CheckXml(const QXmlStreamReader& xml, const XlsxFile& book, const std::string& part) {
  if (xml.hasError()) {
    book.Fail(Utf8ToCp1254("çalışma kitabının ") + part + Utf8ToCp1254(" bölümü bozuk"),
              Utf8ToCp1254(xml.errorString().toStdString()) + " (" +
                  std::to_string(xml.lineNumber()) + ":" + std::to_string(xml.columnNumber()) +
                  ")");
  }
}

// A relationship target as a name in the archive: relative to xl/ unless it starts with "/".
std::string PartName(const QString& target) {
  std::string name = target.toStdString();
  if (!name.empty() && name.front() == '/') return name.substr(1);
  std::string base = "xl/";
  // Each leading "../" leaves xl/ for the archive root: "../customXml/item1.xml" gives
  // "customXml/item1.xml", "worksheets/sheet1.xml" gives "xl/worksheets/sheet1.xml"; further "../"
  // go no higher.
  while (name.rfind("../", 0) == 0) {
    name.erase(0, 3);
    base.clear();
  }
  return base + name;
}

// The archive names FindParts resolved; sheet is never empty once FindParts returns.
struct WorkbookParts {
  std::string sheet;
  std::string sharedStrings;  // empty when there are none
};

// Two passes: the id of the first <sheet> in workbook.xml, then the relationship whose Id equals
// it. attribute.name() is the local name, so r:id matches "id" while sheetId does not.
WorkbookParts FindParts(const XlsxFile& book) {
  QString sheetId;
  {
    const QByteArray data = book.Part("xl/workbook.xml");
    QXmlStreamReader xml(data);
    while (!xml.atEnd() && sheetId.isEmpty()) {
      if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"sheet") {
        for (const QXmlStreamAttribute& attribute : xml.attributes()) {
          if (attribute.name() == u"id") sheetId = attribute.value().toString();
        }
        // A first <sheet> without an id ends the search, so no later sheet is taken for the first.
        if (sheetId.isEmpty()) break;
      }
    }
    CheckXml(xml, book, "xl/workbook.xml");
    if (sheetId.isEmpty()) book.Fail(Utf8ToCp1254("çalışma kitabında sayfa yok"));
  }
  WorkbookParts parts;
  const std::string rels = "xl/_rels/workbook.xml.rels";
  const QByteArray data = book.Part(rels);
  QXmlStreamReader xml(data);
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != u"Relationship") {
      continue;
    }
    const QXmlStreamAttributes attributes = xml.attributes();
    const QString target = attributes.value(QLatin1StringView("Target")).toString();
    // When several relationships match, the last one read wins.
    if (attributes.value(QLatin1StringView("Id")) == sheetId) parts.sheet = PartName(target);
    if (attributes.value(QLatin1StringView("Type")).endsWith(u"/sharedStrings")) {
      parts.sharedStrings = PartName(target);
    }
  }
  CheckXml(xml, book, rels);
  if (parts.sheet.empty()) book.Fail(Utf8ToCp1254("çalışma kitabının ilk sayfası bulunamadı"));
  // Without a sharedStrings relationship, the usual part name is tried when the archive has it.
  if (parts.sharedStrings.empty() && book.Has("xl/sharedStrings.xml")) {
    parts.sharedStrings = "xl/sharedStrings.xml";
  }
  return parts;
}

// The text of the element the reader stands on: every <t> inside it joined, phonetic runs
// (<rPh>) left out. Leaves the reader on its end element.
QString ItemText(QXmlStreamReader& xml) {
  QString text;
  // depth counts elements open from the one the reader stands on; readElementText consumes a <t>
  // through its end, so its raised depth is taken back at once. Inside <rPh> phonetic is positive
  // and its <t> are skipped as plain elements:
  // <si><r><t>A</t></r><rPh><t>x</t></rPh><r><t>B</t></r></si> gives "AB".
  int depth = 1;
  int phonetic = 0;
  while (depth > 0 && !xml.atEnd()) {
    const QXmlStreamReader::TokenType token = xml.readNext();
    if (token == QXmlStreamReader::StartElement) {
      ++depth;
      if (xml.name() == u"rPh") ++phonetic;
      if (xml.name() == u"t" && phonetic == 0) {
        text += xml.readElementText(QXmlStreamReader::IncludeChildElements);
        --depth;
      }
    } else if (token == QXmlStreamReader::EndElement) {
      --depth;
      if (xml.name() == u"rPh") --phonetic;
    }
  }
  return text;
}

std::vector<std::string> SharedStrings(const XlsxFile& book, const std::string& part) {
  std::vector<std::string> strings;
  // With no shared strings part, any cell of type "s" later fails the index check.
  if (part.empty()) return strings;
  const QByteArray data = book.Part(part);
  QXmlStreamReader xml(data);
  while (!xml.atEnd()) {
    // A string's index here is its <si> position, which is what cells of type "s" hold.
    if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"si") {
      strings.push_back(ItemText(xml).toStdString());
    }
  }
  CheckXml(xml, book, part);
  return strings;
}

// "B12" as row 12, column 1; false for anything else.
bool ParseCellReference(QStringView reference, std::uint32_t& row, std::uint32_t& column) {
  qsizetype i = 0;
  std::uint32_t letters = 0;
  std::uint32_t c = 0;
  // Up to three capitals read in bijective base 26: A=1, Z=26, AA=27, XFD=16384; a lowercase
  // letter ends the scan and leaves the reference invalid.
  while (i < reference.size() && reference[i] >= u'A' && reference[i] <= u'Z') {
    if (++letters > 3) return false;
    c = c * 26 + static_cast<std::uint32_t>(reference[i].unicode() - u'A' + 1);
    ++i;
  }
  std::uint32_t r = 0;
  const qsizetype digitsStart = i;
  while (i < reference.size() && reference[i] >= u'0' && reference[i] <= u'9') {
    // An eighth digit is refused: seven cover 1048576 and keep r from overflowing.
    if (i - digitsStart >= 7) return false;
    r = r * 10 + static_cast<std::uint32_t>(reference[i].unicode() - u'0');
    ++i;
  }
  if (letters == 0 || i == digitsStart || i != reference.size()) return false;
  if (c == 0 || c > kMaxColumn || r == 0 || r > kMaxRow) return false;
  row = r;
  // Columns are stored 0-based: "A1" gives row 1, column 0.
  column = c - 1;
  return true;
}

// Whitespace is trimmed, then the whole text must read as a double; "1.5E-3" passes, NaN and
// infinities are refused by isfinite.
bool ParseNumber(const QString& text, double& value) {
  const std::string plain = text.trimmed().toStdString();
  if (plain.empty()) return false;
  const auto result = std::from_chars(plain.data(), plain.data() + plain.size(), value);
  return result.ec == std::errc() && result.ptr == plain.data() + plain.size() &&
         std::isfinite(value);
}

// Tracks the current row and the column expected next so cells without a reference still get a
// place: a <row> without r is one below the last and resets nextColumn to 0, and a <c> without r
// takes nextColumn. Each <c> is read through its end here, so the outer loop meets only row and
// cell starts among elements it skips.
SheetCells ReadSheet(const XlsxFile& book, const WorkbookParts& parts) {
  const std::vector<std::string> shared = SharedStrings(book, parts.sharedStrings);
  const QByteArray data = book.Part(parts.sheet);
  QXmlStreamReader xml(data);
  SheetCells cells;
  std::uint32_t row = 0;
  std::uint32_t nextColumn = 0;
  auto bad = [&](const std::string& where, const std::string& reason) {
    book.Fail(where + ": " + reason);
  };
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    if (xml.name() == u"row") {
      const QStringView r = xml.attributes().value(QLatin1StringView("r"));
      if (r.isEmpty()) {
        ++row;
      } else {
        bool ok = false;
        const uint value = r.toUInt(&ok);
        // toUInt accepts only a plain number; 0 and rows past Excel's last are refused, and the
        // echoed text is cut to 20 characters.
        if (!ok || value == 0 || value > kMaxRow) {
          bad(Utf8ToCp1254("satır ") + r.toString().left(20).toStdString(),
              Utf8ToCp1254("satır numarası geçersiz"));
        }
        row = value;
      }
      nextColumn = 0;
      continue;
    }
    if (xml.name() != u"c") continue;
    const QXmlStreamAttributes attributes = xml.attributes();
    const QStringView reference = attributes.value(QLatin1StringView("r"));
    std::uint32_t cellRow = row;
    std::uint32_t column = nextColumn;
    if (!reference.isEmpty() && !ParseCellReference(reference, cellRow, column)) {
      bad(Utf8ToCp1254("\"") + Utf8ToCp1254(reference.toString().left(20).toStdString()) + "\"",
          Utf8ToCp1254("hücre adı geçersiz"));
    }
    // A bare <c> before any <row> has row 0; it is named as if in row 1.
    if (cellRow == 0) bad(CellName(1, column), Utf8ToCp1254("hücre bir satırda değil"));
    // An explicit reference also moves nextColumn, so "B2" followed by a bare <c> gives C2.
    nextColumn = column + 1;
    const QString type = attributes.value(QLatin1StringView("t")).toString();
    QString value;
    QString inlineText;
    bool hasValue = false;
    bool hasInline = false;
    // <v> and <is> are consumed whole without changing depth and any other child raises it, so
    // depth returns to 0 exactly at </c>.
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
      const QXmlStreamReader::TokenType token = xml.readNext();
      if (token == QXmlStreamReader::StartElement) {
        if (xml.name() == u"v") {
          value = xml.readElementText(QXmlStreamReader::IncludeChildElements);
          hasValue = true;
        } else if (xml.name() == u"is") {
          inlineText = ItemText(xml);
          hasInline = true;
        } else {
          ++depth;
        }
      } else if (token == QXmlStreamReader::EndElement) {
        --depth;
      }
    }
    SheetCell cell;
    cell.row = cellRow;
    cell.column = column;
    const std::string where = CellName(cellRow, column) + Utf8ToCp1254(" hücresi");
    if (type == u"inlineStr") {
      // An inline-string cell without <is> is dropped like an empty one.
      if (!hasInline) continue;
      cell.text = inlineText.toStdString();
    } else if (!hasValue) {
      continue;  // formatting only
    } else if (type == u"s") {
      bool ok = false;
      // The index must parse and lie within the list: "3" with two shared strings is refused.
      const qulonglong index = value.trimmed().toULongLong(&ok);
      if (!ok || index >= shared.size()) {
        bad(where, Utf8ToCp1254("ortak metin bulunamadı"));
      }
      cell.text = shared[static_cast<std::size_t>(index)];
    } else if (type.isEmpty() || type == u"n") {
      if (!ParseNumber(value, cell.number)) bad(where, Utf8ToCp1254("sayı okunamadı"));
      cell.kind = SheetCell::Kind::kNumber;
    } else {
      cell.text = value.toStdString();  // str, b, e, d
    }
    cells.push_back(std::move(cell));
  }
  CheckXml(xml, book, parts.sheet);
  return cells;
}

}  // namespace

// book lives until ReadSheet returns, so every part is read while the archive is open.
SheetCells ReadXlsxFirstSheet(std::string_view octets, const std::filesystem::path& file) {
  const XlsxFile book(octets, file);
  return ReadSheet(book, FindParts(book));
}

SheetCells ReadXlsxFirstSheet(const std::filesystem::path& file) {
  std::error_code error;
  const auto size = std::filesystem::file_size(file, error);
  // When file_size fails the check is skipped, and ReadWholeFile then reports the file's own
  // error.
  if (!error && size > kMaxXlsxFileSize) {
    throw FileErrorBecause(FileAction::kRead, file, ErrorKind::kDamaged,
                           Utf8ToCp1254("dosya 200 MB'tan büyük"));
  }
  const std::string octets = ReadWholeFile(file);
  // octets stays alive through the whole read, as XlsxFile needs.
  return ReadXlsxFirstSheet(octets, file);
}

}  // namespace tolvar
