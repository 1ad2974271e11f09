/*
 * Turns the batch program's argument list into a BatchOptions value and supplies its usage text.
 * Each recognized option either sets a flag or consumes the next argument as its value, and text
 * for the Windows-1254 fields is converted as it is read. After the loop, combinations that cannot
 * go together are rejected. Callers therefore get either a consistent set of options or an Error.
 */
#include "app/batch_options.h"

#include <algorithm>
#include <charconv>
#include <system_error>

#include "core/cp1254.h"
#include "core/error.h"
#include "output/export/report_formats.h"

namespace tolvar {
namespace {

// Splits a comma-separated list, lower-cases ASCII letters only, and checks each name against the
// known formats. Repeats are dropped while first-seen order is kept; for example, "PDF,csv,pdf"
// gives {"pdf", "csv"}.
std::vector<std::string> ParseFormats(const std::string& list) {
  std::vector<std::string> formats;
  std::size_t start = 0;
  // The <= bound lets the piece after the last comma, or the whole text when there is none, be
  // taken. An empty text or a trailing comma yields an empty name, which goes through the same
  // check.
  while (start <= list.size()) {
    std::size_t end = list.find(',', start);
    if (end == std::string::npos) end = list.size();
    std::string name = list.substr(start, end - start);
    for (char& c : name) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    if (FindReportFormat(name) == nullptr) {
      throw Error(ErrorKind::kInvalidArgument,
                  Utf8ToCp1254("Bilinmeyen biçim: \"" + name + "\" (--formats " + list +
                               "); biçimler: " + ReportFormatSuffixes()));
    }
    if (std::find(formats.begin(), formats.end(), name) == formats.end()) {
      formats.push_back(name);
    }
    start = end + 1;
  }
  return formats;
}

}  // namespace

BatchOptions ParseBatchOptions(const std::vector<std::string>& arguments) {
  BatchOptions options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& name = arguments[i];
    // Takes the following argument and advances i past it, so the loop never reads a value as an
    // option. An option at the end with no value throws.
    auto value = [&]() -> std::string {
      if (i + 1 >= arguments.size()) {
        throw Error(Utf8ToCp1254(name + " seçeneği bir değer ister"));
      }
      return arguments[++i];
    };
    if (name == "--fiyat") {
      options.priceCutList = value();
    } else if (name == "--kki") {
      options.kkiList = value();
    } else if (name == "--sicil") {
      options.registryNumber = Utf8ToCp1254(value());
    } else if (name == "--depo") {
      options.warehouseName = Utf8ToCp1254(value());
    } else if (name == "--out") {
      options.outDir = value();
    } else if (name == "--formats") {
      // A repeated option overwrites its earlier value, and --formats replaces the default {"pdf"}
      // entirely.
      options.formats = ParseFormats(value());
    } else if (name == "--veri") {
      options.dataSet = value();
    } else if (name == "--kdv") {
      const std::string text = value();
      int rate = -1;
      // from_chars must consume the whole text. "12" is accepted, but "12%", " 12" and "+12" are
      // rejected, as is any number outside 0–100.
      const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), rate);
      if (problem != std::errc() || end != text.data() + text.size() || rate < 0 || rate > 100) {
        throw Error(ErrorKind::kInvalidArgument,
                    Utf8ToCp1254("--kdv 0 ile 100 arasında bir tam sayı ister: \"" + text + "\""));
      }
      options.vatRate = rate;
    } else if (name == "--veri-ekle") {
      options.importFolder = value();
    } else if (name == "--ad") {
      options.importName = value();
    } else if (name == "--tarih") {
      options.importDate = value();
    } else if (name == "--mail") {
      options.mailTo = value();
    } else if (name == "--yes") {
      options.yes = true;
    } else if (name == "--json") {
      options.json = true;
    } else if (name == "--help" || name == "-h") {
      options.help = true;
    } else {
      throw Error(Utf8ToCp1254("Bilinmeyen seçenek: " + name));
    }
  }
  // The cross-option checks run only after every argument is read, so the order of options on the
  // command line does not matter.
  if (!options.dataSet.empty() && !options.importFolder.empty()) {
    throw Error(ErrorKind::kInvalidArgument,
                Utf8ToCp1254("--veri ile --veri-ekle birlikte verilmez"));
  }
  // An import needs its name, date and VAT rate. Checking them here lets the import command
  // dereference vatRate without a further test.
  if (!options.importFolder.empty() &&
      (options.importName.empty() || options.importDate.empty() || !options.vatRate)) {
    throw Error(ErrorKind::kInvalidArgument,
                Utf8ToCp1254("--veri-ekle, --ad, --tarih ve --kdv ile birlikte verilir"));
  }
  // Mail sends the files that --out writes, so it is refused without --out.
  if (!options.mailTo.empty() && options.outDir.empty()) {
    throw Error(ErrorKind::kInvalidArgument,
                Utf8ToCp1254("--mail, --out ile birlikte verilir: gönderilen, --out klasörüne "
                             "yazılan faturadır"));
  }
  return options;
}

