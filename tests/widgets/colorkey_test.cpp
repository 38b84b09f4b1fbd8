// The colour key in device pixels: the key as each pixel format holds it,
// the arithmetic between logical and device pixels, and a keyed window at the
// scale the test runs at (ctest runs it at QT_SCALE_FACTOR 1, 1.25, 1.5, 2).
#include <QApplication>
#include <QBackingStore>
#include <QMenu>
#include <QTest>
#include <QWindow>

#include <memory>

#include "tests/qtry.h"
#include "tests/widgets/eventcounter.h"
#include "tests/widgets/keyedwindow.h"
#include "widgets/desktop/colorkey.h"
#include "widgets/drawing/flatpanel.h"
#include "widgets/drawing/fonts.h"
#include "widgets/drawing/shadowlabel.h"
#include "widgets/drawing/wincolor.h"

using gameclock::desktop::ClearKeyPixels;
using gameclock::desktop::ClearPixels;
using gameclock::desktop::ColorKey;
using gameclock::desktop::DeviceRegionCovering;
using gameclock::desktop::DeviceSize;
using gameclock::desktop::LogicalRegionCovering;
using gameclock::desktop::VisibleRegion;
using gameclock::drawing::ColorFromWin;
using gameclock::drawing::FlatPanel;
using gameclock::drawing::kGulimChe;
using gameclock::drawing::PixelFont;
using gameclock::drawing::RegisterFontSubstitutes;
using gameclock::drawing::ShadowLabel;

namespace {

const QColor kClockKey = ColorFromWin(394758);  // hourglow: (6, 6, 6)
const QColor kStudyKey = ColorFromWin(153);     // quizglow: (153, 0, 0)

// The window as drawn, in device pixels, drawn afresh (not read from the
// backing store the key reads).
QImage DrawnAfresh(QWidget* window) {
    return window->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Whether some rectangle of `region` starts or ends off the grid of logical
// pixels at `ratio`: a shape taken in logical pixels and scaled never does.
bool HasDeviceDetail(const QRegion& region, qreal ratio) {
    const auto on_grid = [ratio](int device) {
        const qreal logical = device / ratio;
        return qFuzzyCompare(logical + 1, qRound(logical) + 1.0);
    };
    for (const QRect& r : region) {
        if (!on_grid(r.left()) || !on_grid(r.right() + 1) || !on_grid(r.top()) ||
            !on_grid(r.bottom() + 1)) {
            return true;
        }
    }
    return false;
}

}  // namespace

class ColorKeyTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();

    void keyAsTheFormatHoldsIt_data();
    void keyAsTheFormatHoldsIt();
    void deviceCovering_data();
    void deviceCovering();
    void logicalCovering_data();
    void logicalCovering();

    void shapeFollowsTheDevicePixels();
    void shapeFollowsARepaint();
    void menusAreLaidOutWhenTheyOpen();
    void alphaKeyDrawsTheKeyTransparent();
    void alphaKeyDrawsTheCoveredPartTransparent();

  private:
    qreal ratio_ = 1.0;
};

void ColorKeyTest::initTestCase() {
    RegisterFontSubstitutes();
    bool ok = false;
    const qreal wanted = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
    ratio_ = ok ? wanted : 1.0;
    // The run tests the ratio it was started for, not whatever the screen has.
    QWidget probe;
    QCOMPARE(probe.devicePixelRatio(), ratio_);
}

void ColorKeyTest::keyAsTheFormatHoldsIt_data() {
    QTest::addColumn<QImage::Format>("format");
    QTest::addColumn<QColor>("key");
    QTest::addColumn<QColor>("other");
    QTest::addColumn<bool>("other_shows");
    // A 16-bit display keeps 5, 6 and 5 bits: (6, 6, 6) is stored as
    // (0, 4, 0), which must still count as the key.
    QTest::newRow("16-bit, clock key")
        << QImage::Format_RGB16 << kClockKey << QColor(0, 0, 0) << true;
    QTest::newRow("16-bit, study key")
        << QImage::Format_RGB16 << kStudyKey << QColor(160, 0, 0) << true;
    // (4, 4, 4) is held as the same 16-bit pixel as the key: nothing can
    // tell them apart, so it goes with the key.
    QTest::newRow("16-bit, a colour the display cannot tell from the key")
        << QImage::Format_RGB16 << kClockKey << QColor(4, 5, 4) << false;
    QTest::newRow("15-bit") << QImage::Format_RGB555 << kClockKey << QColor(16, 16, 16) << true;
    QTest::newRow("12-bit") << QImage::Format_RGB444 << kStudyKey << QColor(0, 0, 0) << true;
    QTest::newRow("24-bit packed") << QImage::Format_RGB888 << kClockKey << QColor(6, 6, 7) << true;
    QTest::newRow("32-bit, one step off the key shows")
        << QImage::Format_RGB32 << kClockKey << QColor(6, 7, 6) << true;
    QTest::newRow("32-bit premultiplied, opaque")
        << QImage::Format_ARGB32_Premultiplied << kStudyKey << QColor(153, 0, 1) << true;
}

