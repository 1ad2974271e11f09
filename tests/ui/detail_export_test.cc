// The export command of the detail grid, run through its dialogs interface (and once through
// the real save dialog), with the workbook read back by FreeXL and xlrd.
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>

#include <stdexcept>

#include "tests/core/temp_dir.h"
#include "tests/output/xls_readers.h"
#include "output/xls/xlsx_workbook_writer.h"
#include "ui/detail_export_command.h"
#include "ui/qt_detail_export_dialogs.h"
#include "ui/table_roles.h"
#include "ui/view_sheet.h"

namespace tolvar::test {
namespace {

// Converts a path through UTF-16, so names with Turkish letters such as "yıl.2024" keep their
// characters when they become a QString.
QString Q(const std::filesystem::path& path) { return QString::fromStdU16String(path.u16string()); }

// Stands in for the dialogs: the save dialog returns what the real one would for the name the
// "user" types (the default suffix appended to a name without one), and everything shown is
// recorded.
class RecordingDialogs : public DetailExportDialogs {
 public:
  // Records every call, then answers as the save dialog would. An empty typed name means the user
  // cancelled. Otherwise the default suffix is added only when the last path part has no dot. For
  // example, ".../liste" with "xlsx" gives ".../liste.xlsx", while ".../liste.txt" comes back
  // unchanged.
  std::optional<QString> AskSavePath(const QString& filter, const QString& defaultSuffix,
                                     const QString& lastPath) override {
    asked.push_back({filter, defaultSuffix, lastPath});
    if (typed.isEmpty()) return std::nullopt;  // cancelled
    QString path = typed;
    // Only the text after the last '/' is checked for a dot, so a folder such as "yıl.2024" does
    // not count. With no slash, lastIndexOf gives -1 and the whole string is the name.
    const QString name = path.mid(path.lastIndexOf(u'/') + 1);
    if (!name.contains(u'.')) path += u'.' + defaultSuffix;
    return path;
  }
  // The text is recorded before the throw, so a failing confirmation still shows up in confirmed.
  // The throw lets a test see how the command reports a confirmation that fails.
  void Confirm(const QString& text) override {
    confirmed.push_back(text);
    if (confirmFails) throw std::runtime_error("dialog failed");
  }
  void ShowPlainMessage(const QString& text) override { plain.push_back(text); }
  // The label is dropped and (done, total) pairs are kept in call order; the large-list test
  // checks the last pair.
  void Progress(const QString&, int done, int total) override { progress.emplace_back(done, total); }
  // Errors and plain messages go into the same list, so a test that expects plain to be empty
  // checks that neither kind was shown.
  void ShowError(const QString& text) override { plain.push_back(text); }
  void ProgressDone() override { ++progressDone; }

