// Vertical text on the platform: the font's vertical forms shaped by
// HarfBuzz, and columns in a PDF that copy as the text they show.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QProcess>
#include <QScrollArea>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <vector>

#include "Cp932Codec.h"
#include "PageRenderer.h"
#include "PdfExport.h"
#include "QtTextMeasurer.h"
#include "TplPrev.h"
#include "PreviewWindow.h"
#include "VerticalGlyphs.h"
#include "builder/CreatedText.h"
#include "builder/WorksheetDrawer.h"

namespace qv {
namespace {

FontSpec Mincho(int height) {
  FontSpec f;
  f.name = ToSjis(QStringLiteral("ＭＳ 明朝"));
  f.height = height;
  return f;
}

QString RunTool(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(30000)) return QString();
  return QString::fromUtf8(p.readAllStandardOutput());
}

bool Turned(const QTransform& t) { return std::abs(t.m12()) > 0.5 && std::abs(t.m11()) < 0.01; }

struct FormCase {
  char32_t character;
  bool vertical;  // the font has a vertical form
  bool turned;    // drawn as the character's glyph turned (else moved)
};

TEST(VerticalGlyphs, VerticalFormsOfTheFontAreDrawnAsTheCharactersOwnGlyphs) {
  VerticalGlyphs forms(QRawFont::fromFont(QtFontFor(Mincho(-100), 1)));
  const double em = forms.RawFont().pixelSize();
  for (const FormCase& c : {FormCase{U'「', true, true}, FormCase{U'」', true, true}, FormCase{U'（', true, true},
                            FormCase{U'ー', true, true}, FormCase{U'〜', true, true}, FormCase{U'…', true, true},
                            FormCase{U'、', true, false}, FormCase{U'。', true, false},
                            FormCase{U'ぁ', true, false}, FormCase{U'ッ', true, false},
                            FormCase{U'あ', false, false}, FormCase{U'①', false, false}, FormCase{U'Ａ', false, false}}) {
    SCOPED_TRACE(static_cast<int>(c.character));
    const VerticalGlyphs::Form& form = forms.Of(c.character);
    EXPECT_EQ(form.vertical, c.vertical);
    if (!c.vertical) {
      EXPECT_TRUE(form.transform.isIdentity());
      continue;
    }
    // Drawn from the glyph the font maps the character to, so that it copies.
    EXPECT_TRUE(form.copied);
    EXPECT_EQ(form.glyph, forms.RawFont().glyphIndexesForString(QString::fromUcs4(&c.character, 1)).value(0));
    EXPECT_EQ(Turned(form.transform), c.turned);
  }
  // 、 and 。 stand in the upper right of their cell: the moved outline's
  // centre lies right of the cell's centre line and in its upper half.
  for (const char32_t c : {U'、', U'。'}) {
    const VerticalGlyphs::Form& form = forms.Of(c);
    const QRectF box = form.transform.map(forms.RawFont().pathForGlyph(form.glyph)).boundingRect();
    const QPointF centre = box.center() + form.origin;
    EXPECT_GT(centre.x(), em * 0.1);
    EXPECT_LT(centre.y(), em * 0.5);
  }
}

// Words of pdftotext -bbox: their text and the centre of their box in page units.
struct Word {
  QString text;
  double x = 0, y = 0;
};

std::vector<Word> WordsOf(const QString& path) {
  const QString html = RunTool(QStringLiteral("pdftotext"), {"-bbox", "-enc", "UTF-8", path, "-"});
  const QRegularExpression re(
      "xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)<");
  std::vector<Word> words;
  const double unitsPerPoint = 254.0 / 72.0;
  for (auto it = re.globalMatch(html); it.hasNext();) {
    const auto m = it.next();
    words.push_back({m.captured(5), (m.captured(1).toDouble() + m.captured(3).toDouble()) / 2 * unitsPerPoint,
                     (m.captured(2).toDouble() + m.captured(4).toDouble()) / 2 * unitsPerPoint});
  }
  return words;
}

TEST(VerticalPdf, ColumnsReadFromRightToLeftAndTopToBottomAsTheText) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  TplPrev doc;
  doc.SetForceA4(true);
  doc.StartDocument();
  doc.SetFontName(ToSjis(QStringLiteral("ＭＳ 明朝")));
  doc.SetFontSize(11);
  const QStringList columns{QStringLiteral("「吾輩は猫である。」"), QStringLiteral("名前は、まだ無い……ー"),
                            QStringLiteral("ぁっ12年(  )ＡＢ")};
  for (int i = 0; i < columns.size(); ++i) doc.DrawColumnText(1700 - 60 * i, 300, ToSjis(columns[i]));
  doc.EndDocument();
  const QString path = dir.filePath("columns.pdf");
  ASSERT_TRUE(WritePdf(doc, path));

