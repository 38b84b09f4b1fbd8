// Shadowed labels, the blink, flat panels and status panes.
#include <QBackingStore>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <set>
#include <utility>

#include "tests/qtry.h"
#include "tests/widgets/eventcounter.h"
#include "widgets/drawing/blinker.h"
#include "widgets/drawing/flatpanel.h"
#include "widgets/drawing/fonts.h"
#include "widgets/drawing/shadowlabel.h"
#include "widgets/drawing/statuspane.h"
#include "widgets/drawing/wincolor.h"

using gameclock::drawing::Blinker;
using gameclock::drawing::ColorFromWin;
using gameclock::drawing::FlatPanel;
using gameclock::drawing::kGulim;
using gameclock::drawing::kGulimChe;
using gameclock::drawing::PixelFont;
using gameclock::drawing::RegisterFontSubstitutes;
using gameclock::drawing::ShadowLabel;
using gameclock::drawing::StatusPane;
namespace wincolor = gameclock::drawing::wincolor;

namespace {

using Pixel = std::pair<int, int>;

const QColor kBackground(20, 40, 60);
const QColor kText(255, 0, 0);
const QColor kShadow(0, 255, 0);
const QColor kBlink(51, 153, 255);

// The widget drawn over a plain background, as its parent would show it.
QImage RenderOver(QWidget& widget, const QColor& background = kBackground) {
    QImage image(widget.size(), QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so it must be filled before anything is drawn on it.
    image.fill(background);
    // DrawChildren alone leaves out DrawWindowBackground, which render() would otherwise add; with
    // it the widget's palette background would cover the fill, and transparency could not be
    // tested.
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// Takes exact matches only: a pixel blended from two colours belongs to neither set. Coordinates
// are (x, y) pairs, counted from the image's top left.
std::set<Pixel> PixelsOf(const QImage& image, const QColor& color) {
    std::set<Pixel> pixels;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) == color) {
                pixels.insert({x, y});
            }
        }
    }
    return pixels;
}

// Without smoothing a glyph pixel has either the full font colour or none of it, which the exact
// comparison in PixelsOf depends on. The size is in pixels, so the screen's resolution does not
// change the glyphs.
QFont SharpFont(int pixels) {
    QFont font(kGulim);
    font.setPixelSize(pixels);
    font.setBold(true);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

}  // namespace

class LabelsTest : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test runs this slot once, before the first test.
    void initTestCase() { RegisterFontSubstitutes(); }

    void shadowDrawnFirstThenText_data();
    void shadowDrawnFirstThenText();
    void labelIsTransparent();
    void autoSizeFollowsText();
    void changedTextLeavesNothingOfTheOld_data();
    void changedTextLeavesNothingOfTheOld();
    void blinkAlternatesAndStopRestores();
    void blinkerBeat();
    void statusPaneOwnFillAndBlink();
    void flatPanelRoundedCorners();
    void flatPanelCaptionAlignment_data();
    void flatPanelCaptionAlignment();
    void flatPanelCaptionRepaintsOnlyItsText();
};

void LabelsTest::shadowDrawnFirstThenText_data() {
    QTest::addColumn<int>("depth");
    QTest::newRow("depth 1") << 1;
    QTest::newRow("depth 3") << 3;
}

// Builds the expected picture from a label without a shadow and compares it, pixel by pixel, with
// one that has a shadow. Both use the same text, font and starting corner, so their glyph pixels
// must coincide.
void LabelsTest::shadowDrawnFirstThenText() {
    QFETCH(int, depth);
    // The glyphs alone, in the text colour, give the set T of text pixels.
    ShadowLabel plain(QStringLiteral("08:5X"));
    plain.setFont(SharpFont(27));
    plain.SetFontColor(kText);
    plain.SetShadowDepth(0);
    plain.resize(150, 40);
    const std::set<Pixel> glyphs = PixelsOf(RenderOver(plain), kText);
    // Guards against an empty success: if no glyph were drawn, the comparisons below would be
    // between empty sets and pass.
    QVERIFY(glyphs.size() > 50);

    ShadowLabel label(QStringLiteral("08:5X"));
    label.setFont(SharpFont(27));
    label.SetFontColor(kText);
    label.SetShadowColor(kShadow);
    label.SetShadowDepth(depth);
    // Larger by the depth on both sides, so that the shifted shadow is not cut off at the right or
    // bottom edge.
    label.resize(150 + depth, 40 + depth);
    const QImage image = RenderOver(label);
    // Text on top: exactly T. Shadow: T moved right and down, less what the
    // text covers.
    QCOMPARE(PixelsOf(image, kText), glyphs);
    std::set<Pixel> shadow;
    for (const auto& [x, y] : glyphs) {
        // A shadow pixel that lands on a text pixel is hidden. At depth 1, with text at (4, 7) and
        // (5, 8), the shadow of the first falls on the second and is left out; that of the second
        // is expected at (6, 9) unless text is there too.
        if (!glyphs.count({x + depth, y + depth})) {
            shadow.insert({x + depth, y + depth});
        }
    }
    QCOMPARE(PixelsOf(image, kShadow), shadow);
}