  struct Ask {
    QString filter, suffix, lastPath;
  };
  // The full path the "user" enters, set by each test before a run; leaving it empty makes
  // AskSavePath cancel.
  QString typed;
  bool confirmFails = false;
  std::vector<Ask> asked;
  QStringList confirmed;
  QStringList plain;
  std::vector<std::pair<int, int>> progress;
  int progressDone = 0;
};

// The detail grid's model as the window's models answer the table roles: the eight columns and
// the hidden Adet column, the footers.
enum Column { kSiraNo, kZararTipi, kFirmaAdi, kUrunAdi, kBarkod, kSeriNo, kDepoAdi, kFiyat, kAdet };

struct DetailRow {
  int number;
  const char* type;
  const char* firm;
  const char* product;
  const char* barcode;
  const char* serial;
  const char* depot;
  double price;
};

// Nine columns, each with a caption in DisplayRole. Each cell holds its text in DisplayRole and
// the original value (int, double or string) in kRawValueRole. Footers go in kFooterRole on Sıra
// No (the row count) and Fiyat (the price sum).
class DetailModel : public QStandardItemModel {
 public:
  explicit DetailModel(const std::vector<DetailRow>& rows) : QStandardItemModel(0, 9) {
    const char* captions[] = {"Sıra No", "ZararTipi", "Firma Adı", "Ürün Adı", "Barkod",
                              "Seri No", "Depo Adı", "Fiyat", "Adet"};
    for (int c = 0; c < 9; ++c) {
      setHeaderData(c, Qt::Horizontal, QString::fromUtf8(captions[c]), Qt::DisplayRole);
      // Only Fiyat gets a display format. The export tests expect it to reach the workbook as
      // "#,##0.00;-#,##0.00".
      setHeaderData(c, Qt::Horizontal, c == kFiyat ? QStringLiteral(",0.00;-,0.00") : QString(),
                    kDisplayFormatRole);
    }
    double sum = 0;
    for (const DetailRow& r : rows) {
      QList<QStandardItem*> items;
      const QVariant values[] = {r.number,
                                 QString::fromUtf8(r.type),
                                 QString::fromUtf8(r.firm),
                                 QString::fromUtf8(r.product),
                                 QString::fromUtf8(r.barcode),
                                 QString::fromUtf8(r.serial),
                                 QString::fromUtf8(r.depot),
                                 r.price,
                                 1};
      for (const QVariant& v : values) {
        // The shown text is QVariant::toString, while kRawValueRole keeps the typed value, which
        // the view test's proxy sorts on.
        auto* item = new QStandardItem(v.toString());
        item->setData(v, kRawValueRole);
        items << item;
      }
      appendRow(items);
      sum += r.price;
    }
    // With kRows the footers are 4 and 12.5 + 3.25 + 40.0 + 7.2074 = 62.9574.
    setHeaderData(kSiraNo, Qt::Horizontal, static_cast<int>(rows.size()), kFooterRole);
    setHeaderData(kFiyat, Qt::Horizontal, sum, kFooterRole);
  }
};

// Three rows are "Abdi İlaç", so the firm filter leaves three. The price 7.2074 has more digits
// than the two-decimal format shows, so a read-back of 7.2074 proves the stored number is not
// rounded.
const std::vector<DetailRow> kRows = {
    {1, "Fiyat İndirimi", "Abdi İlaç", "Parol 500 mg", "08690000000011", "S1", "Şehir Deposu", 12.5},
    {2, "Kamu İndirimi", "Deva Holding", "Majezik", "08690000000028", "S2", "Şehir Deposu", 3.25},
    {3, "Fiyat/Kamu", "Abdi İlaç", "Arveles", "08690000000035", "S3", "Öz Depo", 40.0},
    {4, "Fiyat İndirimi", "Abdi İlaç", "Aferin", "08690000000042", "S4", "Öz Depo", 7.2074},
};

TEST(DetailExport, NamesAndMessagesForBothEntries) {
  TempDir dir;
  // A folder with a dot in its name, so that the suffix rule must look only at the last path part.
  std::filesystem::create_directory(dir.path() / "yıl.2024");
  DetailModel model(kRows);
  ViewSheet view(model, nullptr, QStringLiteral("Stok Zarar Listesi"));
  struct Case {
    DetailExportEntry entry;
    std::string typed;
    std::string dialogReturns;
    std::string written;
  };
  const Case cases[] = {
      {DetailExportEntry::kExcelFile, "liste", "liste.xlsx", "liste.xlsx"},
      {DetailExportEntry::kXlsFile, "liste", "liste.xls", "liste.xls"},
      {DetailExportEntry::kXlsFile, "liste.txt", "liste.txt", "liste.xls"},
      {DetailExportEntry::kExcelFile, "rapor.eski.xls", "rapor.eski.xls", "rapor.eski.xlsx"},
      {DetailExportEntry::kExcelFile, "yıl.2024/liste", "yıl.2024/liste.xlsx", "yıl.2024/liste.xlsx"},
  };
  RecordingDialogs dialogs;
  DetailExportCommand command(dialogs);
  QString previous;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const auto written = dir.path() / std::filesystem::u8path(c.written);
    // Cases two and three both write liste.xls, so the file is removed first; exists then proves
    // that this run wrote it.
    std::filesystem::remove(written);
    dialogs.typed = Q(dir.path()) + u'/' + QString::fromStdString(c.typed);
    // Cleared so that each case expects exactly its own one confirmation. asked is not cleared, so
    // back() is used.
    dialogs.confirmed.clear();
    command.Run(c.entry, view);

    const auto& ask = dialogs.asked.back();
    const bool excel = c.entry == DetailExportEntry::kExcelFile;
    EXPECT_EQ(ask.filter, excel ? "Excel (*.xlsx)" : "Excel (*.xls)");
    EXPECT_EQ(ask.suffix, excel ? "xlsx" : "xls");
    // One command serves all cases, so each ask starts from the path the dialog returned last
    // time, or empty for the first. After case three, lastPath is ".../liste.txt", not the file
    // written.
    EXPECT_EQ(ask.lastPath, previous);  // one dialog: it starts from the path chosen last
    previous = Q(dir.path()) + u'/' + QString::fromStdString(c.dialogReturns);
    EXPECT_EQ(command.lastPath(), previous);

    EXPECT_TRUE(std::filesystem::exists(written));
    // The .xlsx is read by openpyxl and the .xls by FreeXL; an empty error means the file opens in
    // the format its entry names.
    ASSERT_EQ((excel ? ReadWithOpenpyxl(written) : ReadWithFreeXl(written)).error, "");
    // The confirmation names the file written, not the name the dialog returned.
    EXPECT_EQ(dialogs.confirmed, QStringList{Q(written) + " dosyaya kaydedildi"});
    EXPECT_TRUE(dialogs.plain.isEmpty());
  }
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "liste.txt"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "rapor.eski.xls"));
}

