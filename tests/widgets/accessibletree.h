#pragma once

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

/// One node of a window's accessible tree, as a screen reader reads it.
struct AccessibleNode {
    QString object_name;
    QAccessible::Role role;
    QString name;
    QString value;  // the text of the value; empty without one
    int depth;      // 0: the window
    bool visible;
};

/// The accessible tree of `window`, depth first in the order of its children.
inline QList<AccessibleNode> AccessibleTree(QWidget& window) {
    QList<AccessibleNode> nodes;
    const std::function<void(QAccessibleInterface*, int)> walk = [&](QAccessibleInterface* node,
                                                                     int depth) {
        nodes.append({node->object() != nullptr ? node->object()->objectName() : QString(),
                      node->role(), node->text(QAccessible::Name), node->text(QAccessible::Value),
                      depth, !node->state().invisible});
        for (int i = 0; i < node->childCount(); ++i) {
            walk(node->child(i), depth + 1);
        }
    };
    walk(QAccessible::queryAccessibleInterface(&window), 0);
    return nodes;
}

/// The names of the visible texts and the values of the visible bars of
/// `window`'s tree, in tree order: what a screen reader reads of it.
inline QStringList ReadAloud(QWidget& window) {
    QStringList read;
    for (const AccessibleNode& node : AccessibleTree(window)) {
        if (!node.visible) {
            continue;
        }
        if (node.role == QAccessible::ProgressBar) {
            read.append(node.value);
        } else if (!node.name.isEmpty() && node.depth > 0) {
            read.append(node.name);
        }
    }
    return read;
}

/// Records, while it lives, the accessibility events that reach the platform:
/// those sent while assistive technology listens.
class AccessibilityEvents {
  public:
    struct Event {
        QObject* object;
        QAccessible::Event type;
        QVariant value;  // a value change's new value
    };

    AccessibilityEvents() {
        Recorder() = this;
        previous_ = QAccessible::installUpdateHandler(&Record);
    }
    ~AccessibilityEvents() {
        QAccessible::installUpdateHandler(previous_);
        Recorder() = nullptr;
    }
    AccessibilityEvents(const AccessibilityEvents&) = delete;
    AccessibilityEvents& operator=(const AccessibilityEvents&) = delete;

    /// The events about `object` of type `type`, in order.
    QList<Event> Of(const QObject* object, QAccessible::Event type) const {
        QList<Event> found;
        for (const Event& event : events_) {
            if (event.object == object && event.type == type) {
                found.append(event);
            }
        }
        return found;
    }
    void Clear() { events_.clear(); }

  private:
    static AccessibilityEvents*& Recorder() {
        static AccessibilityEvents* recorder = nullptr;
        return recorder;
    }
    static void Record(QAccessibleEvent* event) {
        QVariant value;
        if (event->type() == QAccessible::ValueChanged) {
            value = static_cast<QAccessibleValueChangeEvent*>(event)->value();
        }
        Recorder()->events_.append({event->object(), event->type(), value});
    }

    QList<Event> events_;
    QAccessible::UpdateHandler previous_ = nullptr;
};
