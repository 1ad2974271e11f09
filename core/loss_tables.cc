/*
 * Holds the loss tables' field layouts and the helpers that add one pack to a firm total, an
 * invoice row, a warehouse invoice row or the detail table. Each Accumulate helper calls
 * LocateOrAppend: when the key is found, the row's sums grow through Increase, and otherwise the
 * new row gets this pack's values and is posted. A detail row is made in two calls: StartDetailRow
 * appends it under firm, barcode and serial number, or reports a repeat, and FinishDetailRow fills
 * in the rest of that pending row and posts it.
 */
#include "core/loss_tables.h"

#include <algorithm>
#include <string>

#include "core/text_hash.h"

namespace tolvar {
namespace {

// The three category tables share this layout, with FirmaAdi first as IsFirmRow's static_assert
// expects of firm_field::kFirmaAdi.
std::vector<FieldDef> FirmTotalFields() {
  return {{"FirmaAdi", FieldType::kText, 100},
          {"Adet", FieldType::kInteger},
          {"Tutar", FieldType::kFloat}};
}

}  // namespace

LossTables::LossTables()
    : memFiyatListesi("memFiyatListesi",
                      {{"Barkod", FieldType::kText, 20}, {"Fiyat", FieldType::kFloat}}),
      memFiyatDusen("memFiyatDusen", FirmTotalFields()),
      memFiyatKKI("memFiyatKKI", FirmTotalFields()),
      memKKIArtan("memKKIArtan", FirmTotalFields()),
      memRapor("memRapor", {{"FirmaAdi", FieldType::kText, 100},
                            {"Adet", FieldType::kInteger},
                            {"Tutar", FieldType::kFloat},
                            {"SGKSicilNo", FieldType::kText, 15},
                            {"DepoAdi", FieldType::kText, 100},
                            {"GLNNO", FieldType::kText, 20},
                            {"EczaneAdi", FieldType::kText, 50},
                            {"KDVMatrahi", FieldType::kFloat},
                            {"KDV", FieldType::kFloat}}),
      memDepoFatura("memDepoFatura", {{"DepoAdi", FieldType::kText, 100},
                                      {"FirmaAdi", FieldType::kText, 100},
                                      {"Adet", FieldType::kInteger},
                                      {"Tutar", FieldType::kFloat},
                                      {"KDVMatrahi", FieldType::kFloat},
                                      {"KDV", FieldType::kFloat}}),
      memStokZarar("memStokZarar", {{"SiraNo", FieldType::kInteger},
                                    {"ZararTipi", FieldType::kText, 30},
                                    {"UrunAdi", FieldType::kText, 50},
                                    {"Barkod", FieldType::kText, 20},
                                    {"SeriNo", FieldType::kText, 20},
                                    {"DepoAdi", FieldType::kText, 75},
                                    {"FirmaAdi", FieldType::kText, 50},
                                    {"Fiyat", FieldType::kCurrency},
                                    {"ListeDepoAdi", FieldType::kText, 100}}) {
  // Only these three are open from the start: each pass opens its own category table, and the
  // calculation opens memStokZarar before its passes.
  memFiyatListesi.Open();
  memRapor.Open();
  memDepoFatura.Open();
}

// Checks a remembered row before it is used, so a stale or shared guess costs only a lookup.
bool IsFirmRow(const MemTable& t, int row, std::string_view firmName) {
  // The firm name is field 0 of the category tables and of the invoice table alike.
  static_assert(firm_field::kFirmaAdi == 0 && invoice_field::kFirmaAdi == 0);
  // A row of -1 (nothing remembered) or a row past the end, for instance after the table was
  // emptied, is never taken for the firm's row.
  if (row < 0 || row >= t.RecordCount()) return false;
  // The table keeps at most `width` characters of a name, so the line's name is cut the same way:
  // with width 100, a 120-character name is compared by its first 100.
  const auto width = static_cast<std::size_t>(std::max(t.Fields()[firm_field::kFirmaAdi].size, 0));
  return EqualText(t.TextView(row, firm_field::kFirmaAdi), firmName.substr(0, width));
}

// `row` must be a valid row of a category table; callers make sure of it with IsFirmRow or
// LocateOrAppend.
void AddToFirmTotal(MemTable& t, int row, double loss) {
  using namespace firm_field;
  t.Increase(row, {{kAdet, 1}, {kTutar, loss}});
}

void AddToInvoice(MemTable& t, int row, double loss, double vatBase, double vat) {
  using namespace invoice_field;
  // The text fields keep the values of the firm's first pack; only the sums grow.
  t.Increase(row, {{kAdet, 1}, {kTutar, loss}, {kKDVMatrahi, vatBase}, {kKDV, vat}});
}

void AccumulateFirmTotal(MemTable& t, std::string_view firmName, double loss) {
  using namespace firm_field;
  // A true result leaves the cursor on the firm's existing row. A false result leaves an appended,
  // unposted row that already holds the key, so only the sums are set before Post.
  if (t.LocateOrAppend({kFirmaAdi}, {firmName})) {
    AddToFirmTotal(t, t.CurrentRow(), loss);
    return;
  }
  t.SetInteger(kAdet, 1);
  t.SetFloat(kTutar, loss);
  t.Post();
}

void AccumulateInvoice(MemTable& t, std::string_view firmName, double loss, double vatBase,
                       double vat, std::string_view registryNumber,
                       std::string_view lineWarehouse, std::string_view pharmacyName,
                       std::string_view pharmacyGln) {
  using namespace invoice_field;
  if (t.LocateOrAppend({kFirmaAdi}, {firmName})) {
    AddToInvoice(t, t.CurrentRow(), loss, vatBase, vat);
    return;
  }
  // A new invoice row takes the registry number, warehouse and pharmacy texts from the firm's
  // first pack.
  t.SetText(kSGKSicilNo, registryNumber);
  t.SetInteger(kAdet, 1);
  t.SetFloat(kTutar, loss);
  t.SetFloat(kKDVMatrahi, vatBase);
  t.SetFloat(kKDV, vat);
  t.SetText(kDepoAdi, lineWarehouse);
  t.SetText(kEczaneAdi, pharmacyName);
  t.SetText(kGLNNO, pharmacyGln);
  t.Post();
}

void AddToWarehouseInvoice(MemTable& t, int row, double loss, double vatBase, double vat) {
  using namespace warehouse_field;
  t.Increase(row, {{kAdet, 1}, {kTutar, loss}, {kKDVMatrahi, vatBase}, {kKDV, vat}});
}

// `row` is both input and output: it comes in as the row seen last and goes out as the row this
// pack belongs to. Returns true only when a new row was appended that already holds this pack's
// amounts; on false the caller must still add the pack to `row`.
bool LocateOrAddWarehouseRow(MemTable& t, std::string_view lineWarehouse,
                             std::string_view firmName, double loss, double vatBase, double vat,
                             int& row) {
  using namespace warehouse_field;
  const auto& fields = t.Fields();
  // Cuts a text to the field's width so that it compares with what the table stored.
  const auto cut = [&fields](std::string_view text, int field) {
    return text.substr(0, std::min(text.size(),
                                   static_cast<std::size_t>(std::max(fields[field].size, 0))));
  };
  // Most packs of a list come in runs of one warehouse and firm: the row seen last is tried
  // before the lookup.
  if (row >= 0 && row < t.RecordCount() &&
      EqualText(t.TextView(row, kFirmaAdi), cut(firmName, kFirmaAdi)) &&
      EqualText(t.TextView(row, kDepoAdi), cut(lineWarehouse, kDepoAdi))) {
    // The remembered row matches, so `row` is kept and the caller adds the amounts.
    return false;
  }
  // The keys are in the order warehouse, then firm, and the values follow that same order.
  const bool found = t.LocateOrAppend({kDepoAdi, kFirmaAdi}, {lineWarehouse, firmName});
  if (!found) {
    t.SetInteger(kAdet, 1);
    t.SetFloat(kTutar, loss);
    t.SetFloat(kKDVMatrahi, vatBase);
    t.SetFloat(kKDV, vat);
    t.Post();
  }
  row = t.CurrentRow();
  return !found;
}

void AccumulateWarehouseInvoice(MemTable& t, std::string_view lineWarehouse,
                                std::string_view firmName, double loss, double vatBase,
                                double vat, int& row) {
  if (!LocateOrAddWarehouseRow(t, lineWarehouse, firmName, loss, vatBase, vat, row)) {
    AddToWarehouseInvoice(t, row, loss, vatBase, vat);
  }
}

// Returns an owned copy, for callers that keep no scratch string.
std::string DetailBarcode(std::string_view barcode) {
  std::string scratch;
  return std::string(DetailBarcode(barcode, scratch));
}

// The detail table stores each barcode with a leading 0. "8690000000001" becomes "08690000000001",
// an empty barcode becomes "0", and "0123" stays as it is. The returned view may point into
// `scratch`, so it holds only while `scratch` is left unchanged.
std::string_view DetailBarcode(std::string_view barcode, std::string& scratch) {
  if (!barcode.empty() && barcode.front() == '0') return barcode;
  scratch.assign(1, '0');
  scratch += barcode;
  return scratch;
}

bool HasDetailRow(MemTable& t, std::string_view firmName, std::string_view barcode,
                  std::string_view serialNumber) {
  using namespace detail_field;
  // Only looks up the row, so unlike StartDetailRow it never appends one.
  return t.Locate({kFirmaAdi, kBarkod, kSeriNo}, {firmName, DetailBarcode(barcode), serialNumber});
}

bool StartDetailRow(MemTable& t, std::string_view firmName, std::string_view barcode,
                    std::string_view serialNumber, std::string& scratch) {
  using namespace detail_field;
  // True when a new row was appended for the pack; false when the firm, barcode and serial number
  // are already there, meaning the pack is a repeat.
  return !t.LocateOrAppend({kFirmaAdi, kBarkod, kSeriNo},
                           {firmName, DetailBarcode(barcode, scratch), serialNumber});
}

DetailTextWidths DetailWidths(const MemTable& t) {
  using namespace detail_field;
  const auto& fields = t.Fields();
  // The widths go in the order firm, barcode, serial number, drug name.
  return {fields[kFirmaAdi].size, fields[kBarkod].size, fields[kSeriNo].size,
          fields[kUrunAdi].size};
}

void PrepareDetailTexts(const DetailTextWidths& widths, std::string_view firmName,
                        std::string_view barcode, std::string_view serialNumber,
                        std::string_view drugName, std::string& barcodeRoom,
                        PreparedDetailTexts& prepared) {
  prepared.firmName = MemTable::PrepareText(firmName, widths.firmName);
  // The 0 is added here, before cutting, so the prepared barcode matches what DetailBarcode would
  // store.
  if (barcode.empty() || barcode.front() != '0') {
    // 0 + barcode, as much of it as the field keeps.
    const auto kept =
        std::min(barcode.size() + 1, static_cast<std::size_t>(std::max(widths.barcode, 0)));
    // The text is appended after what barcodeRoom already holds, and prepared.barcode views it.
    // barcodeRoom must therefore outlive `prepared` and must not reallocate, which is why callers
    // reserve the barcode width first.
    const std::size_t start = barcodeRoom.size();
    if (kept > 0) {
      barcodeRoom.push_back('0');
      barcodeRoom.append(barcode.substr(0, kept - 1));
    }
    barcode = std::string_view(barcodeRoom.data() + start, kept);
  }
  prepared.barcode = MemTable::PrepareText(barcode, widths.barcode);
  prepared.serialNumber = MemTable::PrepareText(serialNumber, widths.serialNumber);
  prepared.drugName = MemTable::PrepareText(drugName, widths.drugName);
}

bool StartDetailRow(MemTable& t, const PreparedDetailTexts& prepared) {
  using namespace detail_field;
  return !t.LocateOrAppendPrepared({kFirmaAdi, kBarkod, kSeriNo},
                                   {prepared.firmName, prepared.barcode, prepared.serialNumber});
}

// Must follow a StartDetailRow that returned true, since it fills and posts the row that call
// appended. A row index of 0 or more in `sameTexts` copies that row's stored text; -1 sets the
// text given here.
void FinishDetailRow(MemTable& t, std::string_view categoryText,
                     const PreparedDetailTexts& prepared, std::string_view typedWarehouse,
                     const MemTable::PreparedText& lineWarehouse, double loss, int& rowCounter,
                     const DetailTextRows& sameTexts) {
  using namespace detail_field;
  if (sameTexts.category >= 0) {
    t.SetTextOfRow(kZararTipi, sameTexts.category);
  } else {
    t.SetText(kZararTipi, categoryText);
  }
  t.SetPreparedText(kUrunAdi, prepared.drugName);
  if (sameTexts.typedWarehouse >= 0) {
    t.SetTextOfRow(kDepoAdi, sameTexts.typedWarehouse);
  } else {
    t.SetText(kDepoAdi, typedWarehouse);
  }
  if (sameTexts.lineWarehouse >= 0) {
    t.SetTextOfRow(kListeDepoAdi, sameTexts.lineWarehouse);
  } else {
    t.SetPreparedText(kListeDepoAdi, lineWarehouse);
  }
  t.SetCurrency(kFiyat, loss);
  t.SetInteger(kSiraNo, rowCounter);
  t.Post();
  // The counter grows only after Post has returned, so a failed Post leaves the next SiraNo
  // unused.
  ++rowCounter;
}

// Returns false, and writes nothing, for a pack that already has its detail row.
bool AppendDetailRow(MemTable& t, std::string_view categoryText, std::string_view firmName,
                     std::string_view barcode, std::string_view drugName,
                     std::string_view serialNumber, std::string_view typedWarehouse,
                     std::string_view lineWarehouse, double loss, int& rowCounter) {
  if (!t.Active()) {
    t.Append();  // throws: a closed table takes no rows
  }
  std::string barcodeRoom;
  // Reserving the barcode width keeps PrepareDetailTexts from reallocating while `prepared` views
  // barcodeRoom.
  barcodeRoom.reserve(static_cast<std::size_t>(std::max(DetailWidths(t).barcode, 0)));
  PreparedDetailTexts prepared;
  PrepareDetailTexts(DetailWidths(t), firmName, barcode, serialNumber, drugName, barcodeRoom,
                     prepared);
  if (!StartDetailRow(t, prepared)) return false;
  FinishDetailRow(t, categoryText, prepared, typedWarehouse,
                  MemTable::PrepareText(lineWarehouse, t.Fields()[detail_field::kListeDepoAdi].size),
                  loss, rowCounter);
  return true;
}

}  // namespace tolvar
