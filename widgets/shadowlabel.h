#pragma once

#include <QColor>
#include <QStaticText>
#include <QString>
#include <QWidget>

#include "widgets/blinker.h"

/// A label with shadowed text: the text is drawn first in the shadow colour,
/// moved right and down by the shadow depth, then in place in its current
/// colour (the font colour, or the blink colour during a blink's "on"
/// phase). It paints no background, so its parent shows through.
class ShadowLabel : public QWidget {
    Q_OBJECT

  public:
    explicit ShadowLabel(QWidget* parent = nullptr);
    ShadowLabel(QString text, QWidget* parent = nullptr);

    void SetText(const QString& text);
    QString Text() const { return text_; }

    /// The text's colour when not in a blink's "on" phase.
    void SetFontColor(const QColor& color);
    QColor FontColor() const { return font_color_; }

    void SetShadowColor(const QColor& color);
    QColor ShadowColor() const { return shadow_color_; }
    /// How far right and down the shadow lies, px, [0, ...); 1 unless set.
    void SetShadowDepth(int depth);
    int ShadowDepth() const { return shadow_depth_; }

    /// Placement of the text in the label; left and top unless set.
    void SetAlignment(Qt::Alignment alignment);
    Qt::Alignment Alignment() const { return alignment_; }

    /// When on, the label resizes itself to its text (plus the shadow depth)
    /// whenever the text, font or depth changes; its top-left corner stays.
    void SetAutoSize(bool on);
    bool AutoSize() const { return auto_size_; }

    void SetBlinkColor(const QColor& color);
    QColor BlinkColor() const { return blink_color_; }
    /// Starts or stops the blink; stopping shows the font colour again.
    void SetBlinking(bool blinking) { blinker_.SetBlinking(blinking); }
    bool IsBlinking() const { return blinker_.IsBlinking(); }
    /// The blink beat, to set its intervals.
    Blinker& BlinkBeat() { return blinker_; }

    /// The colour the text is drawn in now.
    QColor CurrentTextColor() const;

    /// Where the text and its shadow are drawn, in the label's coordinates.
    QRect TextArea() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void TextLayoutChanged();
    void PrepareText();
    QPoint TextOrigin() const;

    QString text_;
    QStaticText static_text_;  // laid out once per text and font, drawn twice a repaint
    QColor font_color_{0, 0, 0};
    QColor shadow_color_{128, 128, 128};
    QColor blink_color_{255, 0, 0};
    int shadow_depth_ = 1;
    Qt::Alignment alignment_ = Qt::AlignLeft | Qt::AlignTop;
    bool auto_size_ = false;
    Blinker blinker_;
};
