// The "Veri Seti" dialog: the data sets the calculation can use, the carried data ("2012")
// first and then every set imported into the working folder, the current one selected.
// "Kullan" closes the dialog with the selected set as the choice; "Yeni veri seti..." opens the
// import fields (name, effective date, VAT rate, the four files), and "Kaydet" imports the set
// through the catalog: a set of the same name is replaced only when the user says so, the
// warnings of the files are shown in a message, an error in the general error box, and a set
// imported is added to the list and selected.
//
// The controls are private; each has an object name after its role, by which tests find them.
#ifndef TOLVAR_UI_DATA_SET_DIALOG_H_
#define TOLVAR_UI_DATA_SET_DIALOG_H_

#include <QDialog>
#include <vector>

#include "ui/data_set_catalog.h"

class QDateEdit;
class QFileDialog;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace tolvar {

class FileBox;

class DataSetDialog : public QDialog {
  Q_OBJECT

 public:
  // The VAT rate the import fields start with.
  static constexpr int kNewSetVatRate = 10;

  DataSetDialog(DataSetCatalog& catalog, const DataSetInfo& current, QWidget* parent = nullptr);
  ~DataSetDialog() override;

  // The set chosen with "Kullan" (the dialog then ends Accepted); the current one until then.
  const DataSetInfo& chosen() const { return chosen_; }

 public Q_SLOTS:
  void UseSelected();
  void ShowImportFields();
  void SaveNewSet();

 private:
  void FillList(const std::string& selectName);
  void ChooseFile(FileBox* box, const QString& filter);

  DataSetCatalog& catalog_;
  DataSetInfo chosen_;
  std::vector<DataSetInfo> sets_;  // the list's rows, the carried data first

  QListWidget* dataSetList_ = nullptr;
  QPushButton* useButton_ = nullptr;
  QPushButton* newSetButton_ = nullptr;
  QPushButton* closeButton_ = nullptr;
  QGroupBox* importPanel_ = nullptr;
  QLineEdit* nameEdit_ = nullptr;
  QDateEdit* dateEdit_ = nullptr;
  QSpinBox* vatRateSpin_ = nullptr;
  FileBox* priceListBox_ = nullptr;
  FileBox* priceCutListBox_ = nullptr;
  FileBox* kkiListBox_ = nullptr;
  FileBox* bothCausesListBox_ = nullptr;
  QPushButton* saveButton_ = nullptr;
  QFileDialog* fileDialog_ = nullptr;
};

}  // namespace tolvar

#endif  // TOLVAR_UI_DATA_SET_DIALOG_H_
