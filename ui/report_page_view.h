// One page of a prepared report on the screen, at a zoom, with some of its texts highlighted
// (the hits of find).
#ifndef TOLVAR_UI_REPORT_PAGE_VIEW_H_
#define TOLVAR_UI_REPORT_PAGE_VIEW_H_

#include <QWidget>

#include <vector>

#include "output/report/prepared_report.h"

namespace tolvar {

class ReportPageView : public QWidget {
  Q_OBJECT

 public:
  explicit ReportPageView(QWidget* parent = nullptr);

  // `page` must outlive its showing; nullptr shows nothing.
  void setPage(const ReportPage* page, QSizeF paperSize);
  // Screen pixels per millimetre at zoom 1: the paper's real size.
  double pixelsPerMillimetre() const;
  void setZoom(double zoom);
  // Texts of the page to highlight, by index; `current` is drawn stronger (-1: none).
  void setHighlights(std::vector<int> texts, int current);

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const ReportPage* page_ = nullptr;
  QSizeF paperSize_{220, 297};
  double zoom_ = 1.0;
  std::vector<int> highlights_;
  int current_ = -1;
};

}  // namespace tolvar

#endif  // TOLVAR_UI_REPORT_PAGE_VIEW_H_
