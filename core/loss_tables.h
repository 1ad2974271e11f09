// The six working tables of a calculation and the keyed updates that record a pack in them.
//
//   memFiyatListesi  price table: Barkod text(20), Fiyat float
//   memFiyatDusen    per-firm totals, price cut only     } FirmaAdi text(100), Adet integer,
//   memFiyatKKI      per-firm totals, both causes        } Tutar float
//   memKKIArtan      per-firm totals, KKI rise only      }
//   memRapor         invoice table, one row per firm over all categories
//   memDepoFatura    warehouse invoice table, one row per (list warehouse, firm)
//   memStokZarar     detail table, one row per counted pack
//
// A new LossTables is in the state of a freshly opened window: the price, invoice and warehouse
// invoice tables open and empty, the other four closed.
#ifndef TOLVAR_CORE_LOSS_TABLES_H_
#define TOLVAR_CORE_LOSS_TABLES_H_

#include <string>
#include <string_view>

#include "core/mem_table.h"

namespace tolvar {

namespace price_field {
constexpr int kBarkod = 0;
constexpr int kFiyat = 1;
}  // namespace price_field

namespace firm_field {
constexpr int kFirmaAdi = 0;
constexpr int kAdet = 1;
constexpr int kTutar = 2;
}  // namespace firm_field

namespace invoice_field {
constexpr int kFirmaAdi = 0;
constexpr int kAdet = 1;
constexpr int kTutar = 2;
constexpr int kSGKSicilNo = 3;
constexpr int kDepoAdi = 4;
constexpr int kGLNNO = 5;
constexpr int kEczaneAdi = 6;
constexpr int kKDVMatrahi = 7;
constexpr int kKDV = 8;
}  // namespace invoice_field

// The warehouse invoice table: the packs of the invoice table split by the warehouse that each
// list line names (its DEPO ADI, cut to the invoice table's DepoAdi width), with the same
// amounts added in the same order. A line without a warehouse name counts under DepoAdi "".
namespace warehouse_field {
constexpr int kDepoAdi = 0;
constexpr int kFirmaAdi = 1;
constexpr int kAdet = 2;
constexpr int kTutar = 3;
constexpr int kKDVMatrahi = 4;
constexpr int kKDV = 5;
}  // namespace warehouse_field

namespace detail_field {
constexpr int kSiraNo = 0;
constexpr int kZararTipi = 1;
constexpr int kUrunAdi = 2;
constexpr int kBarkod = 3;
constexpr int kSeriNo = 4;
constexpr int kDepoAdi = 5;
constexpr int kFirmaAdi = 6;
constexpr int kFiyat = 7;
constexpr int kListeDepoAdi = 8;  // the warehouse that the pack's list line names
}  // namespace detail_field

struct LossTables {
  LossTables();

