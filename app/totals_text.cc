/*
 * Builds a fixed-width plain-text summary: three category tables of firm, count and amount, then
 * the invoice with its VAT base, VAT and total, then the count of detail rows. Lines are assembled
 * in Windows-1254, where one byte is one character, so padding by bytes aligns the columns; the
 * finished text is converted to UTF-8 once. Amounts are rounded to whole kuruş before summing, so
 * each total equals the sum of its printed rows.
 */
#include "app/totals_text.h"

#include <cstdint>

#include "core/cp1254.h"
#include "core/number_format.h"

namespace tolvar {
namespace {

// Text is padded while it is still Windows-1254, one octet a character.
std::string PadRight(std::string text, std::size_t width) {
  // Longer text is cut to the width, so a 50-character firm name keeps its first 46.
  if (text.size() > width) text.resize(width);
  text.append(width - text.size(), ' ');
  return text;
}

std::string PadLeft(const std::string& text, std::size_t width) {
  // Never cuts: a value wider than its column pushes the rest of the line to the right.
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

constexpr std::size_t kFirmWidth = 46;

void AppendCategory(std::string& out, const char* title, const MemTable& table) {
  out += title;
  out += '\n';
  if (!table.Active()) {
    // A table that is not active prints this line and no totals.
    out += "  (liste se\xE7ilmedi)\n\n";
    return;
  }
  out += "  " + PadRight("Firma", kFirmWidth) + PadLeft("Adet", 8) + PadLeft("Tutar", 16) + "\n";
  int count = 0;
  std::int64_t total = 0;
  for (int r = 0; r < table.RecordCount(); ++r) {
    const int adet = table.Integer(r, firm_field::kAdet);
    const std::int64_t tutar = RoundToKurus(table.Float(r, firm_field::kTutar));
    out += "  " + PadRight(table.Text(r, firm_field::kFirmaAdi), kFirmWidth) +
           PadLeft(FormatGrouped(adet, 0), 8) + PadLeft(FormatKurus(tutar), 16) + "\n";
    count += adet;
    total += tutar;
  }
  out += "  " + PadRight("Toplam", kFirmWidth) + PadLeft(FormatGrouped(count, 0), 8) +
         PadLeft(FormatKurus(total), 16) + "\n\n";
}

}  // namespace

std::string TotalsText(const LossTables& tables, int vatRate) {
  std::string out;
  AppendCategory(out, "Fiyat \xDDndirimi", tables.memFiyatDusen);
  AppendCategory(out, "Fiyat/Kamu", tables.memFiyatKKI);
  AppendCategory(out, "Kamu \xDDndirimi", tables.memKKIArtan);

  using namespace invoice_field;
  const MemTable& invoice = tables.memRapor;
  out += "Fatura \xF6zeti\n";
  out += "  " + PadRight("Firma", kFirmWidth) + PadLeft("Adet", 8) +
         PadLeft("KDV Matrah\xFD", 16) + PadLeft("KDV %" + std::to_string(vatRate), 14) + PadLeft("Toplam", 16) + "\n";
  // As the invoice prints them: each row's amount and VAT base rounded to kuruş, its VAT the
  // difference, and the totals the sums of the printed rows.
  int count = 0;
  std::int64_t base = 0, total = 0;
  for (int r = 0; r < invoice.RecordCount(); ++r) {
    const std::int64_t rowBase = RoundToKurus(invoice.Float(r, kKDVMatrahi));
    const std::int64_t rowTotal = RoundToKurus(invoice.Float(r, kTutar));
    out += "  " + PadRight(invoice.Text(r, kFirmaAdi), kFirmWidth) +
           PadLeft(FormatGrouped(invoice.Integer(r, kAdet), 0), 8) +
           PadLeft(FormatKurus(rowBase), 16) + PadLeft(FormatKurus(rowTotal - rowBase), 14) +
           PadLeft(FormatKurus(rowTotal), 16) + "\n";
    count += invoice.Integer(r, kAdet);
    base += rowBase;
    total += rowTotal;
  }
  out += "  " + PadRight("Toplam", kFirmWidth) + PadLeft(FormatGrouped(count, 0), 8) +
         PadLeft(FormatKurus(base), 16) + PadLeft(FormatKurus(total - base), 14) +
         PadLeft(FormatKurus(total), 16) + "\n";
  // An inactive detail table counts as 0 rows.
  out += "  Ayr\xFDnt\xFD sat\xFDr\xFD: " +
         std::to_string(tables.memStokZarar.Active() ? tables.memStokZarar.RecordCount() : 0) +
         "\n";
  return Cp1254ToUtf8(out);
}

}  // namespace tolvar
