/*
 * Draws the cells of a list by placing cached glyphs itself, and leaves to text shaping only what
 * needs it. paint() first binds the caches to the cell's font through UseFont(), then measures,
 * elides and aligns the text. DrawGlyphs() puts one glyph per character side by side; where it
 * declines, or the model marks the cell with kWordsRole, DrawShaped() draws a layout kept per
 * text. Both caches hold results for one font only, so measuring or drawing before UseFont() would
 * use the previous cell's font.
 */
#include "widgets/record_delegate.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTextLayout>
#include <QVarLengthArray>

#include "widgets/record_list_model.h"

namespace tarnwick {
namespace {

// Distinct texts a list keeps shaped: its words, and the odd value in a script the font lacks.
// Past this the cache starts afresh rather than grow with values that never come back.
constexpr qsizetype kMaxShaped = 512;

}  // namespace

RecordDelegate::RecordDelegate(Qt::Alignment alignment, QObject* parent)
    : QAbstractItemDelegate(parent), alignment_(alignment | Qt::AlignVCenter) {}

int RecordDelegate::TextMargin(const QWidget* widget) {
  const QStyle* style = widget ? widget->style() : QApplication::style();
  return style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
}

void RecordDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                           const QModelIndex& index) const {
  const QPalette::ColorGroup group = !(option.state & QStyle::State_Enabled) ? QPalette::Disabled
                                     : (option.state & QStyle::State_Active) ? QPalette::Active
                                                                             : QPalette::Inactive;
  const bool selected = option.state & QStyle::State_Selected;
  // Painted before the empty-text return below, so an empty cell in a selected row is highlighted
  // too.
  if (selected) painter->fillRect(option.rect, option.palette.brush(group, QPalette::Highlight));

  QString text = index.data(Qt::DisplayRole).toString();
  if (text.isEmpty()) return;
  // Must come before TextWidth() and both draw methods, which read font_ and the caches.
  UseFont(option.font);
  const int margin = TextMargin(option.widget);
  const QRect box = option.rect.adjusted(margin, 0, -margin, 0);
  qreal width = TextWidth(text);
  // A pixel of room for kerning, which summed advances leave out.
  if (width + 1 > box.width()) {
    text = option.fontMetrics.elidedText(text, Qt::ElideRight, box.width());
    width = option.fontMetrics.horizontalAdvance(text);
  }
  qreal x = box.left();
  if (alignment_ & Qt::AlignHCenter) x += (box.width() - width) / 2;
  // QRect::right() is left + width - 1, hence the + 1. A box at 10, 100 wide, has right() = 109,
  // so a text 30 wide starts at 80 and ends at 110.
  if (alignment_ & Qt::AlignRight) x = box.right() + 1 - width;
  const QFontMetrics& metrics = option.fontMetrics;
  // Centres the font's height in the box and goes down by the ascent: height 20 with a font of
  // height 16 and ascent 12 puts the baseline 2 + 12 = 14 below the top.
  const qreal baseline = box.top() + (box.height() - metrics.height()) / 2.0 + metrics.ascent();
  painter->setPen(
      option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
  const QPointF origin(x, baseline);
  if (index.data(RecordListModel::kWordsRole).toBool() || !DrawGlyphs(painter, origin, text)) {
    DrawShaped(painter, origin, text);
  }
}

void RecordDelegate::UseFont(const QFont& font) const {
  // Cells mostly share one font, so the caches survive from cell to cell; lists that alternate
  // fonts would rebuild them each time.
  if (font == font_ && rawFont_.isValid()) return;
  font_ = font;
  rawFont_ = QRawFont::fromFont(font);
  // Glyph indexes, advances and shaped runs belong to the old font and mean nothing in the new
  // one.
  glyphs_.clear();
  shaped_.clear();
}

const RecordDelegate::Glyph& RecordDelegate::GlyphOf(char16_t c) const {
  auto it = glyphs_.constFind(c);
  if (it != glyphs_.constEnd()) return *it;
  Glyph glyph;
  const QChar character(c);
  int count = 1;
  if (!rawFont_.glyphIndexesForChars(&character, 1, &glyph.index, &count) || count != 1) {
    // Index 0 stands for a missing glyph and makes DrawGlyphs() decline. The entry is cached all
    // the same, so the font is not asked again.
    glyph.index = 0;
  }
  glyph.advance = QFontMetricsF(font_).horizontalAdvance(character);
  // Use the returned reference before the next call, which may insert another entry and move this
  // one.
  return *glyphs_.insert(c, glyph);
}

qreal RecordDelegate::TextWidth(const QString& text) const {
  qreal width = 0;
  for (const QChar c : text) {
    // Half of a surrogate pair has no width of its own, so the whole text is measured at once.
    if (c.isSurrogate()) return QFontMetricsF(font_).horizontalAdvance(text);
    width += GlyphOf(c.unicode()).advance;
  }
  return width;
}

bool RecordDelegate::DrawGlyphs(QPainter* painter, QPointF origin, const QString& text) const {
  // Decorations and spacing are applied by shaping.
  if (font_.underline() || font_.overline() || font_.strikeOut() || font_.letterSpacing() != 0 ||
      font_.wordSpacing() != 0 || font_.capitalization() != QFont::MixedCase) {
    return false;
  }
  QVarLengthArray<quint32, 32> indexes;
  QVarLengthArray<QPointF, 32> positions;
  qreal x = 0;
  for (const QChar c : text) {
    if (c.isSurrogate()) return false;
    const Glyph& glyph = GlyphOf(c.unicode());
    // The font lacks this character; shaping can take it from a fallback font. Nothing has been
    // painted yet, so declining leaves no half-drawn text.
    if (glyph.index == 0) return false;
    indexes.append(glyph.index);
    positions.append(QPointF(x, 0));
    x += glyph.advance;
  }
  QGlyphRun run;
  run.setRawFont(rawFont_);
  // setRawData() does not copy: both arrays must outlive the run, so it is drawn before they go
  // out of scope.
  run.setRawData(indexes.constData(), positions.constData(), static_cast<int>(indexes.size()));
  painter->drawGlyphRun(origin, run);
  return true;
}

void RecordDelegate::DrawShaped(QPainter* painter, QPointF origin, const QString& text) const {
  auto it = shaped_.constFind(text);
  if (it == shaped_.constEnd()) {
    // Emptied before the insert, so the cache never holds more than kMaxShaped texts. An elided
    // text is a key of its own and counts as well.
    if (shaped_.size() >= kMaxShaped) shaped_.clear();
    QTextLayout layout(text, font_);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    // The runs are placed on the line's baseline, which characters of another, taller font may
    // put lower than this font's own.
    it = shaped_.insert(text, {layout.glyphRuns(), line.isValid() ? line.ascent() : 0});
  }
  // Glyph positions in a run already include the line's ascent, so it is taken off again: with the
  // baseline at 20 and an ascent of 14, the run is drawn from 6 and its glyphs land on 20.
  for (const QGlyphRun& run : it->runs) painter->drawGlyphRun(origin - QPointF(0, it->ascent), run);
}

QSize RecordDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const QString text = index.data(Qt::DisplayRole).toString();
  // The same margin that paint() takes off each side, so a cell of this width has room for the
  // text; it is added above and below as well.
  const int margin = TextMargin(option.widget);
  return {option.fontMetrics.horizontalAdvance(text) + 2 * margin,
          option.fontMetrics.height() + 2 * margin};
}

}  // namespace tarnwick