void ColorKeyTest::keyAsTheFormatHoldsIt() {
    QFETCH(QImage::Format, format);
    QFETCH(QColor, key);
    QFETCH(QColor, other);
    QFETCH(bool, other_shows);
    // Drawn as a display of that depth draws: through a painter into the
    // image, so the pixels are what the format keeps of each colour.
    QImage image(6, 2, format);
    image.fill(key);
    image.setPixelColor(2, 0, other);
    image.setPixelColor(5, 1, Qt::white);
    QRegion expected(5, 1, 1, 1);
    if (other_shows) {
        expected += QRect(2, 0, 1, 1);
    }
    QCOMPARE(VisibleRegion(image, key), expected);
}

void ColorKeyTest::deviceCovering_data() {
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QRect>("logical");
    QTest::addColumn<QRect>("device");
    QTest::newRow("1: the same") << 1.0 << QRect(3, 4, 5, 6) << QRect(3, 4, 5, 6);
    QTest::newRow("2: doubled") << 2.0 << QRect(3, 4, 5, 6) << QRect(6, 8, 10, 12);
    // [1.25, 2.5) touches device pixels 1 and 2: rounding start and width
    // separately (1 and 1) would leave pixel 2 out.
    QTest::newRow("1.25: partly covered pixels count")
        << 1.25 << QRect(1, 1, 1, 1) << QRect(1, 1, 2, 2);
    QTest::newRow("1.5: odd start") << 1.5 << QRect(3, 0, 1, 2) << QRect(4, 0, 2, 3);
    // 187 x 62 at 1.25 ends at 233.75 and 77.5: the last, partly covered
    // pixels belong to the window too.
    QTest::newRow("1.25: the whole clock") << 1.25 << QRect(0, 0, 187, 62) << QRect(0, 0, 234, 78);
    QTest::newRow("1.5: the whole clock") << 1.5 << QRect(0, 0, 187, 62) << QRect(0, 0, 281, 93);
}

void ColorKeyTest::deviceCovering() {
    QFETCH(qreal, ratio);
    QFETCH(QRect, logical);
    QFETCH(QRect, device);
    QCOMPARE(DeviceRegionCovering(QRegion(logical), ratio), QRegion(device));
    QCOMPARE(QRect(QPoint(), DeviceSize(QSize(187, 62), ratio)),
             DeviceRegionCovering(QRegion(0, 0, 187, 62), ratio).boundingRect());
}

void ColorKeyTest::logicalCovering_data() {
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QRegion>("device");
    QTest::addColumn<QRegion>("logical");
    QTest::newRow("1: the same") << 1.0 << QRegion(3, 4, 5, 6) << QRegion(3, 4, 5, 6);
    QTest::newRow("2: one device pixel holds a quarter of a logical one")
        << 2.0 << QRegion(5, 5, 1, 1) << QRegion(2, 2, 1, 1);
    // Device pixel 2 at 1.25 spans [1.6, 2.4): logical pixels 1 and 2.
    QTest::newRow("1.25: a pixel across two logical ones")
        << 1.25 << QRegion(2, 0, 1, 1) << QRegion(1, 0, 2, 1);
    // Two runs of device pixels side by side must not leave a logical gap.
    QTest::newRow("1.5: adjacent runs stay joined")
        << 1.5 << (QRegion(0, 0, 2, 3) + QRegion(2, 0, 1, 3)) << QRegion(0, 0, 2, 2);
}

void ColorKeyTest::logicalCovering() {
    QFETCH(qreal, ratio);
    QFETCH(QRegion, device);
    QFETCH(QRegion, logical);
    QCOMPARE(LogicalRegionCovering(device, ratio), logical);
    // Whatever the ratio, the logical region covers all of the device one.
    QVERIFY((device - DeviceRegionCovering(logical, ratio)).isEmpty());
}

