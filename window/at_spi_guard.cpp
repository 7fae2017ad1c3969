#include "at_spi_guard.h"

#ifdef LONGCALC_AT_SPI_GUARD

#include <QAccessible>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QHash>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QXmlStreamReader>
#include <algorithm>
#include <optional>

#include "accessible_text.h"

namespace longcalc {
namespace {

constexpr char kBus[] = "a11y";  // the name Qt's bridge gives its connection
constexpr char kObjectPath[] = "/org/a11y/atspi/accessible";
constexpr char kNullPath[] = "/org/a11y/atspi/null";
constexpr char kRootPath[] = "/org/a11y/atspi/accessible/root";
constexpr uint kWindowCoordinates = 1;
constexpr uint kParentCoordinates = 2;
// Farther off than any screen, and near enough that QRect's arithmetic stays within int.
constexpr qint64 kFarOff = qint64(1) << 29;
constexpr char kInvalidArgs[] = "org.freedesktop.DBus.Error.InvalidArgs";
constexpr char kNotSupported[] = "org.freedesktop.DBus.Error.NotSupported";
constexpr char kProperties[] = "org.freedesktop.DBus.Properties";

// An AT-SPI text range, (iisv) on the bus.
struct TextRange {
  int start = 0;
  int end = 0;
  QString content;
};

// An AT-SPI object reference, (so) on the bus.
struct ObjectReference {
  QString service;
  QDBusObjectPath path;
};

}  // namespace
}  // namespace longcalc

Q_DECLARE_METATYPE(longcalc::TextRange)
Q_DECLARE_METATYPE(longcalc::ObjectReference)

namespace longcalc {
namespace {

QDBusArgument& operator<<(QDBusArgument& argument, const TextRange& range) {
  argument.beginStructure();
  argument << range.start << range.end << range.content << QDBusVariant(QString());
  argument.endStructure();
  return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, TextRange& range) {
  QDBusVariant data;
  argument.beginStructure();
  argument >> range.start >> range.end >> range.content >> data;
  argument.endStructure();
  return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const ObjectReference& reference) {
  argument.beginStructure();
  argument << reference.service << reference.path;
  argument.endStructure();
  return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, ObjectReference& reference) {
  argument.beginStructure();
  argument >> reference.service >> reference.path;
  argument.endStructure();
  return argument;
}

// The in-argument signatures of the methods declared in one introspection text, by interface
// and method ("org.a11y.atspi.Text.GetText"), and each interface declared, by its name, with an
// empty text.
QHash<QString, QString> InSignatures(const QString& introspection) {
  QHash<QString, QString> signatures;
  QXmlStreamReader xml(introspection);
  QString interface;
  QString method;
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    const QXmlStreamAttributes attributes = xml.attributes();
    if (xml.name() == QLatin1String("interface")) {
      interface = attributes.value(QLatin1String("name")).toString();
      signatures.insert(interface, QString());
    } else if (xml.name() == QLatin1String("method")) {
      method = interface + u'.' + attributes.value(QLatin1String("name")).toString();
      signatures.insert(method, QString());
    } else if (xml.name() == QLatin1String("arg") &&
               attributes.value(QLatin1String("direction")) != QLatin1String("out")) {
      signatures[method] += attributes.value(QLatin1String("type"));
    }
  }
  return signatures;
}

QAccessibleInterface* WindowOf(QAccessibleInterface* iface) {
  for (; iface != nullptr; iface = iface->parent()) {
    const QAccessible::Role role = iface->role();
    if (role == QAccessible::Window || role == QAccessible::Dialog) return iface;
  }
  return nullptr;
}

// The screen point that AT-SPI coordinates of the given kind count from, for `iface`.
QPoint Origin(QAccessibleInterface* iface, uint coordinates) {
  QAccessibleInterface* base = nullptr;
  if (coordinates == kWindowCoordinates) base = WindowOf(iface);
  if (coordinates == kParentCoordinates) base = iface->parent();
  return base ? base->rect().topLeft() : QPoint();
}

// The box a client gives, moved to screen coordinates: any four integers, so counted in 64 bits
// and kept within a range that QRect's own arithmetic does not overflow. Empty without width or
// height.
QRect ScreenBox(QPoint origin, int x, int y, int width, int height) {
  if (width <= 0 || height <= 0) return {};
  auto place = [](qint64 at) { return int(std::clamp(at, -kFarOff, kFarOff)); };
  const qint64 left = qint64(x) + origin.x();
  const qint64 top = qint64(y) + origin.y();
  return QRect(QPoint(place(left), place(top)),
               QPoint(place(left + width - 1), place(top + height - 1)));
}

QList<QVariant> Box(const QRect& rect) { return {rect.x(), rect.y(), rect.width(), rect.height()}; }

class AtSpiGuard final : public QDBusVirtualObject {
 public:
  AtSpiGuard(QDBusVirtualObject* bridge, const QString& service)
      : QDBusVirtualObject(bridge), bridge_(bridge), service_(service) {}

