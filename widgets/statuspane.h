#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include "widgets/blinker.h"

/// A status pane: a caption on a face of its own fill colour (not the
/// parent's), with a thin sunken frame, and the same blink as ShadowLabel.
class StatusPane : public QWidget {
    Q_OBJECT

  public:
    enum class FrameStyle { kNone, kSunken };

    explicit StatusPane(QWidget* parent = nullptr);

    void SetCaption(const QString& caption);
    QString Caption() const { return caption_; }

    /// The face colour; kBtnFace unless set.
    void SetFillColor(const QColor& color);
    QColor FillColor() const { return fill_color_; }

    /// The caption's colour when not in a blink's "on" phase.
    void SetFontColor(const QColor& color);
    QColor FontColor() const { return font_color_; }

    /// Placement of the caption inside the frame; left and vertically centred
    /// unless set.
    void SetAlignment(Qt::Alignment alignment);
    Qt::Alignment Alignment() const { return alignment_; }

    /// A 1 px sunken frame (kSunken, the default) or none.
    void SetFrameStyle(FrameStyle style);
    FrameStyle Frame() const { return frame_; }

    void SetBlinkColor(const QColor& color);
    QColor BlinkColor() const { return blink_color_; }
    /// Starts or stops the blink; stopping shows the font colour again.
    void SetBlinking(bool blinking) { blinker_.SetBlinking(blinking); }
    bool IsBlinking() const { return blinker_.IsBlinking(); }
    /// The blink beat, to set its intervals.
    Blinker& BlinkBeat() { return blinker_; }

    /// The colour the caption is drawn in now.
    QColor CurrentTextColor() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QString caption_;
    QColor fill_color_;
    QColor font_color_;
    QColor blink_color_{255, 0, 0};
    Qt::Alignment alignment_ = Qt::AlignLeft | Qt::AlignVCenter;
    FrameStyle frame_ = FrameStyle::kSunken;
    Blinker blinker_;
};
