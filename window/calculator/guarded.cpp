#include "guarded.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <exception>

namespace longcalc {
namespace {

void ShowFailure(QWidget* window, const QString& what) noexcept {
  try {
    QMessageBox::critical(window, QCoreApplication::applicationName(), what);
  } catch (...) {
    // Nothing is left to show it with; the handler's work is lost either way.
  }
}

}  // namespace

void RunGuarded(QWidget* window, const std::function<void()>& handler) noexcept {
  try {
    handler();
  } catch (const std::exception& failure) {
    ShowFailure(window, QString::fromLocal8Bit(failure.what()));
  } catch (...) {
    ShowFailure(window, QStringLiteral("Непредвиденная ошибка"));
  }
}

}  // namespace longcalc
