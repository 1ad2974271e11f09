// tolvar-batch run as a separate program, as other tools run it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <thread>
#include <nlohmann/json.hpp>
#include <sstream>

#include "core/cp1254.h"
#include "core/stock_loss_list.h"
#include "core/pack_price.h"
#include "store/price_workbook_import.h"
#include "tests/app/batch_fixture.h"
#include "tests/app/calculation_fixture.h"
#include "tests/output/xls_readers.h"

namespace tolvar::test {
namespace {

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

// A failed run prints no result, in either form, and --out writes nothing; the error says that
// nothing was computed.
TEST_F(Batch, AFailedRunPrintsAndWritesNothing) {
  const auto binary = lists_.Write("ikili.csv", std::string("PK\x03\x04\x00\x00", 6));
  const auto out = lists_.path() / "cikti";
  const struct {
    std::string kki;
    std::string error;
  } cases[] = {
      {"/yok/kki.csv", "Hata: \"/yok/kki.csv\" dosyası açılamadı: dosya ya da klasör bulunamadı."},
      {binary.string(), "Hata: \"" + binary.string() + "\" dosyası açılamadı: metin dosyası değil"},
  };
  for (const auto& c : cases) {
    for (const std::vector<std::string>& form :
         {std::vector<std::string>{"--json"}, std::vector<std::string>{},
          std::vector<std::string>{"--out", out.string(), "--formats", "pdf,csv"}}) {
      SCOPED_TRACE(c.kki + " " + (form.empty() ? "" : form[0]));
      std::vector<std::string> arguments = {"--fiyat", PriceCutList(), "--kki", c.kki, "--sicil",
                                            "1"};
      arguments.insert(arguments.end(), form.begin(), form.end());
      const Result r = RunBatch(arguments);
      EXPECT_EQ(r.status, 1);
      EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
      EXPECT_NE(r.err.find("Hiçbir sonuç hesaplanmadı."), std::string::npos) << r.err;
      EXPECT_EQ(r.err.find("Aktarım Tamamlandı"), std::string::npos) << r.err;
      EXPECT_EQ(r.out, "");
      EXPECT_FALSE(std::filesystem::exists(out)) << "--out wrote for a failed run";
    }
  }
  EXPECT_TRUE(WorkingFolderFiles() == std::set<std::string>{"Rapor"});

  const Result badOption = RunBatch({"--bilinmeyen"});
  EXPECT_EQ(badOption.status, 1);
  EXPECT_NE(badOption.err.find("Bilinmeyen seçenek"), std::string::npos);
}

// The same file in both boxes is refused (status 2) unless --yes confirms it.
TEST_F(Batch, TheSameFileForBothListsIsRefusedUnlessConfirmed) {
  const std::string list = PriceCutList();
  Result r = RunBatch({"--fiyat", list, "--kki", list, "--sicil", "1", "--json"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("Fiyat indirimi listesi ile KKI listesi aynı dosya."), std::string::npos)
      << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_TRUE(WorkingFolderFiles() == std::set<std::string>{"Rapor"});
  r = RunBatch({"--fiyat", list, "--kki", list, "--sicil", "1", "--json", "--yes"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(nlohmann::json::parse(r.out)["tables"]["memStokZarar"].size(), 2u);
}

// Lines left unread, empty lists and ill-formed UTF-8 are told on stderr and under "warnings" in
// the JSON; the results stay and the status is 0. A run without any has "warnings": [].
TEST_F(Batch, WarningsGoToStderrAndTheJson) {
  const Codes& c = ShippedCodes();
  std::string fiyat = Cp1254ToUtf8(kStockLossHeader) + "\r\n";
  fiyat += "\"F\";\"1\";\"Anadolu İlaç\";\"0" + c.priceCutOnly + "\";\"Şurup\";\"a\";\"2\";\"D\";\r\n";
  fiyat += "\"F\";\"1\";\"Anadolu \xFFlaç\";\"0" + c.priceCutOnly + "\";\"Şurup\";\"b\";\"2\";\"D\";\r\n";
  for (int i = 0; i < 7; ++i) fiyat += ListLine("&amp;", c.priceCutOnly, std::to_string(i)) + "\r\n";
  const std::string kki = List("kki.csv", Cp1254ToUtf8(kStockLossHeader) + "\r\n\r\n");
  const Result r = RunBatch({"--fiyat", List("fiyat.csv", fiyat), "--kki", kki, "--sicil", "1",
                             "--json"});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto json = nlohmann::json::parse(r.out);
  const auto expected = nlohmann::json::parse(R"([
      {"kind": "unreadLines", "list": "fiyat", "lines": [4, 5, 6, 7, 8, 9, 10]},
      {"kind": "invalidUtf8", "list": "fiyat", "lines": [3]},
      {"kind": "emptyList", "list": "kki", "lines": []}])");
  EXPECT_EQ(json["warnings"], expected) << r.out;
  EXPECT_EQ(json["tables"]["memStokZarar"].size(), 2u);
  EXPECT_EQ(json["tables"]["memStokZarar"][1]["FirmaAdi"], "Anadolu ?laç");
  EXPECT_NE(r.err.find("Aktarım Tamamlandı"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("7 satır okunamadı"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("4, 5, 6, 7, 8, ..."), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("KKI listesi: listede hiç veri satırı yok."), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("1 satırda geçersiz UTF-8"), std::string::npos) << r.err;

  const Result clean = RunBatch({"--fiyat", PriceCutList(), "--sicil", "1", "--json"});
  ASSERT_EQ(clean.status, 0) << clean.err;
  EXPECT_EQ(nlohmann::json::parse(clean.out)["warnings"], nlohmann::json::array());
}

// Kuruş as printed ("9,419.77" is 941977).
std::int64_t Kurus(std::string text) {
  std::string digits;
  for (char ch : text) {
    if (ch != ',' && ch != '.' && ch != ' ') digits += ch;
  }
  return std::stoll(digits);
}

// The summary's amounts add up: per row VAT base + VAT = total, and every total the sum of its
// printed rows. On the sample lists the invoice comes to 9,419.77.
TEST_F(Batch, TheSummaryAddsUpToTheLastKurus) {
  const std::filesystem::path samples = std::filesystem::path(TOLVAR_SOURCE_DIR) / "data/samples";
  const Result r = RunBatch({"--fiyat", (samples / "fiyat_dusen_stok_zarari.csv").string(),
                             "--kki", (samples / "kki_artan_stok_zarari.csv").string(), "--sicil",
                             "1"});
  ASSERT_EQ(r.status, 0) << r.err;
  std::istringstream lines(r.out);
  std::string line;
  std::int64_t base = 0, vat = 0, total = 0, categoryTotal = 0;
  bool invoice = false;
  int rows = 0, totalsSeen = 0;
  while (std::getline(lines, line)) {
    if (line.rfind("  ", 0) != 0) {  // a title
      invoice = invoice || line.rfind("Fatura özeti", 0) == 0;
      continue;
    }
    std::istringstream fields(line);
    std::vector<std::string> words;
    for (std::string word; fields >> word;) words.push_back(word);
    if (words.size() < 2 || words[0] == "Firma" || line.find("Ayrıntı") != std::string::npos) {
      continue;
    }
    const bool totalRow = words[0] == "Toplam";
    if (!invoice) {
      const std::int64_t amount = Kurus(words.back());
      if (totalRow) {
        EXPECT_EQ(amount, categoryTotal) << line;
        categoryTotal = 0;
      } else {
        categoryTotal += amount;
      }
      continue;
    }
    ASSERT_GE(words.size(), 4u) << line;
    const std::int64_t rowBase = Kurus(words[words.size() - 3]);
    const std::int64_t rowVat = Kurus(words[words.size() - 2]);
    const std::int64_t rowTotal = Kurus(words[words.size() - 1]);
    EXPECT_EQ(rowBase + rowVat, rowTotal) << line;
    if (totalRow) {
      ++totalsSeen;
      EXPECT_EQ(rowBase, base);
      EXPECT_EQ(rowVat, vat);
      EXPECT_EQ(rowTotal, total);
      EXPECT_EQ(words.back(), "9,419.77") << line;
    } else {
      ++rows;
      base += rowBase;
      vat += rowVat;
      total += rowTotal;
    }
  }
  EXPECT_EQ(totalsSeen, 1) << r.out;
  EXPECT_GT(rows, 5);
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
// A run is stopped at many points: a list long enough that the run lasts a while, and a signal
// after various delays. It ends within a second of the signal, whatever it was doing.
TEST_F(Batch, CtrlCAndSigtermStopTheRunAtAnyPointAndLeaveNoWorkingFile) {
  const Codes& c = ShippedCodes();
  std::vector<std::string> lines;
  for (int i = 0; i < 200000; ++i) {
    lines.push_back(ListLine("Firma " + std::to_string(i % 50), i % 2 ? c.priceCutOnly : c.bothCauses,
                             std::to_string(i)));
  }
  const std::string list = List("uzun.csv", ListWithHeader(lines));
  const auto before = WorkingFolderFiles();
  int stopped = 0;
  for (const int signal : {SIGINT, SIGTERM}) {
    for (const int delayMs : {5, 25, 50, 75, 100, 130, 160, 200, 250, 320, 400}) {
      SCOPED_TRACE(std::to_string(signal) + " after " + std::to_string(delayMs) + " ms");
      const pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        const std::string command = Command({"--fiyat", list, "--sicil", "1", "--json"});
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
      ASSERT_EQ(kill(child, signal), 0);
      const auto signalled = std::chrono::steady_clock::now();
      int raw = 0;
      ASSERT_EQ(waitpid(child, &raw, 0), child);
      const auto took = std::chrono::steady_clock::now() - signalled;
      EXPECT_LT(took, std::chrono::milliseconds(1000))
          << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms";
      EXPECT_EQ(WorkingFolderFiles(), before);
      if (WIFSIGNALED(raw)) continue;  // before the program could listen: ended by the signal
      ASSERT_TRUE(WIFEXITED(raw));
      const std::string err = FileBytes(ErrPath());
      if (WEXITSTATUS(raw) == 0) continue;  // the run had completed
      ++stopped;
      EXPECT_EQ(WEXITSTATUS(raw), 128 + signal) << err;
      EXPECT_EQ(err.find("Aktarım Tamamlandı"), std::string::npos) << err;
      EXPECT_EQ(FileBytes(OutPath()), "");  // a stopped run prints no result
    }
  }
  EXPECT_GT(stopped, 4);
}

// A run that waits (for a database server that does not answer, for the writer of a pipe it
// reads as a list) ends within a second of the first Ctrl-C or SIGTERM, and the pipe is opened
// before anything is written: nothing is left behind.
TEST_F(Batch, ASignalEndsAWaitingRunAtOnce) {
  // A server that takes the connection and never answers.
  const int server = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(server, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(server, 8), 0);
  socklen_t length = sizeof address;
  ASSERT_EQ(getsockname(server, reinterpret_cast<sockaddr*>(&address), &length), 0);
  const std::string silentDatabase =
      "127.0.0.1/" + std::to_string(ntohs(address.sin_port)) + ":/sessiz.fdb";
  const std::string database = settings_.database;

  const auto before = WorkingFolderFiles();
  for (const bool silentServer : {true, false}) {
    for (const int signal : {SIGINT, SIGTERM}) {
      SCOPED_TRACE(std::string(silentServer ? "silent server " : "pipe ") +
                   std::to_string(signal));
      const auto pipe = lists_.path() / ("fiyat-" + std::to_string(signal) + ".fifo");
      std::filesystem::remove(pipe);
      ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
      settings_.database = silentServer ? silentDatabase : database;
      const pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        const std::string command = Command({"--fiyat", pipe.string(), "--sicil", "1"});
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
      }
      // Long enough to have read the pharmacy database and to wait on the pipe.
      std::this_thread::sleep_for(std::chrono::milliseconds(1500));
      int raw = 0;
      ASSERT_EQ(waitpid(child, &raw, WNOHANG), 0) << FileBytes(ErrPath());
      EXPECT_EQ(WorkingFolderFiles(), before);  // nothing is written before the lists are open
      ASSERT_EQ(kill(child, signal), 0);
      const auto signalled = std::chrono::steady_clock::now();
      ASSERT_EQ(waitpid(child, &raw, 0), child);
      const auto took = std::chrono::steady_clock::now() - signalled;
      EXPECT_LT(took, std::chrono::milliseconds(1000))
          << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms";
      ASSERT_TRUE(WIFEXITED(raw)) << "ended by signal " << WTERMSIG(raw);
      EXPECT_EQ(WEXITSTATUS(raw), 128 + signal);
      EXPECT_EQ(FileBytes(OutPath()), "");
      EXPECT_EQ(WorkingFolderFiles(), before);
    }
  }
  close(server);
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

// The sample lists name four warehouses, and one KKI line that lacks its closing ";" gets
// none: five invoices that add up to the summary, each with its files under depolar/.
TEST_F(Batch, EachWarehouseGetsItsInvoiceAndDetailList) {
  const std::filesystem::path samples = std::filesystem::path(TOLVAR_SOURCE_DIR) / "data/samples";
  const auto out = lists_.path() / "cikti";
  const Result r = RunBatch({"--fiyat", (samples / "fiyat_dusen_stok_zarari.csv").string(),
                             "--kki", (samples / "kki_artan_stok_zarari.csv").string(), "--sicil",
                             "1", "--json", "--out", out.string(), "--formats", "pdf,csv"});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto json = nlohmann::json::parse(r.out);
  const auto& warehouses = json["warehouseInvoices"];
  std::vector<std::string> names;
  std::map<std::string, std::int64_t> packsByFirm;
  double total = 0;
  for (const auto& warehouse : warehouses) {
    names.push_back(warehouse["DepoAdi"]);
    for (const auto& row : warehouse["rows"]) {
      packsByFirm[row["FirmaAdi"]] += row["Adet"].get<std::int64_t>();
      total += row["Tutar"].get<double>();
    }
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Akdeniz Ecza Deposu Tic. A.Ş.",
                                             "Başkent Ecza Deposu Ltd. Şti.",
                                             "İzmir Sağlık Ürünleri Deposu",
                                             "Marmara Ecza Deposu A.Ş.", ""}));
  double invoiceTotal = 0;
  for (const auto& row : json["tables"]["memRapor"]) {
    EXPECT_EQ(packsByFirm[row["FirmaAdi"]], row["Adet"].get<std::int64_t>()) << row;
    invoiceTotal += row["Tutar"].get<double>();
  }
  EXPECT_NEAR(total, invoiceTotal, 1e-9);
  EXPECT_NEAR(total, 9419.76, 0.005);
  // The detail rows are as they always were: the list's warehouse is not among their fields.
  EXPECT_FALSE(json["tables"]["memStokZarar"][0].contains("ListeDepoAdi"));

  const auto depots = out / "depolar";
  for (const std::string name : {"Akdeniz Ecza Deposu Tic. A.Ş.", "(depo adı yok)"}) {
    for (const std::string suffix : {".pdf", ".csv"}) {
      EXPECT_TRUE(std::filesystem::exists(depots / ("stok_zarari_faturasi - " + name + suffix)))
          << name << suffix;
    }
  }
  const std::string unnamed = FileBytes(depots / "stok_zarari_faturasi - (depo adı yok).csv");
  EXPECT_NE(unnamed.find("(depo adı yok)"), std::string::npos) << unnamed;
  const ReadWorkbook detail = ReadWithXlrd(depots / "stok_zarar_listesi - (depo adı yok).xls");
  ASSERT_EQ(detail.error, "");
  ASSERT_EQ(detail.sheets.at(0).rows.size(), 3u);  // captions, the one pack, the footer
  EXPECT_EQ(detail.sheets[0].rows[2][0], NumberCell(1));

  // The summary names no warehouse of its own when none is typed and the lists name several.
  const std::string summary = FileBytes(out / "stok_zarari_faturasi.csv");
  EXPECT_EQ(summary.find("Başkent"), std::string::npos) << summary;
}

// One warehouse in the lists: its name heads the summary, and no warehouse files are made.
TEST_F(Batch, ListsOfOneWarehouseMakeNoWarehouseFolder) {
  const auto out = lists_.path() / "cikti";
  const Result r = RunBatch({"--fiyat", PriceCutList(), "--sicil", "1", "--json", "--out",
                             out.string(), "--formats", "csv"});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto json = nlohmann::json::parse(r.out);
  ASSERT_EQ(json["warehouseInvoices"].size(), 1u);
  const std::string name = json["warehouseInvoices"][0]["DepoAdi"];
  EXPECT_FALSE(std::filesystem::exists(out / "depolar"));
  EXPECT_NE(FileBytes(out / "stok_zarari_faturasi.csv").find(name), std::string::npos) << name;
}

// A data set in a folder of the four files, at another VAT rate: the same packs priced at 10 %,
// its name and rate in the JSON and on the invoice; imported, it is used by name alike. A
// broken set stops the run before anything is computed, naming the file and the line.
TEST_F(Batch, ADataSetFolderOrNameSetsThePricesAndTheRate) {
  const std::filesystem::path data = std::filesystem::path(TOLVAR_SOURCE_DIR) / "data";
  const auto set = lists_.path() / "ekim";
  std::filesystem::create_directory(set);
  for (const char* name : {"dsf_fiyat_listesi.xls", "fiyati_dusenler.csv", "kki_si_artanlar.csv",
                           "fiyati_dusenler_kki_si_artanlar.csv"}) {
    std::filesystem::copy_file(data / name, set / name);
  }
  const Result carried = RunBatch({"--fiyat", PriceCutList(), "--sicil", "1", "--json"});
  ASSERT_EQ(carried.status, 0) << carried.err;
  const auto carriedJson = nlohmann::json::parse(carried.out);
  EXPECT_EQ(carriedJson["dataSet"], nlohmann::json::parse(R"({"name": "2012", "vatRate": 8})"));

  const auto out = lists_.path() / "cikti";
  const Result ten = RunBatch({"--fiyat", PriceCutList(), "--sicil", "1", "--json", "--veri",
                               set.string(), "--kdv", "10", "--out", out.string(), "--formats",
                               "csv"});
  ASSERT_EQ(ten.status, 0) << ten.err;
  const auto tenJson = nlohmann::json::parse(ten.out);
  EXPECT_EQ(tenJson["dataSet"], nlohmann::json::parse(R"({"name": "ekim", "vatRate": 10})"));
  const auto& row = tenJson["tables"]["memRapor"][0];
  const auto& carriedRow = carriedJson["tables"]["memRapor"][0];
  EXPECT_EQ(row["KDVMatrahi"], carriedRow["KDVMatrahi"]);
  double expected = 0;
  for (const std::string& code : {ShippedCodes().priceCutOnly, ShippedCodes().bothCauses}) {
    expected += AmountsForPrice(PriceOf(code), 10).loss;
  }
  EXPECT_EQ(row["Tutar"].get<double>(), expected);
  EXPECT_NE(FileBytes(out / "stok_zarari_faturasi.csv").find("KDV %10"), std::string::npos);

  // Imported under a name, then used by it: the same tables.
  const Result imported = RunBatch({"--veri-ekle", set.string(), "--ad", "Ekim 2026", "--tarih",
                                    "2026-10-01", "--kdv", "10"});
  ASSERT_EQ(imported.status, 0) << imported.err;
  const Result byName = RunBatch({"--fiyat", PriceCutList(), "--sicil", "1", "--json", "--veri",
                                  "Ekim 2026"});
  ASSERT_EQ(byName.status, 0) << byName.err;
  const auto byNameJson = nlohmann::json::parse(byName.out);
  EXPECT_EQ(byNameJson["dataSet"]["name"], "Ekim 2026");
  EXPECT_EQ(byNameJson["tables"], tenJson["tables"]);

  // A folder without --kdv, and a list with a bad check digit: refused, nothing computed.
  const Result noRate = RunBatch({"--fiyat", PriceCutList(), "--sicil", "1", "--veri",
                                  set.string()});
  EXPECT_EQ(noRate.status, 1);
  EXPECT_NE(noRate.err.find("--kdv"), std::string::npos) << noRate.err;
  std::ofstream(set / "kki_si_artanlar.csv", std::ios::app) << "8699999999990\r\n";
  const Result broken = RunBatch({"--fiyat", PriceCutList(), "--sicil", "1", "--json", "--veri",
                                  set.string(), "--kdv", "10"});
  EXPECT_EQ(broken.status, 1);
  EXPECT_TRUE(broken.out.empty());
  EXPECT_NE(broken.err.find("kki_si_artanlar.csv"), std::string::npos) << broken.err;
  EXPECT_NE(broken.err.find("Hiçbir sonuç hesaplanmadı"), std::string::npos) << broken.err;
}

// The message says what is wrong with the folder: a file stands in its place, or a file stands
// where a folder on its way should be.
TEST_F(Batch, OutIntoAFolderThatCannotBeMadeIsAnError) {
  const auto blocker = lists_.Write("dosya", "x");
  Result r = RunBatch({"--fiyat", PriceCutList(), "--sicil", "1", "--out", blocker.string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("\"" + blocker.string() + "\" bir klasör değil, bir dosya"),
            std::string::npos)
      << r.err;
  r = RunBatch({"--fiyat", PriceCutList(), "--sicil", "1", "--out", (blocker / "alt").string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find((blocker / "alt").string()), std::string::npos) << r.err;
  EXPECT_EQ(FileBytes(blocker), "x");
}

// A run whose last file cannot be written leaves the folder as it was: no new file beside old
// ones, and nothing half written.
TEST_F(Batch, AFailedOutLeavesTheFolderAsItWas) {
  const auto out = lists_.path() / "cikti";
  const std::vector<std::string> run = {"--fiyat", PriceCutList(), "--sicil", "1", "--out",
                                        out.string(), "--formats", "pdf,csv,txt"};
  ASSERT_EQ(RunBatch(run).status, 0);
  std::map<std::string, std::string> before;
  for (const auto& entry : std::filesystem::directory_iterator(out)) {
    before[entry.path().filename().string()] = FileBytes(entry.path());
  }
  ASSERT_EQ(before.size(), 4u);
  // The text file, the last one written, is write-protected now.
  std::filesystem::permissions(out / "stok_zarari_faturasi.txt",
                               std::filesystem::perms::owner_read, std::filesystem::perm_options::replace);
  const Result r = RunBatch({"--fiyat", List("baska.csv", ListWithHeader({ListLine(
                                 "Ba\xFEka Firma", ShippedCodes().priceCutOnly, "9")})),
                             "--sicil", "1", "--out", out.string(), "--formats", "pdf,csv,txt"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("yazmaya karşı korumalı"), std::string::npos) << r.err;
  std::map<std::string, std::string> after;
  for (const auto& entry : std::filesystem::directory_iterator(out)) {
    after[entry.path().filename().string()] = FileBytes(entry.path());
  }
  EXPECT_TRUE(after == before) << "the folder changed";
}

// The local SMTP server of the mail tests (tests/output/smtp_test_server.py) with a certificate
// made for it, in a process of its own for one test.
class LocalSmtpServer {
 public:
  explicit LocalSmtpServer(const std::string& options) {
    const std::string d = Quote(dir_.path().string());
    std::filesystem::create_directories(dir_.path() / "in");
    const std::string certificate =
        "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 -addext "
        "subjectAltName=IP:127.0.0.1 -keyout " + d + "/key.pem -out " + d +
        "/cert.pem >/dev/null 2>&1";
    EXPECT_EQ(std::system(certificate.c_str()), 0);
    const std::string start = "/usr/bin/python3 '" TOLVAR_SOURCE_DIR
                              "/tests/output/smtp_test_server.py' --out " + d + "/in --tls " + d +
                              "/cert.pem " + d + "/key.pem " + options + " >" + d +
                              "/port 2>" + d + "/err & echo $! >" + d + "/pid";
    EXPECT_EQ(std::system(start.c_str()), 0);
    for (int i = 0; i < 400 && port_.empty(); ++i) {
      const std::string text = FileBytes(dir_.path() / "port");
      if (text.find('\n') != std::string::npos) port_ = text.substr(0, text.find('\n'));
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_FALSE(port_.empty()) << FileBytes(dir_.path() / "err");
  }
  ~LocalSmtpServer() {
    std::system(("kill " + FileBytes(dir_.path() / "pid") + " 2>/dev/null").c_str());
  }
  // The environment of a batch that mails through this server.
  std::string Environment(const std::string& security = "starttls") const {
    return "TOLVAR_SMTP_HOST=127.0.0.1 TOLVAR_SMTP_PORT=" + port_ +
           " TOLVAR_SMTP_SECURITY=" + security + " TOLVAR_SMTP_FROM=eczane@example.com"
           " TOLVAR_SMTP_CA_FILE=" + Quote((dir_.path() / "cert.pem").string()) + " ";
  }
  std::string Received(int n) const {
    return FileBytes(dir_.path() / "in" / ("message-" + std::to_string(n) + ".eml"));
  }
  std::string Events() const { return FileBytes(dir_.path() / "in" / "events.jsonl"); }

 private:
  TempDir dir_;
  std::string port_;
};

// --mail sends the invoice in every format of --formats, under TLS; a server that will not do
// TLS, or refuses the login, gets nothing and the run fails with a Turkish message.
TEST_F(Batch, MailSendsTheInvoiceFilesUnderTlsOrNothing) {
  const auto out = lists_.path() / "cikti";
  const std::vector<std::string> run = {"--fiyat", PriceCutList(), "--sicil", "1", "--out",
                                        out.string(), "--formats", "pdf,csv",
                                        "--mail", "depo@example.com"};
  {
    LocalSmtpServer server("--user eczane:gizli");
    const Result r = RunBatch(run, server.Environment() +
                                       "TOLVAR_SMTP_USER=eczane TOLVAR_SMTP_PASSWORD=gizli ");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string mail = server.Received(1);
    EXPECT_NE(mail.find("filename*=UTF-8''Stok%20Zarar%C4%B1%20Faturas%C4%B1.pdf"),
              std::string::npos) << mail.substr(0, 2000);
    EXPECT_NE(mail.find("Faturas%C4%B1.csv"), std::string::npos);
    // Only the greeting before STARTTLS goes in the clear.
    std::istringstream events(server.Events());
    for (std::string line; std::getline(events, line);) {
      if (line.find("\"ehlo\"") == std::string::npos) {
        EXPECT_NE(line.find("\"tls\": true"), std::string::npos) << line;
      }
    }
  }
  {
    LocalSmtpServer server("--user eczane:gizli");
    const Result r = RunBatch(run, server.Environment() +
                                       "TOLVAR_SMTP_USER=eczane TOLVAR_SMTP_PASSWORD=yanlis ");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("kabul etmedi"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("yanlis"), std::string::npos);
    EXPECT_EQ(server.Received(1), "");
  }
  {
    LocalSmtpServer server("--refuse-starttls");
    const Result r = RunBatch(run, server.Environment());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("STARTTLS"), std::string::npos) << r.err;
    EXPECT_EQ(server.Received(1), "");
  }
  {
    LocalSmtpServer server("--implicit-tls");
    const Result r = RunBatch(run, server.Environment("tls"));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(server.Received(1).find("Faturas%C4%B1.pdf"), std::string::npos);
  }
  // Without --out there is nothing to send: a usage error.
  EXPECT_EQ(RunBatch({"--fiyat", PriceCutList(), "--mail", "depo@example.com"}).status, 1);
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
}  // namespace tolvar::test
