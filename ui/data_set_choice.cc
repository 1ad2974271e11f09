/*
 * Holds the data set the window uses and, separately, the name of a remembered set that did not
 * load. Restore reads that name from QSettings and looks it up in the catalog. Choose takes a new
 * set and stores its name under the same key. LabelText builds the status text from both fields.
 */
#include "ui/data_set_choice.h"

#include "output/unicode_text.h"

namespace tolvar {

void DataSetChoice::Restore(DataSetCatalog* catalog, const QSettings& settings) {
  current_ = DataSetInfo();
  missing_.clear();
  const QString remembered = settings.value(QLatin1String(kSettingsKey)).toString();
  // An empty remembered name means the carried data, so there is nothing to look up and nothing is
  // reported missing.
  if (remembered.isEmpty()) return;
  if (catalog != nullptr) {
    if (std::optional<DataSetInfo> found = catalog->Find(ToCp1254(remembered))) {
      current_ = std::move(*found);
      return;
    }
  }
  // This is also reached when no catalog is given, so the label reports the name as not loaded.
  missing_ = remembered;
}

void DataSetChoice::Choose(const DataSetInfo& set, QSettings& settings) {
  current_ = set;
  missing_.clear();
  settings.setValue(QLatin1String(kSettingsKey), FromCp1254(set.name));
}

QString DataSetChoice::Describe(const DataSetInfo& set) {
  const QString name =
      set.name.empty() ? QString::fromLatin1(kCarriedDataSetName) : FromCp1254(set.name);
  // QString::number writes digits alone, whatever the locale.
  return name + QStringLiteral(" (KDV %") + QString::number(set.vatRate) + u')';
}

QString DataSetChoice::LabelText() const {
  QString text = QStringLiteral("Veri seti: ") + Describe(current_);
  if (!missing_.isEmpty()) {
    text += QStringLiteral(" — \"") + missing_ + QStringLiteral("\" yüklenemedi");
  }
  return text;
}

}  // namespace tolvar
