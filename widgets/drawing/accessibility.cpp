#include "widgets/drawing/accessibility.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>

#include "widgets/drawing/flatpanel.h"
#include "widgets/drawing/shadowlabel.h"
#include "widgets/drawing/smoothprogressbar.h"
#include "widgets/drawing/statuspane.h"

namespace gameclock::drawing {

namespace {

// A widget that draws one text: its name is that text, as a QLabel's is,
// unless the program named it; its description is its hint.
class DrawnTextAccessible : public QAccessibleWidget {
  public:
    using TextOf = QString (*)(const QWidget*);

    DrawnTextAccessible(QWidget* widget, TextOf text_of)
        : QAccessibleWidget(widget), text_of_(text_of) {}

    QAccessible::Role role() const override {
        // A panel that holds controls is their pane, named by its caption.
        const bool holds_controls =
            !widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty();
        return holds_controls ? QAccessible::Pane : QAccessible::StaticText;
    }

    QString text(QAccessible::Text t) const override {
        QString text = QAccessibleWidget::text(t);
        if (text.isEmpty() && (t == QAccessible::Name || t == QAccessible::Value)) {
            // Blanks that only keep a text off a border are not read.
            text = text_of_(widget()).trimmed();
        }
        return text;
    }

  private:
    TextOf text_of_;
};

class ProgressBarAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
  public:
    explicit ProgressBarAccessible(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::ProgressBar) {}

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::ValueInterface) {
            return static_cast<QAccessibleValueInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(t);
    }

    QString text(QAccessible::Text t) const override {
        // As QProgressBar reads: the share done, in percent.
        if (t == QAccessible::Value) {
            const int span = Bar()->Maximum() - Bar()->Minimum();
            const int percent =
                span > 0 ? static_cast<int>((Bar()->Value() - Bar()->Minimum()) * 100LL / span) : 0;
            return QString::number(percent) + QLatin1Char('%');
        }
        return QAccessibleWidget::text(t);
    }

    QVariant currentValue() const override { return Bar()->Value(); }
    // The clock moves it; assistive technology only reads it.
    void setCurrentValue(const QVariant& /*value*/) override {}
    QVariant maximumValue() const override { return Bar()->Maximum(); }
    QVariant minimumValue() const override { return Bar()->Minimum(); }
    QVariant minimumStepSize() const override { return 1; }

  private:
    const SmoothProgressBar* Bar() const { return static_cast<SmoothProgressBar*>(widget()); }
};

QAccessibleInterface* DrawnWidgetAccessible(const QString& class_name, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr) {
        return nullptr;
    }
    // The class name, not a cast: Qt asks for each class from the object's
    // own up, so a subclass with an interface of its own keeps it.
    const auto is = [&class_name](const QMetaObject& meta) {
        return class_name == QLatin1StringView(meta.className());
    };
    if (is(ShadowLabel::staticMetaObject)) {
        return new DrawnTextAccessible(
            widget, [](const QWidget* w) { return static_cast<const ShadowLabel*>(w)->Text(); });
    }
    if (is(StatusPane::staticMetaObject)) {
        return new DrawnTextAccessible(
            widget, [](const QWidget* w) { return static_cast<const StatusPane*>(w)->Caption(); });
    }
    if (is(FlatPanel::staticMetaObject)) {
        return new DrawnTextAccessible(
            widget, [](const QWidget* w) { return static_cast<const FlatPanel*>(w)->Caption(); });
    }
    if (is(SmoothProgressBar::staticMetaObject)) {
        return new ProgressBarAccessible(widget);
    }
    return nullptr;
}

}  // namespace

void InstallDrawnAccessibility() {
    [[maybe_unused]] static const bool kInstalled = [] {
        QAccessible::installFactory(&DrawnWidgetAccessible);
        return true;
    }();
}

void NotifyDrawnTextChanged(QWidget* widget) {
    // A name the program gave stays; only a name read from the text changes.
    if (QAccessible::isActive() && widget->accessibleName().isEmpty()) {
        QAccessibleEvent event(widget, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void NotifyDrawnValueChanged(QWidget* widget, int value) {
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent event(widget, value);
        QAccessible::updateAccessibility(&event);
    }
}

}  // namespace gameclock::drawing