// The proxy keeps the "Abdi İlaç" rows, sorted by raw price descending (40.0 no. 3, 12.5 no. 1,
// 7.2074 no. 4). Adet is hidden and Fiyat is dragged to position 1. The export must follow this
// view, giving eight captions in visual order.
TEST(DetailExport, TheViewAsItStandsSortedFilteredAndInItsColumnOrder) {
  DetailModel model(kRows);
  QSortFilterProxyModel proxy;
  proxy.setSourceModel(&model);
  proxy.setFilterKeyColumn(kFirmaAdi);
  proxy.setFilterFixedString(QStringLiteral("Abdi İlaç"));
  // Sorting on kRawValueRole compares prices as numbers, not as their display text.
  proxy.setSortRole(kRawValueRole);
  proxy.sort(kFiyat, Qt::DescendingOrder);
  QTableView table;
  table.setModel(&proxy);
  QHeaderView* header = table.horizontalHeader();
  header->setSectionHidden(kAdet, true);
  // Fiyat's current visual index is looked up and moved to 1, right after Sıra No, as the expected
  // captions row shows.
  header->moveSection(header->visualIndex(kFiyat), 1);  // the user dragged Fiyat to the left

  // Both entries write the same content: the .xls read by FreeXL and xlrd, the .xlsx by
  // openpyxl.
  TempDir dir;
  RecordingDialogs dialogs;
  dialogs.typed = Q(dir.path() / "liste");
  DetailExportCommand command(dialogs);
  // Both entries share one typed name; their suffixes differ, so two files result.
  const ViewSheet sheet(proxy, header, QStringLiteral("Stok Zarar Listesi"));
  command.Run(DetailExportEntry::kXlsFile, sheet);
  command.Run(DetailExportEntry::kExcelFile, sheet);
  ASSERT_EQ(dialogs.plain, QStringList());

  const auto xls = dir.path() / "liste.xls";
  const auto xlsx = dir.path() / "liste.xlsx";
  for (const ReadWorkbook& book : {ReadWithFreeXl(xls), ReadWithXlrd(xls), ReadWithOpenpyxl(xlsx)}) {
    ASSERT_EQ(book.error, "");
    ASSERT_EQ(book.sheets.size(), 1u);
    EXPECT_EQ(book.sheets[0].name, "Stok Zarar Listesi");
    const auto& rows = book.sheets.at(0).rows;
    ASSERT_EQ(rows.size(), 5u);  // captions, three rows of the firm, footer
    EXPECT_EQ(rows[0], (std::vector<ReadCell>{TextCell("Sıra No"), TextCell("Fiyat"),
                                              TextCell("ZararTipi"), TextCell("Firma Adı"),
                                              TextCell("Ürün Adı"), TextCell("Barkod"),
                                              TextCell("Seri No"), TextCell("Depo Adı")}));
    // In visual order, index 5 is Barkod, 6 Seri No, 7 Depo Adı and 3 Firma Adı.
    EXPECT_EQ(rows[1][0], NumberCell(3));
    EXPECT_EQ(rows[1][1], NumberCell(40.0));
    EXPECT_EQ(rows[1][5], TextCell("08690000000035"));  // a barcode keeps its leading 0
    EXPECT_EQ(rows[1][6], TextCell("S3"));
    EXPECT_EQ(rows[2][0], NumberCell(1));
    EXPECT_EQ(rows[3][0], NumberCell(4));
    EXPECT_EQ(rows[3][1], NumberCell(7.2074));
    EXPECT_EQ(rows[3][7], TextCell("Öz Depo"));
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(rows[r][3], TextCell("Abdi İlaç"));
    // The footer the model reports, under its columns.
    EXPECT_EQ(rows[4][0], NumberCell(4));
    EXPECT_EQ(rows[4][1], NumberCell(12.5 + 3.25 + 40.0 + 7.2074));
    EXPECT_EQ(rows[4][2], EmptyCell());
  }
  // The model's ",0.00;-,0.00" is checked as "#,##0.00;-#,##0.00": xlrd reads the .xls format, and
  // openpyxl reads the .xlsx format on a data row and on the footer.
  EXPECT_EQ(ReadWithXlrd(xls).sheets[0].rows[1][1].format, "#,##0.00;-#,##0.00");
  EXPECT_EQ(ReadWithOpenpyxl(xlsx).sheets[0].rows[1][1].format, "#,##0.00;-#,##0.00");
  EXPECT_EQ(ReadWithOpenpyxl(xlsx).sheets[0].rows[4][1].format, "#,##0.00;-#,##0.00");
}

