/*
 * Parses an XML report template into a ReportTemplate and checks every element, attribute and
 * field reference against the data set's FieldDefs. The first problem throws ReportTemplateError
 * carrying the source name and line number. TemplateParser makes one pass over a QXmlStreamReader:
 * Parse finds the root, and ReadReport hands each child to ReadPage, ReadFont, ReadTextStyle or
 * ReadBand. Each handler consumes its element through its own end tag, which lets the NextChild
 * loops stay in step. Fonts are collected as they are read, so a text can only name a font
 * declared before it. Text contents are split into literal and bracketed expression segments.
 */
#include "output/report/report_template_reader.h"

#include <QFile>
#include <QLocale>
#include <QSet>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>

#include "output/qt_path.h"
#include "output/unicode_text.h"

namespace tolvar {

// The message is stored in Windows-1254 through ToCp1254. A line of 0 stands for a problem found
// while opening or reading the file, not in its content.
ReportTemplateError::ReportTemplateError(ErrorKind kind, const QString& message, int line)
    : Error(kind, ToCp1254(message)), line_(line) {}

namespace {

// Bounds the absolute value of every number read through Attributes::Number.
constexpr int kLargestNumber = 10000;

class TemplateParser {
 public:
  // Only a reference to `fields` is kept, so the vector must outlive the parser.
  // ReadReportTemplate uses the parser within a single call.
  TemplateParser(const QByteArray& content, const QString& source,
                 const std::vector<FieldDef>& fields)
      : xml_(content), source_(source), fields_(fields) {}

  // ReadReport consumes the root element through its end tag, so any later start element at the
  // top level is a second root and fails there. XML errors are checked before the missing-root
  // case, so a broken document reports the XML error.
  ReportTemplate Parse() {
    while (!xml_.atEnd()) {
      xml_.readNext();
      if (xml_.isStartElement()) {
        if (xml_.name() != u"report") Fail(QStringLiteral("kök öğe <report> olmalı"));
        ReadReport();
      }
    }
    if (xml_.hasError()) FailXml();
    if (!sawReport_) Fail(QStringLiteral("<report> öğesi yok"));
    return std::move(template_);
  }

 private:
  // The attributes of the current element; Done() rejects any that were not asked for.
  class Attributes {
   public:
    // The attributes are copied when the object is constructed, so it must be built while the
    // reader still stands on the element's start tag, before any NextChild moves it on.
    explicit Attributes(TemplateParser& parser)
        : parser_(parser), attributes_(parser.xml_.attributes()) {}

    bool Has(const QString& name) const { return attributes_.hasAttribute(name); }

    // A missing attribute fails. A present one is recorded as used, so Done accepts it.
    QString Text(const QString& name) {
      if (!Has(name)) {
        parser_.Fail(QStringLiteral("<%1> öğesinde \"%2\" özniteliği eksik")
                         .arg(parser_.xml_.name().toString(), name));
      }
      used_.insert(name);
      return attributes_.value(name).toString();
    }
    // The fallback is returned only when the attribute is absent. A present attribute is still
    // validated and marked as used.
    QString Text(const QString& name, const QString& fallback) {
      return Has(name) ? Text(name) : fallback;
    }

    // Lengths and sizes: no paper is larger than kLargestNumber millimetres and no font larger
    // than kLargestNumber points, and the layout counts lines and pages in int from them.
    double Number(const QString& name, bool allowNegative = false) {
      const QString text = Text(name);
      bool ok = false;
      // The C locale makes "." the decimal separator whatever the user's locale.
      const double value = QLocale::c().toDouble(text, &ok);
      // NaN and infinity always fail. Negative values fail unless `allowNegative` is set, which
      // only ReadLine's width and height do.
      if (!ok || !std::isfinite(value) || (!allowNegative && value < 0)) {
        parser_.Fail(QStringLiteral("\"%1\" özniteliğinin değeri geçerli bir sayı değil: \"%2\"")
                         .arg(name, text));
      }
      // For example, "12000" fails, and so does "-12000" for a line extent that may be negative.
      if (std::fabs(value) > kLargestNumber) {
        parser_.Fail(QStringLiteral("\"%1\" özniteliğinin değeri çok büyük: \"%2\" (en çok %3)")
                         .arg(name, text)
                         .arg(kLargestNumber));
      }
      return value;
    }

