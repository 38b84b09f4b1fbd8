#include "widgets/drawing/characterglyphs.h"

#include <QList>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

#include <optional>

#include "widgets/drawing/textplacement.h"

namespace gameclock::drawing {

namespace {

// A space of some width, which draws nothing.
bool IsBlank(QChar c) {
    return c.category() == QChar::Separator_Space;
}

bool IsCommonScript(QChar::Script script) {
    return script == QChar::Script_Common || script == QChar::Script_Inherited;
}

// Whether `box` lies within the sides of `rect`.
bool FitsAcross(const QRect& rect, const QRectF& box) {
    return box.left() >= rect.x() && box.right() <= rect.x() + rect.width();
}

}  // namespace

qreal LaidText::AdvanceBefore(qsizetype count) const {
    const QList<QPointF> positions = glyphs.positions();
    return count < positions.size() ? positions[count].x() : advance;
}

CharacterGlyphs::CharacterGlyphs(const QFont& font) : font_(font) {}

std::optional<LaidText> CharacterGlyphs::Lay(QStringView text) {
    // The script the shaper lays the whole text out in, and one character of
    // it to stand beside the others while they are tried.
    QChar::Script script = QChar::Script_Common;
    QChar anchor;
    for (const QChar c : text) {
        const QChar::Script own = c.script();
        if (IsCommonScript(own)) {
            continue;
        }
        if (!IsCommonScript(script) && own != script) {
            return std::nullopt;
        }
        script = own;
        if (anchor.isNull()) {
            anchor = c;
        }
    }
    ScriptGlyphs& known = scripts_[script];
    // The new characters are tried beside those taken: the anchor first, the
    // blanks last, as they are measured in the font the others bring.
    auto known_or_taken = [&](QChar c) {
        if (known.glyphs.contains(c.unicode())) {
            return true;
        }
        if (known.refused.contains(c.unicode()) || !Take(known, c, anchor)) {
            known.refused.insert(c.unicode());
            return false;
        }
        return true;
    };
    if (!anchor.isNull() && !known_or_taken(anchor)) {
        return std::nullopt;
    }
    for (const bool blanks : {false, true}) {
        for (const QChar c : text) {
            if (IsBlank(c) == blanks && !known_or_taken(c)) {
                return std::nullopt;
            }
        }
    }
    LaidText laid;
    QList<quint32> indexes;
    QList<QPointF> positions;
    indexes.reserve(text.size());
    positions.reserve(text.size());
    for (const QChar c : text) {
        const Glyph glyph = known.glyphs.value(c.unicode());
        indexes.append(glyph.index);
        positions.append(QPointF(laid.advance, 0));
        laid.advance += glyph.advance;
    }
    laid.glyphs.setRawFont(known.raw_font);
    laid.glyphs.setGlyphIndexes(indexes);
    laid.glyphs.setPositions(positions);
    return laid;
}

bool CharacterGlyphs::Take(ScriptGlyphs& script, QChar character, QChar anchor) const {
    // A character in two halves, a mark, a control or a line break is never
    // one glyph of its own.
    const bool plain = !character.isSurrogate() && !character.isMark() && character.isPrint() &&
                       character.category() != QChar::Separator_Line &&
                       character.category() != QChar::Separator_Paragraph;
    if (!plain || script.glyphs.size() >= CharacterGlyphs::kMaxCharacters) {
        return false;
    }
    std::optional<Glyph> glyph =
        IsBlank(character) ? TakeBlank(script, character) : TakeGlyph(script, character, anchor);
    if (!glyph) {
        return false;
    }
    // Blanks are measured, not laid out: a line with a blank in it has the
    // line breaker read tables that nothing else here needs.
    const QFontMetricsF metrics(font_);
    auto advance_of = [&](QChar c) {
        return c == character ? glyph->advance : script.glyphs.value(c.unicode()).advance;
    };
    auto measured_as_laid = [&](QChar a, QChar b) {
        // a b a, after the anchor that puts it in the script's font.
        QString text;
        if (!anchor.isNull()) {
            text.append(anchor);
        }
        text.append(a).append(b).append(a);
        qreal laid = anchor.isNull() ? 0 : advance_of(anchor);
        laid += 2 * advance_of(a) + advance_of(b);
        return metrics.horizontalAdvance(text) == laid;
    };
    for (auto it = script.glyphs.cbegin(); it != script.glyphs.cend(); ++it) {
        const QChar other(it.key());
        if ((IsBlank(character) || IsBlank(other)) &&
            (!measured_as_laid(other, character) || !measured_as_laid(character, other))) {
            return false;
        }
    }
    if (IsBlank(character) && !measured_as_laid(character, character)) {
        return false;
    }
    script.glyphs.insert(character.unicode(), *glyph);
    return true;
}

std::optional<CharacterGlyphs::Glyph> CharacterGlyphs::TakeBlank(ScriptGlyphs& script,
                                                                 QChar blank) {
    // In the font of the script's other characters, so one of them first.
    if (!script.raw_font.isValid()) {
        return std::nullopt;
    }
    const QList<quint32> index = script.raw_font.glyphIndexesForString(QString(blank));
    if (index.size() != 1 || index.front() == 0) {
        return std::nullopt;
    }
    return Glyph{index.front(), script.raw_font.advancesForGlyphIndexes(index).front().x()};
}

std::optional<CharacterGlyphs::Glyph> CharacterGlyphs::TakeGlyph(ScriptGlyphs& script,
                                                                 QChar character,
                                                                 QChar anchor) const {
    // After the anchor, which puts the whole line in the script's font: the
    // character beside itself, then on both sides of each glyph taken.
    QString pairs;
    pairs.reserve(3 + 4 * script.glyphs.size());
    if (!anchor.isNull()) {
        pairs.append(anchor);
    }
    const qsizetype first = pairs.size();
    pairs.append(character).append(character);
    for (auto it = script.glyphs.cbegin(); it != script.glyphs.cend(); ++it) {
        const QChar other(it.key());
        if (!IsBlank(other)) {
            pairs.append(character).append(other).append(other).append(character);
        }
    }
    QTextLayout layout(pairs, font_);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    // One run for each item the shaper made, all in one font.
    QList<quint32> indexes;
    QList<QPointF> positions;
    QRawFont raw_font;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        if (raw_font.isValid() && run.rawFont() != raw_font) {
            return std::nullopt;
        }
        raw_font = run.rawFont();
        indexes += run.glyphIndexes();
        positions += run.positions();
    }
    if (indexes.size() != pairs.size() ||
        (script.raw_font.isValid() && raw_font != script.raw_font)) {
        return std::nullopt;
    }
    const Glyph glyph{indexes[first],
                      raw_font.advancesForGlyphIndexes({indexes[first]}).front().x()};
    // Each glyph must be the one its character has alone, one advance after
    // the glyph before it.
    qreal x = positions[first].x();
    for (qsizetype i = first; i < pairs.size(); ++i) {
        const Glyph expected =
            pairs[i] == character ? glyph : script.glyphs.value(pairs[i].unicode(), Glyph{~0U, 0});
        if (indexes[i] != expected.index || positions[i] != QPointF(x, positions[first].y())) {
            return std::nullopt;
        }
        x += expected.advance;
    }
    script.raw_font = raw_font;
    return glyph;
}

