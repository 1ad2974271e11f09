// The window's data set: the one the next calculations use, remembered in QSettings under
// "VeriSeti/Ad" (the name as UTF-8; empty for the carried data), so that the program starts
// with it again while it still loads.
#ifndef TOLVAR_UI_DATA_SET_CHOICE_H_
#define TOLVAR_UI_DATA_SET_CHOICE_H_

#include <QSettings>
#include <QString>
#include <string>

#include "ui/data_set_catalog.h"

namespace tolvar {

class DataSetChoice {
 public:
  static constexpr char kSettingsKey[] = "VeriSeti/Ad";

  // The carried data, until Restore or Choose.
  DataSetChoice() = default;

  // The remembered set when `catalog` still finds it; otherwise the carried data, and the
  // label then says that the remembered set no longer loads. What is remembered stays, so a
  // set that comes back (a folder restored) is taken again at the next start.
  void Restore(DataSetCatalog* catalog, const QSettings& settings);
  // `set` for the next calculations, remembered.
  void Choose(const DataSetInfo& set, QSettings& settings);

  const DataSetInfo& current() const { return current_; }
  // Windows-1254; empty for the carried data.
  const std::string& name() const { return current_.name; }
  // "Veri seti: NAME (KDV %N)", with the note of Restore when there is one.
  QString LabelText() const;
  // "NAME (KDV %N)", the carried data as "2012".
  static QString Describe(const DataSetInfo& set);

 private:
  DataSetInfo current_;
  QString missing_;  // the remembered name that did not load
};

}  // namespace tolvar

#endif  // TOLVAR_UI_DATA_SET_CHOICE_H_
