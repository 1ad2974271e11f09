// The command line of tolvar-batch, the headless calculation:
//   --fiyat PATH   the price-cut-sourced stock-loss list
//   --kki PATH     the KKI-sourced stock-loss list
//   --sicil TEXT   the pharmacy's SGK registry number (UTF-8)
//   --depo TEXT    the warehouse name written into the detail rows (UTF-8)
//   --yes          answers Yes to the question about an empty registry number
//   --json         prints the pharmacy information and the tables as one JSON object
//   --out DIR      the folder for the invoice PDF and the detail workbook
//   --formats LIST the invoice's formats in --out, comma-separated: pdf, html, csv, txt, xlsx
//                  (default pdf)
//   --mail ADDRESS sends the invoice written by --out, in each of --formats, to the address
//                  (several separated by ";"), with the TOLVAR_SMTP_* settings
#ifndef TOLVAR_APP_BATCH_OPTIONS_H_
#define TOLVAR_APP_BATCH_OPTIONS_H_

#include <optional>
#include <string>
#include <vector>

namespace tolvar {

struct BatchOptions {
  std::string priceCutList;    // native path text; empty: not chosen
  std::string kkiList;
  std::string registryNumber;  // Windows-1254
  std::string warehouseName;   // Windows-1254
  bool yes = false;
  bool json = false;
  bool help = false;
  std::string outDir;
  std::vector<std::string> formats{"pdf"};  // suffixes of ReportFormats(), no repeats
  std::string mailTo;                        // UTF-8; empty: no mail
  std::string dataSet;         // --veri: a folder of the four files, or an imported set's name
  std::optional<int> vatRate;  // --kdv, 0-100
  std::string importFolder;    // --veri-ekle: a folder to import as a data set, then end
  std::string importName;      // --ad, UTF-8
  std::string importDate;      // --tarih, YYYY-MM-DD
};

// Throws tolvar::Error with a Turkish message for an unknown option or a missing value.
BatchOptions ParseBatchOptions(const std::vector<std::string>& arguments);

// The usage text (UTF-8).
std::string BatchUsage();

}  // namespace tolvar

#endif  // TOLVAR_APP_BATCH_OPTIONS_H_