void LabelsTest::labelIsTransparent() {
    ShadowLabel label(QStringLiteral("."));
    label.resize(60, 30);
    const QImage image = RenderOver(label);
    // The top right and bottom left corners lie away from the dot, so the background must still
    // show there.
    QCOMPARE(image.pixelColor(59, 0), kBackground);
    QCOMPARE(image.pixelColor(0, 29), kBackground);
}

void LabelsTest::autoSizeFollowsText() {
    QWidget parent;
    auto* label = new ShadowLabel(QStringLiteral("00:00:00"), &parent);
    label->setFont(SharpFont(15));
    label->move(5, 41);
    label->SetShadowDepth(1);
    label->SetAutoSize(true);
    const QFontMetrics metrics(label->font());
    QCOMPARE(label->size(), QSize(metrics.horizontalAdvance(QStringLiteral("00:00:00")) + 1,
                                  metrics.height() + 1));
    label->SetText(QStringLiteral("0"));
    QCOMPARE(label->width(), metrics.horizontalAdvance(QStringLiteral("0")) + 1);
    // Resizing must leave the top left corner in place; only the right and bottom edges move.
    QCOMPARE(label->pos(), QPoint(5, 41));
    // Without auto-size the label keeps the size it was given.
    label->SetAutoSize(false);
    label->resize(185, 37);
    label->SetText(QStringLiteral("23:59:59"));
    QCOMPARE(label->size(), QSize(185, 37));
}

void LabelsTest::changedTextLeavesNothingOfTheOld_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<bool>("auto_size");
    const int left = Qt::AlignLeft | Qt::AlignTop;
    const int centre = Qt::AlignHCenter | Qt::AlignTop;
    const int right = Qt::AlignRight | Qt::AlignVCenter;
    const int middle = Qt::AlignCenter;
    // Takes the alignment as int because the column is declared as int; the test turns it back
    // into Qt::Alignment.
    const auto row = [](const char* name, const char* kind, const char* before, const char* after,
                        int alignment, bool auto_size) {
        QTest::newRow(name) << QString(kind) << QString(before) << QString(after) << alignment
                            << auto_size;
    };
    row("last digit", "label", "12:34:56", "12:34:57", centre, false);
    // From 59 to 00 the minute changes too, so the changed stretch runs from the 4 to the end and
    // includes a colon that stays the same.
    row("last three digits", "label", "12:34:59", "12:35:00", centre, false);
    row("every digit", "label", "09:59:59", "10:00:00", centre, false);
    row("auto-sized, last digit", "label", "00:12", "00:11", left, true);
    row("auto-sized, wider", "label", "1:11", "44:44", left, true);
    // The new text is shorter than the old one and the label does not shrink, so the old digits to
    // the right must be erased.
    row("narrower, kept size", "label", "44:44:44", "1", left, false);
    row("first character", "label", "자(05)", "축(05)", left, true);
    // A deeper shadow reaches further; a text the shaper lays out is
    // repainted where it stands.
    row("deep shadow, last digit", "deep label", "12:34:56", "12:34:57", centre, false);
    row("shaped, last digit", "shaped label", "12:34:56", "12:34:57", centre, false);
    row("shaped, narrower", "shaped label", "44:44:44", "1:1", right, false);
    // Panes and panels repaint from the first changed character to the last.
    row("pane, last digit", "pane", "12:34:56", "12:34:57", middle, false);
    row("pane, narrower", "pane", "12:34:56", "1:1", middle, false);
    row("panel, digits in the middle", "panel", "자(05)>12:34>축(06) ", "자(05)>12:33>축(06) ",
        right, false);
    row("panel, double hour and digits", "panel", "자(05)>00:01>축(06) ", "축(06)>19:59>인(07) ",
        right, false);
    // Aligned to the right, the end of the caption stays put while the part before the new digit
    // moves left, so characters that did not change must be redrawn as well.
    row("panel, wider", "panel", "자(05)>0:01>축(06) ", "자(05)>10:01>축(06) ", right, false);
    // A kerned pair, which the shaper lays out, whose last glyph reaches past
    // the caption's room on the right.
    row("bold panel, shaped text at the edge", "bold panel", "", "AV", right, false);
}

