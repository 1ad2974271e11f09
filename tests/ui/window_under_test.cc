/*
 * Builds the main window the way the program does, with ProgramWindowServices made from the same
 * settings, and looks up each control by its object name once, in the constructor, so tests read
 * plain fields. Named expects exactly one child per name, so a renamed or doubled control fails
 * whichever test builds the window. SampleBatchJson runs the batch program through the shell on
 * the sample lists and returns its JSON output.
 */
#include "tests/ui/window_under_test.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>

#include "app/program_window_services.h"
#include "tests/core/shell_command.h"
#include "tests/core/temp_dir.h"

namespace tolvar::test {
namespace {

// The one child of `window` named `name`; a missing or doubled name fails the test.
template <typename T>
T* Named(const QObject& window, const char* name) {
  // findChildren searches all descendants, not only direct children, so controls nested inside
  // panels and tab pages are found too.
  const QList<T*> found = window.findChildren<T*>(QLatin1String(name));
  // EXPECT rather than ASSERT: gtest's ASSERT macros need a void function, and this one returns a
  // value; the test goes on after a failure.
  EXPECT_EQ(found.size(), 1) << name;
  // value(0) yields nullptr when nothing matched, so a missing control leaves its field null; with
  // duplicates the first match is returned.
  return found.value(0);
}

}  // namespace

// Fields are initialised in declaration order after the MainWindow base is fully constructed, so
// every lookup sees the finished widget tree.
WindowUnderTest::WindowUnderTest(const Settings& settings)
    : MainWindow(settings, ProgramWindowServices(settings)),
      inputPanel(Named<QFrame>(*this, "inputPanel")),
      registryNumberLabel(Named<QLabel>(*this, "registryNumberLabel")),
      registryNumberEdit(Named<QLineEdit>(*this, "registryNumberEdit")),
      priceCutListLabel(Named<QLabel>(*this, "priceCutListLabel")),
      priceCutListBox(Named<FileBox>(*this, "priceCutListBox")),
      priceCutProgress(Named<QProgressBar>(*this, "priceCutProgress")),
      priceCutExplanation(Named<QLabel>(*this, "priceCutExplanation")),
      kkiListLabel(Named<QLabel>(*this, "kkiListLabel")),
      kkiListBox(Named<FileBox>(*this, "kkiListBox")),
      kkiProgress(Named<QProgressBar>(*this, "kkiProgress")),
      kkiExplanation(Named<QLabel>(*this, "kkiExplanation")),
      calculateButton(Named<QPushButton>(*this, "calculateButton")),
      warehouseLabel(Named<QLabel>(*this, "warehouseLabel")),
      warehouseEdit(Named<QLineEdit>(*this, "warehouseEdit")),
      dataSetLabel(Named<QLabel>(*this, "dataSetLabel")),
      dataSetButton(Named<QPushButton>(*this, "dataSetButton")),
      priceCutLegend(Named<QLabel>(*this, "priceCutLegend")),
      kkiLegend(Named<QLabel>(*this, "kkiLegend")),
      bothCausesLegend(Named<QLabel>(*this, "bothCausesLegend")),
      listFileDialog(Named<QFileDialog>(*this, "listFileDialog")),
      pages(Named<QTabWidget>(*this, "pages")),
      firmPage(Named<QWidget>(*this, "firmPage")),
      detailPage(Named<QWidget>(*this, "detailPage")),
      warehousesPage(Named<QWidget>(*this, "warehousesPage")),
      priceCutGrid(Named<LossGrid>(*this, "priceCutGrid")),
      kkiGrid(Named<LossGrid>(*this, "kkiGrid")),
      bothCausesGrid(Named<LossGrid>(*this, "bothCausesGrid")),
      detailGrid(Named<LossGrid>(*this, "detailGrid")),
      warehousesGrid(Named<LossGrid>(*this, "warehousesGrid")),
      warehouseFilesButton(Named<QPushButton>(*this, "warehouseFilesButton")),
      exportMenu(Named<QMenu>(*this, "exportMenu")),
      exportExcelAction(Named<QAction>(*this, "exportExcelAction")),
      exportXlsAction(Named<QAction>(*this, "exportXlsAction")),
      commandPanel(Named<QFrame>(*this, "commandPanel")),
      clearButton(Named<QPushButton>(*this, "clearButton")),
      invoiceButton(Named<QPushButton>(*this, "invoiceButton")),
      closeButton(Named<QPushButton>(*this, "closeButton")) {}

std::string SampleBatchJson(const Settings& settings, const std::filesystem::path& workDir,
                            const std::filesystem::path& scratch,
                            const std::vector<std::string>& arguments) {
  // The sample lists come from the source tree named by the TOLVAR_SOURCE_DIR macro.
  const std::filesystem::path samples = std::filesystem::path(TOLVAR_SOURCE_DIR) / "data/samples";
  const auto out = scratch / "batch.json";
  // The settings reach the batch program as TOLVAR_WORKDIR and TOLVAR_DATABASE assignments placed
  // in front of the command, which the shell applies to that one process only.
  std::string command = "TOLVAR_WORKDIR=" + Quote(workDir.string()) +
                        " TOLVAR_DATABASE=" + Quote(settings.database) + " " + TOLVAR_BATCH +
                        " --fiyat " + Quote((samples / "fiyat_dusen_stok_zarari.csv").string()) +
                        " --kki " + Quote((samples / "kki_artan_stok_zarari.csv").string()) +
                        " --sicil 3400123456 --json";
  // Extra arguments follow --json, each passed through Quote on its own.
  for (const std::string& argument : arguments) command += " " + Quote(argument);
  // Standard output goes to the file, standard error is discarded and standard input is empty, so
  // a read or a diagnostic cannot block the run or mix into the JSON.
  command += " >" + Quote(out.string()) + " 2>/dev/null </dev/null";
  // std::system returns a raw wait status, unpacked by WIFEXITED and WEXITSTATUS; a crash or
  // nonzero exit fails the expectation, but the output is still read and returned.
  const int raw = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0);
  // Trailing line feeds are stripped afterwards, e.g. output ending in "}\n\n" comes back ending
  // in "}".
  std::string json = FileBytes(out);
  while (!json.empty() && json.back() == '\n') json.pop_back();
  return json;
}

}  // namespace tolvar::test
