#include "app/batch_options.h"

#include "core/cp1254.h"
#include "core/error.h"

namespace tolvar {

BatchOptions ParseBatchOptions(const std::vector<std::string>& arguments) {
  BatchOptions options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& name = arguments[i];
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
  return options;
}

std::string BatchUsage() {
  return "Kullanım: tolvar-batch [--fiyat LİSTE] [--kki LİSTE] [--sicil NO] [--depo AD]\n"
         "                     [--yes] [--json] [--out KLASÖR]\n"
         "  --fiyat LİSTE  fiyat düşüşü kaynaklı stok zararı listesi\n"
         "  --kki LİSTE    KKİ artışı kaynaklı stok zararı listesi\n"
         "  --sicil NO     eczanenin SGK sicil numarası\n"
         "  --depo AD      ayrıntı satırlarına yazılacak depo adı\n"
         "  --yes          sicil numarası boşken sorulan soruya Evet der\n"
         "  --json         eczane bilgisini ve tabloları JSON olarak yazar\n"
         "  --out KLASÖR   fatura ve ayrıntı listesi dosyalarının klasörü\n"
         "Ayarlar: TOLVAR_WORKDIR, TOLVAR_DATABASE, TOLVAR_DB_USER, TOLVAR_DB_PASSWORD\n"
         "Ayar: TOLVAR_DB_CONNECT_TIMEOUT (sunucunun yanıtı için beklenecek saniye, 10)\n"
         "Çıkış kodu: 0 tamamlandı, 2 reddedildi, 1 hata, 130/143 Ctrl-C/SIGTERM ile durduruldu.\n";
}

}  // namespace tolvar