    // Only the exact words "true" and "false" are accepted; "1" or "True" fail.
    bool Flag(const QString& name, bool fallback) {
      if (!Has(name)) return fallback;
      const QString text = Text(name);
      if (text == u"true") return true;
      if (text == u"false") return false;
      parser_.Fail(QStringLiteral("\"%1\" özniteliği true ya da false olmalı: \"%2\"")
                       .arg(name, text));
    }

    // Must come after every Text, Number and Flag call for the element. Any attribute not asked
    // for by then, such as a misspelt one, fails.
    void Done() {
      for (const QXmlStreamAttribute& attribute : attributes_) {
        const QString name = attribute.qualifiedName().toString();
        if (!used_.contains(name)) {
          parser_.Fail(QStringLiteral("<%1> öğesinde bilinmeyen öznitelik \"%2\"")
                           .arg(parser_.xml_.name().toString(), name));
        }
      }
    }

   private:
    TemplateParser& parser_;
    QXmlStreamAttributes attributes_;
    QSet<QString> used_;
  };

  // Reports the reader's current line, which after reading children can be past the element that
  // caused the problem.
  [[noreturn]] void Fail(const QString& problem) {
    FailAt(problem, static_cast<int>(xml_.lineNumber()));
  }
  // Used where the current line would mislead, such as a missing <page> found only at </report>,
  // or an expression error reported at its <text>'s line.
  [[noreturn]] void FailAt(const QString& problem, int line) {
    throw ReportTemplateError(
        ErrorKind::kDamaged, QStringLiteral("Rapor şablonu okunamadı: %1, satır %2: %3").arg(source_).arg(line).arg(
            problem),
        line);
  }
  [[noreturn]] void FailXml() {
    Fail(QStringLiteral("XML hatası: %1").arg(xml_.errorString()));
  }

  // Moves to the next child element of the current one; false at its end tag. Text between
  // elements must be blank.
  bool NextChild() {
    while (!xml_.atEnd()) {
      xml_.readNext();
      if (xml_.isStartElement()) return true;
      if (xml_.isEndElement()) return false;
      if (xml_.isCharacters() && !xml_.isWhitespace()) {
        Fail(QStringLiteral("öğeler arasında beklenmeyen metin"));
      }
    }
    // Running out of input before the end tag is an XML error, and it is reported here.
    if (xml_.hasError()) FailXml();
    return false;
  }

  // Consumes the element through its end tag, so the caller's NextChild loop continues with the
  // next sibling.
  void ExpectEmpty() {
    if (NextChild()) Fail(QStringLiteral("<%1> öğesi beklenmiyor").arg(xml_.name().toString()));
  }

