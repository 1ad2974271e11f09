#include "core/loss_tables.h"

#include <string>

namespace tolvar {
namespace {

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
      memStokZarar("memStokZarar", {{"SiraNo", FieldType::kInteger},
                                    {"ZararTipi", FieldType::kText, 30},
                                    {"UrunAdi", FieldType::kText, 50},
                                    {"Barkod", FieldType::kText, 20},
                                    {"SeriNo", FieldType::kText, 20},
                                    {"DepoAdi", FieldType::kText, 75},
                                    {"FirmaAdi", FieldType::kText, 50},
                                    {"Fiyat", FieldType::kCurrency}}) {
  memFiyatListesi.Open();
  memRapor.Open();
}

void AccumulateFirmTotal(MemTable& t, std::string_view firmName, double loss) {
  using namespace firm_field;
  if (t.LocateOrAppend({kFirmaAdi}, {firmName})) {
    const int row = t.CurrentRow();
    const std::int32_t count = t.Integer(row, kAdet);
    const double total = t.Float(row, kTutar);
    t.Edit();
    t.SetInteger(kAdet, count + 1);
    t.SetFloat(kTutar, total + loss);
  } else {
    t.SetInteger(kAdet, 1);
    t.SetFloat(kTutar, loss);
  }
  t.Post();
}

void AccumulateInvoice(MemTable& t, std::string_view firmName, double loss, double vatBase,
                       double vat, std::string_view registryNumber,
                       std::string_view lineWarehouse, std::string_view pharmacyName,
                       std::string_view pharmacyGln) {
  using namespace invoice_field;
  if (t.LocateOrAppend({kFirmaAdi}, {firmName})) {
    const int row = t.CurrentRow();
    const std::int32_t count = t.Integer(row, kAdet);
    const double total = t.Float(row, kTutar);
    const double base = t.Float(row, kKDVMatrahi);
    const double tax = t.Float(row, kKDV);
    t.Edit();
    t.SetInteger(kAdet, count + 1);
    t.SetFloat(kTutar, total + loss);
    t.SetFloat(kKDVMatrahi, base + vatBase);
    t.SetFloat(kKDV, tax + vat);
  } else {
    t.SetText(kSGKSicilNo, registryNumber);
    t.SetInteger(kAdet, 1);
    t.SetFloat(kTutar, loss);
    t.SetFloat(kKDVMatrahi, vatBase);
    t.SetFloat(kKDV, vat);
    t.SetText(kDepoAdi, lineWarehouse);
    t.SetText(kEczaneAdi, pharmacyName);
    t.SetText(kGLNNO, pharmacyGln);
  }
  t.Post();
}

std::string DetailBarcode(std::string_view barcode) {
  std::string stored;
  DetailBarcode(barcode, stored);
  return stored;
}

std::string_view DetailBarcode(std::string_view barcode, std::string& scratch) {
  if (!barcode.empty() && barcode.front() == '0') return barcode;
  scratch.assign(1, '0');
  scratch += barcode;
  return scratch;
}

bool HasDetailRow(MemTable& t, std::string_view firmName, std::string_view barcode,
                  std::string_view serialNumber) {
  using namespace detail_field;
  return t.Locate({kFirmaAdi, kBarkod, kSeriNo}, {firmName, DetailBarcode(barcode), serialNumber});
}

bool StartDetailRow(MemTable& t, std::string_view firmName, std::string_view barcode,
                    std::string_view serialNumber, std::string& scratch) {
  using namespace detail_field;
  return !t.LocateOrAppend({kFirmaAdi, kBarkod, kSeriNo},
                           {firmName, DetailBarcode(barcode, scratch), serialNumber});
}

void FinishDetailRow(MemTable& t, std::string_view categoryText, std::string_view drugName,
                     std::string_view typedWarehouse, double loss, int& rowCounter) {
  using namespace detail_field;
  t.SetText(kZararTipi, categoryText);
  t.SetText(kUrunAdi, drugName);
  t.SetText(kDepoAdi, typedWarehouse);
  t.SetCurrency(kFiyat, loss);
  t.SetInteger(kSiraNo, rowCounter);
  t.Post();
  ++rowCounter;
}

bool AppendDetailRow(MemTable& t, std::string_view categoryText, std::string_view firmName,
                     std::string_view barcode, std::string_view drugName,
                     std::string_view serialNumber, std::string_view typedWarehouse, double loss,
                     int& rowCounter) {
  if (!t.Active()) {
    t.Append();  // throws: a closed table takes no rows
  }
  std::string scratch;
  if (!StartDetailRow(t, firmName, barcode, serialNumber, scratch)) return false;
  FinishDetailRow(t, categoryText, drugName, typedWarehouse, loss, rowCounter);
  return true;
}

}  // namespace tolvar
