#pragma once
// Draws a record list's cells: the selection background and the text at a point, cut with an
// ellipsis when the column is too narrow. A list repaints a page of new rows at every flush;
// the general item delegate's per-cell style round trip and, above all, shaping each cell's text
// anew are most of that cost. This one lays nothing out: a value (digits, a sign, a unit) is
// drawn from glyphs looked up once per character, and a cell of the core's words, of which a
// list shows a few dozen, is shaped once per text and drawn again from that.
#include <QAbstractItemDelegate>
#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QRawFont>

namespace tarnwick {

class RecordDelegate : public QAbstractItemDelegate {
  Q_OBJECT
 public:
  RecordDelegate(Qt::Alignment alignment, QObject* parent = nullptr);

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  // Space left and right of a cell's text, as the general item delegate leaves it, so a column
  // fitted to a text keeps fitting.
  static int TextMargin(const QWidget* widget);

 private:
  struct Glyph {
    quint32 index = 0;  // 0: the font has no glyph for the character; another font draws it
    qreal advance = 0;
  };
  // What is cached belongs to one font; a new font starts afresh.
  void UseFont(const QFont& font) const;
  const Glyph& GlyphOf(char16_t c) const;
  // The width of `text`, summed from each character's advance; shaping a cell just to learn
  // whether it fits would cost as much as drawing it. Kerning, which only shaping applies, is
  // left out: fonts do not kern digits, and a pixel of room is left for the words.
  qreal TextWidth(const QString& text) const;
  // Draws `text` with its baseline starting at `origin` from the glyphs of the font itself;
  // false, drawing nothing, when a character needs another font.
  bool DrawGlyphs(QPainter* painter, QPointF origin, const QString& text) const;
  void DrawShaped(QPainter* painter, QPointF origin, const QString& text) const;

  Qt::Alignment alignment_;
  mutable QFont font_;
  mutable QRawFont rawFont_;
  mutable QHash<char16_t, Glyph> glyphs_;
  struct Shaped {
    QList<QGlyphRun> runs;
    qreal ascent = 0;  // from the top of the line to its baseline
  };
  mutable QHash<QString, Shaped> shaped_;
};

}  // namespace tarnwick
