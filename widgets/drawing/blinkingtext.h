#pragma once

#include <QColor>
#include <QRect>
#include <QWidget>

#include "widgets/drawing/blinker.h"

namespace gameclock::drawing {

/// A widget that shows a text which can blink: while blinking, the text takes
/// the blink colour in the beat's "on" phases and its font colour otherwise.
/// The labels and panes that blink share this part.
class BlinkingText : public QWidget {
    Q_OBJECT

  public:
    /// The text's colour when not in a blink's "on" phase.
    void SetFontColor(const QColor& color);
    QColor FontColor() const { return font_color_; }

    /// The text's colour in a blink's "on" phase; red unless set.
    void SetBlinkColor(const QColor& color);
    QColor BlinkColor() const { return blink_color_; }
    /// Starts or stops the blink; stopping shows the font colour again.
    void SetBlinking(bool blinking) { blinker_.SetBlinking(blinking); }
    bool IsBlinking() const { return blinker_.IsBlinking(); }
    /// The blink beat, to set its intervals.
    Blinker& BlinkBeat() { return blinker_; }

    /// The colour the text is drawn in now.
    QColor CurrentTextColor() const;

  protected:
    BlinkingText(QWidget* parent, const QColor& font_color);

    /// What is repainted at each change of the blink's phase: the whole
    /// widget unless a subclass knows better.
    virtual QRect BlinkArea() const { return rect(); }

  private:
    QColor font_color_;
    QColor blink_color_{255, 0, 0};
    Blinker blinker_;
};

}  // namespace gameclock::drawing