  QString introspect(const QString& path) const override { return bridge_->introspect(path); }

  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    // The bridge takes an interface and a property's name from the arguments of every Properties
    // call, whatever its member, reading past the end of a shorter list; it answers Get and Set
    // alone.
    if (message.interface() == QLatin1String(kProperties) &&
        message.member() != QLatin1String("Get") && message.member() != QLatin1String("Set")) {
      connection.send(message.createErrorReply(
          QLatin1String(kNotSupported), QStringLiteral("Properties are read and set one by one")));
      return true;
    }
    if (!ArgumentsFit(message)) {
      connection.send(message.createErrorReply(QLatin1String(kInvalidArgs),
                                               QStringLiteral("Arguments of the wrong types")));
      return true;
    }
    QAccessibleInterface* iface = InterfaceAt(message.path());
    if (iface != nullptr && iface->isValid()) {
      if (const std::optional<QList<QVariant>> answer = Answer(*iface, message)) {
        connection.send(message.createReply(*answer));
        return true;
      }
    }
    return bridge_->handleMessage(message, connection);
  }

 private:
  static QAccessibleInterface* InterfaceAt(const QString& path) {
    if (path == QLatin1String(kRootPath)) return QAccessible::queryAccessibleInterface(qApp);
    const QString prefix = QLatin1String(kObjectPath) + u'/';
    if (!path.startsWith(prefix)) return nullptr;
    bool number = false;
    const QAccessible::Id id = path.mid(prefix.size()).toUInt(&number);
    return number ? QAccessible::accessibleInterface(id) : nullptr;
  }

  // Qt's bridge reads each argument it expects without looking: one missing is read past the
  // end of the message's list.
  bool ArgumentsFit(const QDBusMessage& message) {
    const QString interface = message.interface();
    const QString signature = message.signature();
    if (interface == QLatin1String(kProperties)) {  // Get or Set
      return signature == QLatin1String(message.member() == QLatin1String("Get") ? "ss" : "ssv");
    }
    if (!interface.startsWith(QLatin1String("org.a11y.atspi."))) return true;
    if (!signatures_.contains(interface)) {
      // The bridge gives its interfaces one after another, without the node around them.
      signatures_.insert(InSignatures(QLatin1String("<node>") +
                                      bridge_->introspect(message.path()) +
                                      QLatin1String("</node>")));
      // An interface the object does not have: the bridge refuses it without reading on.
      if (!signatures_.contains(interface)) return true;
    }
    const auto declared = signatures_.constFind(interface + u'.' + message.member());
    // The bridge answers a few methods it does not declare, the getters of its properties
    // among them, reading no argument; its setters are reached through Properties.Set.
    if (declared == signatures_.constEnd()) {
      return signature.isEmpty() && !message.member().startsWith(QLatin1String("Set"));
    }
    return signature == *declared;
  }