// The text is plain UTF-8, and only the formats line is built at run time, from
// ReportFormatSuffixes.
std::string BatchUsage() {
  return "Kullanım: tolvar-batch [--fiyat LİSTE] [--kki LİSTE] [--sicil NO] [--depo AD]\n"
         "                     [--yes] [--json] [--out KLASÖR [--formats LİSTE] [--mail ADRES]]\n"
         "  --fiyat LİSTE  fiyat düşüşü kaynaklı stok zararı listesi\n"
         "  --kki LİSTE    KKİ artışı kaynaklı stok zararı listesi\n"
         "  --sicil NO     eczanenin SGK sicil numarası\n"
         "  --depo AD      ayrıntı satırlarına yazılacak depo adı\n"
         "  --yes          sicil numarası boşken sorulan soruya Evet der\n"
         "  --json         eczane bilgisini ve tabloları JSON olarak yazar\n"
         "  --out KLASÖR   fatura ve ayrıntı listesi dosyalarının klasörü\n"
         "  --formats LİSTE faturanın biçimleri, virgülle: " + ReportFormatSuffixes() + "\n"
         "                 (varsayılan pdf)\n"
         "  --mail ADRES   faturayı bu biçimlerde e-postayla gönderir (birden çok adres ; ile)\n"
         "  --veri KLASÖR|AD  bu çalışmanın veri seti: dört dosyanın klasörü (--kdv ile) ya da\n"
         "                 daha önce eklenmiş bir veri setinin adı (varsayılan: programdaki 2012)\n"
         "  --kdv ORAN     veri setinin KDV oranı (yüzde, 0-100; programdaki veride 8)\n"
         "  --veri-ekle KLASÖR --ad AD --tarih YYYY-AA-GG --kdv ORAN\n"
         "                 klasördeki dört dosyayı denetleyip veri seti olarak kaydeder\n"
         "                 (aynı adlı seti --yes ile değiştirir) ve biter\n"
         "E-posta ayarları: TOLVAR_SMTP_HOST, TOLVAR_SMTP_PORT, TOLVAR_SMTP_SECURITY (starttls ya da\n"
         "  tls), TOLVAR_SMTP_USER, TOLVAR_SMTP_FROM, TOLVAR_SMTP_CA_FILE, TOLVAR_SMTP_PASSWORD\n"
         "  (yoksa pencerenin anahtar deposuna kaydettiği şifre)\n"
         "Ayarlar: TOLVAR_WORKDIR, TOLVAR_DATABASE, TOLVAR_DB_USER, TOLVAR_DB_PASSWORD\n"
         "Ayar: TOLVAR_DB_CONNECT_TIMEOUT (sunucunun yanıtı için beklenecek saniye, 10)\n"
         "Çıkış kodu: 0 tamamlandı, 2 reddedildi, 1 hata, 130/143 Ctrl-C/SIGTERM ile durduruldu.\n";
}

}  // namespace tolvar
