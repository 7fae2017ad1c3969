#include "context_menu_key.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QObject>
#include <QStyle>
#include <QVariant>
#include <QWidget>

namespace longcalc {
namespace {

// Chooses the item that Down chooses in a menu with none chosen: the first that is not a
// separator and can be chosen. Its focus update tells a screen reader of it. The menu takes the
// focus, as it does when Down chooses an item, so that it gives the focus back to the field, with
// a focus update, when it closes.
void ChooseFirstItem(QMenu& menu) {
  const bool disabled_too =
      menu.style()->styleHint(QStyle::SH_Menu_AllowActiveAndDisabled, nullptr, &menu) != 0;
  for (QAction* action : menu.actions()) {
    if (action->isVisible() && !action->isSeparator() && (disabled_too || action->isEnabled())) {
      menu.setActiveAction(action);
      break;
    }
  }
  menu.setFocus(Qt::PopupFocusReason);
}

class KeyboardMenu final : public QObject {
 public:
  explicit KeyboardMenu(QWidget& field) : QObject(&field) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::ContextMenu) {
      return OpenFromKeyboard(*watched, *static_cast<QContextMenuEvent*>(event));
    }
    const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
    if (!key) return false;
    const auto* press = static_cast<QKeyEvent*>(event);
    if (press->key() != Qt::Key_F10 || press->modifiers() != Qt::ShiftModifier) return false;
    // Taken from shortcuts too, so that no window-wide F10 binding sees it.
    if (event->type() == QEvent::ShortcutOverride) {
      event->accept();
      return true;
    }
    auto* field = static_cast<QWidget*>(watched);
    const QPoint at = field->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    QContextMenuEvent open(QContextMenuEvent::Keyboard, at, field->mapToGlobal(at));
    QCoreApplication::sendEvent(field, &open);
    return true;
  }

 private:
  // The field opens its menu as it does for any context menu event, here given once more while
  // this filter lets it pass; the menu it opened is then the active popup.
  bool OpenFromKeyboard(QObject& field, QContextMenuEvent& open) {
    if (open.reason() != QContextMenuEvent::Keyboard || opening_) return false;
    QWidget* const shown = QApplication::activePopupWidget();
    opening_ = true;
    QCoreApplication::sendEvent(&field, &open);
    opening_ = false;
    QWidget* const opened = QApplication::activePopupWidget();
    if (auto* menu = qobject_cast<QMenu*>(opened); menu != nullptr && opened != shown) {
      ChooseFirstItem(*menu);
    }
    return true;
  }

  bool opening_ = false;
};

}  // namespace

void OpenContextMenuWithShiftF10(QWidget& field) {
  field.installEventFilter(new KeyboardMenu(field));
}

}  // namespace longcalc