  // The reply's values for a call the guard answers itself, none for one the bridge answers.
  std::optional<QList<QVariant>> Answer(QAccessibleInterface& iface,
                                        const QDBusMessage& message) const {
    const QString interface = message.interface();
    const QString member = message.member();
    const QList<QVariant> in = message.arguments();
    if (interface == QLatin1String("org.a11y.atspi.Accessible") &&
        member == QLatin1String("GetChildAtIndex")) {
      const int index = in.at(0).toInt();
      if (index >= 0 && index < iface.childCount()) return std::nullopt;
      return QList<QVariant>{QVariant::fromValue(
          ObjectReference{service_, QDBusObjectPath(QLatin1String(kNullPath))})};
    }
    if (interface == QLatin1String("org.a11y.atspi.Component")) {
      if (member == QLatin1String("GetExtents")) {
        return QList<QVariant>{QVariant::fromValue(Place(iface, in.at(0).toUInt()))};
      }
      if (member == QLatin1String("GetPosition")) {
        const QRect place = Place(iface, in.at(0).toUInt());
        return QList<QVariant>{place.x(), place.y()};
      }
      if (member == QLatin1String("Contains")) {
        return QList<QVariant>{
            Place(iface, in.at(2).toUInt()).contains(in.at(0).toInt(), in.at(1).toInt())};
      }
      return std::nullopt;
    }
    if (interface == QLatin1String("org.a11y.atspi.Text")) {
      QAccessibleTextInterface* text = iface.textInterface();
      if (text == nullptr) return std::nullopt;
      if (member == QLatin1String("GetRangeExtents")) {
        const QRect range = RangeRect(*text, in.at(0).toInt(), in.at(1).toInt());
        if (range.isNull()) return QList<QVariant>{-1, -1, 0, 0};
        return Box(range.translated(-Origin(&iface, in.at(2).toUInt())));
      }
      if (member == QLatin1String("GetBoundedRanges")) {
        const QPoint origin = Origin(&iface, in.at(4).toUInt());
        const QRect box = ScreenBox(origin, in.at(0).toInt(), in.at(1).toInt(), in.at(2).toInt(),
                                    in.at(3).toInt());
        QList<TextRange> ranges;
        if (const auto* ours = dynamic_cast<const AccessibleText*>(&iface)) {
          for (const auto& [start, end] : ours->rangesIn(box)) {
            ranges.append({start, end, text->text(start, end)});
          }
        }
        return QList<QVariant>{QVariant::fromValue(ranges)};
      }
      if (member == QLatin1String("GetCharacterAtOffset")) {
        int start = 0;
        int end = 0;
        const QList<uint> character =
            text->textAtOffset(in.at(0).toInt(), QAccessible::CharBoundary, &start, &end).toUcs4();
        return QList<QVariant>{int(character.value(0, 0))};
      }
      return std::nullopt;
    }
    if (interface == QLatin1String("org.a11y.atspi.EditableText") &&
        member == QLatin1String("InsertText")) {
      // The length AT-SPI sends is in bytes to some clients and in characters to others; the
      // text itself is what was typed, and is never padded.
      QAccessibleEditableTextInterface* editable = iface.editableTextInterface();
      if (editable == nullptr) return QList<QVariant>{false};
      QList<uint> characters = in.at(1).toString().toUcs4();
      const int length = in.at(2).toInt();
      if (length >= 0 && length < characters.size()) characters.resize(length);
      editable->insertText(in.at(0).toInt(),
                           QString::fromUcs4(reinterpret_cast<const char32_t*>(characters.data()),
                                             characters.size()));
      return QList<QVariant>{true};
    }
    // Declared with the value as its one argument, read by the bridge as the third, as the
    // property's Set call carries it.
    if (interface == QLatin1String("org.a11y.atspi.Value") &&
        member == QLatin1String("SetCurrentValue")) {
      if (QAccessibleValueInterface* value = iface.valueInterface()) {
        value->setCurrentValue(in.at(0).toDouble());
      }
      return QList<QVariant>{};
    }
    return std::nullopt;
  }

  static QRect Place(QAccessibleInterface& iface, uint coordinates) {
    return iface.rect().translated(-Origin(&iface, coordinates));
  }

  static QRect RangeRect(QAccessibleTextInterface& text, int start, int end) {
    if (const auto* ours = dynamic_cast<const AccessibleText*>(&text)) {
      return ours->rangeRect(start, end);
    }
    const int count = text.characterCount();
    if (end < 0 || end > count) end = count;
    QRect rect;
    for (int at = std::max(start, 0); at < end; ++at) rect |= text.characterRect(at);
    return rect;
  }

  QPointer<QDBusVirtualObject> bridge_;
  const QString service_;
  QHash<QString, QString> signatures_;
};

// Puts the guard in front of the bridge's object, once it is on the bus.
void Install() {
  QDBusConnection bus{QLatin1String(kBus)};
  if (!bus.isConnected()) return;
  const QString path = QLatin1String(kObjectPath);
  auto* bridge = qobject_cast<QDBusVirtualObject*>(bus.objectRegisteredAt(path));
  if (bridge == nullptr || dynamic_cast<AtSpiGuard*>(bridge) != nullptr) return;
  qDBusRegisterMetaType<TextRange>();
  qDBusRegisterMetaType<QList<TextRange>>();
  qDBusRegisterMetaType<ObjectReference>();
  bus.unregisterObject(path);
  if (!bus.registerVirtualObject(path, new AtSpiGuard(bridge, bus.baseService()),
                                 QDBusConnection::SubPath)) {
    bus.registerVirtualObject(path, bridge, QDBusConnection::SubPath);
  }
}

// The bridge puts its object on the bus right after it turns accessibility on.
class InstallOnActivation final : public QAccessible::ActivationObserver {
 public:
  void accessibilityActiveChanged(bool active) override {
    if (active) QTimer::singleShot(0, &Install);
  }
};

}  // namespace

void GuardAtSpiBridge() {
  static InstallOnActivation observer;
  static const bool installed = (QAccessible::installActivationObserver(&observer), true);
  (void)installed;
  if (QAccessible::isActive()) QTimer::singleShot(0, &Install);
}

}  // namespace longcalc

#else

namespace longcalc {

void GuardAtSpiBridge() {}

}  // namespace longcalc

#endif