// Shows a widget of the given kind in a real window, changes its text through set_text, and
// compares what the partial repaint left in the window's backing store with a complete new
// drawing.
void LabelsTest::changedTextLeavesNothingOfTheOld() {
    // A text repaints only part of itself when it changes; what is on the
    // screen afterwards must be what a full drawing of the new text gives.
    QFETCH(QString, kind);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(int, alignment);
    QFETCH(bool, auto_size);
    QWidget window(nullptr, Qt::FramelessWindowHint);
    window.resize(200, 40);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, kBackground);
    window.setPalette(palette);
    // Gives the window a plain, known background under the widgets.
    window.setAutoFillBackground(true);
    std::function<void(const QString&)> set_text;
    // Matches "label", "deep label" and "shaped label"; below, what is neither a label nor "pane"
    // becomes a FlatPanel.
    if (kind.endsWith("label")) {
        auto* label = new ShadowLabel(before, &window);
        label->setFont(PixelFont(kGulimChe, 27, true));
        label->SetShadowDepth(kind == "deep label" ? 3 : 1);
        // The glyph cache is turned off for "shaped label" alone, so both ways of drawing a text
        // go through the same comparison.
        label->SetGlyphCache(kind != "shaped label");
        label->SetFontColor(kText);
        label->SetShadowColor(kShadow);
        label->SetAlignment(Qt::Alignment(alignment));
        label->setGeometry(2, 2, 185, 36);
        label->SetAutoSize(auto_size);
        set_text = [label](const QString& text) { label->SetText(text); };
    } else if (kind == "pane") {
        auto* pane = new StatusPane(&window);
        pane->setFont(PixelFont(kGulim, 19, true));
        pane->SetFillColor(Qt::black);
        pane->SetFontColor(kText);
        pane->SetAlignment(Qt::Alignment(alignment));
        pane->setGeometry(46, 2, 89, 21);
        pane->SetCaption(before);
        set_text = [pane](const QString& text) { pane->SetCaption(text); };
    } else {
        auto* panel = new FlatPanel(&window);
        panel->setFont(kind == "bold panel" ? PixelFont(kGulim, 15, true) : PixelFont(kGulim, 12));
        panel->SetColor(Qt::black);
        panel->SetFontColor(kText);
        panel->SetAlignment(Qt::Alignment(alignment));
        panel->setGeometry(2, 2, 190, 24);
        panel->SetCaption(before);
        set_text = [panel](const QString& text) { panel->SetCaption(text); };
    }
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Lets the first full painting finish. Otherwise the change of text could be merged into it,
    // and no partial repaint would take place.
    QTest::qWait(50);
    set_text(after);
    QTest::qWait(50);
    QBackingStore* store = window.backingStore();
    // The cast below is valid only if the paint device is a QImage, so its type is checked first.
    QVERIFY(store != nullptr && store->paintDevice()->devType() == QInternal::Image);
    // The backing store may be larger than the window, so only the window's rectangle is taken.
    // Converting both images to one format makes the comparison depend on colours alone.
    const QImage shown = static_cast<const QImage*>(store->paintDevice())
                             ->copy(window.rect())
                             .convertToFormat(QImage::Format_RGB32);
    // grab() renders the widgets anew into a pixmap of its own, so it shows the new text without
    // any leftovers in the backing store.
    const QImage drawn = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown, drawn);
}

