/*
 * Serializes the pharmacy information, the run's data set, the loss tables, the warehouse invoices
 * and the warnings as one JSON object. Text is appended to JsonWriter's buffer, which is flushed
 * to the stream once a row has pushed it past 64 KiB. Windows-1254 text leaves as escaped UTF-8
 * through AppendString, and numbers go through std::to_chars. The writer's destructor sends the
 * last part, so the stream holds the whole object only after the writer is destroyed.
 */
#include "app/tables_json.h"

#include <charconv>
#include <cstdio>
#include <sstream>
#include <vector>

#include "core/cp1254.h"
#include "core/loss_tables.h"
#include "core/warehouse_invoices.h"

namespace tolvar {
namespace {

// Collects the text and hands it to the stream whenever a chunk is full.
class JsonWriter {
 public:
  // MaybeFlush runs only between rows, so the buffer passes kChunk by the row that crossed it; the
  // reservation leaves room above the threshold.
  explicit JsonWriter(std::ostream& out) : out_(out) { buffer_.reserve(kChunk + 4096); }
  // The closing brackets are still buffered when the writing functions return, and this flush
  // delivers them, so a caller reads the stream only after the writer is destroyed.
  ~JsonWriter() { Flush(); }
  JsonWriter(const JsonWriter&) = delete;
  JsonWriter& operator=(const JsonWriter&) = delete;

  std::string& buffer() { return buffer_; }
  void MaybeFlush() {
    if (buffer_.size() >= kChunk) Flush();
  }
  void Flush() {
    out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    buffer_.clear();
  }

