/*
 * Builds the export dialog's form from the exporter's kind. A TextReportExporter gets scale boxes
 * and check boxes, a CsvReportExporter gets a separator choice, and HTML and XLSX get only a note.
 * Each field starts from the value saved under that format's Key(), or from the exporter's current
 * options when nothing is saved. accept() refuses an empty file name, writes the fields into the
 * exporter's options and saves them. It also saves the target's folder, which the next dialog
 * opens in. target() gives the file path with the format's suffix added.
 */
#include "ui/export_settings_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "output/export/csv_report_exporter.h"
#include "output/export/text_report_exporter.h"
#include "ui/error_report.h"
#include "ui/report_exports.h"

namespace tolvar {

ExportSettingsDialog::ExportSettingsDialog(ReportExporter& exporter, QSettings& settings,
                                           QWidget* parent)
    : QDialog(parent), exporter_(exporter), settings_(settings) {
  setWindowTitle(QStringLiteral("Dışa aktar: %1").arg(FormatName(exporter.Format())));

  // The last export's folder, for any format, falls back to the user's Documents folder the first
  // time.
  const QString folder =
      settings_.value(QStringLiteral("Disari/Klasor"),
                      QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
          .toString();
  // The name always starts as the fixed invoice file name with this format's suffix, even when the
  // folder comes from an earlier export.
  file_ = new QLineEdit(QDir(folder).filePath(QStringLiteral("Stok Zararı Faturası.") +
                                               FormatSuffix(exporter.Format())));
  file_->setMinimumWidth(380);
  auto* browse = new QPushButton(QStringLiteral("Gözat…"));
  connect(browse, &QPushButton::clicked, this, &ExportSettingsDialog::ChooseFile);
  auto* fileRow = new QHBoxLayout;
  fileRow->addWidget(file_);
  fileRow->addWidget(browse);

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Dosya:"), fileRow);

  // The exporter's concrete type chooses which option fields exist. The test-only accessors of
  // every other field stay null.
  if (auto* text = dynamic_cast<TextReportExporter*>(&exporter_)) {
    // These are the exporter's current options, used where no saved value exists.
    const TextReportOptions defaults = text->options();
    auto scale = [this](const char* name, double value) {
      auto* box = new QDoubleSpinBox;
      // Scales run from 0.5 to 3.0 in steps of 0.1 with one decimal, so a saved 1.25 shows as a
      // rounded one-decimal value.
      box->setRange(0.5, 3.0);
      box->setSingleStep(0.1);
      box->setDecimals(1);
      box->setValue(settings_.value(Key(name), value).toDouble());
      return box;
    };
    auto check = [this](const QString& label, const char* name, bool value) {
      auto* box = new QCheckBox(label);
      box->setChecked(settings_.value(Key(name), value).toBool());
      return box;
    };
    scaleX_ = scale("YatayOlcek", defaults.scaleX);
    scaleY_ = scale("DikeyOlcek", defaults.scaleY);
    pageBreaks_ = check(QStringLiteral("Sayfa sonları"), "SayfaSonlari", defaults.pageBreaks);
    emptyLines_ = check(QStringLiteral("Boş satırlar"), "BosSatirlar", defaults.emptyLines);
    leadingSpaces_ =
        check(QStringLiteral("Baştaki boşluklar"), "BastakiBosluklar", defaults.leadingSpaces);
    // This box does not come from the exporter's options. It starts off unless a saved "Yazdir"
    // value turns it on.
    printAfter_ = check(QStringLiteral("Dışa aktardıktan sonra yazdır (yazıcı seçilir)"),
                        "Yazdir", false);
    form->addRow(QStringLiteral("Yatay ölçek:"), scaleX_);
    form->addRow(QStringLiteral("Dikey ölçek:"), scaleY_);
    form->addRow(QString(), pageBreaks_);
    form->addRow(QString(), emptyLines_);
    form->addRow(QString(), leadingSpaces_);
    form->addRow(QString(), printAfter_);
    form->addRow(QString(), new QLabel(QStringLiteral("Çerçeveler yazılmaz; metin UTF-8.")));
  } else if (dynamic_cast<CsvReportExporter*>(&exporter_)) {
    separator_ = new QComboBox;
    separator_->addItem(QStringLiteral("Noktalı virgül (;)"), QStringLiteral(";"));
    separator_->addItem(QStringLiteral("Virgül (,)"), QStringLiteral(","));
    separator_->addItem(QStringLiteral("Sekme"), QStringLiteral("\t"));
    // The saved separator is looked up by item data. A value not in the list, such as one edited
    // by hand, gives -1 and falls back to ";" at index 0.
    const int saved = separator_->findData(settings_.value(Key("Ayirici"), QStringLiteral(";")));
    separator_->setCurrentIndex(saved >= 0 ? saved : 0);
    form->addRow(QStringLiteral("Ayırıcı:"), separator_);
    form->addRow(QString(), new QLabel(QStringLiteral("UTF-8 (Türkçe harfler için imli).")));
  } else if (FormatSuffix(exporter_.Format()) == QLatin1String("html")) {
    form->addRow(QString(), new QLabel(QStringLiteral(
                                "Sabit genişlik, arka plan yok, ortalanmamış; boş satırlar "
                                "korunur.")));
  } else if (FormatSuffix(exporter_.Format()) == QLatin1String("xlsx")) {
    form->addRow(QString(), new QLabel(QStringLiteral(
                                "Sayılar sayı olarak; sayfa sonları raporun sayfalarıyla aynı "
                                "yerde.")));
  }

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  // Only the button captions are replaced. The Ok and Cancel roles stay, so accepted and rejected
  // still reach accept() and reject().
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Dışa aktar"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Vazgeç"));
  connect(buttons, &QDialogButtonBox::accepted, this, &ExportSettingsDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &ExportSettingsDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
}

// Keys are kept per format. For example, a format with suffix "csv" stores its separator under
// "Disari/csv/Ayirici", so each format remembers its own options.
QString ExportSettingsDialog::Key(const char* name) const {
  return QStringLiteral("Disari/%1/%2").arg(FormatSuffix(exporter_.Format()), QLatin1String(name));
}

void ExportSettingsDialog::ChooseFile() {
  const QString suffix = FormatSuffix(exporter_.Format());
  // The picker opens at the typed path and filters on the format's suffix. DontConfirmOverwrite
  // keeps Qt from asking about an existing file, which is then replaced without a question.
  const QString chosen = QFileDialog::getSaveFileName(
      this, windowTitle(), file_->text(),
      QStringLiteral("%1 (*.%2)").arg(FormatName(exporter_.Format()), suffix), nullptr,
      QFileDialog::DontConfirmOverwrite);
  // Cancelling the picker returns an empty string, which leaves the typed name as it was.
  if (!chosen.isEmpty()) file_->setText(QDir::toNativeSeparators(chosen));
}

std::filesystem::path ExportSettingsDialog::target() const {
  // Whitespace is trimmed and separators are turned into "/", so a name typed with "\" gives the
  // same path.
  QString path = QDir::fromNativeSeparators(file_->text().trimmed());
  const QString suffix = QLatin1Char('.') + FormatSuffix(exporter_.Format());
  // The suffix is added only when it is missing, with case ignored. For example, "fatura" gives
  // "fatura.csv" but "FATURA.CSV" stays as it is. An empty name stays empty.
  if (!path.isEmpty() && !path.endsWith(suffix, Qt::CaseInsensitive)) path += suffix;
  // The path is built from UTF-16, so Turkish letters in folder and file names survive on every
  // platform.
  return std::filesystem::path(path.toStdU16String());
}

bool ExportSettingsDialog::printAfterExport() const {
  // Formats other than text have no such box, so the pointer is null and this gives false.
  return printAfter_ && printAfter_->isChecked();
}

void ExportSettingsDialog::accept() {
  // An empty name keeps the dialog open behind a warning. Nothing is applied or saved.
  if (file_->text().trimmed().isEmpty()) {
    QMessageBox::warning(this, ApplicationTitle(), QStringLiteral("Dosya adını yazın."));
    return;
  }
  if (auto* text = dynamic_cast<TextReportExporter*>(&exporter_)) {
    // The options are built fresh from the fields, so any option the dialog does not show takes
    // TextReportOptions' default, not the exporter's earlier value.
    TextReportOptions options;
    options.scaleX = scaleX_->value();
    options.scaleY = scaleY_->value();
    options.pageBreaks = pageBreaks_->isChecked();
    options.emptyLines = emptyLines_->isChecked();
    options.leadingSpaces = leadingSpaces_->isChecked();
    text->setOptions(options);
    settings_.setValue(Key("YatayOlcek"), options.scaleX);
    settings_.setValue(Key("DikeyOlcek"), options.scaleY);
    settings_.setValue(Key("SayfaSonlari"), options.pageBreaks);
    settings_.setValue(Key("BosSatirlar"), options.emptyLines);
    settings_.setValue(Key("BastakiBosluklar"), options.leadingSpaces);
    settings_.setValue(Key("Yazdir"), printAfter_->isChecked());
  } else if (auto* csv = dynamic_cast<CsvReportExporter*>(&exporter_)) {
    CsvReportOptions options;
    // Only the first character of the item data is used. The "Sekme" item's data is a single tab
    // character.
    options.separator = separator_->currentData().toString().at(0);
    csv->setOptions(options);
    settings_.setValue(Key("Ayirici"), separator_->currentData().toString());
  }
  // The saved folder is taken from target(), that is, after trimming and the suffix. A relative
  // name is made absolute against the current folder.
  const QString path = QString::fromStdU16String(target().u16string());
  settings_.setValue(QStringLiteral("Disari/Klasor"), QFileInfo(path).absolutePath());
  // The base accept() is called last, so the dialog closes only after the exporter and the
  // settings hold the new options.
  QDialog::accept();
}

}  // namespace tolvar