void ColorKeyTest::shapeFollowsTheDevicePixels() {
    for (const QColor& key : {kClockKey, kStudyKey}) {
        auto window = KeyedWindow(QSize(187, 62), key);
        Block(window.get(), QRect(3, 5, 31, 11), Qt::black);
        Block(window.get(), QRect(41, 7, 1, 1), Qt::white);  // one logical pixel
        auto* label = new ShadowLabel(QStringLiteral("14:03:24"), window.get());
        label->setFont(PixelFont(kGulimChe, 27, true));
        label->SetFontColor(Qt::white);
        label->SetShadowColor(Qt::gray);
        label->SetShadowDepth(1);
        label->setGeometry(2, 20, 185, 37);
        auto* colorkey = new ColorKey(window.get(), key);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QTRY_COMPARE(colorkey->Ratio(), ratio_);

        const QImage drawn = DrawnAfresh(window.get());
        QCOMPARE(drawn.size(), DeviceSize(QSize(187, 62), ratio_));
        // The shape is exactly the pixels not drawn in the key: no key pixel
        // shows, no drawn pixel is cut away.
        QTRY_COMPARE(colorkey->DeviceVisible(), VisibleRegion(drawn, key));
        // It follows the text's edges in device pixels, finer than the
        // logical grid, wherever the device grid is finer.
        if (ratio_ != 1.0) {
            QVERIFY(HasDeviceDetail(colorkey->DeviceVisible(), ratio_));
        }
        // Where Qt's own mask is used, it covers every pixel that shows.
        const QRegion mask = window->windowHandle()->mask();
        QVERIFY((colorkey->DeviceVisible() - DeviceRegionCovering(mask, ratio_)).isEmpty());
        QCOMPARE(mask, colorkey->Visible());
        QVERIFY(mask.contains(QPoint(41, 7)));
        QVERIFY(!mask.contains(QPoint(0, 0)));
        QVERIFY(!mask.contains(QPoint(186, 61)));
    }
}

void ColorKeyTest::shapeFollowsARepaint() {
    auto window = KeyedWindow(QSize(120, 60), kClockKey);
    FlatPanel* block = Block(window.get(), QRect(10, 10, 30, 20), QColor(200, 0, 0));
    auto* colorkey = new ColorKey(window.get(), kClockKey);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QTRY_COMPARE(colorkey->DeviceVisible(), VisibleRegion(DrawnAfresh(window.get()), kClockKey));
    // In logical pixels: the block, and at a fractional ratio the logical
    // pixels that share a device pixel with its edges.
    QVERIFY(colorkey->Visible().contains(QRect(10, 10, 30, 20)));
    QVERIFY((colorkey->Visible() - QRegion(9, 9, 32, 22)).isEmpty());

    // The block moves to a place whose edges fall inside device pixels at a
    // fractional ratio: the shape takes the device pixels the block covers.
    block->setGeometry(51, 21, 9, 7);
    const QRegion moved = DeviceRegionCovering(QRegion(51, 21, 9, 7), ratio_);
    QTRY_VERIFY(!colorkey->DeviceVisible().intersects(
        DeviceRegionCovering(QRegion(10, 10, 30, 20), ratio_) - moved));
    QTRY_COMPARE(colorkey->DeviceVisible(), VisibleRegion(DrawnAfresh(window.get()), kClockKey));
    QVERIFY((colorkey->DeviceVisible() - moved).isEmpty());
    QVERIFY(colorkey->Visible().contains(QRect(51, 21, 9, 7)));

    // Resized: the whole shape is taken again at the new size.
    window->resize(200, 80);
    Block(window.get(), QRect(150, 70, 50, 10), Qt::white)->show();
    QTRY_COMPARE(colorkey->DeviceVisible(), VisibleRegion(DrawnAfresh(window.get()), kClockKey));
    QVERIFY(colorkey->Visible().contains(QRect(150, 70, 50, 10)));
}

void ColorKeyTest::menusAreLaidOutWhenTheyOpen() {
    // Drawing the window for its first shape must not lay out its hidden
    // context menu (measuring every item loads their fonts), yet the menu
    // opens laid out.
    auto window = KeyedWindow(QSize(120, 60), kClockKey);
    Block(window.get(), QRect(10, 10, 30, 20), QColor(200, 0, 0));
    auto* menu = new QMenu(window.get());
    QAction* item = menu->addAction("게임시진->현실시간표, a long item");
    menu->addMenu("게임시간 색상 변경")->addAction("White");
    auto* resizes = new EventCounter(QEvent::Resize, menu);
    menu->installEventFilter(resizes);
    new ColorKey(window.get(), kClockKey);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QCOMPARE(resizes->Count(), 0);

    menu->popup(window->mapToGlobal(QPoint(5, 5)));
    QTRY_VERIFY(menu->isVisible());
    QCOMPARE(menu->size(), menu->sizeHint());
    QVERIFY(menu->actionGeometry(item).width() >
            menu->fontMetrics().horizontalAdvance(item->text()));
    menu->close();
}

