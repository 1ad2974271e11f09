// A whole pass over a list: both passes of a calculation with small reference lists and a
// price table, the list being the fuzzer's input. The tables must stay consistent: one detail
// row per distinct recorded pack, totals only for priced packs.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/error.h"
#include "core/loss_pass.h"
#include "core/loss_tables.h"
#include "fuzz/fuzz_file.h"

namespace {

using namespace tolvar;

// Stands in for the window's progress: it ignores events and ends the run when the pass sets a
// maximum below -1 or a negative position.
class NoProgress : public PassProgress {
 public:
  void SetMaximum(int maximum) override {
    if (maximum < -1) std::abort();
  }
  void SetPosition(int position) override {
    if (position < 0) std::abort();
  }
  void ProcessEvents() override {}
};

class Inputs : public RowInputs {
 public:
  std::string RegistryNumber() const override { return "3400001"; }
  std::string WarehouseName() const override { return "Depo"; }
};

// Three lists of codes; the first begins with a "GTIN" header line, and 8690000000028 is in all
// three.
ReferenceLists MakeLists() {
  return {ReferenceList("GTIN\r\n8690000000011\r\n8690000000028\r\n"),
          ReferenceList("8690000000028\r\n8690000000035\r\n"),
          ReferenceList("8690000000028\r\n")};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const auto list = fuzz::WriteScratch("pass.csv", input);
  // Static, so the lists are built once per process and shared by every run.
  static const ReferenceLists lists = MakeLists();
  LossTables tables;
  // Each code that the lists name gets a price; one of them is priced at 0.
  for (const auto& [code, price] : {std::pair{"8690000000011", 10.0}, {"8690000000028", 6.67355},
                                    {"8690000000035", 0.0}}) {
    tables.memFiyatListesi.Append();
    tables.memFiyatListesi.SetText(price_field::kBarkod, code);
    tables.memFiyatListesi.SetFloat(price_field::kFiyat, price);
    tables.memFiyatListesi.Post();
  }
  tables.memFiyatKKI.Open();
  tables.memRapor.Open();
  tables.memStokZarar.Open();
  NoProgress progress;
  Inputs inputs;
  const PharmacyInfo pharmacy{"2012.0.0.0", "Eczane", "868"};
  int counter = 1;
  // The parity of the input's size picks the branch: a 4-octet list runs the price-cut pass and
  // then the KKI pass, a 5-octet list only the KKI pass.
  const bool priceCutChosen = (size % 2) == 0;
  PassContext context{tables, lists, priceCutChosen, progress, inputs, pharmacy, counter};
  // Only kNotText is an acceptable refusal of the list; any other error kind aborts, and any other
  // exception escapes and ends the run.
  try {
    if (priceCutChosen) RunLossPass(PassKind::kPriceCut, list, context);
    RunLossPass(PassKind::kKki, list, context);
  } catch (const Error& e) {
    if (e.kind() != ErrorKind::kNotText) std::abort();
  }
  // The counter starts at 1, so the passes must have advanced it once per detail row.
  if (counter != tables.memStokZarar.RecordCount() + 1) std::abort();
  // The summed counts of the invoice rows may not exceed the detail rows.
  int invoiced = 0;
  for (int r = 0; r < tables.memRapor.RecordCount(); ++r) {
    invoiced += tables.memRapor.Integer(r, invoice_field::kAdet);
  }
  if (invoiced > tables.memStokZarar.RecordCount()) std::abort();
  return 0;
}