  void ReadReport() {
    if (sawReport_) Fail(QStringLiteral("ikinci bir <report> öğesi"));
    sawReport_ = true;
    // Kept because the checks after the child loop run when the reader stands on the closing tag.
    const int reportLine = static_cast<int>(xml_.lineNumber());
    Attributes attributes(*this);
    // All four attributes are required, and name and dataset are read before Done so that they
    // count as used.
    if (attributes.Text(QStringLiteral("format")) != u"tolvar-report") {
      Fail(QStringLiteral("biçim \"tolvar-report\" olmalı"));
    }
    if (attributes.Text(QStringLiteral("version")) != u"1") {
      Fail(QStringLiteral("desteklenmeyen sürüm \"%1\"")
               .arg(attributes.Text(QStringLiteral("version"))));
    }
    template_.name = attributes.Text(QStringLiteral("name"));
    template_.dataSet = attributes.Text(QStringLiteral("dataset"));
    attributes.Done();

    bool sawPage = false;
    bool sawStyle = false;
    // <font> and <band> may repeat, while <page> and <text-style> may each appear only once.
    // Unknown elements fail.
    while (NextChild()) {
      const auto name = xml_.name();
      if (name == u"page") {
        if (sawPage) Fail(QStringLiteral("ikinci bir <page> öğesi"));
        sawPage = true;
        ReadPage();
      } else if (name == u"font") {
        ReadFont();
      } else if (name == u"text-style") {
        if (sawStyle) Fail(QStringLiteral("ikinci bir <text-style> öğesi"));
        sawStyle = true;
        ReadTextStyle();
      } else if (name == u"band") {
        ReadBand();
      } else {
        Fail(QStringLiteral("bilinmeyen öğe <%1>").arg(name.toString()));
      }
    }
    if (!sawPage) FailAt(QStringLiteral("<page> öğesi eksik"), reportLine);
    if (!sawStyle) FailAt(QStringLiteral("<text-style> öğesi eksik"), reportLine);
    // The master-data band is the only band that is required.
    if (template_.Band(BandKind::kMasterData) == nullptr) {
      FailAt(QStringLiteral("master-data bandı eksik"), reportLine);
    }
    // Bands end up in BandKind order (title, page header, group header, master data, summary)
    // whatever order the document gives. ReadBand keeps each kind unique.
    std::stable_sort(template_.bands.begin(), template_.bands.end(),
                     [](const TemplateBand& a, const TemplateBand& b) { return a.kind < b.kind; });
  }

  void ReadPage() {
    Attributes attributes(*this);
    const double width = attributes.Number(QStringLiteral("width"));
    const double height = attributes.Number(QStringLiteral("height"));
    const QString orientation = attributes.Text(QStringLiteral("orientation"));
    if (orientation != u"portrait" && orientation != u"landscape") {
      Fail(QStringLiteral("yön portrait ya da landscape olmalı: \"%1\"").arg(orientation));
    }
    template_.marginLeft = attributes.Number(QStringLiteral("left"));
    template_.marginTop = attributes.Number(QStringLiteral("top"));
    template_.marginRight = attributes.Number(QStringLiteral("right"));
    template_.marginBottom = attributes.Number(QStringLiteral("bottom"));
    attributes.Done();
    // The paper is given as it stands; landscape turns it.
    template_.pageSize = orientation == u"portrait" ? QSizeF(width, height) : QSizeF(height, width);
    // The margins must leave a positive area in each direction. On a 20 mm wide page, left 10 plus
    // right 10 already fails.
    if (template_.marginLeft + template_.marginRight >= template_.pageSize.width() ||
        template_.marginTop + template_.marginBottom >= template_.pageSize.height()) {
      Fail(QStringLiteral("kenar boşlukları sayfadan büyük"));
    }
    ExpectEmpty();
  }

  void ReadFont() {
    Attributes attributes(*this);
    const QString id = attributes.Text(QStringLiteral("name"));
    PageFont font;
    font.family = attributes.Text(QStringLiteral("family"));
    font.pointSize = attributes.Number(QStringLiteral("size"));
    font.bold = attributes.Flag(QStringLiteral("bold"), false);
    attributes.Done();
    // Number has already rejected negatives, so this check catches a size of zero.
    if (font.pointSize <= 0) Fail(QStringLiteral("yazı boyutu sıfırdan büyük olmalı"));
    // Font names must be unique, because FontNamed returns the first match.
    for (const auto& known : fonts_) {
      if (known.first == id) Fail(QStringLiteral("\"%1\" yazı tipi iki kez tanımlı").arg(id));
    }
    fonts_.emplace_back(id, font);
    ExpectEmpty();
  }

  void ReadTextStyle() {
    Attributes attributes(*this);
    TextStyle& style = template_.textStyle;
    style.paddingLeft = attributes.Number(QStringLiteral("padding-left"));
    style.paddingRight = attributes.Number(QStringLiteral("padding-right"));
    style.paddingTop = attributes.Number(QStringLiteral("padding-top"));
    style.lineSpacing = attributes.Number(QStringLiteral("line-spacing"));
    style.lineWidth = attributes.Number(QStringLiteral("frame-width"));
    attributes.Done();
    ExpectEmpty();
  }

