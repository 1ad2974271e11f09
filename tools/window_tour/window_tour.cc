// tolvar_window_tour --out DIR --fiyat LIST --kki LIST: opens the program's window as `tolvar`
// does, fills the boxes, starts the calculation with the button, and saves screenshots of the
// whole screen: the window at start, the completion message, the detail page (and a cut drug
// name's tool tip) and the firm page.
#include <QApplication>
#include <QDir>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <cstdio>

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

  tolvar::MainWindow window(tolvar::Settings::FromEnvironment());
  window.ShowCentred();
  if (!QTest::qWaitForWindowExposed(&window)) return 1;
  bool ok = Shoot(out.filePath(QStringLiteral("1-start.png")));

  window.edtSicilNo->setText(QStringLiteral("3400123456"));
  window.edtDepo->setText(QStringLiteral("Merkez Ecza Deposu"));
  window.fedt_FiyatDusen->setText(priceCut);
  window.fedt_KKIArtan->setText(kki);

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
  QTest::mouseClick(window.btnHesapla, Qt::LeftButton);

  ok = Shoot(out.filePath(QStringLiteral("3-detail-page.png"))) && ok;
  // The mouse resting on the first drug name that its column cuts: the whole name as a tool tip.
  QTableView* detail = window.grdStokZarar->view();
  for (int row = 0; row < detail->model()->rowCount(); ++row) {
    const QModelIndex name = detail->model()->index(row, 3);
    if (window.grdStokZarar->cutText(name).isEmpty()) continue;
    detail->scrollTo(name);
    Settle();
    const QPoint at = detail->visualRect(name).center();
    QTest::mouseMove(detail->viewport(), at);
    QHelpEvent help(QEvent::ToolTip, at, detail->viewport()->mapToGlobal(at));
    QApplication::sendEvent(detail->viewport(), &help);
    ok = Shoot(out.filePath(QStringLiteral("3-detail-tool-tip.png"))) && ok;
    break;
  }
  window.PageControl1->setCurrentIndex(0);
  ok = Shoot(out.filePath(QStringLiteral("4-firm-page.png"))) && ok;
  window.close();
  return ok ? 0 : 1;
}
