// tolvar-batch run as a separate program, as other tools run it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <nlohmann/json.hpp>
#include <sstream>

#include "core/cp1254.h"
#include "core/pack_price.h"
#include "store/price_workbook_import.h"
#include "tests/app/calculation_fixture.h"
#include "tests/output/xls_readers.h"

namespace tolvar::testing {
namespace {

struct Result {
  int status = -1;
  std::string out;
  std::string err;
};

std::string Quote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

class Batch : public CalculationTest {
 protected:
  // The shell command that runs tolvar-batch with the arguments; `prefix` comes first.
  std::string Command(const std::vector<std::string>& arguments, const std::string& prefix = "") {
    std::string command = prefix + "exec env TOLVAR_WORKDIR=" +
                          Quote(settings_.workDir.string()) +
                          " TOLVAR_DATABASE=" + Quote(settings_.database) + " " + Quote(program_);
    for (const auto& argument : arguments) command += " " + Quote(argument);
    command += " >" + Quote(OutPath().string()) + " 2>" + Quote(ErrPath().string()) +
               " </dev/null";
    return command;
  }
  std::filesystem::path OutPath() const { return lists_.path() / "stdout"; }
  std::string program_ = TOLVAR_BATCH;
  std::filesystem::path ErrPath() const { return lists_.path() / "stderr"; }

  Result RunBatch(const std::vector<std::string>& arguments, const std::string& prefix = "") {
    const int raw = std::system(Command(arguments, prefix).c_str());
    return Result{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, FileBytes(OutPath()),
                  FileBytes(ErrPath())};
  }