  void ReadBand() {
    TemplateBand band;
    band.sourceLine = static_cast<int>(xml_.lineNumber());
    Attributes attributes(*this);
    const QString kind = attributes.Text(QStringLiteral("kind"));
    if (kind == u"title") {
      band.kind = BandKind::kTitle;
    } else if (kind == u"page-header") {
      band.kind = BandKind::kPageHeader;
    } else if (kind == u"group-header") {
      band.kind = BandKind::kGroupHeader;
    } else if (kind == u"master-data") {
      band.kind = BandKind::kMasterData;
    } else if (kind == u"summary") {
      band.kind = BandKind::kSummary;
    } else {
      Fail(QStringLiteral("bilinmeyen bant türü \"%1\"").arg(kind));
    }
    // A kind may appear only once, since ReportTemplate::Band returns only the first band of each
    // kind.
    if (template_.Band(band.kind) != nullptr) {
      Fail(QStringLiteral("\"%1\" bandı iki kez tanımlı").arg(kind));
    }
    band.name = attributes.Text(QStringLiteral("name"));
    band.height = attributes.Number(QStringLiteral("height"));
    // group-by and keep-together are read only for a group header. On any other band they stay
    // unused, so Done rejects them.
    if (band.kind == BandKind::kGroupHeader) {
      band.groupBy = attributes.Text(QStringLiteral("group-by"));
      // The group field must exist in the data set. The error is reported at the band's start tag.
      RequireField(band.groupBy);
      band.keepTogether = attributes.Flag(QStringLiteral("keep-together"), false);
    }
    attributes.Done();

    while (NextChild()) {
      if (xml_.name() == u"text") {
        band.texts.push_back(ReadText());
      } else if (xml_.name() == u"line") {
        band.lines.push_back(ReadLine());
      } else {
        Fail(QStringLiteral("bilinmeyen öğe <%1>").arg(xml_.name().toString()));
      }
    }
    template_.bands.push_back(std::move(band));
  }

  TemplateText ReadText() {
    TemplateText text;
    text.sourceLine = static_cast<int>(xml_.lineNumber());
    Attributes attributes(*this);
    const double left = attributes.Number(QStringLiteral("left"));
    const double top = attributes.Number(QStringLiteral("top"));
    const double width = attributes.Number(QStringLiteral("width"));
    const double height = attributes.Number(QStringLiteral("height"));
    // The box is relative to the band's top left corner.
    text.box = QRectF(left, top, width, height);
    // The font must already be declared, because fonts_ only holds fonts read so far.
    text.font = FontNamed(attributes.Text(QStringLiteral("font")));
    const QString align = attributes.Text(QStringLiteral("align"), QStringLiteral("left"));
    if (align == u"left") {
      text.alignment = Qt::AlignLeft | Qt::AlignTop;
    } else if (align == u"center") {
      text.alignment = Qt::AlignHCenter | Qt::AlignTop;
    } else if (align == u"right") {
      text.alignment = Qt::AlignRight | Qt::AlignTop;
    } else {
      Fail(QStringLiteral("hizalama left, center ya da right olmalı: \"%1\"").arg(align));
    }
    // The sides are separated by spaces and may come in any order; a repeated side is harmless. An
    // absent or empty attribute means no frame.
    const QString frame = attributes.Text(QStringLiteral("frame"), QString());
    for (const QString& side : frame.split(u' ', Qt::SkipEmptyParts)) {
      if (side == u"left") {
        text.frameLeft = true;
      } else if (side == u"right") {
        text.frameRight = true;
      } else if (side == u"top") {
        text.frameTop = true;
      } else if (side == u"bottom") {
        text.frameBottom = true;
      } else {
        Fail(QStringLiteral("bilinmeyen çerçeve kenarı \"%1\"").arg(side));
      }
    }
    // Without the attribute, `format` stays empty and numbers print in their shortest form.
    if (attributes.Has(QStringLiteral("format"))) {
      text.format = ParseFormat(attributes.Text(QStringLiteral("format")));
    }
    attributes.Done();

    // Collects every piece of character data until the text's end tag, so text split by comments
    // or entity references is joined. A child element fails.
    QString content;
    while (!xml_.atEnd()) {
      xml_.readNext();
      if (xml_.isCharacters()) {
        content += xml_.text();
      } else if (xml_.isEndElement()) {
        break;
      } else if (xml_.isStartElement()) {
        Fail(QStringLiteral("<text> içinde öğe olamaz"));
      } else if (xml_.hasError()) {
        FailXml();
      }
    }
    if (xml_.hasError()) FailXml();
    // Expression errors are reported at the <text> element's line, not the line where the reader
    // now stands.
    text.segments = ParseContent(content, text.sourceLine);
    return text;
  }

