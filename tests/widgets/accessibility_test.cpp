// What assistive technology reads of the drawn widgets, and when it hears of
// a change.
#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QGuiApplication>
#include <QTest>

#include <memory>

#include "tests/widgets/accessibletree.h"
#include "widgets/drawing/flatpanel.h"
#include "widgets/drawing/shadowlabel.h"
#include "widgets/drawing/smoothprogressbar.h"
#include "widgets/drawing/statuspane.h"

using gameclock::drawing::FlatPanel;
using gameclock::drawing::ShadowLabel;
using gameclock::drawing::SmoothProgressBar;
using gameclock::drawing::StatusPane;

namespace {

// Each drawn widget showing "text", or at 40 of 0 to 80 for the bar.
std::unique_ptr<QWidget> MakeDrawn(const QString& kind) {
    // Compared by string, so a kind that matches none of the three names below falls through and
    // gets the bar.
    if (kind == "ShadowLabel") {
        return std::make_unique<ShadowLabel>("text");
    }
    if (kind == "StatusPane") {
        auto pane = std::make_unique<StatusPane>();
        pane->SetCaption("text");
        return pane;
    }
    if (kind == "FlatPanel") {
        auto panel = std::make_unique<FlatPanel>();
        panel->SetCaption("text");
        return panel;
    }
    // The range is 80 rather than 100 so that the raw value and the share differ: 40 of 80 reads
    // as 50%, and a bar that read out its raw value would be caught.
    auto bar = std::make_unique<SmoothProgressBar>();
    bar->SetRange(0, 80);
    bar->SetValue(40);
    return bar;
}

// Gives the drawn widget `widget` of `kind` the text "new", or the bar 60.
void ChangeDrawn(const QString& kind, QWidget* widget) {
    // The casts are unchecked, so `kind` must be the one that MakeDrawn built `widget` from; any
    // other pairing is undefined behaviour.
    if (kind == "ShadowLabel") {
        static_cast<ShadowLabel*>(widget)->SetText("new");
    } else if (kind == "StatusPane") {
        static_cast<StatusPane*>(widget)->SetCaption("new");
    } else if (kind == "FlatPanel") {
        static_cast<FlatPanel*>(widget)->SetCaption("new");
    } else {
        // Differs from the 40 set by MakeDrawn, so the first call is a real change; 60 of 80 reads
        // as 75%. A second call sets the same value again, which changesAreAnnouncedOnce relies
        // on.
        static_cast<SmoothProgressBar*>(widget)->SetValue(60);
    }
}

}  // namespace

