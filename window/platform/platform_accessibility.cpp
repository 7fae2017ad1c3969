/*
 * Reaches the platform plugin through Qt's private API, checking both the integration and its
 * accessibility object for null before passing the event on.
 */
#include "platform_accessibility.h"

#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

namespace longcalc {

void NotifyPlatformAccessibility(QAccessibleEvent* event) {
  QPlatformIntegration* integration = QGuiApplicationPrivate::platformIntegration();
  if (QPlatformAccessibility* platform = integration ? integration->accessibility() : nullptr) {
    platform->notifyAccessibilityUpdate(event);
  }
}

}  // namespace longcalc
