/*
 * The constructor builds the set list, the buttons and a hidden import panel. FillList rebuilds
 * sets_ and the list rows together, so a row's index is also its index in sets_. UseSelected
 * copies the selected row into chosen_ and accepts. ShowImportFields reveals the panel, and
 * ChooseFile fills one of its FileBoxes through the one shared file dialog. SaveNewSet checks the
 * boxes, builds the set from the fields, imports it through the catalog and refills the list with
 * the new set selected. Catalog errors go to the error box and leave the dialog open.
 */
#include "ui/data_set_dialog.h"

#include <QDate>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QStringList>
#include <QVBoxLayout>
#include <exception>
#include <utility>

#include "output/qt_path.h"
#include "output/unicode_text.h"
#include "ui/data_set_choice.h"
#include "ui/error_report.h"
#include "ui/file_box.h"
#include "ui/msg_dlg.h"

namespace tolvar {
namespace {

const QString kPriceListFilter = QStringLiteral("Fiyat listesi (*.xls *.xlsx *.csv)");
const QString kCodeListFilter = QStringLiteral("Barkod listesi (*.csv *.txt)");

// A row of the list: the carried data says that it is the program's own.
QString RowText(const DataSetInfo& set) {
  // The empty name marks the row FillList adds first for the carried data; that row has no date to
  // show.
  if (set.name.empty()) {
    return QString::fromLatin1(kCarriedDataSetName) + QStringLiteral(" (programdaki veri, KDV %") +
           QString::number(set.vatRate) + u')';
  }
  // The date is plain ASCII, so fromLatin1 is enough, while the name is Windows-1254. With the
  // name "Ocak" and VAT 8 the row reads "Ocak (", then the date, then ", KDV %8)".
  return FromCp1254(set.name) + QStringLiteral(" (") + QString::fromLatin1(set.date) +
         QStringLiteral(", KDV %") + QString::number(set.vatRate) + u')';
}

// A box's path as the user typed or chose it; double quotes around it are dropped, as the
// window's list boxes drop them.
std::filesystem::path BoxPath(const FileBox& box) {
  // A path typed as "C:\veri\liste.xls" in quotes, with a trailing space, becomes
  // C:\veri\liste.xls. A box holding only quotes or spaces gives an empty path, which SaveNewSet
  // treats as no file chosen.
  return QStringToPath(box.text().remove(u'"').trimmed());
}

}  // namespace

DataSetDialog::DataSetDialog(DataSetCatalog& catalog, const DataSetInfo& current, QWidget* parent)
    : QDialog(parent), catalog_(catalog), chosen_(current) {
  setWindowTitle(QStringLiteral("Veri Seti"));
  setModal(true);

  dataSetList_ = new QListWidget(this);
  useButton_ = new QPushButton(QStringLiteral("Kullan"), this);
  newSetButton_ = new QPushButton(QStringLiteral("Yeni veri seti..."), this);
  closeButton_ = new QPushButton(QStringLiteral("Kapat"), this);
  // As the default button, "Kullan" is what Enter presses in the dialog.
  useButton_->setDefault(true);

  importPanel_ = new QGroupBox(QStringLiteral("Yeni veri seti"), this);
  nameEdit_ = new QLineEdit(importPanel_);
  dateEdit_ = new QDateEdit(QDate::currentDate(), importPanel_);
  dateEdit_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  dateEdit_->setCalendarPopup(true);
  vatRateSpin_ = new QSpinBox(importPanel_);
  vatRateSpin_->setRange(0, 100);
  vatRateSpin_->setValue(kNewSetVatRate);
  vatRateSpin_->setPrefix(QStringLiteral("%"));
  priceListBox_ = new FileBox(importPanel_);
  priceCutListBox_ = new FileBox(importPanel_);
  kkiListBox_ = new FileBox(importPanel_);
  bothCausesListBox_ = new FileBox(importPanel_);
  saveButton_ = new QPushButton(QStringLiteral("Kaydet"), importPanel_);
  auto* fields = new QFormLayout(importPanel_);
  fields->addRow(QStringLiteral("Adı"), nameEdit_);
  fields->addRow(QStringLiteral("Geçerlilik tarihi"), dateEdit_);
  fields->addRow(QStringLiteral("KDV oranı"), vatRateSpin_);
  fields->addRow(QStringLiteral("Fiyat listesi"), priceListBox_);
  fields->addRow(QStringLiteral("Fiyatı düşenler"), priceCutListBox_);
  fields->addRow(QStringLiteral("KKI'si artanlar"), kkiListBox_);
  fields->addRow(QStringLiteral("Fiyatı düşen ve KKI'si artanlar"), bothCausesListBox_);
  fields->addRow(QString(), saveButton_);
  // It stays hidden until "Yeni veri seti..." calls ShowImportFields.
  importPanel_->setVisible(false);

  // One dialog serves all four boxes. ChooseFile sets its filters before each use.
  fileDialog_ = new QFileDialog(this);
  fileDialog_->setWindowTitle(QStringLiteral("Dosya Seçiniz"));
  fileDialog_->setAcceptMode(QFileDialog::AcceptOpen);
  // Only a single file that already exists can be accepted.
  fileDialog_->setFileMode(QFileDialog::ExistingFile);

  auto* buttons = new QHBoxLayout();
  buttons->addWidget(newSetButton_);
  buttons->addStretch(1);
  buttons->addWidget(useButton_);
  buttons->addWidget(closeButton_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(dataSetList_, 1);
  layout->addLayout(buttons);
  layout->addWidget(importPanel_);
  // Wide enough for the paths of the chosen files.
  setMinimumWidth(640);
  resize(640, 260);

  const std::pair<QObject*, const char*> names[] = {
      {dataSetList_, "dataSetList"},   {useButton_, "useButton"},
      {newSetButton_, "newSetButton"}, {closeButton_, "closeButton"},
      {importPanel_, "importPanel"},   {nameEdit_, "nameEdit"},
      {dateEdit_, "dateEdit"},         {vatRateSpin_, "vatRateSpin"},
      {priceListBox_, "priceListBox"}, {priceCutListBox_, "priceCutListBox"},
      {kkiListBox_, "kkiListBox"},     {bothCausesListBox_, "bothCausesListBox"},
      {saveButton_, "saveButton"},     {fileDialog_, "fileDialog"},
  };
  for (const auto& [control, name] : names) control->setObjectName(QLatin1String(name));

  connect(useButton_, &QPushButton::clicked, this, &DataSetDialog::UseSelected);
  // A double-click does the same as "Kullan" on the clicked row, which is also the current row.
  connect(dataSetList_, &QListWidget::itemDoubleClicked, this, &DataSetDialog::UseSelected);
  connect(newSetButton_, &QPushButton::clicked, this, &DataSetDialog::ShowImportFields);
  // Closing rejects, so chosen_ keeps the set the dialog was opened with.
  connect(closeButton_, &QPushButton::clicked, this, &QDialog::reject);
  connect(saveButton_, &QPushButton::clicked, this, &DataSetDialog::SaveNewSet);
  connect(priceListBox_, &FileBox::buttonClicked, this,
          [this] { ChooseFile(priceListBox_, kPriceListFilter); });
  // The three code lists share the barcode filter. Each lambda captures its own box by value, so
  // it fills the box that was clicked.
  for (FileBox* box : {priceCutListBox_, kkiListBox_, bothCausesListBox_}) {
    connect(box, &FileBox::buttonClicked, this, [this, box] { ChooseFile(box, kCodeListFilter); });
  }

  // If the current name is not among the listed sets, FillList falls back to row 0, the carried
  // data.
  FillList(current.name);
}

DataSetDialog::~DataSetDialog() = default;

void DataSetDialog::FillList(const std::string& selectName) {
  sets_.clear();
  // The carried data is always row 0, even when List throws below, so the dialog always has a set
  // to use.
  sets_.push_back(DataSetInfo());
  try {
    for (DataSetInfo& set : catalog_.List()) sets_.push_back(std::move(set));
  } catch (const std::exception& e) {
    // The carried data stays usable when the working folder cannot be read.
    ShowErrorReport(this, FromCp1254(e.what()));
  }
  dataSetList_->clear();
  int selected = 0;
  for (std::size_t i = 0; i < sets_.size(); ++i) {
    dataSetList_->addItem(RowText(sets_[i]));
    // An empty selectName matches row 0, the carried data.
    if (sets_[i].name == selectName) selected = static_cast<int>(i);
  }
  dataSetList_->setCurrentRow(selected);
}

void DataSetDialog::UseSelected() {
  const int row = dataSetList_->currentRow();
  // currentRow is -1 when nothing is selected. The bound check keeps the index inside sets_.
  if (row < 0 || row >= static_cast<int>(sets_.size())) return;
  chosen_ = sets_[static_cast<std::size_t>(row)];
  accept();
}

void DataSetDialog::ShowImportFields() {
  importPanel_->setVisible(true);
  // The dialog grows to fit the panel it has just revealed.
  adjustSize();
  nameEdit_->setFocus();
}

void DataSetDialog::ChooseFile(FileBox* box, const QString& filter) {
  // The filters are reset on every call because the price list box and the code list boxes share
  // this dialog. "Tüm dosyalar" is always offered as the second filter.
  fileDialog_->setNameFilters({filter, QStringLiteral("Tüm dosyalar (*)")});
  if (fileDialog_->exec() != QDialog::Accepted) return;
  const QStringList files = fileDialog_->selectedFiles();
  // With ExistingFile there is at most one file. Native separators make the box show backslashes
  // on Windows.
  if (!files.isEmpty()) box->setText(QDir::toNativeSeparators(files.first()));
}

void DataSetDialog::SaveNewSet() {
  try {
    const std::pair<FileBox*, const char*> boxes[] = {
        {priceListBox_, "Fiyat listesi"},
        {priceCutListBox_, "Fiyatı düşenler listesi"},
        {kkiListBox_, "KKI'si artanlar listesi"},
        {bothCausesListBox_, "Fiyatı düşen ve KKI'si artanlar listesi"},
    };
    // The boxes are checked in form order, so the first empty one gets the error and the focus,
    // and nothing is imported.
    for (const auto& [box, what] : boxes) {
      if (BoxPath(*box).empty()) {
        ShowErrorReport(this, QString::fromUtf8(what) + QStringLiteral(" dosyası seçilmedi"));
        box->setFocus();
        return;
      }
    }
    DataSetInfo set;
    set.name = ToCp1254(nameEdit_->text().trimmed());
    // ISODate gives yyyy-MM-dd in ASCII, the format DataSetInfo::date holds.
    set.date = dateEdit_->date().toString(Qt::ISODate).toStdString();
    set.vatRate = vatRateSpin_->value();
    const DataSetFiles files{BoxPath(*priceListBox_), BoxPath(*priceCutListBox_),
                             BoxPath(*kkiListBox_), BoxPath(*bothCausesListBox_)};
    // Exists is asked only for a non-empty name. For an existing set the question defaults to
    // "Hayır", and any answer but "Evet" ends the save with nothing imported.
    const bool replace = !set.name.empty() && catalog_.Exists(set.name);
    if (replace && ShowMsgDlg(QStringLiteral("\"") + FromCp1254(set.name) +
                                  QStringLiteral("\" adlı bir veri seti zaten var. Yenisiyle "
                                                 "değiştirilsin mi?"),
                              {ActiveButton::kYes, ActiveButton::kNo}, MsgDlgType::kConfirmation,
                              ActiveButton::kNo, nullptr, this) != kMrYes) {
      return;
    }
    // A throw from Import goes to the catch below and skips FillList, so the list and the filled
    // fields stay as they were for another try.
    const std::vector<std::string> warnings = catalog_.Import(files, set, replace);
    // The list is reloaded from the catalog with the new set selected, so "Kullan" takes it next.
    FillList(set.name);
    // A set imported without warnings gets no message. Only the list shows it.
    if (!warnings.empty()) {
      QString text = QStringLiteral("Veri seti kaydedildi: ") + DataSetChoice::Describe(set);
      // After the set's description, each warning is appended behind its own '|' separator.
      for (const std::string& warning : warnings) text += u'|' + FromCp1254(warning);
      ShowMsgDlg(text, {ActiveButton::kOk}, MsgDlgType::kWarning, ActiveButton::kOk, nullptr, this);
    }
  } catch (const std::exception& e) {
    // The catalog's messages are Windows-1254 and are converted for the error box. The dialog
    // stays open with its fields filled.
    ShowErrorReport(this, FromCp1254(e.what()));
  }
}

}  // namespace tolvar
