// The window's speed:
//  - BM_WindowShown: from the start of a fresh process (the program's own start-up: application
//    object, number formats, fonts, the window with its grids) until the window is shown on the
//    screen; run on the offscreen platform, or under Xvfb with QT_QPA_PLATFORM=xcb.
//  - BM_RunHeadless / BM_RunFromWindow: the calculation on generated lists of 200,000 lines
//    (half in each list) without a window, and started with the window's button until the
//    completion message is answered, the detail grid filled. max_repaint_gap_ms is the longest
//    time the window went without painting its progress bars during the run.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "app/program_window_services.h"
#include "bench/bench_fixture.h"
#include "core/calculation.h"
#include "pharmacydb/pharmacy_database.h"
#include "store/embedded_reference_data.h"
#include "store/embedded_store.h"
#include "ui/application_setup.h"
#include "ui/file_box.h"
#include "ui/loss_grid.h"
#include "ui/main_window.h"
#include "ui/msg_dlg.h"

namespace tolvar {
namespace {

const std::filesystem::path kRoot = std::filesystem::temp_directory_path() /
                                    ("tolvar-bench-window-" + std::to_string(::getpid()));
std::string gProgram;

// A working folder, a pharmacy database (embedded engine) and the two lists.
struct Pharmacy {
  Settings settings;
  std::string priceCut;
  std::string kki;
  std::string error;

  explicit Pharmacy(int lines) {
    try {
      settings = bench::MakeBenchPharmacy(kRoot);
    } catch (const std::exception& e) {
      error = e.what();
    }
    const bench::GeneratedLists lists = bench::MakeGeneratedLists(kRoot, lines);
    priceCut = lists.priceCut.string();
    kki = lists.kki.string();
  }
};

void BM_WindowShown(benchmark::State& state) {
  // The window reads the pharmacy database as it is shown: the child gets the bench's own, or
  // it would stop at the error message about a missing one.
  try {
    const Settings settings = bench::MakeBenchPharmacy(kRoot);
    ::setenv("TOLVAR_DATABASE", settings.database.c_str(), 1);
    ::setenv("TOLVAR_WORKDIR", settings.workDir.c_str(), 1);
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
      ::execl(gProgram.c_str(), gProgram.c_str(), "--show-window-and-exit", nullptr);
      ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the window was not shown");
      return;
    }
    state.SetIterationTime(took.count());
  }
}
BENCHMARK(BM_WindowShown)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

struct Quiet : PassProgress, CalculationMessages {
  void SetMaximum(int) override {}
  void SetPosition(int) override {}
  void ProcessEvents() override {}
  void Warning(std::string_view) override {}
  bool AskYesNo(std::string_view) override { return true; }
};

struct Boxes : CalculationView {
  std::string priceCut, kki;
  Quiet* quiet = nullptr;
  std::string PriceCutListText() const override { return priceCut; }
  std::string KkiListText() const override { return kki; }
  std::string RegistryNumber() const override { return "3400123456"; }
  std::string WarehouseName() const override { return "Merkez Depo"; }
  PassProgress& PriceCutProgress() override { return *quiet; }
  PassProgress& KkiProgress() override { return *quiet; }
};

void BM_RunHeadless(benchmark::State& state) {
  Pharmacy pharmacy(static_cast<int>(state.range(0)));
  if (!pharmacy.error.empty()) return state.SkipWithError(pharmacy.error.c_str());
  Quiet quiet;
  Boxes boxes;
  boxes.quiet = &quiet;
  boxes.priceCut = pharmacy.priceCut;
  boxes.kki = pharmacy.kki;
  PharmacyDatabase source(pharmacy.settings);
  EmbeddedReferenceData data(EmbeddedStore());
  for (auto _ : state) {
    LossTables tables;
    PharmacyInfo info;
    Calculation calculation(tables, info, WorkingFiles(pharmacy.settings.workDir), source, data,
                            quiet, boxes);
    calculation.Run();
    state.counters["detail_rows"] = tables.memStokZarar.RecordCount();
  }
}
BENCHMARK(BM_RunHeadless)->Arg(200000)->Iterations(3)->Unit(benchmark::kMillisecond);

// Notes when the progress bars paint.
class PaintClock : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      const qint64 now = clock.elapsed();
      if (last >= 0) maxGap = std::max(maxGap, now - last);
      last = now;
    }
    return QObject::eventFilter(watched, event);
  }
  QElapsedTimer clock;
  qint64 last = -1;
  qint64 maxGap = 0;
};

// One of the window's controls, by its object name.
template <typename T>
T* Control(const QWidget& window, const char* name) {
  return window.findChild<T*>(QLatin1String(name));
}

void BM_RunFromWindow(benchmark::State& state) {
  Pharmacy pharmacy(static_cast<int>(state.range(0)));
  if (!pharmacy.error.empty()) return state.SkipWithError(pharmacy.error.c_str());
  MainWindow window(pharmacy.settings, ProgramWindowServices(pharmacy.settings));
  window.ShowCentred();
  if (!QTest::qWaitForWindowExposed(&window)) return state.SkipWithError("window not shown");
  Control<QLineEdit>(window, "registryNumberEdit")->setText(QStringLiteral("3400123456"));
  Control<QLineEdit>(window, "warehouseEdit")->setText(QStringLiteral("Merkez Depo"));
  Control<FileBox>(window, "priceCutListBox")->setText(QString::fromStdString(pharmacy.priceCut));
  Control<FileBox>(window, "kkiListBox")->setText(QString::fromStdString(pharmacy.kki));

  // The completion message is answered as soon as it shows.
  QTimer answer;
  answer.setInterval(1);
  QObject::connect(&answer, &QTimer::timeout, [] {
    auto* dialog = qobject_cast<MsgDlg*>(QApplication::activeModalWidget());
    if (dialog != nullptr && dialog->isVisible()) dialog->buttons().front()->click();
  });
  answer.start();
  PaintClock paints;
  Control<QProgressBar>(window, "priceCutProgress")->installEventFilter(&paints);
  Control<QProgressBar>(window, "kkiProgress")->installEventFilter(&paints);
  for (auto _ : state) {
    paints.clock.start();
    paints.last = -1;
    paints.maxGap = 0;
    window.Calculate();
    QApplication::processEvents();
    state.counters["detail_rows"] = Control<LossGrid>(window, "detailGrid")->model()->rowCount();
    state.counters["max_repaint_gap_ms"] = static_cast<double>(paints.maxGap);
  }
}
BENCHMARK(BM_RunFromWindow)->Arg(200000)->Iterations(3)->Unit(benchmark::kMillisecond);

// The child of BM_WindowShown: the program's start-up until the window is on the screen.
int ShowWindowAndExit(int argc, char** argv) {
  QApplication application(argc, argv);
  SetUpApplication();
  const Settings settings = Settings::FromEnvironment();
  MainWindow window(settings, ProgramWindowServices(settings));
  window.ShowCentred();
  return QTest::qWaitForWindowExposed(&window) ? 0 : 1;
}

}  // namespace
}  // namespace tolvar

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  tolvar::gProgram = argv[0];
  if (argc > 1 && std::string(argv[1]) == "--show-window-and-exit") {
    return tolvar::ShowWindowAndExit(argc, argv);
  }
  QApplication application(argc, argv);
  tolvar::SetUpApplication();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ignored;
  std::filesystem::remove_all(tolvar::kRoot, ignored);
  return 0;
}
