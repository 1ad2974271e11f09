// The report preview's printing: the print and page setup dialogs and what they keep of the
// paper.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>

#include "output/report/report_renderer.h"
#include "ui/error_report.h"
#include "ui/report_preview_dialog.h"

namespace tolvar {
namespace {

// Qt's own print and page setup dialogs (drawn with widgets, where the system has no dialog of
// its own) list only the standard paper sizes: a size outside the list, like the report's
// 220 × 297 mm, shows and comes back as their first entry, Letter. This watch notes whether the
// user changed the paper in such a dialog (or in the printer properties it opens); only then
// does the dialog's page size count.
class PaperChoiceWatch : public QObject {
 public:
  explicit PaperChoiceWatch(QDialog* dialog) : QObject(dialog), dialog_(dialog) {
    // The printer properties are a dialog of their own, made when the user first asks.
    qApp->installEventFilter(this);
    Watch(dialog);
  }

  bool chosen() const { return chosen_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
      for (auto* widget = static_cast<QWidget*>(watched); widget != nullptr;
           widget = widget->parentWidget()) {
        if (widget == dialog_) {
          Watch(static_cast<QWidget*>(watched));
          break;
        }
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  void Watch(QWidget* dialog) {
    const auto choose = [this] { chosen_ = true; };
    for (auto* size : dialog->findChildren<QComboBox*>(QStringLiteral("pageSizeCombo"))) {
      if (watched_.contains(size)) continue;
      watched_.append(size);
      connect(size, &QComboBox::activated, this, choose);
    }
    for (const QString& name : {QStringLiteral("portrait"), QStringLiteral("landscape")}) {
      for (auto* button : dialog->findChildren<QAbstractButton*>(name)) {
        if (watched_.contains(button)) continue;
        watched_.append(button);
        connect(button, &QAbstractButton::clicked, this, choose);
      }
    }
    for (const QString& name : {QStringLiteral("pageWidth"), QStringLiteral("pageHeight")}) {
      for (auto* length : dialog->findChildren<QDoubleSpinBox*>(name)) {
        if (watched_.contains(length)) continue;
        watched_.append(length);
        // Typed or stepped by the user; the dialog's own updates come while it has no focus.
        connect(length, &QDoubleSpinBox::valueChanged, this, [this, length] {
          if (length->hasFocus()) chosen_ = true;
        });
      }
    }
  }

  QDialog* dialog_;
  bool chosen_ = false;
  QList<QObject*> watched_;
};

#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
// The system's own print dialogs, which show the printer's paper as it is.
constexpr bool kSystemPrintDialogs = true;
#else
constexpr bool kSystemPrintDialogs = false;
#endif

}  // namespace

bool ReportPreviewDialog::PrintTo(QPrinter& printer) {
  printer.setFullPage(true);
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  int from = printer.fromPage();
  int to = printer.toPage();
  if (from <= 0 || to <= 0) {
    from = 1;
    to = pageCount();
  }
  from = std::max(from, 1);
  to = std::min(to, pageCount());
  const double pixelsPerMillimetre = printer.resolution() / 25.4;
  const QRectF paper(QPointF(0, 0), report_.pageSize * pixelsPerMillimetre);
  for (int page = from; page <= to; ++page) {
    if (page > from) printer.newPage();
    PaintReportPage(painter, report_.pages[static_cast<std::size_t>(page - 1)], report_.pageSize,
                    paper);
  }
  return painter.end();
}

void ReportPreviewDialog::KeepPaper(bool chosenInDialog) {
  if (chosenInDialog || kSystemPrintDialogs) {
    paper_ = printer_->pageLayout();
  } else {
    printer_->setPageLayout(paper_);
  }
}

void ReportPreviewDialog::Print() {
  printer_->setPageLayout(paper_);
  QPrintDialog dialog(printer_.get(), this);
  dialog.setWindowTitle(QStringLiteral("Yazdır"));
  dialog.setMinMax(1, std::max(1, pageCount()));
  const auto* watch = new PaperChoiceWatch(&dialog);
  if (dialog.exec() != QDialog::Accepted) {
    printer_->setPageLayout(paper_);
    return;
  }
  KeepPaper(watch->chosen());
  if (!PrintTo(*printer_)) {
    QMessageBox::critical(this, ApplicationTitle(),
                          QStringLiteral("Yazıcı başlatılamadı: %1").arg(printer_->printerName()));
  }
}

void ReportPreviewDialog::PageSetup() {
  printer_->setPageLayout(paper_);
  QPageSetupDialog dialog(printer_.get(), this);
  dialog.setWindowTitle(QStringLiteral("Sayfa ayarları"));
  const auto* watch = new PaperChoiceWatch(&dialog);
  if (dialog.exec() == QDialog::Accepted) {
    KeepPaper(watch->chosen());
  } else {
    printer_->setPageLayout(paper_);
  }
}

}  // namespace tolvar