void ColorKeyTest::alphaKeyDrawsTheKeyTransparent() {
    // A picture as the window's backing store holds it with an alpha
    // channel: the key around a red block and a pixel one step off the key.
    QImage picture(12, 6, QImage::Format_ARGB32_Premultiplied);
    picture.fill(kClockKey);
    picture.setPixelColor(1, 1, QColor(6, 6, 7));
    for (int x = 4; x < 8; ++x) {
        picture.setPixelColor(x, 2, QColor(200, 0, 0));
    }
    const QRegion drawn = VisibleRegion(picture, kClockKey);

    // Only a repainted part is made transparent, only its key pixels.
    ClearKeyPixels(picture, kClockKey, QRect(0, 0, 6, 6));
    QCOMPARE(picture.pixel(0, 0), 0u);
    QCOMPARE(picture.pixel(5, 5), 0u);
    QCOMPARE(picture.pixelColor(1, 1), QColor(6, 6, 7));
    QCOMPARE(picture.pixelColor(4, 2), QColor(200, 0, 0));
    QCOMPARE(picture.pixelColor(6, 0), kClockKey);
    // Read again, transparent pixels count as the key: the shape is the same.
    QCOMPARE(VisibleRegion(picture, kClockKey), drawn);
    QCOMPARE(drawn, QRegion(1, 1, 1, 1) + QRegion(4, 2, 4, 1));

    // A picture without alpha has no transparent pixels: black stays black.
    QImage opaque(4, 1, QImage::Format_RGB32);
    opaque.fill(Qt::black);
    ClearKeyPixels(opaque, Qt::black, opaque.rect());
    QCOMPARE(opaque.pixelColor(0, 0), QColor(Qt::black));
    QCOMPARE(VisibleRegion(opaque, kClockKey), QRegion(0, 0, 4, 1));

    // A covered part goes transparent whatever its colours, nothing else;
    // without alpha nothing does.
    ClearPixels(picture, QRegion(5, 1, 2, 2) + QRegion(11, 5, 4, 4));
    QCOMPARE(picture.pixel(5, 2), 0u);
    QCOMPARE(picture.pixel(6, 1), 0u);
    QCOMPARE(picture.pixel(11, 5), 0u);
    QCOMPARE(picture.pixelColor(4, 2), QColor(200, 0, 0));
    QCOMPARE(picture.pixelColor(7, 2), QColor(200, 0, 0));
    QCOMPARE(picture.pixelColor(10, 5), kClockKey);
    ClearPixels(opaque, opaque.rect());
    QCOMPARE(opaque.pixelColor(0, 0), QColor(Qt::black));
}

void ColorKeyTest::alphaKeyDrawsTheCoveredPartTransparent() {
    // The clock under the table, where the compositor ignores the shape: what
    // the table covers goes transparent in the picture sent, key and drawn
    // parts alike, the key on or off, an opaque part repainted on its own
    // too (Qt repaints it without the rest), and shows again once uncovered.
    // Needs a backing store with an alpha channel: an X display's, not the
    // offscreen platform's.
    auto window = KeyedWindow(QSize(120, 60), kClockKey);
    Block(window.get(), window->rect(), kClockKey);  // the clock's panel
    FlatPanel* block = Block(window.get(), QRect(10, 10, 60, 20), QColor(200, 0, 0));
    block->setAttribute(Qt::WA_OpaquePaintEvent);  // as the double-hour bar
    auto* colorkey = new ColorKey(window.get(), kClockKey, ColorKey::SeeThrough::kAlpha);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // The store's picture as it is now: a new one may come with the screen.
    const auto store = [&window] {
        return dynamic_cast<QImage*>(window->backingStore()->paintDevice());
    };
    if (store() == nullptr || store()->format() != QImage::Format_ARGB32_Premultiplied) {
        QSKIP("this platform's backing store holds no alpha channel");
    }
    // In logical pixels, inside the parts, off the device pixels that a
    // fractional ratio shares across the cut's edge.
    const auto pixel = [&](int x, int y) {
        return store()->pixel(static_cast<int>(x * ratio_), static_cast<int>(y * ratio_));
    };
    const QRgb red = qRgb(200, 0, 0);
    const QRgb key = kClockKey.rgb();
    QTRY_COMPARE(pixel(20, 20), red);
    QTRY_COMPARE(pixel(100, 50), 0u);

    colorkey->SetCovered(QRegion(50, 0, 70, 60));
    QTRY_COMPARE(pixel(60, 20), 0u);
    QCOMPARE(pixel(20, 20), red);
    block->update();
    QTRY_COMPARE(pixel(20, 20), red);
    QTest::qWait(100);  // a repaint of the block alone would show it here
    QCOMPARE(pixel(60, 20), 0u);

    colorkey->SetEnabled(false);
    QTRY_COMPARE(pixel(20, 40), key);
    QCOMPARE(pixel(100, 50), 0u);
    QCOMPARE(pixel(60, 20), 0u);

    colorkey->SetCovered(QRegion());
    QTRY_COMPARE(pixel(60, 20), red);
    QTRY_COMPARE(pixel(100, 50), key);
}

QTEST_MAIN(ColorKeyTest)
#include "colorkey_test.moc"
