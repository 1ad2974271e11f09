#include "output/report/turkish_fonts.h"

#include <QFont>
#include <QFontInfo>
#include <QHash>
#include <QPainterPath>
#include <QRawFont>

#include <cmath>
#include <mutex>

namespace tolvar {
namespace {

const QStringList& Fallbacks() {
  static const QStringList fallbacks = {QStringLiteral("Liberation Sans"),
                                        QStringLiteral("DejaVu Sans")};
  return fallbacks;
}

// The outline of `text`'s only glyph in `font`; empty when the font maps it to no glyph.
QRectF GlyphBounds(const QRawFont& font, const QString& text) {
  const QList<quint32> glyphs = font.glyphIndexesForString(text);
  if (glyphs.size() != 1 || glyphs.front() == 0) return {};
  return font.pathForGlyph(glyphs.front()).boundingRect();
}

// `family` at a large size, or an invalid font when the system gives a stand-in for it.
QRawFont RawFont(const QString& family, bool bold) {
  QFont font(family);
  font.setPixelSize(64);
  font.setBold(bold);
  font.setStyleStrategy(QFont::NoFontMerging);
  if (QFontInfo(font).family().compare(family, Qt::CaseInsensitive) != 0) return QRawFont();
  return QRawFont::fromFont(font);
}

double Advance(const QRawFont& font, const QString& text) {
  const QList<quint32> glyphs = font.glyphIndexesForString(text);
  double width = 0;
  for (const QPointF& advance : font.advancesForGlyphIndexes(glyphs)) width += advance.x();
  return width;
}

std::mutex cacheMutex;

}  // namespace

QString TurkishLetters() { return QStringLiteral("İıŞşĞğÇçÖöÜü"); }

bool DrawsTurkishLetters(const QString& family, bool bold) {
  const QRawFont raw = RawFont(family, bold);
  if (!raw.isValid()) return false;
  for (const QChar letter : TurkishLetters()) {
    if (GlyphBounds(raw, QString(letter)).isEmpty()) return false;
  }
  // The dotted capital is the dotless one with a dot: the same body and the same advance, and a
  // top above it (y grows downward). A stand-in glyph of another letter's shape leaves a gap.
  const QRectF dotted = GlyphBounds(raw, QStringLiteral("İ"));
  const QRectF plain = GlyphBounds(raw, QStringLiteral("I"));
  if (plain.isEmpty() || dotted.top() >= plain.top() - 1.0) return false;
  if (std::abs(dotted.width() - plain.width()) > 0.15 * plain.width() + 1.0) return false;
  return std::abs(Advance(raw, QStringLiteral("İ")) - Advance(raw, QStringLiteral("I"))) <= 1.0;
}

bool HasRealBold(const QString& family) {
  const QRawFont regular = RawFont(family, false);
  const QRawFont bold = RawFont(family, true);
  if (!regular.isValid() || !bold.isValid()) return false;
  const QString sample = QStringLiteral("Stok Zararı ") + TurkishLetters();
  return Advance(bold, sample) > 1.02 * Advance(regular, sample);
}

QString FamilyWithTurkishLetters(const QStringList& candidates) {
  const std::lock_guard<std::mutex> lock(cacheMutex);
  static QHash<QStringList, QString> chosen;
  if (const auto found = chosen.constFind(candidates); found != chosen.constEnd()) {
    return *found;
  }
  QString family = candidates.isEmpty() ? QString() : candidates.back();
  for (const QString& candidate : candidates) {
    if (DrawsTurkishLetters(candidate) && DrawsTurkishLetters(candidate, true) &&
        HasRealBold(candidate)) {
      family = candidate;
      break;
    }
  }
  chosen.insert(candidates, family);
  return family;
}

QString TurkishCapableFamily(const QString& family) {
  return FamilyWithTurkishLetters(QStringList{family} + Fallbacks());
}

}  // namespace tolvar
