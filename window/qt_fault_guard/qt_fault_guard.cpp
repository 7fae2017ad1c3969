#include "qt_fault_guard.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

#include "at_spi_guard.h"

namespace longcalc {
namespace {

// Qt asks each factory once for every class of the object, from the most derived one up, and
// asks the factories installed last first.
QAccessibleInterface* CheckedScrollArea(const QString& class_name, QObject* object) {
  if (class_name == QLatin1String("QScrollArea")) {
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Client);
  }
  return nullptr;
}

}  // namespace

void GuardAgainstQtFaults() {
  static const bool installed = (QAccessible::installFactory(&CheckedScrollArea), true);
  (void)installed;
  GuardAtSpiBridge();
}

}  // namespace longcalc