// The table-driven tests name a widget by its `kind` string, build it with MakeDrawn and alter it
// with ChangeDrawn, so a new drawn widget needs a branch in both and a row in each table.
class AccessibilityTest : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test runs this before readsWhatIsDrawn and calls that once per row; column names and
    // types must match its QFETCH lines.
    void readsWhatIsDrawn_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("new_name");
        QTest::addColumn<QString>("new_value");
        const int text = QAccessible::StaticText;
        QTest::newRow("shadow label") << "ShadowLabel" << text << "text"
                                      << "text"
                                      << "new"
                                      << "new";
        QTest::newRow("status pane") << "StatusPane" << text << "text"
                                     << "text"
                                     << "new"
                                     << "new";
        QTest::newRow("flat panel") << "FlatPanel" << text << "text"
                                    << "text"
                                    << "new"
                                    << "new";
        // As QProgressBar reads: the share done, not the raw value.
        QTest::newRow("progress bar") << "SmoothProgressBar" << int(QAccessible::ProgressBar) << ""
                                      << "50%"
                                      << ""
                                      << "75%";
    }

    void readsWhatIsDrawn() {
        QFETCH(QString, kind);
        QFETCH(int, role);
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(QString, new_name);
        QFETCH(QString, new_value);
        const std::unique_ptr<QWidget> widget = MakeDrawn(kind);
        // Qt keeps ownership of the interface, so it is not deleted here; it is valid only while
        // the widget lives.
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(widget.get());
        QVERIFY(node != nullptr);
        QCOMPARE(int(node->role()), role);
        QCOMPARE(node->text(QAccessible::Name), name);
        QCOMPARE(node->text(QAccessible::Value), value);
        // Read again after a change, not kept from the first reading.
        ChangeDrawn(kind, widget.get());
        // The same `node` is asked again without a new query, so an interface that cached its text
        // would fail here.
        QCOMPARE(node->text(QAccessible::Name), new_name);
        QCOMPARE(node->text(QAccessible::Value), new_value);
    }

    // A name set by the program takes the place of the drawn text as Name; the drawn text can
    // still be read as Value, and the tooltip becomes the Description.
    void nameGivenByTheProgramStays() {
        ShadowLabel label("14:03:24");
        label.setAccessibleName("game time");
        label.setToolTip("게임상의 시간");
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(&label);
        QCOMPARE(node->text(QAccessible::Name), "game time");
        QCOMPARE(node->text(QAccessible::Description), "게임상의 시간");
        QCOMPARE(node->text(QAccessible::Value), "14:03:24");
    }

    // With a child widget the panel reports the role Pane instead of StaticText, while its caption
    // remains its name.
    void panelWithControlsIsTheirPane() {
        FlatPanel panel;
        panel.SetCaption("미(13)>06:47>신(15)");
        // Owned by `panel` through the Qt parent, which also makes it the panel's one accessible
        // child.
        auto* pane = new StatusPane(&panel);
        pane->SetCaption("14:03:24");
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(&panel);
        QCOMPARE(node->role(), QAccessible::Pane);
        QCOMPARE(node->text(QAccessible::Name), "미(13)>06:47>신(15)");
        QCOMPARE(node->childCount(), 1);
        QCOMPARE(node->child(0)->text(QAccessible::Name), "14:03:24");
    }

    // The numeric interface gives the raw 53 with its limits, unlike the Value text, which is a
    // percentage.
    void barValueInterface() {
        SmoothProgressBar bar;
        bar.SetRange(0, 100);
        bar.SetValue(53);
        QAccessibleValueInterface* value =
            QAccessible::queryAccessibleInterface(&bar)->valueInterface();
        QVERIFY(value != nullptr);
        QCOMPARE(value->currentValue().toInt(), 53);
        QCOMPARE(value->minimumValue().toInt(), 0);
        QCOMPARE(value->maximumValue().toInt(), 100);
        value->setCurrentValue(10);  // read only: the clock moves it
        QCOMPARE(bar.Value(), 53);
    }

    void changesAreAnnouncedOnce_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("type");
        QTest::newRow("shadow label") << "ShadowLabel" << int(QAccessible::NameChanged);
        QTest::newRow("status pane") << "StatusPane" << int(QAccessible::NameChanged);
        QTest::newRow("flat panel") << "FlatPanel" << int(QAccessible::NameChanged);
        QTest::newRow("progress bar") << "SmoothProgressBar" << int(QAccessible::ValueChanged);
    }

    void changesAreAnnouncedOnce() {
        QFETCH(QString, kind);
        QFETCH(int, type);
        const auto event_type = static_cast<QAccessible::Event>(type);
        // The offscreen platform has no accessibility bus; the AT-SPI run
        // turns one on and runs this test there.
        if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
            QSKIP("no assistive technology on this platform: see the AT-SPI run");
        }
        // Events reach the recorder only while assistive technology is active, so without this
        // wait the count below could be 0.
        QVERIFY(QTest::qWaitFor([] { return QAccessible::isActive(); }, 10000));
        const std::unique_ptr<QWidget> heard = MakeDrawn(kind);
        // Installed after MakeDrawn, so the text or value set while building is not counted.
        // Declared after `heard`, it is also destroyed first, which puts the previous handler back
        // before the widget goes.
        AccessibilityEvents events;
        ChangeDrawn(kind, heard.get());
        QCOMPARE(events.Of(heard.get(), event_type).size(), 1);
        if (event_type == QAccessible::ValueChanged) {
            // The event carries the raw value, 60, not the "75%" that the Value text would give.
            QCOMPARE(events.Of(heard.get(), event_type).front().value.toInt(), 60);
        }
        // The same text or value again changes nothing a reader hears.
        ChangeDrawn(kind, heard.get());
        // The record is not cleared in between, so a total still at 1 means the second call
        // announced nothing.
        QCOMPARE(events.Of(heard.get(), event_type).size(), 1);
    }
};

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