  std::vector<Word> words = WordsOf(path);
  ASSERT_FALSE(words.empty());
  // Each word in its column: right to left, then top to bottom, gives the text.
  std::stable_sort(words.begin(), words.end(), [](const Word& a, const Word& b) {
    if (std::abs(a.x - b.x) > 30) return a.x > b.x;
    return a.y < b.y;
  });
  QString read;
  for (const Word& w : words) read += w.text;
  // The half-width brackets stand as vertical brackets and still read as
  // themselves; the blanks between them are space.
  EXPECT_EQ(read, QStringLiteral("「吾輩は猫である。」名前は、まだ無い……ーぁっ12年()ＡＢ"));
  // In the order drawn, column after column, the text reads as written.
  QString raw = RunTool(QStringLiteral("pdftotext"), {"-raw", "-enc", "UTF-8", path, "-"});
  raw.remove(QRegularExpression(QStringLiteral("\\s")));
  EXPECT_EQ(raw, read);
  for (const Word& w : words) {
    const int column = static_cast<int>(std::lround((1700 + 19.5 - w.x) / 60.0));
    EXPECT_GE(column, 0) << w.text.toStdString();
    EXPECT_LT(column, columns.size()) << w.text.toStdString();
    EXPECT_GE(w.y, 290) << w.text.toStdString();
  }
}

// The darkest pixel of a strip of the image, 0 (black) to 255.
int DarkestIn(const QImage& image, const QRect& strip) {
  int darkest = 255;
  const QRect r = strip.intersected(image.rect());
  for (int y = r.top(); y <= r.bottom(); ++y) {
    for (int x = r.left(); x <= r.right(); ++x) darkest = std::min(darkest, qGray(image.pixel(x, y)));
  }
  return darkest;
}

TEST(PreviewWindow, ShowsAVerticalSheetInColumnsFromTheRight) {
  WorksheetSettings settings = WorksheetSettings::Defaults();
  settings.PrnFontName = ToSjis(QStringLiteral("ＭＳ 明朝"));
  settings.QSentence1 = ToSjis(QStringLiteral("次の文章の（　）にあてはまるものを選び、記号で答えなさい。"));
  AssembledSets sets;
  SetAssembly set;
  set.pattern = 1;
  set.questionLines = {ToSjis(QStringLiteral("「吾輩は猫である。」名前は、まだ無い……。(    )はH2Oで、12時にコーヒーを飲む。")),
                       ToSjis(QStringLiteral("ぁぃぅぇぉっゃゅょ〜ー　ＡＢＣ１２３　Tokyo 2026年"))};
  set.answerLines = set.questionLines;
  set.choices = {ToSjis(QStringLiteral("①水")), ToSjis(QStringLiteral("②雲")), ToSjis(QStringLiteral("③雨"))};
  set.answerKey = {ToSjis(QStringLiteral("①"))};
  sets.Append(set);

  TplPrev doc;
  doc.SetForceA4(true);
  WorksheetOptions options;
  options.vertical = true;
  CreatedText created;
  WorksheetDrawer(doc, settings, options).DrawDocument(sets, created);

  PreviewWindow window(doc.Pages(), PaperSize{doc.PaperWidth(), doc.PaperHeight()}, nullptr, &doc.QtMeasurer());
  window.resize(900, 1250);
  window.setZoomMode(PreviewWindow::ZoomMode::WholePage);
  window.show();
  QCoreApplication::processEvents();
  auto* area = window.findChild<QScrollArea*>(QStringLiteral("previewArea"));
  ASSERT_NE(area, nullptr);
  ASSERT_NE(area->widget(), nullptr);
  // The page view: the paper at the view's margin, at the window's zoom.
  const QImage image = area->widget()->grab().toImage();
  if (const QByteArray dir = qgetenv("QV_GRAB_DIR"); !dir.isEmpty()) {
    image.save(QString::fromLocal8Bit(dir) + QStringLiteral("/vertical-preview.png"));
  }
  const double ppu = window.pixelsPerUnit();
  const int margin = (image.width() - static_cast<int>(std::ceil(doc.PaperWidth() * ppu))) / 2;
  auto px = [&](int unitsX) { return margin + static_cast<int>(unitsX * ppu); };
  auto py = [&](int unitsY) { return margin + static_cast<int>(unitsY * ppu); };
  // Ink stands in the first columns at the right and down from the top
  // margin; the left half of the paper holds no text of this short sheet.
  EXPECT_LT(DarkestIn(image, QRect(QPoint(px(1500), py(300)), QPoint(px(1800), py(1200)))), 100);
  EXPECT_GT(DarkestIn(image, QRect(QPoint(px(320), py(320)), QPoint(px(900), py(2650)))), 200);
}

}  // namespace
}  // namespace qv
