#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

namespace gameclock::popups {

/// The picture of an alarm popup: what a popup is drawn from. No field has
/// a value of its own; whoever shows a popup sets them all.
struct PopupLook {
    QSize size;  // px
    QString title;
    QString text;                                  // a carriage return starts a new line
    QColor gradient_top;                           // the first row inside the bevel
    QColor gradient_bottom;                        // the last row inside the bevel
    QFont font;                                    // the text
    QColor font_color;                             // the text
    QFont title_font;                              // the title
    QColor title_font_color;                       // the title
    Qt::Alignment text_alignment = Qt::AlignLeft;  // of each line within the block
};

/// Width of the sunken bevel around the popup's content, px.
inline constexpr int kPopupBevel = 2;
/// Distance of the title from the popup's left and top edges, px.
inline constexpr int kPopupTitleInset = 8;
/// How much narrower than the inner width the text wraps, px.
inline constexpr int kPopupTextMargin = 15;

/// The colour of row `row` of a vertical gradient of `rows` rows, [0, rows):
/// red, green and blue each go linearly from `top` (row 0) to `bottom` (the
/// last row), rounded to the nearest integer, halves away from zero.
QColor GradientRowColor(const QColor& top, const QColor& bottom, int row, int rows);

/// The lines of `text` once wrapped to `width` px in `font`: a carriage return
/// (or a line feed) starts a new line, two in a row leave an empty line, and a
/// line too long breaks at word boundaries, or inside a word that alone is too
/// wide.
QStringList WrapPopupText(const QString& text, const QFont& font, int width);

/// One line of a popup's text and the rectangle it is drawn in (its full line
/// height, its advance width).
struct PopupTextLine {
    QString text;
    QRect rect;
};

/// Lays out the popup's text: wrapped to the inner width less 15 px, each
/// line placed by `text_alignment` within the wrapped block (centred for
/// Qt::AlignHCenter), the block centred horizontally and vertically in the popup.
/// Lines may lie partly outside the popup when the text is too tall.
QList<PopupTextLine> LayoutPopupText(const PopupLook& look);

/// Draws the full popup: the gradient inside a 2 px sunken bevel, the title on
/// one line 8 px from the left and the top, cut at the bevel, and the text
/// wrapped to the inner width less 15 px, each line aligned by
/// `text_alignment` within the block and the block centred both ways; text
/// taller than the popup is cut at the top and the bottom. The image has
/// `device_pixel_ratio` device pixels per px, so that the text stays crisp on a
/// scaled screen: the popup's size times the ratio, each side rounded as Qt
/// rounds the window's.
QImage RenderPopupImage(const PopupLook& look, qreal device_pixel_ratio = 1.0);

}  // namespace gameclock::popups
