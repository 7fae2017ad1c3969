#include "accessibility.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QString>
#include <QVariant>
#include <QWidget>

#include "accessibility_updates.h"
#include "accessible_line_edit.h"
#include "accessible_memo.h"
#include "message_line.h"

namespace longcalc {
namespace {

constexpr char kAnnouncementName[] = "longcalc-announcement";
constexpr char kNewsProperty[] = "news";
constexpr char kBannerName[] = "Label5";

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

QObject* AnnouncementOf(const QWidget& window) {
  return window.findChild<QObject*>(QLatin1String(kAnnouncementName), Qt::FindDirectChildrenOnly);
}

// The window, a frame to AT-SPI (a top-level QWidget is otherwise a client area, "filler"),
// described by its banner, which says what the window does, and with its announcement, when it
// has one, as its last child. Orca 43 speaks a frame's description when the window becomes
// active, after its title; Orca 48 then shows it in braille but does not speak it when the
// window is the first thing it presents (window/README.md).
class AccessibleWindow final : public QAccessibleWidget {
 public:
  explicit AccessibleWindow(QWidget* window) : QAccessibleWidget(window, QAccessible::Window) {}

  QString text(QAccessible::Text t) const override {
    if (t != QAccessible::Description) return QAccessibleWidget::text(t);
    // The caption is centred with spaces, which are not seen.
    const auto* banner = widget()->findChild<QLabel*>(QLatin1String(kBannerName));
    return banner ? banner->text().trimmed() : QAccessibleWidget::text(t);
  }

  int childCount() const override {
    return QAccessibleWidget::childCount() + (Announcement() ? 1 : 0);
  }

  QAccessibleInterface* child(int index) const override {
    const int widgets = QAccessibleWidget::childCount();
    if (index == widgets && Announcement()) return Announcement();
    return QAccessibleWidget::child(index);
  }

  int indexOfChild(const QAccessibleInterface* child) const override {
    if (child != nullptr && child == Announcement()) return QAccessibleWidget::childCount();
    return QAccessibleWidget::indexOfChild(child);
  }

 private:
  QAccessibleInterface* Announcement() const {
    QObject* announcement = AnnouncementOf(*widget());
    return announcement ? QAccessible::queryAccessibleInterface(announcement) : nullptr;
  }
};

// What the window last announced: a notification named by it, with no place on the screen and
// no children.
class AccessibleAnnouncement final : public QAccessibleObject {
 public:
  explicit AccessibleAnnouncement(QObject* announcement) : QAccessibleObject(announcement) {}

  QAccessibleInterface* parent() const override {
    return QAccessible::queryAccessibleInterface(object()->parent());
  }
  int childCount() const override { return 0; }
  QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
  int indexOfChild(const QAccessibleInterface* /*child*/) const override { return -1; }
  QString text(QAccessible::Text t) const override {
    return t == QAccessible::Name ? object()->property(kNewsProperty).toString() : QString();
  }
  QAccessible::Role role() const override { return QAccessible::Notification; }
  QAccessible::State state() const override { return {}; }
  QWindow* window() const override {
    QAccessibleInterface* window = parent();
    return window ? window->window() : nullptr;
  }
};

// Qt asks each factory once for every class of the object, from the most derived one up, and
// asks the factories installed last first.
// The window's class, as UseWindowAccessibility was given it.
const QMetaObject* window_class = nullptr;

QAccessibleInterface* WindowInterfaces(const QString& class_name, QObject* object) {
  if (class_name == QLatin1String(window_class->className())) {
    return new AccessibleWindow(static_cast<QWidget*>(object));
  }
  if (class_name == QLatin1String("QLineEdit")) {
    return new AccessibleLineEdit(static_cast<QLineEdit*>(object));
  }
  if (class_name == QLatin1String("QPlainTextEdit")) {
    return new AccessibleMemo(static_cast<QPlainTextEdit*>(object));
  }
  if (class_name == QLatin1String(MessageLine::staticMetaObject.className())) {
    return new AccessibleMessageLine(static_cast<QLabel*>(object));
  }
  if (class_name == QLatin1String("QObject") &&
      object->objectName() == QLatin1String(kAnnouncementName)) {
    return new AccessibleAnnouncement(object);
  }
  return nullptr;
}

}  // namespace

void UseWindowAccessibility(const QMetaObject& window) {
  if (window_class != nullptr) return;
  window_class = &window;
  QAccessible::installFactory(&WindowInterfaces);
  FilterAccessibilityUpdates();
}

void AnnounceMessage(QWidget& line) {
  QAccessibleEvent shown(&line, QAccessible::ObjectShow);
  QAccessible::updateAccessibility(&shown);
}

void Announce(QWidget& window, const QString& news) {
  QObject* announcement = AnnouncementOf(window);
  if (announcement == nullptr) {
    announcement = new QObject(&window);
    announcement->setObjectName(QLatin1String(kAnnouncementName));
  }
  // A screen reader may hold the name it read when it first met the announcement, and speak
  // that when the announcement is shown (Orca 48 does); a name-changed event carries the new one.
  if (announcement->property(kNewsProperty).toString() != news) {
    announcement->setProperty(kNewsProperty, news);
    QAccessibleEvent renamed(announcement, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&renamed);
  }
  QAccessibleEvent shown(announcement, QAccessible::ObjectShow);
  QAccessible::updateAccessibility(&shown);
}

}  // namespace longcalc
