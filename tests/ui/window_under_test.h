// The main window as the program builds it (app/program_window_services.h), with its controls
// found by their object names, as a test reaches them.
#ifndef TOLVAR_TESTS_UI_WINDOW_UNDER_TEST_H_
#define TOLVAR_TESTS_UI_WINDOW_UNDER_TEST_H_

#include <QAction>
#include <QFileDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>

#include <filesystem>
#include <string>
#include <vector>

#include "core/settings.h"
#include "ui/file_box.h"
#include "ui/loss_grid.h"
#include "ui/main_window.h"

namespace tolvar::test {

class WindowUnderTest : public MainWindow {
 public:
  explicit WindowUnderTest(const Settings& settings);

  QFrame* inputPanel;
  QLabel* registryNumberLabel;
  QLineEdit* registryNumberEdit;
  QLabel* priceCutListLabel;
  FileBox* priceCutListBox;
  QProgressBar* priceCutProgress;
  QLabel* priceCutExplanation;
  QLabel* kkiListLabel;
  FileBox* kkiListBox;
  QProgressBar* kkiProgress;
  QLabel* kkiExplanation;
  QPushButton* calculateButton;
  QLabel* warehouseLabel;
  QLineEdit* warehouseEdit;
  QLabel* dataSetLabel;
  QPushButton* dataSetButton;
  QLabel* priceCutLegend;
  QLabel* kkiLegend;
  QLabel* bothCausesLegend;
  QFileDialog* listFileDialog;
  QTabWidget* pages;
  QWidget* firmPage;
  QWidget* detailPage;
  QWidget* warehousesPage;
  LossGrid* priceCutGrid;
  LossGrid* kkiGrid;
  LossGrid* bothCausesGrid;
  LossGrid* detailGrid;
  LossGrid* warehousesGrid;
  QPushButton* warehouseFilesButton;
  QMenu* exportMenu;
  QAction* exportExcelAction;
  QAction* exportXlsAction;
  QFrame* commandPanel;
  QPushButton* clearButton;
  QPushButton* invoiceButton;
  QPushButton* closeButton;
};

// What tolvar-batch --json prints for the sample lists, with the registry number 3400123456, the
// database of `settings`, the working folder `workDir` and `arguments` besides; the trailing
// line breaks dropped. Its output goes through a file in `scratch`.
std::string SampleBatchJson(const Settings& settings, const std::filesystem::path& workDir,
                            const std::filesystem::path& scratch,
                            const std::vector<std::string>& arguments);

}  // namespace tolvar::test

#endif  // TOLVAR_TESTS_UI_WINDOW_UNDER_TEST_H_
