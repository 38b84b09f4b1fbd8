#pragma once

#include <QChar>
#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QPointF>
#include <QRawFont>
#include <QRect>
#include <QSet>
#include <QStringView>

#include <optional>

class QPainter;

namespace gameclock::drawing {

/// A one-line text laid out: its glyphs, the first at x = 0 on the baseline
/// y = 0, and its advance.
struct LaidText {
    QGlyphRun glyphs;
    qreal advance = 0;

    /// The advance of the first `count` characters.
    qreal AdvanceBefore(qsizetype count) const;
};

/// Single-line texts in one font laid out without the text shaper, where that
/// gives what the shaper gives: each character's glyph and advance are looked
/// up once, and a text is its characters' glyphs side by side. The clocks
/// draw the same few characters again every second; shaping each new text
/// was most of their work.
///
/// The shaper lays a text out in the font of its script (Hangul, Latin...;
/// digits and punctuation take the script of the text around them), so the
/// characters are kept for each script apart. A character is taken when the
/// shaper, given it beside itself and beside every character of that script
/// taken before (on either side), gives it one glyph of that script's font
/// that always stands one advance after the glyph before: no kerning, no
/// ligature, no other font standing in. Blanks are measured beside the
/// characters instead (a line laid out with a blank in it has the shaper read
/// line-breaking tables that nothing else here needs). A text with a
/// character that fails this, with two scripts, or with more characters than
/// are kept, is left to the shaper.
class CharacterGlyphs {
  public:
    explicit CharacterGlyphs(const QFont& font);

    /// `text` laid out, taking its new characters first; nothing when the
    /// text is left to the shaper.
    std::optional<LaidText> Lay(QStringView text);

    /// How many characters are kept at most for each script; a clock's
    /// captions use a few dozen.
    static constexpr int kMaxCharacters = 256;

  private:
    struct Glyph {
        quint32 index = 0;
        qreal advance = 0;
    };
    struct ScriptGlyphs {
        QRawFont raw_font;
        QHash<char16_t, Glyph> glyphs;
        QSet<char16_t> refused;
    };

    bool Take(ScriptGlyphs& script, QChar character, QChar anchor) const;
    static std::optional<Glyph> TakeBlank(ScriptGlyphs& script, QChar blank);
    std::optional<Glyph> TakeGlyph(ScriptGlyphs& script, QChar character, QChar anchor) const;

    QFont font_;
    QHash<int, ScriptGlyphs> scripts_;
};

/// Where DrawOneLine draws `laid`, a text laid out in a font of `metrics`,
/// in `rect` by `flags`: the box of its advance and line height, placed as
/// QPainter::drawText(rect, flags, text) places it; nothing when `laid` is
/// null or the text is wider than `rect`, which DrawOneLine leaves to the
/// shaper.
std::optional<QRectF> GlyphBox(const QRect& rect, int flags, const LaidText* laid,
                               const QFontMetricsF& metrics);

/// Draws `text` in one line in the painter's font and pen as
/// QPainter::drawText(rect, flags | Qt::TextSingleLine, text) does, from
/// `laid` when it is given (`text` laid out in that font) and the text is no
/// wider than `rect`.
void DrawOneLine(QPainter& painter, const QRect& rect, int flags, const QString& text,
                 const LaidText* laid);

/// A widget's one text laid out by CharacterGlyphs in the widget's font, kept
/// until the text or the font changes.
class LaidTextCache {
  public:
    /// Call when the widget's font changes.
    void FontChanged();
    /// Call when the text changes.
    void TextChanged();

    /// `text` laid out in `font`, the text and font it was last given; null
    /// when the shaper has to lay it out.
    const LaidText* Get(QStringView text, const QFont& font);

  private:
    std::optional<CharacterGlyphs> glyphs_;
    std::optional<LaidText> laid_;
    bool laid_tried_ = false;
};

}  // namespace gameclock::drawing
