#pragma once

#include <QString>

#include "widgets/drawing/characterglyphs.h"
#include "widgets/drawing/textrepaint.h"

class QFont;
class QPainter;
class QRect;
class QWidget;

namespace gameclock::drawing {

/// A widget's one-line caption, drawn by DrawOneLine in the widget's font in
/// a rectangle of the widget: the text, laid out once for each text and font,
/// and what to repaint when it changes. The panes and panels share it.
class OneLineCaption {
  public:
    const QString& Text() const { return text_; }

    /// Makes `text` the caption of `widget`, drawn in `rect` with `flags`,
    /// and repaints what changed (ChangedTextArea); false, doing nothing,
    /// when it is the caption already.
    bool Set(QWidget& widget, const QString& text, const QRect& rect, int flags);

    /// Draws the caption in `rect` with `flags`, in the painter's pen and
    /// font, which is `font`, the widget's.
    void Draw(QPainter& painter, const QFont& font, const QRect& rect, int flags);

    /// Call when the widget's font changes.
    void FontChanged() { laid_.FontChanged(); }

  private:
    ShownText Shown(const QFont& font, const QRect& rect, int flags);

    QString text_;
    LaidTextCache laid_;
};

}  // namespace gameclock::drawing