  MemTable memFiyatListesi;
  MemTable memFiyatDusen;
  MemTable memFiyatKKI;
  MemTable memKKIArtan;
  MemTable memRapor;
  MemTable memDepoFatura;
  MemTable memStokZarar;
};

// Adds one pack's loss to the firm's row of a per-firm category table, appending the row when
// the firm has none yet.
void AccumulateFirmTotal(MemTable& categoryTable, std::string_view firmName, double loss);

// Adds one pack to the firm's invoice row. A new row takes the text fields from its first pack;
// later packs only add to Adet, Tutar, KDVMatrahi and KDV.
void AccumulateInvoice(MemTable& invoiceTable, std::string_view firmName, double loss,
                       double vatBase, double vat, std::string_view registryNumber,
                       std::string_view lineWarehouse, std::string_view pharmacyName,
                       std::string_view pharmacyGln);

// Adds one pack to the row of (the line's warehouse, the firm) of the warehouse invoice table,
// appending the row when there is none yet; `row` is where that row was last seen (or -1),
// and becomes where it is.
void AccumulateWarehouseInvoice(MemTable& warehouseTable, std::string_view lineWarehouse,
                                std::string_view firmName, double loss, double vatBase,
                                double vat, int& row);

// The first step of AccumulateWarehouseInvoice: finds the row of (the line's warehouse, the
// firm), trying `row` first, and makes `row` that row. Returns true when there was none and it
// was appended with the pack's amounts; false when the caller is left to add them.
bool LocateOrAddWarehouseRow(MemTable& warehouseTable, std::string_view lineWarehouse,
                             std::string_view firmName, double loss, double vatBase, double vat,
                             int& row);

// What AccumulateWarehouseInvoice does when the row of the warehouse and the firm is `row`.
void AddToWarehouseInvoice(MemTable& warehouseTable, int row, double loss, double vatBase,
                           double vat);

// Whether `row` of a per-firm category table or of the invoice table is the firm's row: its
// FirmaAdi holds the name as the table stores it (cut to the field's width). False for a row
// the table does not have.
bool IsFirmRow(const MemTable& table, int row, std::string_view firmName);
// What AccumulateFirmTotal and AccumulateInvoice do when the firm already has its `row`.
void AddToFirmTotal(MemTable& categoryTable, int row, double loss);
void AddToInvoice(MemTable& invoiceTable, int row, double loss, double vatBase, double vat);

// The barcode as the detail table stores it: unchanged when it begins with 0, else 0 + barcode.
std::string DetailBarcode(std::string_view barcode);
// The same without allocating: a view of `barcode` itself, or of `scratch` holding 0 + barcode.
std::string_view DetailBarcode(std::string_view barcode, std::string& scratch);

// True when the detail table already holds the pack (firm name, stored barcode and serial
// number, each as the row would store it).
bool HasDetailRow(MemTable& detailTable, std::string_view firmName, std::string_view barcode,
                  std::string_view serialNumber);

// AppendDetailRow in two steps, with the pack's key looked up once: StartDetailRow() returns
// false when the pack already has its row; otherwise the detail table is left appending a row
// with the key set, which FinishDetailRow() (below, with the prepared texts) completes, numbers
// and posts. In between the caller may update other tables, but not this one. The table must be
// open.
bool StartDetailRow(MemTable& detailTable, std::string_view firmName, std::string_view barcode,
                    std::string_view serialNumber, std::string& scratch);

// A pack's texts prepared for the detail table ahead, possibly on another thread: its key as
// StartDetailRow() looks it up and its drug name, each cut and hashed for its field.
struct PreparedDetailTexts {
  MemTable::PreparedText firmName;
  MemTable::PreparedText barcode;  // as DetailBarcode() gives it
  MemTable::PreparedText serialNumber;
  MemTable::PreparedText drugName;
};
// The widths of those fields, read once from the detail table's field list.
struct DetailTextWidths {
  int firmName = 0;
  int barcode = 0;
  int serialNumber = 0;
  int drugName = 0;
};
DetailTextWidths DetailWidths(const MemTable& detailTable);
// Prepares a pack's texts. A barcode that needs its leading 0 is written at the end of
// `barcodeRoom`, which must have room for `widths.barcode` more octets without growing, so that
// the views into it stay valid.
void PrepareDetailTexts(const DetailTextWidths& widths, std::string_view firmName,
                        std::string_view barcode, std::string_view serialNumber,
                        std::string_view drugName, std::string& barcodeRoom,
                        PreparedDetailTexts& prepared);
// StartDetailRow() and FinishDetailRow() with the prepared texts.
bool StartDetailRow(MemTable& detailTable, const PreparedDetailTexts& prepared);
// Rows of the detail table known to hold the same texts as the row being finished, -1 where
// none is known: such a text is taken from that row instead of being looked up in its field's
// pool again (a pass repeats the category and the warehouses on row after row).
struct DetailTextRows {
  int category = -1;        // ZararTipi
  int typedWarehouse = -1;  // DepoAdi
  int lineWarehouse = -1;   // ListeDepoAdi
};
// `lineWarehouse` is the list line's warehouse prepared for the ListeDepoAdi field.
void FinishDetailRow(MemTable& detailTable, std::string_view categoryText,
                     const PreparedDetailTexts& prepared, std::string_view typedWarehouse,
                     const MemTable::PreparedText& lineWarehouse, double loss, int& rowCounter,
                     const DetailTextRows& sameTexts = {});

// Appends the pack's detail row numbered `rowCounter` and advances the counter, unless the pack
// already has a row; returns whether it appended.
bool AppendDetailRow(MemTable& detailTable, std::string_view categoryText,
                     std::string_view firmName, std::string_view barcode,
                     std::string_view drugName, std::string_view serialNumber,
                     std::string_view typedWarehouse, std::string_view lineWarehouse,
                     double loss, int& rowCounter);

}  // namespace tolvar

#endif  // TOLVAR_CORE_LOSS_TABLES_H_