// A worksheet holds so many rows; the rest go on on further sheets, the captions repeated.
TEST(DetailExport, AnXlsxSheetThatIsFullGoesOnOnTheNext) {
  DetailModel model(kRows);
  TempDir dir;
  // Four rows a sheet, captions included. The first sheet takes the captions and rows 1 to 3.
  // "Liste (2)" takes the captions, row 4 and the footer, whose Sıra No is also 4.
  XlsxWorkbookWriter writer(4);  // the captions and three rows a sheet
  ASSERT_NO_THROW(writer.Write(ViewSheet(model, nullptr, QStringLiteral("Liste")),
                           dir.path() / "liste.xlsx"));
  const ReadWorkbook book = ReadWithOpenpyxl(dir.path() / "liste.xlsx");
  ASSERT_EQ(book.error, "");
  ASSERT_EQ(book.sheets.size(), 2u);
  EXPECT_EQ(book.sheets[1].name, "Liste (2)");
  ASSERT_EQ(book.sheets[0].rows.size(), 4u);
  ASSERT_EQ(book.sheets[1].rows.size(), 3u);  // captions, the fourth row, the footer
  EXPECT_EQ(book.sheets[1].rows[0][0], TextCell("Sıra No"));
  EXPECT_EQ(book.sheets[1].rows[1][0], NumberCell(4));
  EXPECT_EQ(book.sheets[1].rows[2][0], NumberCell(4));
}

