// The report preview's icons that the style has no standard icon for, drawn in the window text
// colour at every usual size, with a greyed form for disabled buttons.
#ifndef TOLVAR_UI_PREVIEW_GLYPHS_H_
#define TOLVAR_UI_PREVIEW_GLYPHS_H_

#include <QIcon>
#include <QPalette>

namespace tolvar {

enum class Glyph { kPrint, kZoomIn, kZoomOut, kFitWidth, kFitPage, kPageSetup, kExport };

QIcon GlyphIcon(Glyph glyph, const QPalette& palette);

}  // namespace tolvar

#endif  // TOLVAR_UI_PREVIEW_GLYPHS_H_