void LabelsTest::blinkAlternatesAndStopRestores() {
    ShadowLabel label(QStringLiteral("12:00:00"));
    label.setFont(SharpFont(27));
    label.resize(150, 40);
    label.SetFontColor(Qt::white);
    label.SetBlinkColor(kBlink);
    QCOMPARE(label.BlinkBeat().OnInterval(), std::chrono::milliseconds(300));
    QCOMPARE(label.BlinkBeat().OffInterval(), std::chrono::milliseconds(300));
    // Shortened from the 300 ms checked above, so that several phases pass quickly.
    label.BlinkBeat().SetIntervals(std::chrono::milliseconds(40), std::chrono::milliseconds(40));

    // Connected before the blinking starts, because the first "on" is reported at once and has to
    // be in the list.
    QSignalSpy phases(&label.BlinkBeat(), &Blinker::PhaseChanged);
    label.SetBlinking(true);
    QVERIFY(label.IsBlinking());
    QCOMPARE(label.CurrentTextColor(), kBlink);
    QVERIFY(!PixelsOf(RenderOver(label), kBlink).empty());
    // The first change comes with the start and three more follow at 40 ms each, so this takes
    // about 120 ms at best.
    QTRY_VERIFY(phases.count() >= 4);
    // on, off, on, off...
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(phases.at(i).at(0).toBool(), i % 2 == 0);
    }
    label.SetBlinking(false);
    QVERIFY(!label.IsBlinking());
    QCOMPARE(label.CurrentTextColor(), QColor(Qt::white));
    QVERIFY(PixelsOf(RenderOver(label), kBlink).empty());
    QVERIFY(!PixelsOf(RenderOver(label), Qt::white).empty());
    // Counted after the stop, as stopping may itself report a change. The 150 ms that follow are
    // more than three intervals, enough for a timer still running to show up.
    const int after_stop = static_cast<int>(phases.count());
    QTest::qWait(150);
    QCOMPARE(phases.count(), after_stop);
}

void LabelsTest::blinkerBeat() {
    Blinker blinker;
    blinker.SetIntervals(std::chrono::milliseconds(30), std::chrono::milliseconds(30));
    QSignalSpy phases(&blinker, &Blinker::PhaseChanged);
    blinker.Start();
    blinker.Start();  // already blinking: no restart
    QCOMPARE(phases.count(), 1);
    // Waits for the first "off", the second change, so that the stop below falls into an off
    // phase.
    QTRY_VERIFY(!blinker.IsOn());
    blinker.Stop();
    blinker.Stop();
    QVERIFY(!blinker.IsOn());
    // Stopped during an "off" phase: no extra change.
    QCOMPARE(phases.count(), 2);
    // A new start begins with "on" again. Stopping in that phase does report a change, so the last
    // value in the list is false.
    blinker.Start();
    QVERIFY(blinker.IsOn());
    blinker.Stop();
    QVERIFY(!blinker.IsOn());
    QCOMPARE(phases.last().at(0).toBool(), false);
}

void LabelsTest::statusPaneOwnFillAndBlink() {
    FlatPanel panel;
    panel.resize(257, 24);
    panel.SetColor(ColorFromWin(wincolor::kBtnFace));
    auto* pane = new StatusPane(&panel);
    pane->setGeometry(46, 2, 89, 21);
    pane->SetFillColor(Qt::black);
    pane->setFont(SharpFont(19));
    pane->SetFontColor(ColorFromWin(wincolor::kLime));
    pane->SetBlinkColor(kBlink);
    pane->SetCaption(QStringLiteral("13:58:06"));
    QImage image = RenderOver(panel);
    // The pane starts at (46, 2), so this is one pixel in from its corner; the next point, at x
    // 40, lies left of the pane, on the panel's face.
    QCOMPARE(image.pixelColor(47, 3), QColor(Qt::black));  // inside the frame
    QCOMPARE(image.pixelColor(40, 12), ColorFromWin(wincolor::kBtnFace));
    QVERIFY(!PixelsOf(image, QColor(0, 255, 0)).empty());

    pane->BlinkBeat().SetIntervals(std::chrono::milliseconds(30), std::chrono::milliseconds(30));
    pane->SetBlinking(true);
    QCOMPARE(pane->CurrentTextColor(), kBlink);
    image = RenderOver(panel);
    QVERIFY(PixelsOf(image, QColor(0, 255, 0)).empty());
    QVERIFY(!PixelsOf(image, kBlink).empty());
    // Waits for an off phase and then for the next on phase, so the pane is seen to alternate and
    // not just to change once.
    QTRY_COMPARE(pane->CurrentTextColor(), QColor(0, 255, 0));
    QTRY_COMPARE(pane->CurrentTextColor(), kBlink);
    pane->SetBlinking(false);
    QCOMPARE(pane->CurrentTextColor(), QColor(0, 255, 0));
}

