#pragma once

#include <QEvent>
#include <QObject>

// Counts the events of one type that the objects it is installed on receive.
class EventCounter : public QObject {
  public:
    EventCounter(QEvent::Type type, QObject* parent) : QObject(parent), type_(type) {}

    int Count() const { return count_; }

  protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        count_ += event->type() == type_ ? 1 : 0;
        return false;
    }

  private:
    QEvent::Type type_;
    int count_ = 0;
};
