/*
 * Reference recording for the loss pass, built from plain table operations. RecordListStepByStep
 * opens the pass's category table, skips header lines, cuts each line and classifies it by
 * barcode. It sends every classified pack to RecordLossPack. That function first checks for a
 * repeat, then looks up the price, and fills the category, invoice, warehouse invoice and detail
 * tables in that order.
 */
#include "reference_loss_pass.h"

#include <string>

#include "core/loss_tables.h"
#include "core/pack_price.h"

namespace tolvar::test {

void RecordLossPack(Category category, const StockLossLine& line, PassContext& context) {
  LossTables& tables = context.tables;
  // The repeat check comes first. So a second line with the same firm, barcode and serial number
  // adds to no total and gets no second detail row.
  if (HasDetailRow(tables.memStokZarar, line.firmName, line.barcode, line.serialNumber)) return;
  const PackAmounts amounts = LookUpPackPrice(tables.memFiyatListesi, line.barcode);
  if (amounts.found) {
    AccumulateFirmTotal(CategoryTable(tables, category), line.firmName, amounts.loss);
    AccumulateInvoice(tables.memRapor, line.firmName, amounts.loss, amounts.vatBase, amounts.vat,
                      context.rowInputs.RegistryNumber(), line.warehouseName,
                      context.pharmacy.pharmacyName, context.pharmacy.pharmacyGln);
    int row = -1;
    AccumulateWarehouseInvoice(tables.memDepoFatura, line.warehouseName, line.firmName,
                               amounts.loss, amounts.vatBase, amounts.vat, row);
  }
  // The detail row is written whether or not a price was found, with amounts.loss as the lookup
  // left it.
  AppendDetailRow(tables.memStokZarar, CategoryText(category), line.firmName, line.barcode,
                  line.drugName, line.serialNumber, context.rowInputs.WarehouseName(),
                  line.warehouseName, amounts.loss, context.rowCounter);
}

void RecordListStepByStep(PassKind kind, std::string_view text, PassContext& context) {
  MemTable& categoryTable =
      kind == PassKind::kPriceCut ? context.tables.memFiyatDusen : context.tables.memKKIArtan;
  categoryTable.Open();
  for (const std::string& raw : SplitLines(text)) {
    if (IsStockLossHeader(raw)) continue;
    const StockLossLine line = ParseStockLossLine(raw);
    const auto category =
        ClassifyPack(kind, line.barcode, context.lists, context.priceCutListChosen);
    // Lines that get no category from ClassifyPack are passed over and leave no row in any table.
    if (category) RecordLossPack(*category, line, context);
  }
}

}  // namespace tolvar::test
