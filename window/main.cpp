#include <QApplication>

#include "application_settings.h"
#include "form1.h"
#include "screen_scaling.h"
#include "window_icon.h"
#ifndef LONGCALC_WITHOUT_QT_FAULT_GUARD
#include "qt_fault_guard.h"
#endif

// The calculator: what it sets for the whole application, then its one window, Form1
// (calculator/form1.h).
int main(int argc, char* argv[]) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
  // The window opens at its own place, which only X11 lets a client choose: on a Wayland session
  // with an X server (XWayland) it runs there, unless the user named a platform. Elsewhere, Wine
  // included, DISPLAY names no platform of Qt's.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY")) {
    qputenv("QT_QPA_PLATFORM", "xcb");
  }
#endif
  longcalc::UseWholeScaleFactors();
  QApplication application(argc, argv);
  // Taskbars find the menu entry, and Wayland the app id, by this name.
  QGuiApplication::setDesktopFileName(QStringLiteral(LONGCALC_APP_ID));
  longcalc::UseApplicationSettings();
  // The tests' build of the program without the guard shows the faults it stands in front of.
#ifndef LONGCALC_WITHOUT_QT_FAULT_GUARD
  longcalc::GuardAgainstQtFaults();
#endif
  longcalc::TForm1 form1;
  longcalc::ShowAtStoredPlace(form1);
  longcalc::UseBuiltInIconAfterFirstFrame(form1);
  return application.exec();
}
