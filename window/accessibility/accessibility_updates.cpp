#include "accessibility_updates.h"

#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include "platform_accessibility.h"

namespace longcalc {
namespace {

// The active state of a window as assistive technologies were last told it.
constexpr char kToldActiveProperty[] = "longcalcToldActive";

// The control that gains the focus, from its focus-in event until Qt's focus update for it.
class FocusGain final : public QObject {
 public:
  using QObject::QObject;

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::FocusIn) return false;
    // The focus coming back from a popup or from another window changes no selection, and Qt may
    // send no focus update for it.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) gaining_ = watched;
    return false;
  }

  bool Gaining(const QObject* object) const { return object == gaining_.data(); }

  void Presented() { gaining_.clear(); }

 private:
  QPointer<QObject> gaining_;
};

FocusGain& Gain() {
  static FocusGain* const gain = [] {
    auto* filter = new FocusGain(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filter);
    return filter;
  }();
  return *gain;
}

bool IsNews(QAccessibleEvent& event) {
  QObject* const object = event.object();
  switch (event.type()) {
    case QAccessible::TextSelectionChanged:
    case QAccessible::TextCaretMoved:
      if (object == nullptr || !object->isWidgetType()) return true;
      return object == QApplication::focusWidget() && !Gain().Gaining(object);
    case QAccessible::StateChanged: {
      if (!static_cast<QAccessibleStateChangeEvent&>(event).changedStates().active) return true;
      QAccessibleInterface* iface = event.accessibleInterface();
      if (object == nullptr || iface == nullptr) return true;
      if (QApplication::activePopupWidget() != nullptr) return false;
      const bool active = iface->state().active;
      const QVariant told = object->property(kToldActiveProperty);
      if (told.isValid() && told.toBool() == active) return false;
      object->setProperty(kToldActiveProperty, active);
      return true;
    }
    case QAccessible::Focus:
      Gain().Presented();
      return true;
    default:
      return true;
  }
}

QAccessible::UpdateHandler& PreviousHandler() {
  static QAccessible::UpdateHandler previous = nullptr;
  return previous;
}

// Qt gives every update to the handler installed last, in place of the platform's accessibility;
// what passes goes to the handler before, or, as Qt does without one, to the platform.
void PassNews(QAccessibleEvent* event) {
  if (!IsNews(*event)) return;
  if (QAccessible::UpdateHandler previous = PreviousHandler()) {
    previous(event);
    return;
  }
  NotifyPlatformAccessibility(event);
}

}  // namespace

void FilterAccessibilityUpdates() {
  static const bool installed = [] {
    Gain();
    PreviousHandler() = QAccessible::installUpdateHandler(&PassNews);
    return true;
  }();
  (void)installed;
}

}  // namespace longcalc
