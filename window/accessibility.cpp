#include "accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QWidget>

#include "accessible_line_edit.h"

namespace longcalc {
namespace {

// The message line: a notification that a screen reader speaks when it is shown, named by the
// message it shows. The label announces each change of its caption as a change of this name.
class AccessibleMessageLine final : public QAccessibleWidget {
 public:
  explicit AccessibleMessageLine(QLabel* line)
      : QAccessibleWidget(line, QAccessible::Notification) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return static_cast<QLabel*>(widget())->text();
    return QAccessibleWidget::text(t);
  }
};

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
  if (class_name == QLatin1String("longcalc::FittedLabel") &&
      object->objectName() == QLatin1String("Label4")) {
    return new AccessibleMessageLine(static_cast<QLabel*>(object));
  }
  return nullptr;
}

}  // namespace

void UseWindowAccessibility() {
  static const bool installed = (QAccessible::installFactory(&WindowInterfaces), true);
  (void)installed;
}

void AnnounceMessage(QWidget& line) {
  QAccessibleEvent shown(&line, QAccessible::ObjectShow);
  QAccessible::updateAccessibility(&shown);
}

}  // namespace longcalc
