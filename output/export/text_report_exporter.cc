/*
 * Lays each report page's texts onto a character grid and joins the pages into one text. PageLines
 * turns a page into rows: ToCell rounds box edges to cells, WrapText breaks each text to its box's
 * width, and Grid places the lines, letting lines beyond a box fill only blank cells below it.
 * Render drops empty rows and the shared margin as the options say, then adds form feeds and CR
 * LF.
 */
#include "output/export/text_report_exporter.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/file_replacement.h"

namespace tolvar {
namespace {

constexpr double kColumnMm = 25.4 / 17.0;
constexpr double kLineMm = 25.4 / 6.0;

// Rounds to the nearest cell: a top at 30 mm with 25.4/6 mm lines is 30 / 4.233 = 7.09, row 7.
int ToCell(double mm, double cellMm) { return static_cast<int>(std::lround(mm / cellMm)); }

// The text's lines within `width` columns: paragraphs at its line breaks, wrapped at blanks;
// a word longer than the width is cut into pieces. A line that fits keeps its blanks.
QStringList WrapText(const QString& text, int width, bool wordWrap) {
  QString normalized = text;
  normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  normalized.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  QStringList lines;
  for (const QString& paragraph : normalized.split(QLatin1Char('\n'))) {
    if (paragraph.size() <= width || !wordWrap) {
      // A text cut at the box's edge says so with "…".
      lines << (paragraph.size() <= width ? paragraph
                                          : paragraph.left(std::max(0, width - 1)) + QStringLiteral("…"));
      continue;
    }
    QString line;
    // Runs of blanks vanish in a wrapped paragraph. Width 5 and "ab cdefghij" give "ab", then
    // "cdefg" as the first piece of the long word, then "hij".
    for (const QString& word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
      QString rest = word;
      while (!rest.isEmpty()) {
        if (line.isEmpty()) {
          line = rest.left(width);
          rest = rest.mid(width);
        } else if (line.size() + 1 + rest.size() <= width) {
          line += QLatin1Char(' ') + rest;
          rest.clear();
        } else {
          lines << line;
          line.clear();
          continue;
        }
        if (!rest.isEmpty()) {
          lines << line;
          line.clear();
        }
      }
    }
    // The last line of each paragraph is emitted even when empty, so a paragraph of blanks alone
    // still takes a row.
    lines << line;
  }
  return lines;
}

class Grid {
 public:
  // Puts `line` at (row, column). Blanks never hide a character already there; with
  // `onlyBlankCells` nothing already written is replaced.
  void put(int row, int column, const QString& line, bool onlyBlankCells) {
    if (row < 0) return;
    if (row >= static_cast<int>(rows_.size())) rows_.resize(static_cast<std::size_t>(row) + 1);
    QString& target = rows_[static_cast<std::size_t>(row)];
    for (int i = 0; i < line.size(); ++i) {
      const int at = column + i;
      if (at < 0) continue;
      // The row is padded with blanks up to the column before writing, so rows can be filled in
      // any order and at any column.
      if (target.size() <= at) target.append(QString(at + 1 - target.size(), QLatin1Char(' ')));
      const QChar c = line.at(i);
      if (c == QLatin1Char(' ')) continue;
      if (onlyBlankCells && target.at(at) != QLatin1Char(' ')) continue;
      target[at] = c;
    }
  }
  // True when columns [from, to) of the row hold only blanks; rows never written count as blank.
  bool blank(int row, int from, int to) const {
    if (row < 0 || row >= static_cast<int>(rows_.size())) return true;
    const QString& line = rows_[static_cast<std::size_t>(row)];
    for (int at = std::max(from, 0); at < std::min(to, static_cast<int>(line.size())); ++at) {
      if (line.at(at) != QLatin1Char(' ')) return false;
    }
    return true;
  }
  std::vector<QString>& rows() { return rows_; }

