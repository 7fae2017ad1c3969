/*
 * Filters a widget's key events and turns Shift+F10 into a keyboard context-menu event sent to
 * that same widget. The filter is the widget's child, so it is deleted with it.
 */
#include "context_menu_key.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QObject>
#include <QVariant>
#include <QWidget>

namespace longcalc {
namespace {

class ShiftF10 final : public QObject {
 public:
  explicit ShiftF10(QWidget& field) : QObject(&field) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
    if (!key) return false;
    const auto* press = static_cast<QKeyEvent*>(event);
    // The modifiers must equal Shift exactly: Ctrl+Shift+F10 goes on to the field untouched.
    if (press->key() != Qt::Key_F10 || press->modifiers() != Qt::ShiftModifier) return false;
    // Taken from shortcuts too, so that no window-wide F10 binding sees it.
    if (event->type() == QEvent::ShortcutOverride) {
      // Accepting the override makes Qt deliver the keys as an ordinary KeyPress, which passes
      // this filter again and opens the menu.
      event->accept();
      return true;
    }
    auto* field = static_cast<QWidget*>(watched);
    const QPoint at = field->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    QContextMenuEvent open(QContextMenuEvent::Keyboard, at, field->mapToGlobal(at));
    QCoreApplication::sendEvent(field, &open);
    return true;
  }
};

}  // namespace

void OpenContextMenuWithShiftF10(QWidget& field) { field.installEventFilter(new ShiftF10(field)); }

}  // namespace longcalc
