// tolvar_window_tour --out DIR --fiyat LIST --kki LIST: opens the program's window as `tolvar`
// does, fills the boxes, starts the calculation with the button, and saves screenshots of the
// whole screen: the window at start, the completion message, the detail page (and a cut drug
// name's tool tip), the firm page, the Depolar page and the invoice command's warehouse choice.
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDir>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <cstdio>

#include "app/program_window_services.h"
#include "core/settings.h"
#include "ui/application_setup.h"
#include "ui/file_box.h"
#include "ui/loss_grid.h"
#include "ui/main_window.h"
#include "ui/msg_dlg.h"

namespace {

QString OptionValue(const QStringList& arguments, const QString& name) {
  const qsizetype at = arguments.indexOf(name);
  return at >= 0 && at + 1 < arguments.size() ? arguments[at + 1] : QString();
}

void Settle() {
  for (int i = 0; i < 10; ++i) {
    QApplication::processEvents();
    QTest::qWait(30);
  }
}

// One of the window's controls, by its object name.
template <typename T>
T* Control(const QWidget& window, const char* name) {
  return window.findChild<T*>(QLatin1String(name));
}

bool Shoot(const QString& file) {
  Settle();
  const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
  const bool saved = shot.save(file);
  std::printf("%s %s\n", saved ? "saved" : "FAILED", qPrintable(file));
  return saved;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  tolvar::SetUpApplication();
  const QStringList arguments = QApplication::arguments();
  const QDir out(OptionValue(arguments, QStringLiteral("--out")));
  const QString priceCut = OptionValue(arguments, QStringLiteral("--fiyat"));
  const QString kki = OptionValue(arguments, QStringLiteral("--kki"));
  if (out.path().isEmpty() || priceCut.isEmpty() || kki.isEmpty()) {
    std::fprintf(stderr, "usage: tolvar_window_tour --out DIR --fiyat LIST --kki LIST\n");
    return 1;
  }

  const tolvar::Settings settings = tolvar::Settings::FromEnvironment();
  tolvar::MainWindow window(settings, tolvar::ProgramWindowServices(settings));
  window.ShowCentred();
  if (!QTest::qWaitForWindowExposed(&window)) return 1;
  bool ok = Shoot(out.filePath(QStringLiteral("1-start.png")));

  Control<QLineEdit>(window, "registryNumberEdit")->setText(QStringLiteral("3400123456"));
  Control<QLineEdit>(window, "warehouseEdit")->setText(QStringLiteral("Merkez Ecza Deposu"));
  Control<tolvar::FileBox>(window, "priceCutListBox")->setText(priceCut);
  Control<tolvar::FileBox>(window, "kkiListBox")->setText(kki);

  // The completion message: photographed, then answered with its button.
  QTimer answer;
  answer.setInterval(20);
  QObject::connect(&answer, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<tolvar::MsgDlg*>(QApplication::activeModalWidget());
    if (dialog == nullptr || !dialog->isVisible()) return;
    answer.stop();
    ok = Shoot(out.filePath(QStringLiteral("2-message.png"))) && ok;
    if (!dialog->buttons().empty()) dialog->buttons().front()->click();
  });
  answer.start();
  QTest::mouseClick(Control<QPushButton>(window, "calculateButton"), Qt::LeftButton);

  ok = Shoot(out.filePath(QStringLiteral("3-detail-page.png"))) && ok;
  // The mouse resting on the first drug name that its column cuts: the whole name as a tool tip.
  const tolvar::LossGrid* detailGrid = Control<tolvar::LossGrid>(window, "detailGrid");
  QTableView* detail = detailGrid->view();
  for (int row = 0; row < detail->model()->rowCount(); ++row) {
    const QModelIndex name = detail->model()->index(row, 3);
    if (detailGrid->CutText(name).isEmpty()) continue;
    detail->scrollTo(name);
    Settle();
    const QPoint at = detail->visualRect(name).center();
    QTest::mouseMove(detail->viewport(), at);
    QHelpEvent help(QEvent::ToolTip, at, detail->viewport()->mapToGlobal(at));
    QApplication::sendEvent(detail->viewport(), &help);
    ok = Shoot(out.filePath(QStringLiteral("3-detail-tool-tip.png"))) && ok;
    break;
  }
  // The header's menu of the columns, opened by a right click; "Liste Deposu" ticked in it.
  QHeaderView* header = detail->horizontalHeader();
  const QPoint onHeader = header->viewport()->rect().center();
  QContextMenuEvent rightClick(QContextMenuEvent::Mouse, onHeader,
                               header->viewport()->mapToGlobal(onHeader));
  QApplication::sendEvent(header->viewport(), &rightClick);
  if (auto* menu = detailGrid->findChild<QMenu*>(QStringLiteral("columnMenu"))) {
    ok = Shoot(out.filePath(QStringLiteral("3-column-menu.png"))) && ok;
    const QList<QAction*> actions = menu->actions();
    if (!actions.isEmpty()) actions.back()->trigger();
    menu->close();
    ok = Shoot(out.filePath(QStringLiteral("3-detail-list-warehouse.png"))) && ok;
  } else {
    std::printf("FAILED no column menu\n");
    ok = false;
  }
  Control<QTabWidget>(window, "pages")->setCurrentIndex(0);
  ok = Shoot(out.filePath(QStringLiteral("4-firm-page.png"))) && ok;
  Control<QTabWidget>(window, "pages")->setCurrentIndex(2);
  ok = Shoot(out.filePath(QStringLiteral("5-warehouses-page.png"))) && ok;

  // The invoice command's question: photographed, then cancelled.
  QTimer choice;
  choice.setInterval(20);
  QObject::connect(&choice, &QTimer::timeout, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    if (dialog == nullptr || dialog->objectName() != QLatin1String("warehouseChoiceDialog")) {
      return;
    }
    choice.stop();
    ok = Shoot(out.filePath(QStringLiteral("6-warehouse-choice.png"))) && ok;
    static_cast<QDialog*>(dialog)->reject();
  });
  choice.start();
  QTest::mouseClick(Control<QPushButton>(window, "invoiceButton"), Qt::LeftButton);
  window.close();
  return ok ? 0 : 1;
}