void LabelsTest::flatPanelRoundedCorners() {
    // 2631724 is 0x28282C, which makes red 44 and green and blue 40: close to the black face but
    // still different in an exact comparison.
    const QColor flat = ColorFromWin(2631724);
    FlatPanel panel;
    panel.resize(62, 24);
    panel.SetFlatColor(flat);
    panel.SetColor(Qt::black);
    QImage image = RenderOver(panel);
    // Corners show the parent; the border runs between them; the face inside.
    for (const QPoint corner : {QPoint(0, 0), QPoint(61, 0), QPoint(0, 23), QPoint(61, 23)}) {
        QCOMPARE(image.pixelColor(corner), kBackground);
    }
    for (const QPoint edge :
         {QPoint(1, 0), QPoint(60, 0), QPoint(0, 1), QPoint(61, 22), QPoint(30, 23)}) {
        QCOMPARE(image.pixelColor(edge), flat);
    }
    // Diagonally next to the corner the face already begins, so the border is one pixel thick
    // here.
    QCOMPARE(image.pixelColor(1, 1), QColor(Qt::black));
    QCOMPARE(image.pixelColor(30, 12), QColor(Qt::black));

    // No border: the face reaches every pixel, corners included.
    panel.SetBorderOuter(FlatPanel::BorderStyle::kNone);
    image = RenderOver(panel);
    // The set holds distinct coordinates, so a size of 62 * 24 = 1488 means that every pixel is
    // black.
    QCOMPARE(PixelsOf(image, Qt::black).size(), std::size_t{62} * 24);
}

void LabelsTest::flatPanelCaptionAlignment_data() {
    QTest::addColumn<Qt::Alignment>("alignment");
    QTest::newRow("left") << Qt::Alignment(Qt::AlignLeft);
    QTest::newRow("centre") << Qt::Alignment(Qt::AlignHCenter);
    QTest::newRow("right") << Qt::Alignment(Qt::AlignRight);
}

void LabelsTest::flatPanelCaptionAlignment() {
    QFETCH(Qt::Alignment, alignment);
    FlatPanel panel;
    panel.resize(200, 24);
    panel.SetColor(Qt::black);
    panel.SetFontColor(Qt::white);
    panel.setFont(SharpFont(12));
    panel.SetAlignment(alignment);
    panel.SetCaption(QStringLiteral("미(13)>06:47"));
    const std::set<Pixel> ink = PixelsOf(RenderOver(panel), Qt::white);
    QVERIFY(!ink.empty());
    // Each bound starts at the far end, so the first ink pixel replaces it.
    int left = 200, right = 0, top = 24, bottom = 0;
    for (const auto& [x, y] : ink) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    const int margin_left = left;
    // Columns run from 0 to 199, so ink ending at column 196 leaves a margin of 3.
    const int margin_right = 199 - right;
    if (alignment == Qt::AlignLeft) {
        QVERIFY(margin_left >= 2 && margin_left <= 4);
    } else if (alignment == Qt::AlignRight) {
        QVERIFY(margin_right >= 2 && margin_right <= 4);
    } else {
        // Some slack is needed because glyphs have uneven space at their sides and an odd
        // remainder cannot be halved.
        QVERIFY(qAbs(margin_left - margin_right) <= 2);
    }
    // Vertically centred, inside the border.
    QVERIFY(top >= 2 && bottom <= 21);
    QVERIFY(qAbs(top - (23 - bottom)) <= 3);
}

// quizglow's upper row: a right-aligned caption that changes every second,
// with buttons at the other end of the panel.
void LabelsTest::flatPanelCaptionRepaintsOnlyItsText() {
    FlatPanel panel;
    panel.resize(257, 24);
    panel.setFont(SharpFont(12));
    panel.SetAlignment(Qt::AlignRight);
    panel.SetCaption(QStringLiteral("미(13) 06:47 신(15) "));
    auto* button = new QWidget(&panel);
    button->setGeometry(5, 3, 18, 18);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    auto* panel_paints = new EventCounter(QEvent::Paint, &panel);
    auto* button_paints = new EventCounter(QEvent::Paint, button);
    // The filters go on after the panel is exposed, so that the painting caused by showing it is
    // not meant to count.
    panel.installEventFilter(panel_paints);
    button->installEventFilter(button_paints);

    panel.SetCaption(QStringLiteral("미(13) 06:46 신(15) "));
    QTRY_COMPARE(panel_paints->Count(), 1);
    panel.SetCaption(QStringLiteral("미(13) 06:46 신(15) "));  // unchanged
    // Delivers any paint event that setting the same caption might have posted, so the unchanged
    // count really means no repaint.
    QCoreApplication::processEvents();
    QCOMPARE(panel_paints->Count(), 1);
    QCOMPARE(button_paints->Count(), 0);

    // A longer caption reaching over the button repaints it too, and the
    // panel shows the new text.
    panel.SetCaption(QString(40, u'0'));
    QTRY_COMPARE(button_paints->Count(), 1);
    QCOMPARE(panel.Caption(), QString(40, u'0'));
}

QTEST_MAIN(LabelsTest)
#include "labels_test.moc"
