#include "accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLineEdit>
#include <QString>
#include <QWidget>

#include "accessible_line_edit.h"

namespace longcalc {
namespace {

// Qt asks each factory once for every class of the object, from the most derived one up, and
// asks the factories installed last first.
QAccessibleInterface* WindowInterfaces(const QString& class_name, QObject* object) {
  if (class_name == QLatin1String("longcalc::TForm1")) {
    // Without this a top-level QWidget is a client area, "filler" to AT-SPI, and no "frame".
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
  }
  if (class_name == QLatin1String("QLineEdit")) {
    return new AccessibleLineEdit(static_cast<QLineEdit*>(object));
  }
  return nullptr;
}

}  // namespace

void UseWindowAccessibility() {
  static const bool installed = (QAccessible::installFactory(&WindowInterfaces), true);
  (void)installed;
}

void DescribeFocusWithMessage(QWidget& line, const QString& message) {
  QWidget* window = line.window();
  QWidget* focused = window->focusWidget();
  for (QWidget* control : window->findChildren<QWidget*>()) {
    const QString description = control == focused ? message : QString();
    // Setting a different description raises the event that carries it to the screen reader.
    if (control->accessibleDescription() != description) {
      control->setAccessibleDescription(description);
    }
  }
}

}  // namespace longcalc
