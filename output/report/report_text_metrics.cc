#include "output/report/report_text_metrics.h"

#include <QFontMetricsF>
#include <QImage>

#include "output/report/turkish_fonts.h"

namespace tolvar {
namespace {

// Fonts are measured at ten times their size on a 72-per-inch device, where a point is a
// pixel, and scaled back: fine enough to place text to a hundredth of a millimetre.
constexpr double kScale = 10.0;
constexpr double kMillimetresPerPoint = 25.4 / 72.0;

const QImage& MeasuringDevice() {
  static const QImage device = [] {
    QImage image(1, 1, QImage::Format_RGB32);
    image.setDotsPerMeterX(2835);  // 72 per inch
    image.setDotsPerMeterY(2835);
    return image;
  }();
  return device;
}

}  // namespace

QFont ReportFont(const PageFont& font, double pointSize) {
  QFont result(TurkishCapableFamily(font.family));
  result.setPointSizeF(pointSize);
  result.setBold(font.bold);
  result.setHintingPreference(QFont::PreferNoHinting);
  result.setKerning(false);
  return result;
}

struct ReportTextMetrics::Impl {
  explicit Impl(const QFont& font) : metrics(font, &MeasuringDevice()) {}
  QFontMetricsF metrics;
};

ReportTextMetrics::ReportTextMetrics(const PageFont& font)
    : impl_(std::make_unique<Impl>(ReportFont(font, font.pointSize * kScale))) {
  ascent_ = impl_->metrics.ascent() / kScale * kMillimetresPerPoint;
  height_ = (impl_->metrics.ascent() + impl_->metrics.descent()) / kScale * kMillimetresPerPoint;
}

ReportTextMetrics::~ReportTextMetrics() = default;

double ReportTextMetrics::Width(const QString& text) const {
  return impl_->metrics.horizontalAdvance(text) / kScale * kMillimetresPerPoint;
}

QStringList ReportTextMetrics::Wrap(const QString& text, double width, int maxLines,
                                    bool* cut) const {
  QStringList lines;
  if (maxLines <= 0) {
    if (cut != nullptr) *cut = !text.trimmed().isEmpty();
    return lines;
  }
  // The box is full with text left over: its last line says so with "…", shortened to make
  // room for it.
  const auto cutHere = [&] {
    if (cut != nullptr) *cut = true;
    QString& last = lines.last();
    const QString mark = QStringLiteral("…");
    while (!last.isEmpty() && Width(last + mark) > width) last.chop(1);
    while (last.endsWith(u' ')) last.chop(1);
    last += mark;
    return lines;
  };
  const QStringList paragraphs = text.split(u'\n');
  for (qsizetype p = 0; p < paragraphs.size(); ++p) {
    const QString& paragraph = paragraphs[p];
    const auto restIsBlank = [&](qsizetype from) {
      if (!paragraph.mid(from).trimmed().isEmpty()) return false;
      for (qsizetype q = p + 1; q < paragraphs.size(); ++q) {
        if (!paragraphs[q].trimmed().isEmpty()) return false;
      }
      return true;
    };
    if (Width(paragraph) <= width) {
      lines.append(paragraph);
      if (lines.size() >= maxLines) return restIsBlank(paragraph.size()) ? lines : cutHere();
      continue;
    }
    qsizetype start = 0;
    while (start < paragraph.size()) {
      // The longest run from `start` that fits, ending before a blank.
      qsizetype breakAt = -1;
      qsizetype next = -1;
      for (qsizetype blank = paragraph.indexOf(u' ', start + 1); blank >= 0;
           blank = paragraph.indexOf(u' ', blank + 1)) {
        if (Width(paragraph.mid(start, blank - start)) > width) break;
        breakAt = blank;
      }
      if (Width(paragraph.mid(start)) <= width) {
        breakAt = paragraph.size();
      }
      if (breakAt > start) {
        next = breakAt;
        while (next < paragraph.size() && paragraph[next] == u' ') ++next;
      } else {
        // A word wider than the box: as many characters as fit, at least one.
        breakAt = start + 1;
        while (breakAt < paragraph.size() &&
               Width(paragraph.mid(start, breakAt + 1 - start)) <= width) {
          ++breakAt;
        }
        next = breakAt;
      }
      lines.append(paragraph.mid(start, breakAt - start));
      if (lines.size() >= maxLines) return restIsBlank(next) ? lines : cutHere();
      start = next;
    }
  }
  return lines;
}

}  // namespace tolvar