std::optional<QRectF> GlyphBox(const QRect& rect, int flags, const LaidText* laid,
                               const QFontMetricsF& metrics) {
    if (laid == nullptr) {
        return std::nullopt;
    }
    const QRectF box =
        AlignedBox(rect, Qt::Alignment(flags),
                   QSizeF(laid->advance, metrics.ascent() + metrics.descent()), TextGrid::kShaper);
    // A text too wide for `rect` is left to the shaper, which places it and
    // clips it as it likes.
    if (!FitsAcross(rect, box)) {
        return std::nullopt;
    }
    return box;
}

void DrawOneLine(QPainter& painter, const QRect& rect, int flags, const QString& text,
                 const LaidText* laid) {
    const QFontMetricsF metrics(painter.font());
    const std::optional<QRectF> box = GlyphBox(rect, flags, laid, metrics);
    if (!box) {
        painter.drawText(rect, flags | Qt::TextSingleLine, text);
        return;
    }
    // drawText clips a text too high for `rect`, as the panes' often are.
    const bool clip = !QRectF(rect).contains(*box);
    if (clip) {
        painter.save();
        painter.setClipRect(rect, Qt::IntersectClip);
    }
    painter.drawGlyphRun(Baseline(*box, metrics.ascent()), laid->glyphs);
    if (clip) {
        painter.restore();
    }
}

void LaidTextCache::FontChanged() {
    glyphs_.reset();
    TextChanged();
}

void LaidTextCache::TextChanged() {
    laid_.reset();
    laid_tried_ = false;
}

const LaidText* LaidTextCache::Get(QStringView text, const QFont& font) {
    if (!laid_tried_) {
        if (!glyphs_) {
            glyphs_.emplace(font);
        }
        laid_ = glyphs_->Lay(text);
        laid_tried_ = true;
    }
    return laid_ ? &*laid_ : nullptr;
}

}  // namespace gameclock::drawing