 private:
  std::vector<QString> rows_;
};

std::vector<QString> PageLines(const ReportPage& page, double columnMm, double lineMm) {
  Grid grid;
  for (const PageText& text : page.texts) {
    const int left = ToCell(text.box.left(), columnMm);
    // Width and height are at least one cell, so a box narrower or shorter than half a cell still
    // shows one character or line.
    const int width = std::max(1, ToCell(text.box.right(), columnMm) - left);
    const int top = ToCell(text.box.top(), lineMm);
    const int boxLines = std::max(1, ToCell(text.box.bottom(), lineMm) - top);
    // A taller box keeps all of its text, so its lines are wrapped to the grid's width even
    // when the layout broke them already (for its proportional font).
    const QStringList lines = WrapText(text.text, width, text.wordWrap || boxLines > 1);
    for (int i = 0; i < lines.size(); ++i) {
      if (boxLines == 1 && i > 0) break;
      const bool below = i >= boxLines;
      // Once a row under the box has anything in the text's columns, the rest of its lines are
      // dropped.
      if (below && !grid.blank(top + i, left, left + width)) break;
      const QString& line = lines.at(i);
      int column = left;
      if (text.alignment & Qt::AlignRight) {
        column = left + width - static_cast<int>(line.size());
      } else if (text.alignment & Qt::AlignHCenter) {
        // Integer division puts the odd blank on the right: width 10 and a line of 3 give column
        // left + 3.
        column = left + (width - static_cast<int>(line.size())) / 2;
      }
      grid.put(top + i, column, line, below);
    }
  }
  std::vector<QString> lines = std::move(grid.rows());
  for (QString& line : lines) {
    while (!line.isEmpty() && line.back() == QLatin1Char(' ')) line.chop(1);
  }
  return lines;
}

int LeadingBlanks(const QString& line) {
  int count = 0;
  while (count < line.size() && line.at(count) == QLatin1Char(' ')) ++count;
  return count;
}

}  // namespace

const ReportFormat& TextReportExporter::Format() const { return *FindReportFormat("txt"); }

QString TextReportExporter::Render(const PreparedReport& report, const TextReportOptions& options,
                                   const WriteProgress& progress) {
  // Scales are floored at 0.01 so zero or negative settings cannot divide by zero; scale 2 halves
  // the cell and doubles the columns.
  const double columnMm = kColumnMm / std::max(options.scaleX, 0.01);
  const double lineMm = kLineMm / std::max(options.scaleY, 0.01);
  const int total = static_cast<int>(report.pages.size());

  std::vector<std::vector<QString>> pages;
  pages.reserve(report.pages.size());
  int indent = -1;  // blanks that every written line of the document begins with
  for (const ReportPage& page : report.pages) {
    std::vector<QString> lines = PageLines(page, columnMm, lineMm);
    if (!options.emptyLines) {
      lines.erase(std::remove_if(lines.begin(), lines.end(),
                                 [](const QString& line) { return line.isEmpty(); }),
                  lines.end());
    }
    for (const QString& line : lines) {
      if (line.isEmpty()) continue;
      const int blanks = LeadingBlanks(line);
      indent = indent < 0 ? blanks : std::min(indent, blanks);
    }
    pages.push_back(std::move(lines));
  }
  // The indent is still -1 when no page has a written line. Cutting the same blanks from every
  // line of every page keeps the texts' columns relative to each other.
  if (options.leadingSpaces || indent < 0) indent = 0;

  QString text;
  for (int index = 0; index < total; ++index) {
    // The form feed comes before each page but the first, and every line, the last included, ends
    // in CR LF.
    if (index > 0 && options.pageBreaks) text += QLatin1Char('\f');
    for (const QString& line : pages[static_cast<std::size_t>(index)]) {
      text += line.mid(indent);
      text += QStringLiteral("\r\n");
    }
    if (progress) progress(index + 1, total);
  }
  return text;
}

void TextReportExporter::Write(const PreparedReport& report, const std::filesystem::path& target,
                               const WriteProgress& progress) {
  const QByteArray content = Render(report, options_, progress).toUtf8();
  ReplaceFileContent(target, std::string_view(content.constData(), static_cast<std::size_t>(content.size())));
}

}  // namespace tolvar
