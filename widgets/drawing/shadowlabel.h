#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include "widgets/drawing/blinkingtext.h"
#include "widgets/drawing/characterglyphs.h"
#include "widgets/drawing/textrepaint.h"

namespace gameclock::drawing {

/// A label with shadowed text: the text is drawn first in the shadow colour,
/// moved right and down by the shadow depth, then in place in its current
/// colour (the font colour, or the blink colour during a blink's "on"
/// phase). It paints no background, so its parent shows through.
class ShadowLabel : public BlinkingText {
    Q_OBJECT

  public:
    explicit ShadowLabel(QWidget* parent = nullptr);
    ShadowLabel(QString text, QWidget* parent = nullptr);

    void SetText(const QString& text);
    QString Text() const { return text_; }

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

    /// On (the default), texts are laid out from each character's glyph,
    /// kept for the label's font (CharacterGlyphs): the cheapest for a clock's
    /// few characters drawn again every second. Off, the shaper lays out each
    /// text: for a text that changes rarely and brings many new characters.
    void SetGlyphCache(bool on);
    bool GlyphCache() const { return glyph_cache_; }

    /// Where the text and its shadow are drawn, in the label's coordinates.
    QRect TextArea() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Only the text changes colour.
    QRect BlinkArea() const override { return TextArea(); }

  private:
    void TextLayoutChanged();
    /// Where the text stands: the box of its advance and line height.
    QRectF TextBox() const;
    ShownText Shown() const;
    int TextWidth() const;
    const LaidText* Laid() const;

    QString text_;
    mutable int text_width_ = -1;  // advance of the text in the label's font; -1: not measured
    mutable LaidTextCache laid_;
    QColor shadow_color_{128, 128, 128};
    int shadow_depth_ = 1;
    Qt::Alignment alignment_ = Qt::AlignLeft | Qt::AlignTop;
    bool auto_size_ = false;
    bool glyph_cache_ = true;
};

}  // namespace gameclock::drawing