  TemplateLine ReadLine() {
    Attributes attributes(*this);
    const double left = attributes.Number(QStringLiteral("left"));
    const double top = attributes.Number(QStringLiteral("top"));
    // A negative extent draws the line left or up, for example left 5 with width -3 ends at x = 2.
    const double width = attributes.Number(QStringLiteral("width"), true);
    const double height = attributes.Number(QStringLiteral("height"), true);
    attributes.Done();
    ExpectEmpty();
    return TemplateLine{QPointF(left, top), QPointF(left + width, top + height)};
  }

  PageFont FontNamed(const QString& id) {
    for (const auto& known : fonts_) {
      if (known.first == id) return known.second;
    }
    Fail(QStringLiteral("tanımsız yazı tipi \"%1\" (yazı tipleri bantlardan önce tanımlanır)")
             .arg(id));
  }

  NumberFormat ParseFormat(const QString& text) {
    // %W.Pf with W and P of one or two digits each.
    static const QRegularExpression pattern(QStringLiteral("^%([0-9]{0,2})\\.([0-9]{1,2})f$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch()) {
      Fail(QStringLiteral("sayı biçimi \"%W.Pf\" biçiminde olmalı: \"%1\"").arg(text));
    }
    NumberFormat format;
    format.width = match.captured(1).isEmpty() ? 0 : match.captured(1).toInt();
    format.precision = match.captured(2).toInt();
    return format;
  }

  // A linear search that converts each std::string name with QString::fromStdString before
  // comparing it.
  const FieldDef* FindField(const QString& name) const {
    for (const FieldDef& field : fields_) {
      if (QString::fromStdString(field.name) == name) return &field;
    }
    return nullptr;
  }

  // With a line given, the error points there; otherwise it points to the reader's current
  // position.
  void RequireField(const QString& name, int line = 0) {
    if (FindField(name) == nullptr) {
      const QString problem =
          QStringLiteral("\"%1\" veri kümesinde \"%2\" alanı yok").arg(template_.dataSet, name);
      if (line > 0) FailAt(problem, line);
      Fail(problem);
    }
  }

  // "[[" and "]]" stand for literal brackets, and a lone "]" fails. For example, "a [[x]] [No]."
  // gives the literal "a [x] ", the expression No, then the literal ".". Consecutive literal
  // characters form one segment, and empty literals are never added.
  std::vector<TemplateSegment> ParseContent(const QString& content, int line) {
    std::vector<TemplateSegment> segments;
    QString literal;
    auto flushLiteral = [&] {
      if (literal.isEmpty()) return;
      segments.push_back(TemplateSegment{true, literal, {}});
      literal.clear();
    };
    for (qsizetype i = 0; i < content.size(); ++i) {
      const QChar c = content[i];
      if (c == u'[' && i + 1 < content.size() && content[i + 1] == u'[') {
        literal += u'[';
        ++i;
      } else if (c == u']' && i + 1 < content.size() && content[i + 1] == u']') {
        literal += u']';
        ++i;
      } else if (c == u'[') {
        // The first "]" closes the expression, so an expression cannot contain "]".
        const qsizetype end = content.indexOf(u']', i + 1);
        if (end < 0) FailAt(QStringLiteral("kapanmayan \"[\""), line);
        flushLiteral();
        segments.push_back(ParseExpression(content.mid(i + 1, end - i - 1), line));
        i = end;
      } else if (c == u']') {
        FailAt(QStringLiteral("açılmamış \"]\""), line);
      } else {
        literal += c;
      }
    }
    flushLiteral();
    return segments;
  }

  // The terms are split on "+" and trimmed. SUM(field) must name a non-text field. "No" and
  // "KDVOrani" are matched before field names, so they win over fields with the same name. An
  // empty term, as in "[]" or "[A+]", matches no pattern and fails.
  TemplateSegment ParseExpression(const QString& expression, int line) {
    TemplateSegment segment;
    segment.literal = false;
    static const QRegularExpression sumPattern(
        QStringLiteral("^SUM\\s*\\(\\s*([A-Za-z_][A-Za-z0-9_]*)\\s*\\)$"));
    static const QRegularExpression namePattern(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    for (const QString& part : expression.split(u'+')) {
      const QString term = part.trimmed();
      TemplateTerm parsed;
      if (const QRegularExpressionMatch sum = sumPattern.match(term); sum.hasMatch()) {
        parsed.kind = TemplateTerm::Kind::kSum;
        parsed.field = sum.captured(1);
        RequireField(parsed.field, line);
        // Cannot be null here, because RequireField has just succeeded.
        const FieldDef* field = FindField(parsed.field);
        if (field->type == FieldType::kText) {
          FailAt(QStringLiteral("SUM yalnız sayısal alanlar için: \"%1\"").arg(parsed.field), line);
        }
      } else if (term == u"No") {
        parsed.kind = TemplateTerm::Kind::kRowNumber;
      } else if (term == u"KDVOrani") {
        parsed.kind = TemplateTerm::Kind::kVatRate;
      } else if (namePattern.match(term).hasMatch()) {
        parsed.kind = TemplateTerm::Kind::kField;
        parsed.field = term;
        RequireField(parsed.field, line);
      } else {
        FailAt(QStringLiteral("anlaşılmayan ifade \"[%1]\"").arg(expression), line);
      }
      segment.terms.push_back(parsed);
    }
    // A text field may stand only alone: "[A]" is accepted for a text field A, but "[A + B]" fails
    // if either of them is a text field.
    if (segment.terms.size() > 1) {
      for (const TemplateTerm& term : segment.terms) {
        if (term.kind == TemplateTerm::Kind::kField &&
            FindField(term.field)->type == FieldType::kText) {
          FailAt(QStringLiteral("metin alanı toplanamaz: \"%1\"").arg(term.field), line);
        }
      }
    }
    return segment;
  }

  QXmlStreamReader xml_;
  QString source_;
  const std::vector<FieldDef>& fields_;
  ReportTemplate template_;
  // The fonts in declaration order, keyed by their name attribute.
  std::vector<std::pair<QString, PageFont>> fonts_;
  bool sawReport_ = false;
};

}  // namespace

ReportTemplate ReadReportTemplate(const QByteArray& content, const QString& source,
                                  const std::vector<FieldDef>& fields) {
  return TemplateParser(content, source, fields).Parse();
}

ReportTemplate ReadReportTemplateFile(const std::filesystem::path& path,
                                      const std::vector<FieldDef>& fields) {
  const QString name = PathToQString(path);
  QFile file(name);
  if (!file.open(QIODevice::ReadOnly)) {
    // A missing file is checked first, then a permission error; any other failure counts as an I/O
    // error.
    const ErrorKind kind = !QFile::exists(name)                               ? ErrorKind::kFileNotFound
                           : file.error() == QFileDevice::PermissionsError ? ErrorKind::kAccessDenied
                                                                           : ErrorKind::kIoError;
    throw ReportTemplateError(
        kind, QStringLiteral("Rapor şablonu okunamadı: %1: %2").arg(name, file.errorString()), 0);
  }
  const QByteArray content = file.readAll();
  // A read that fails after a successful open is reported as an I/O error rather than handed to
  // the parser.
  if (file.error() != QFileDevice::NoError) {
    throw ReportTemplateError(
        ErrorKind::kIoError,
        QStringLiteral("Rapor şablonu okunamadı: %1: %2").arg(name, file.errorString()), 0);
  }
  // The file's path becomes the source name shown in every parse error.
  return ReadReportTemplate(content, name, fields);
}

}  // namespace tolvar
