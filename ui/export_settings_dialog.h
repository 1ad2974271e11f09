// The dialog shown before an export of the invoice report: the file to write (replaced without
// asking when it exists) and the options of the exporter's format, with the invoice report's
// defaults. Accepting applies the options to the exporter and remembers them, with the folder,
// in QSettings under "Disari/".
#ifndef TOLVAR_UI_EXPORT_SETTINGS_DIALOG_H_
#define TOLVAR_UI_EXPORT_SETTINGS_DIALOG_H_

#include <QDialog>
#include <QSettings>

#include <filesystem>

#include "output/export/report_exporter.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;

namespace tolvar {

class ExportSettingsDialog : public QDialog {
  Q_OBJECT

 public:
  ExportSettingsDialog(ReportExporter& exporter, QSettings& settings, QWidget* parent = nullptr);

  std::filesystem::path target() const;
  // The text export's "print after export" (off unless the user turns it on).
  bool printAfterExport() const;

  void accept() override;

  // The fields, for tests; null where the format has no such option.
  QLineEdit* fileEdit() const { return file_; }
  QDoubleSpinBox* scaleXEdit() const { return scaleX_; }
  QDoubleSpinBox* scaleYEdit() const { return scaleY_; }
  QCheckBox* pageBreaksBox() const { return pageBreaks_; }
  QCheckBox* emptyLinesBox() const { return emptyLines_; }
  QCheckBox* leadingSpacesBox() const { return leadingSpaces_; }
  QCheckBox* printAfterBox() const { return printAfter_; }
  QComboBox* separatorBox() const { return separator_; }

 private:
  void ChooseFile();
  QString Key(const char* name) const;

  ReportExporter& exporter_;
  QSettings& settings_;
  QLineEdit* file_ = nullptr;
  QDoubleSpinBox* scaleX_ = nullptr;
  QDoubleSpinBox* scaleY_ = nullptr;
  QCheckBox* pageBreaks_ = nullptr;
  QCheckBox* emptyLines_ = nullptr;
  QCheckBox* leadingSpaces_ = nullptr;
  QCheckBox* printAfter_ = nullptr;
  QComboBox* separator_ = nullptr;
};

}  // namespace tolvar

#endif  // TOLVAR_UI_EXPORT_SETTINGS_DIALOG_H_
