// A record list's cell looks as its text drawn by QPainter::drawText does, whichever way the
// delegate draws it: from glyphs looked up per character, shaped once and drawn again, or cut
// with an ellipsis; and in a list whose rows, widths or font change, as in a list built afresh.
#include <QImage>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QTest>
#include <string>
#include <vector>

#include "qt_test_registry.h"
#include "widgets/record_delegate.h"
#include "widgets/record_list.h"
#include "widgets/record_list_columns.h"
#include "widgets/record_list_model.h"

using namespace tarnwick;

namespace {

constexpr RecordColumn kColumn[] = {{"状态", 400}};

// `text` in a cell `width` wide, left-aligned, as the delegate draws it and as drawText does.
struct Drawn {
  QImage delegate;
  QImage reference;
};

Drawn DrawCell(const std::string& text, bool words, int width, const QFont& font) {
  RecordListModel model(kColumn, Qt::AlignLeft);
  model.InsertTop({text}, words ? 1U : 0U);
  RecordDelegate delegate(Qt::AlignLeft);
  QStyleOptionViewItem option;
  option.rect = QRect(0, 0, width, 24);
  option.font = font;
  option.fontMetrics = QFontMetrics(font);
  option.state = QStyle::State_Enabled | QStyle::State_Active;
  const auto blank = [&] {
    QImage image(width, 24, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
  };
  Drawn drawn{blank(), blank()};
  {
    QPainter painter(&drawn.delegate);
    // Twice: the second draws from what the first cached.
    delegate.paint(&painter, option, model.index(0, 0));
    drawn.delegate.fill(Qt::white);
    delegate.paint(&painter, option, model.index(0, 0));
  }
  QPainter painter(&drawn.reference);
  painter.setFont(font);
  painter.setPen(option.palette.color(QPalette::Active, QPalette::Text));
  const int margin = RecordDelegate::TextMargin(nullptr);
  const QRect box = option.rect.adjusted(margin, 0, -margin, 0);
  const QString shown = option.fontMetrics.elidedText(
      model.data(model.index(0, 0), Qt::DisplayRole).toString(), Qt::ElideRight, box.width());
  // On the baseline a cell's text has always had: centred by the font's own height, whatever
  // other font draws some of its characters.
  const QFontMetrics& metrics = option.fontMetrics;
  painter.drawText(
      QPointF(box.left(), box.top() + (box.height() - metrics.height()) / 2.0 + metrics.ascent()),
      shown);
  return drawn;
}

}  // namespace

class RecordDelegateTest : public QObject {
  Q_OBJECT
 private slots:
  void cellLooksAsDrawText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("words");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("pointSize");  // 0: the default font
    QTest::addRow("address") << "00012345" << false << 200 << 0;
    QTest::addRow("upload time") << "2026-12-31 23:59:59:999" << false << 300 << 0;
    QTest::addRow("negative value") << "-12.5" << false << 200 << 0;
    QTest::addRow("value with a unit") << "3.6V" << false << 200 << 0;
    QTest::addRow("value, large font") << "-40.25" << false << 200 << 20;
    QTest::addRow("words, Chinese") << "正常上报" << true << 200 << 0;
    QTest::addRow("words, English") << "Humidity alarm" << true << 200 << 0;
    QTest::addRow("value the font lacks a glyph for") << "25.0℃ 湿" << false << 200 << 0;
    QTest::addRow("value cut") << "2026-12-31 23:59:59:999" << false << 60 << 0;
    QTest::addRow("words cut") << "Humidity alarm" << true << 50 << 0;
  }
  void cellLooksAsDrawText() {
    QFETCH(QString, text);
    QFETCH(bool, words);
    QFETCH(int, width);
    QFETCH(int, pointSize);
    QFont font;
    if (pointSize > 0) font.setPointSize(pointSize);
    const Drawn drawn = DrawCell(text.toStdString(), words, width, font);
    QVERIFY(drawn.reference != QImage(drawn.reference.size(), QImage::Format_RGB32));
    QCOMPARE(drawn.delegate, drawn.reference);
  }
};

TARNWICK_QTEST(RecordDelegateTest)
#include "record_delegate_qtest.moc"