 private:
  static constexpr std::size_t kChunk = 1 << 16;
  std::ostream& out_;
  std::string buffer_;
};

// Bytes of 0x80 and above are not escaped: they belong to the Windows-1254 runs converted to
// UTF-8.
bool NeedsEscape(unsigned char c) { return c < 0x20 || c == '"' || c == '\\'; }

void AppendString(std::string& out, std::string_view cp1254Text) {
  out += '"';
  const char* p = cp1254Text.data();
  const char* const end = p + cp1254Text.size();
  while (p != end) {
    const char* const run = p;
    while (p != end && !NeedsEscape(static_cast<unsigned char>(*p))) ++p;
    AppendCp1254AsUtf8(out, std::string_view(run, static_cast<std::size_t>(p - run)));
    if (p == end) break;
    const auto c = static_cast<unsigned char>(*p++);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
    }
  }
  out += '"';
}

void AppendDouble(std::string& out, double value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
  out += text;
  // to_chars gives the shortest text that reads back to the same double, "12" for 12.0, so the
  // suffix makes it "12.0"; 0.5 and 1e+20 already hold a point or an exponent.
  if (text.find_first_of(".e") == std::string_view::npos) out += ".0";
}

void AppendInteger(std::string& out, std::int32_t value) {
  char buffer[16];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

// The table's first `fieldCount` fields (all when negative).
void WriteTable(JsonWriter& writer, const MemTable& table, int fieldCount = -1) {
  std::string& out = writer.buffer();
  if (!table.Active()) {
    out += "null";
    return;
  }
  std::vector<FieldDef> fields = table.Fields();
  // A count at or above the table's field count keeps every field: with ten fields, 7 keeps fields
  // 0 to 6, and 12 keeps all ten.
  if (fieldCount >= 0 && static_cast<std::size_t>(fieldCount) < fields.size()) {
    fields.resize(static_cast<std::size_t>(fieldCount));
  }
  std::vector<std::string> keys;  // each field's name, quoted, with its colon
  for (const FieldDef& field : fields) {
    std::string key;
    AppendString(key, field.name);
    keys.push_back(key + ':');
  }
  out += '[';
  for (int r = 0; r < table.RecordCount(); ++r) {
    out += r == 0 ? "{" : ",{";
    for (std::size_t f = 0; f < fields.size(); ++f) {
      if (f > 0) out += ',';
      out += keys[f];
      const int field = static_cast<int>(f);
      // The null check comes before the type, so a field of any type can be written as null.
      if (table.IsNull(r, field)) {
        out += "null";
        continue;
      }
      switch (fields[f].type) {
        case FieldType::kText:
          AppendString(out, table.TextView(r, field));
          break;
        case FieldType::kInteger:
          AppendInteger(out, table.Integer(r, field));
          break;
        case FieldType::kFloat:
        case FieldType::kCurrency:
          AppendDouble(out, table.Float(r, field));
          break;
      }
    }
    out += '}';
    // Flushing after each complete row bounds the buffer to about one chunk plus one row.
    writer.MaybeFlush();
  }
  out += ']';
}

// Unlike WriteTable, each row is written with a fixed set of five fields, taken from the row
// indices each invoice groups, and without null checks.
void WriteWarehouseInvoices(JsonWriter& writer, const MemTable& table) {
  using namespace warehouse_field;
  std::string& out = writer.buffer();
  bool firstInvoice = true;
  for (const WarehouseInvoice& invoice : WarehouseInvoices(table)) {
    out += firstInvoice ? "{\"DepoAdi\":" : ",{\"DepoAdi\":";
    firstInvoice = false;
    AppendString(out, invoice.name);
    out += ",\"rows\":[";
    bool firstRow = true;
    for (const int row : invoice.rows) {
      out += firstRow ? "{\"FirmaAdi\":" : ",{\"FirmaAdi\":";
      firstRow = false;
      AppendString(out, table.TextView(row, kFirmaAdi));
      out += ",\"Adet\":";
      AppendInteger(out, table.Integer(row, kAdet));
      out += ",\"Tutar\":";
      AppendDouble(out, table.Float(row, kTutar));
      out += ",\"KDVMatrahi\":";
      AppendDouble(out, table.Float(row, kKDVMatrahi));
      out += ",\"KDV\":";
      AppendDouble(out, table.Float(row, kKDV));
      out += '}';
      writer.MaybeFlush();
    }
    out += "]}";
  }
}

}  // namespace

void WriteCalculationJson(std::ostream& stream, const PharmacyInfo& pharmacy,
                          const LossTables& tables, const std::vector<ListWarning>& warnings,
                          const DataSetSummary& dataSet) {
  JsonWriter writer(stream);
  std::string& out = writer.buffer();
  out += "{\"pharmacy\":{\"dataVersion\":";
  AppendString(out, pharmacy.dataVersion);
  out += ",\"pharmacyName\":";
  AppendString(out, pharmacy.pharmacyName);
  out += ",\"pharmacyGln\":";
  AppendString(out, pharmacy.pharmacyGln);
  out += "},\"dataSet\":{\"name\":";
  AppendString(out, dataSet.name);
  out += ",\"vatRate\":";
  AppendInteger(out, dataSet.vatRate);
  out += "},\"tables\":{";
  // The tables go out in this fixed order, each keyed by its own Name().
  const MemTable* ordered[] = {&tables.memFiyatDusen, &tables.memKKIArtan, &tables.memFiyatKKI,
                               &tables.memRapor, &tables.memStokZarar};
  // memStokZarar is cut before kListeDepoAdi, and every other table keeps all its fields.
  for (std::size_t i = 0; i < std::size(ordered); ++i) {
    if (i > 0) out += ',';
    AppendString(out, ordered[i]->Name());
    out += ':';
    // The detail rows as they always were: the list's own warehouse goes out with the
    // warehouse invoices below.
    WriteTable(writer, *ordered[i],
               ordered[i] == &tables.memStokZarar ? detail_field::kListeDepoAdi : -1);
  }
  out += "},\"warehouseInvoices\":[";
  WriteWarehouseInvoices(writer, tables.memDepoFatura);
  out += "],\"warnings\":[";
  for (std::size_t i = 0; i < warnings.size(); ++i) {
    if (i > 0) out += ',';
    out += "{\"kind\":";
    AppendString(out, ListWarningKindName(warnings[i].kind));
    out += ",\"list\":";
    AppendString(out, ListName(warnings[i].list));
    out += ",\"lines\":[";
    for (std::size_t k = 0; k < warnings[i].lines.size(); ++k) {
      if (k > 0) out += ',';
      out += std::to_string(warnings[i].lines[k]);
      writer.MaybeFlush();
    }
    out += "]}";
  }
  out += "]}";
}

std::string TableToJson(const MemTable& table) {
  std::ostringstream text;
  {
    // The inner block destroys the writer, flushing its buffer, before text.str() is read.
    JsonWriter writer(text);
    WriteTable(writer, table);
  }
  return text.str();
}

std::string CalculationToJson(const PharmacyInfo& pharmacy, const LossTables& tables,
                              const std::vector<ListWarning>& warnings,
                              const DataSetSummary& dataSet) {
  // The writer lives inside WriteCalculationJson, so the text is complete when that call returns;
  // the whole result is then held in memory as one string.
  std::ostringstream text;
  WriteCalculationJson(text, pharmacy, tables, warnings, dataSet);
  return text.str();
}

}  // namespace tolvar