// Footers are cleared so that nothing follows the captions. With no header view nothing is hidden,
// so all nine captions, Adet included, are written.
TEST(DetailExport, BeforeAnyRunOnlyTheCaptionsAndTheConfirmation) {
  DetailModel model({});
  model.setHeaderData(kSiraNo, Qt::Horizontal, QVariant(), kFooterRole);
  model.setHeaderData(kFiyat, Qt::Horizontal, QVariant(), kFooterRole);
  TempDir dir;
  RecordingDialogs dialogs;
  dialogs.typed = Q(dir.path() / "liste");
  DetailExportCommand command(dialogs);
  command.Run(DetailExportEntry::kExcelFile, ViewSheet(model, nullptr, QStringLiteral("Liste")));
  EXPECT_EQ(dialogs.confirmed.size(), 1);
  const ReadWorkbook book = ReadWithOpenpyxl(dir.path() / "liste.xlsx");
  ASSERT_EQ(book.error, "");
  ASSERT_EQ(book.sheets.at(0).rows.size(), 1u);
  EXPECT_EQ(book.sheets[0].rows[0].size(), 9u);
  EXPECT_EQ(book.sheets[0].rows[0][0], TextCell("Sıra No"));
}

// No typed name means AskSavePath returns nullopt. Nothing is written or shown, and lastPath stays
// empty.
TEST(DetailExport, CancelWritesNothingAndShowsNothing) {
  TempDir dir;
  DetailModel model(kRows);
  RecordingDialogs dialogs;  // types nothing: cancels
  DetailExportCommand command(dialogs);
  command.Run(DetailExportEntry::kXlsFile, ViewSheet(model, nullptr, QStringLiteral("Liste")));
  EXPECT_EQ(dialogs.asked.size(), 1u);
  EXPECT_TRUE(dialogs.confirmed.isEmpty());
  EXPECT_TRUE(dialogs.plain.isEmpty());
  EXPECT_EQ(command.lastPath(), QString());
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// A model the format cannot hold (more than 256 columns) fails after the temporary file was
// made: the old file stays, and the message says which file and why.
TEST(DetailExport, AFailureShowsTheMessageAndKeepsTheExistingFile) {
  // Three hundred columns are more than the format can hold. The old file's bytes "eski" must
  // survive, and the message must name the full target path.
  TempDir dir;
  dir.Write("liste.xls", "eski");
  QStandardItemModel wide(1, 300);
  RecordingDialogs dialogs;
  dialogs.typed = Q(dir.path() / "liste");
  DetailExportCommand command(dialogs);
  command.Run(DetailExportEntry::kXlsFile, ViewSheet(wide, nullptr, QStringLiteral("Liste")));
  ASSERT_EQ(dialogs.plain.size(), 1);
  EXPECT_TRUE(dialogs.plain[0].startsWith(QStringLiteral("Kaydetme sırasında hata oluştu: ")))
      << dialogs.plain[0].toStdString();
  EXPECT_TRUE(dialogs.plain[0].contains(Q(dir.path() / "liste.xls")));
  EXPECT_TRUE(dialogs.confirmed.isEmpty());
  EXPECT_EQ(FileBytes(dir.path() / "liste.xls"), "eski");

  // A folder that is not there, for either format.
  DetailModel model(kRows);
  // For each format, the message must name the missing folder.
  for (DetailExportEntry entry : {DetailExportEntry::kXlsFile, DetailExportEntry::kExcelFile}) {
    dialogs.plain.clear();
    dialogs.typed = Q(dir.path() / "yok" / "liste");
    command.Run(entry, ViewSheet(model, nullptr, QStringLiteral("Liste")));
    ASSERT_EQ(dialogs.plain.size(), 1);
    EXPECT_TRUE(dialogs.plain[0].startsWith(QStringLiteral("Kaydetme sırasında hata oluştu: ")));
    EXPECT_TRUE(dialogs.plain[0].contains(Q(dir.path() / "yok")));
  }

  // A confirmation that fails is reported with the bare text.
  dialogs.plain.clear();
  // The confirmation fails after writing. The report is the bare text with no colon, and this
  // run's file still reads without error.
  dialogs.confirmFails = true;
  dialogs.typed = Q(dir.path() / "liste");
  command.Run(DetailExportEntry::kXlsFile, ViewSheet(model, nullptr, QStringLiteral("Liste")));
  EXPECT_EQ(dialogs.plain, QStringList{"Kaydetme sırasında hata oluştu"});
  EXPECT_EQ(ReadWithFreeXl(dir.path() / "liste.xls").error, "");
}

// 20000 rows make enough work for several progress reports.
TEST(DetailExport, LargeListsReportProgressToTheEnd) {
  std::vector<DetailRow> rows;
  for (int i = 0; i < 20000; ++i) {
    rows.push_back({i + 1, "Fiyat İndirimi", "Abdi İlaç", "Parol", "08690000000011", "S", "D", 1.5});
  }
  DetailModel model(rows);
  TempDir dir;
  RecordingDialogs dialogs;
  dialogs.typed = Q(dir.path() / "liste");
  DetailExportCommand command(dialogs);
  command.Run(DetailExportEntry::kXlsFile, ViewSheet(model, nullptr, QStringLiteral("Liste")));
  ASSERT_GT(dialogs.progress.size(), 5u);
  // The last report is 2 × 20001 = 40002 of 40002, and ProgressDone is called exactly once.
  EXPECT_EQ(dialogs.progress.back(), std::make_pair(2 * 20001, 2 * 20001));
  EXPECT_EQ(dialogs.progressDone, 1);
  // 20002 rows: the captions, the 20000 rows and the footer.
  EXPECT_EQ(ReadWithFreeXl(dir.path() / "liste.xls").sheets.at(0).rows.size(), 20002u);
}

// The real save dialog: the user types "liste" for "Excel Dosyası"; the dialog appends its
// default suffix, and the next time it starts with that path.
TEST(DetailExport, TheSaveDialogAppendsTheSuffixAndRemembersThePath) {
  // The real dialog is used, made non-native so that its "fileNameEdit" child can be found.
  TempDir dir;
  QStringList notices;
  QtDetailExportDialogs dialogs(nullptr, [&](const QString& t) { notices << t; },
                                [&](const QString& t) { notices << t; });
  QFileDialog* dialog = dialogs.saveDialog();
  dialog->setOption(QFileDialog::DontUseNativeDialog, true);
  dialog->setDirectory(Q(dir.path()));

  QString filterSeen;
  // The single shot runs inside the modal loop that AskSavePath starts. It records the chosen
  // filter, types a name with no suffix and accepts.
  QTimer::singleShot(0, [&] {
    filterSeen = dialog->selectedNameFilter();
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    name->setText(QStringLiteral("liste"));
    QMetaObject::invokeMethod(dialog, "accept");
  });
  const auto chosen = dialogs.AskSavePath(QStringLiteral("Excel (*.xlsx)"), QStringLiteral("xlsx"), {});
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(*chosen, Q(dir.path() / "liste.xlsx"));
  EXPECT_EQ(filterSeen, QStringLiteral("Excel (*.xlsx)"));

  QStringList startedWith;
  // The second ask passes the first answer as lastPath. The dialog must start with that file
  // selected; reject then gives nullopt, and neither notice callback fires.
  QTimer::singleShot(0, [&] {
    startedWith = dialog->selectedFiles();
    dialog->reject();
  });
  EXPECT_FALSE(dialogs.AskSavePath(QStringLiteral("Excel (*.xls)"), QStringLiteral("xls"),
                                   *chosen).has_value());
  EXPECT_EQ(startedWith, QStringList{*chosen});
  EXPECT_TRUE(notices.isEmpty());
}

}  // namespace
}  // namespace tolvar::test