  std::string PriceCutList() {
    const Codes& c = ShippedCodes();
    return List("fiyat.csv", ListWithHeader({ListLine("Abdi \xDDla\xE7", c.priceCutOnly, "1"),
                                            ListLine("Abdi \xDDla\xE7", c.bothCauses, "2")}));
  }
};

double PriceOf(const std::string& code) {
  LossTables tables;
  ReadPriceWorkbook(std::filesystem::path(TOLVAR_SOURCE_DIR) / "data/dsf_fiyat_listesi.xls",
                    tables.memFiyatListesi);
  return LookUpPackPrice(tables.memFiyatListesi, code).vatBase;
}

TEST_F(Batch, PrintsTheTablesAsJsonWithExactAmounts) {
  const Result r = RunBatch({"--fiyat", PriceCutList(), "--sicil", "34-ÇĞ", "--depo",
                             "Şehir Deposu", "--json"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("Aktarım Tamamlandı"), std::string::npos) << r.err;
  const auto json = nlohmann::json::parse(r.out);
  EXPECT_EQ(json["pharmacy"]["dataVersion"], "2012.0.0.0");
  EXPECT_EQ(json["pharmacy"]["pharmacyName"], "Şifa Eczanesi");
  EXPECT_EQ(json["pharmacy"]["pharmacyGln"], "8680001234567");
  EXPECT_TRUE(json["tables"]["memKKIArtan"].is_null());
  const auto& invoice = json["tables"]["memRapor"];
  ASSERT_EQ(invoice.size(), 1u);
  EXPECT_EQ(invoice[0]["FirmaAdi"], "Abdi İlaç");
  EXPECT_EQ(invoice[0]["SGKSicilNo"], "34-ÇĞ");
  EXPECT_EQ(invoice[0]["Adet"], 2);
  const PackAmounts first = AmountsForPrice(PriceOf(ShippedCodes().priceCutOnly));
  const PackAmounts second = AmountsForPrice(6.67355);
  EXPECT_EQ(invoice[0]["Tutar"].get<double>(), first.loss + second.loss);
  EXPECT_EQ(invoice[0]["KDV"].get<double>(), first.vat + second.vat);
  const auto& detail = json["tables"]["memStokZarar"];
  ASSERT_EQ(detail.size(), 2u);
  EXPECT_EQ(detail[1]["Fiyat"].get<double>(), 7.2074);
  EXPECT_EQ(detail[1]["DepoAdi"], "Şehir Deposu");
  EXPECT_EQ(detail[1]["Barkod"], "08697929010313");
}

TEST_F(Batch, PrintsReadableTotalsWithoutJson) {
  const Result r = RunBatch({"--fiyat", PriceCutList(), "--sicil", "1"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Abdi İlaç"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Fatura özeti"), std::string::npos) << r.out;
}

TEST_F(Batch, RefusalsExitWithTwoAndTheirMessage) {
  const std::string list = PriceCutList();
  Result r = RunBatch({"--fiyat", list});  // empty registry number, no --yes
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("SGK sicil numarası girilmedi"), std::string::npos) << r.err;
  EXPECT_TRUE(r.out.empty());

  r = RunBatch({"--fiyat", list, "--yes", "--json"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(nlohmann::json::parse(r.out)["tables"]["memRapor"][0]["SGKSicilNo"], "");

  r = RunBatch({"--sicil", "1"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("Zarar Listesini oluşturacak dosyaları seçiniz!"), std::string::npos);

  SetVersion("2012.0.0.1");
  r = RunBatch({"--fiyat", list, "--sicil", "1", "--json"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("Bu işlem sadece \"2012\" versiyonunda yapılabilir"), std::string::npos);
  EXPECT_TRUE(r.out.empty());
}

TEST_F(Batch, ErrorsExitWithOneAndStillPrintWhatThePassesRecorded) {
  const Result r = RunBatch({"--fiyat", PriceCutList(), "--kki", "/yok/kki.csv", "--sicil", "1",
                             "--json"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("Hata: \"/yok/kki.csv\" dosyası açılamadı: dosya ya da klasör bulunamadı."),
            std::string::npos)
      << r.err;
  EXPECT_EQ(r.err.find("Aktarım Tamamlandı"), std::string::npos) << r.err;
  EXPECT_EQ(nlohmann::json::parse(r.out)["tables"]["memStokZarar"].size(), 2u);

  const Result badOption = RunBatch({"--bilinmeyen"});
  EXPECT_EQ(badOption.status, 1);
  EXPECT_NE(badOption.err.find("Bilinmeyen seçenek"), std::string::npos);
}

TEST_F(Batch, AnUnreachableDatabaseIsAnErrorWithoutThePassword) {
  settings_.database = "127.0.0.1/3999:/yok.fdb";
  const Result r = RunBatch({"--fiyat", PriceCutList(), "--sicil", "1"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("Hata: "), std::string::npos);
  EXPECT_EQ(r.err.find(settings_.dbPassword), std::string::npos);
  EXPECT_TRUE(r.out.empty());
}

// Ctrl-C and SIGTERM stop a run even after the database client has installed its own handlers:
// the run ends through its closing steps, leaves no working file and exits with 128 + signal.
// The price-cut list is a pipe, so the test knows when the pass has begun: tolvar-batch opens
// it only then, after reading the database and writing the working files.
TEST_F(Batch, CtrlCAndSigtermStopTheRunAndLeaveNoWorkingFile) {
  for (const int signal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal);
    const auto before = WorkingFolderFiles();
    const auto pipe = lists_.path() / ("fiyat-" + std::to_string(signal) + ".fifo");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const std::string command = Command({"--fiyat", pipe.string(), "--sicil", "1"});
      execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    int fd = -1;
    int raw = 0;
    bool exited = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (fd < 0 && !exited && std::chrono::steady_clock::now() < deadline) {
      fd = open(pipe.c_str(), O_WRONLY | O_NONBLOCK);  // fails while no one reads the pipe
      if (fd < 0) {
        exited = waitpid(child, &raw, WNOHANG) == child;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    }
    ASSERT_GE(fd, 0) << "the pass never opened the list: " << FileBytes(ErrPath());
    EXPECT_NE(WorkingFolderFiles(), before);  // the working files are there now
    ASSERT_EQ(kill(child, signal), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const std::string lines = ListWithHeader(
        {ListLine("Abdi", ShippedCodes().priceCutOnly, "1"), ListLine("Abdi", ShippedCodes().inNoList, "2")});
    EXPECT_EQ(write(fd, lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
    close(fd);
    ASSERT_EQ(waitpid(child, &raw, 0), child);
    ASSERT_TRUE(WIFEXITED(raw)) << "ended by signal " << WTERMSIG(raw);
    EXPECT_EQ(WEXITSTATUS(raw), 128 + signal);
    const std::string err = FileBytes(ErrPath());
    EXPECT_NE(err.find("Hata: Hesaplama durduruldu."), std::string::npos) << err;
    EXPECT_EQ(err.find("Aktarım Tamamlandı"), std::string::npos) << err;
    EXPECT_EQ(WorkingFolderFiles(), before);
  }
}

// A list that is not text is refused before anything changes, with a Turkish message naming
// it.
TEST_F(Batch, ListsThatAreNotTextAreRefusedBeforeAnythingChanges) {
  const auto binary = lists_.Write("ikili.csv", std::string("PK\x03\x04\x00\x00", 6));
  for (const std::string& list : {binary.string(), std::string("/dev/zero")}) {
    const Result r = RunBatch({"--fiyat", list, "--sicil", "1"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Hata: \"" + list + "\" dosyası açılamadı: metin dosyası değil"),
              std::string::npos)
        << r.err;
    EXPECT_TRUE(r.out.empty());
  }
  EXPECT_TRUE(WorkingFolderFiles() == std::set<std::string>{"Rapor"});
}

TEST_F(Batch, OutWritesTheInvoicePdf) {
  const auto out = lists_.path() / "cikti";
  std::filesystem::create_directory(out);
  const Result r = RunBatch({"--fiyat", PriceCutList(), "--sicil", "34-ÇĞ", "--depo",
                             "Şehir Deposu", "--out", out.string()});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto pdf = out / "stok_zarari_faturasi.pdf";
  ASSERT_TRUE(std::filesystem::exists(pdf)) << r.err;
  const std::string command = "pdftotext -layout " + Quote(pdf.string()) + " " +
                              Quote((lists_.path() / "fatura.txt").string());
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::string report = FileBytes(lists_.path() / "fatura.txt");
  EXPECT_NE(report.find("Şifa Eczanesi"), std::string::npos) << report;
  EXPECT_NE(report.find("34-ÇĞ"), std::string::npos);
  EXPECT_NE(report.find("8680001234567"), std::string::npos);
  EXPECT_NE(report.find("Abdi İlaç"), std::string::npos);
  EXPECT_NE(report.find("Genel Toplam"), std::string::npos);
}

TEST_F(Batch, FormatsWriteTheInvoiceInEachListedFormat) {
  const auto out = lists_.path() / "cikti";
  const Result r = RunBatch({"--fiyat", PriceCutList(), "--sicil", "34-ÇĞ", "--depo",
                             "Şehir Deposu", "--out", out.string(), "--formats",
                             "html,csv,txt,xlsx"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_FALSE(std::filesystem::exists(out / "stok_zarari_faturasi.pdf"));
  for (const char* name : {"stok_zarari_faturasi.html", "stok_zarari_faturasi.csv",
                           "stok_zarari_faturasi.txt"}) {
    const std::string text = FileBytes(out / name);
    EXPECT_NE(text.find("Abdi İlaç"), std::string::npos) << name;
    EXPECT_NE(text.find("34-ÇĞ"), std::string::npos) << name;
  }
  EXPECT_EQ(FileBytes(out / "stok_zarari_faturasi.csv").rfind("\xEF\xBB\xBF", 0), 0u);
  EXPECT_EQ(FileBytes(out / "stok_zarari_faturasi.xlsx").rfind("PK", 0), 0u);
  EXPECT_TRUE(std::filesystem::exists(out / "stok_zarar_listesi.xls"));

  const Result unknown = RunBatch({"--out", out.string(), "--formats", "pdf,docx"});
  EXPECT_EQ(unknown.status, 1);
  EXPECT_NE(unknown.err.find("Bilinmeyen biçim: \"docx\""), std::string::npos) << unknown.err;
  EXPECT_NE(unknown.err.find("Kullanım:"), std::string::npos);
}

// Whatever the user's locale: the firms in Turkish order in the summary and in every invoice
// file, an xlsx that a real reader opens with its amounts as numbers, and a standard error that
// carries the program's own words only (no notes of Qt's about its surroundings).
TEST_F(Batch, TheOutputsAreTheSameUnderEveryLocale) {
  const Codes& c = ShippedCodes();
  const std::string list = List(
      "fiyat.csv", ListWithHeader({ListLine("Y\xFDld\xFDz", c.priceCutOnly, "1"),
                                   ListLine("\xD6zg\xFCr", c.priceCutOnly, "2"),
                                   ListLine("\xC7ukurova", c.bothCauses, "3"),
                                   ListLine("Abdi \xDDla\xE7", c.priceCutOnly, "4")}));
  const std::vector<std::string> order = {"Abdi İlaç", "Çukurova", "Özgür", "Yıldız"};
  const auto inOrder = [&](const std::string& text) {
    std::size_t at = 0;
    for (const std::string& firm : order) {
      at = text.find(firm, at);
      if (at == std::string::npos) return false;
    }
    return true;
  };
  for (const char* locale : {"C.UTF-8", "tr_TR.UTF-8", "C"}) {
    SCOPED_TRACE(locale);
    const auto out = lists_.path() / (std::string("cikti-") + locale);
    const std::string environment = std::string("LANG=") + locale + " LC_ALL=" + locale +
                                    " LC_NUMERIC=" + locale + " XDG_RUNTIME_DIR= ";
    const Result r = RunBatch({"--fiyat", list, "--sicil", "1", "--out", out.string(),
                               "--formats", "pdf,csv,txt,xlsx,html"},
                              "unset XDG_RUNTIME_DIR; " + environment);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "Aktarım Tamamlandı\n");
    EXPECT_TRUE(inOrder(r.out.substr(r.out.find("Fatura özeti")))) << r.out;
    for (const char* name : {"stok_zarari_faturasi.csv", "stok_zarari_faturasi.txt",
                             "stok_zarari_faturasi.html"}) {
      EXPECT_TRUE(inOrder(FileBytes(out / name))) << name;
    }
    // openpyxl reads the workbook: the firms in order, each amount a number.
    const std::string read =
        "/usr/bin/python3 -c \"import openpyxl,sys; ws=openpyxl.load_workbook(sys.argv[1]).active; "
        "print('|'.join(f'{r[1]}={type(r[3]).__name__}' for r in ws.iter_rows(values_only=True)"
        " if isinstance(r[0], int)))\" " +
        Quote((out / "stok_zarari_faturasi.xlsx").string()) + " >" +
        Quote((lists_.path() / "xlsx.txt").string()) + " 2>&1";
    ASSERT_EQ(std::system(read.c_str()), 0) << FileBytes(lists_.path() / "xlsx.txt");
    EXPECT_EQ(FileBytes(lists_.path() / "xlsx.txt"),
              "Abdi İlaç=float|Çukurova=float|Özgür=float|Yıldız=float\n");
  }
}

TEST_F(Batch, OutWritesTheDetailWorkbookInTableOrder) {
  const auto out = lists_.path() / "cikti";
  const Result r = RunBatch({"--fiyat", PriceCutList(), "--sicil", "1", "--depo", "Şehir Deposu",
                             "--out", out.string()});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto file = out / "stok_zarar_listesi.xls";
  const double second = 7.2074;
  const double first = RoundCurrency(AmountsForPrice(PriceOf(ShippedCodes().priceCutOnly)).loss);
  for (const ReadWorkbook& book : {ReadWithFreeXl(file), ReadWithXlrd(file)}) {
    ASSERT_EQ(book.error, "");
    ASSERT_EQ(book.sheets.size(), 1u);
    const auto& rows = book.sheets[0].rows;
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], (std::vector<ReadCell>{TextCell("Sıra No"), TextCell("ZararTipi"),
                                              TextCell("Firma Adı"), TextCell("Ürün Adı"),
                                              TextCell("Barkod"), TextCell("Seri No"),
                                              TextCell("Depo Adı"), TextCell("Fiyat")}));
    EXPECT_EQ(rows[1][0], NumberCell(1));
    EXPECT_EQ(rows[1][1], TextCell("Fiyat İndirimi"));
    EXPECT_EQ(rows[1][2], TextCell("Abdi İlaç"));
    EXPECT_EQ(rows[1][5], TextCell("1"));
    EXPECT_EQ(rows[1][6], TextCell("Şehir Deposu"));
    EXPECT_EQ(rows[1][7], NumberCell(first));
    EXPECT_EQ(rows[2][0], NumberCell(2));
    EXPECT_EQ(rows[2][1], TextCell("Fiyat/Kamu"));
    EXPECT_EQ(rows[2][4], TextCell("08697929010313"));
    EXPECT_EQ(rows[2][7], NumberCell(second));
    EXPECT_EQ(rows[3][0], NumberCell(2));  // the footer: the row count and the sum
    EXPECT_EQ(rows[3][7], NumberCell(first + second));
  }
  EXPECT_EQ(ReadWithXlrd(file).sheets[0].rows[1][7].format, "#,##0.00;-#,##0.00");
}

TEST_F(Batch, OutIntoAFolderThatCannotBeMadeIsAnError) {
  const auto blocker = lists_.Write("dosya", "x");
  const Result r = RunBatch({"--fiyat", PriceCutList(), "--sicil", "1", "--out",
                             (blocker / "alt").string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("Kaydetme sırasında hata oluştu"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("stok_zarar_listesi.xls"), std::string::npos) << r.err;
}

// The --out step is a module beside the program, loaded only for --out: a copy of the program
// without it still calculates and prints, and --out fails naming the module it looked for.
// The copy's folder has a Turkish name, which the database connection must not trip over.
TEST_F(Batch, OutWithoutTheOutputModuleNamesIt) {
  const std::filesystem::path alone = lists_.path() / "yalnız" / "tolvar-batch";
  std::filesystem::create_directories(alone.parent_path());
  std::filesystem::copy_file(TOLVAR_BATCH, alone);
  program_ = alone.string();
  const Result plain = RunBatch({"--fiyat", PriceCutList(), "--sicil", "1"});
  EXPECT_EQ(plain.status, 0) << plain.err;
  EXPECT_NE(plain.out.find("Abdi"), std::string::npos) << plain.out;

  const std::filesystem::path out = lists_.path() / "cikti";
  const Result r = RunBatch({"--fiyat", PriceCutList(), "--sicil", "1", "--out", out.string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("Abdi"), std::string::npos) << r.out;
  const std::filesystem::path module = alone.parent_path() / "tolvar-batch-output.so";
  EXPECT_NE(r.err.find("Çıktı modülü yüklenemedi: " + module.string()), std::string::npos) << r.err;
}

}  // namespace
}  // namespace tolvar::testing
