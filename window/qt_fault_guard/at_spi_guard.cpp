#include "at_spi_guard.h"

#ifdef LONGCALC_AT_SPI_GUARD

#include <QAccessible>
#include <QClipboard>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QGuiApplication>
#include <QHash>
#include <QPointer>
#include <QRect>
#include <QRegularExpression>
#include <QSet>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <optional>

#include "accessible_text.h"
#include "at_spi_vetted_calls.h"
#include "declared_interfaces.h"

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
constexpr char kAtSpi[] = "org.a11y.atspi.";
constexpr char kError[] = "org.freedesktop.DBus.Error.";
constexpr char kIntrospectable[] = "org.freedesktop.DBus.Introspectable";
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

QList<QVariant> Box(const QRect& rect) {
  return {rect.x(), rect.y(), std::max(rect.width(), 0), std::max(rect.height(), 0)};
}

// A range's box as AT-SPI gives it, in the coordinates asked for: -1 for a place there is not.
QList<QVariant> RangeBox(QAccessibleInterface& iface, const QRect& range, uint coordinates) {
  if (range.isEmpty()) return {-1, -1, 0, 0};
  return Box(range.translated(-Origin(&iface, coordinates)));
}

// Where an object's call names its kind of coordinates, and the last kind AT-SPI has (parent).
struct CoordinatesArgument {
  const char* interface;
  const char* method;
  int at;
};
constexpr CoordinatesArgument kCoordinatesArguments[] = {
    {"Component", "Contains", 2},       {"Component", "GetAccessibleAtPoint", 2},
    {"Component", "GetExtents", 0},     {"Component", "GetPosition", 0},
    {"Component", "SetExtents", 4},     {"Component", "SetPosition", 2},
    {"Text", "GetCharacterExtents", 1}, {"Text", "GetOffsetAtPoint", 2},
    {"Text", "GetRangeExtents", 2},     {"Text", "GetBoundedRanges", 4},
};
constexpr uint kLastCoordinates = kParentCoordinates;
// AT-SPI's text boundaries run from character (0) to line end (6), its text granularities from
// character (0) to paragraph (4), its clip types to both (3), its scroll types from top left (0)
// to anywhere (6).
constexpr uint kLastBoundary = 6;
constexpr uint kLastGranularity = 4;
constexpr uint kLastClip = 3;
constexpr uint kLastScrollType = 6;

QString Error(const char* name) { return QLatin1String(kError) + QLatin1String(name); }

// The D-Bus signature of a value as QtDBus sends it, empty for one it cannot send.
QString SignatureOf(const QVariant& value) {
  if (value.metaType() == QMetaType::fromType<QDBusArgument>()) {
    return value.value<QDBusArgument>().currentSignature();
  }
  const char* signature = QDBusMetaType::typeToSignature(value.metaType());
  return signature ? QString::fromLatin1(signature) : QString();
}

class AtSpiGuard final : public QDBusVirtualObject {
 public:
  AtSpiGuard(QDBusVirtualObject* bridge, const QString& service)
      : QDBusVirtualObject(bridge), bridge_(bridge), service_(service) {
    for (const VettedCall& call : kVettedCalls) {
      vetted_.insert(QLatin1String(kAtSpi) + QLatin1String(call.interface) + u'.' +
                     QLatin1String(call.method));
    }
  }

  QString introspect(const QString& path) const override {
    return WithUndeclared(bridge_->introspect(path));
  }

 private:
  // The bridge's introspection with the calls it answers undeclared (kUndeclaredCalls) declared.
  static QString WithUndeclared(QString introspection) {
    const QHash<QString, DeclaredInterface> declared = DeclaredInterfaces(introspection);
    for (const UndeclaredCall& call : kUndeclaredCalls) {
      const QString interface = QLatin1String(kAtSpi) + QLatin1String(call.interface);
      const auto found = declared.constFind(interface);
      if (found == declared.constEnd() || found->methods.contains(QLatin1String(call.method))) {
        continue;
      }
      // Declared in the interface's element, whatever quotes and spaces the bridge writes.
      const QRegularExpression element(
          QStringLiteral("<interface\\s+name\\s*=\\s*[\"']%1[\"']\\s*>")
              .arg(QRegularExpression::escape(interface)));
      const QRegularExpressionMatch start = element.match(introspection);
      if (!start.hasMatch()) continue;
      QString declaration = QStringLiteral("<method name=\"%1\">").arg(QLatin1String(call.method));
      if (*call.in) {
        declaration +=
            QStringLiteral("<arg direction=\"in\" type=\"%1\"/>").arg(QLatin1String(call.in));
      }
      if (*call.out) {
        declaration +=
            QStringLiteral("<arg direction=\"out\" type=\"%1\"/>").arg(QLatin1String(call.out));
      }
      introspection.insert(start.capturedEnd(), declaration + QLatin1String("</method>\n"));
    }
    return introspection;
  }

 public:
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    const QString interface = message.interface();
    // QtDBus answers introspection itself, from introspect().
    if (interface == QLatin1String(kIntrospectable) ||
        (interface.isEmpty() && message.member() == QLatin1String("Introspect"))) {
      return false;
    }
    QAccessibleInterface* iface = InterfaceAt(message.path());
    if (iface == nullptr || !iface->isValid()) {
      return Refuse(message, connection, "UnknownObject", QStringLiteral("No such object"));
    }
    const QHash<QString, DeclaredInterface>& declared = Declared(message.path());
    if (interface == QLatin1String(kProperties)) {
      return AnswerProperties(*iface, declared, message, connection);
    }
    if (interface.isEmpty()) {
      return Refuse(message, connection, "UnknownMethod",
                    QStringLiteral("A call on this object names its interface"));
    }
    const auto found = declared.constFind(interface);
    if (found == declared.constEnd() || !interface.startsWith(QLatin1String(kAtSpi))) {
      return Refuse(message, connection, "UnknownInterface",
                    QStringLiteral("The object has no interface ") + interface);
    }
    const auto method = found->methods.constFind(message.member());
    if (method == found->methods.constEnd()) {
      return Refuse(message, connection, "UnknownMethod",
                    interface + QStringLiteral(" has no method ") + message.member());
    }
    if (message.signature() != method->in) {
      return Refuse(message, connection, "InvalidArgs",
                    QStringLiteral("%1 takes (%2), not (%3)")
                        .arg(message.member(), method->in, message.signature()));
    }
    const QString call = interface.mid(int(std::size(kAtSpi)) - 1) + u'.' + message.member();
    if (const QString wrong = WrongArgument(*iface, call, message.arguments()); !wrong.isEmpty()) {
      return Refuse(message, connection, "InvalidArgs", wrong);
    }
    if (const std::optional<QList<QVariant>> answer = Answer(*iface, call, message.arguments())) {
      connection.send(message.createReply(*answer));
      return true;
    }
    if (vetted_.contains(interface + u'.' + message.member())) {
      return bridge_->handleMessage(message, connection);
    }
    return Refuse(message, connection, "NotSupported",
                  QStringLiteral("%1.%2 is not answered here").arg(interface, message.member()));
  }

 private:
  static bool Refuse(const QDBusMessage& message, const QDBusConnection& connection,
                     const char* error, const QString& text) {
    connection.send(message.createErrorReply(Error(error), text));
    return true;
  }

  static QAccessibleInterface* InterfaceAt(const QString& path) {
    if (path == QLatin1String(kRootPath)) return QAccessible::queryAccessibleInterface(qApp);
    const QString prefix = QLatin1String(kObjectPath) + u'/';
    if (!path.startsWith(prefix)) return nullptr;
    bool number = false;
    const QAccessible::Id id = path.mid(prefix.size()).toUInt(&number);
    return number ? QAccessible::accessibleInterface(id) : nullptr;
  }

  // What the bridge declares for the object at `path`, read from its introspection, which
  // differs from one kind of object to another and from one Qt release to another.
  const QHash<QString, DeclaredInterface>& Declared(const QString& path) {
    const QString introspection = bridge_->introspect(path);
    auto found = declared_.constFind(introspection);
    if (found == declared_.constEnd()) {
      found = declared_.insert(introspection, DeclaredInterfaces(WithUndeclared(introspection)));
    }
    return *found;
  }

  // The path AT-SPI names an object by, as the bridge does.
  QString PathOf(QAccessibleInterface* iface) const {
    if (iface == nullptr) return QLatin1String(kNullPath);
    if (iface->role() == QAccessible::Application) return QLatin1String(kRootPath);
    return QLatin1String(kObjectPath) + u'/' + QString::number(QAccessible::uniqueId(iface));
  }

  QVariant Reference(QAccessibleInterface* iface) const {
    return QVariant::fromValue(ObjectReference{service_, QDBusObjectPath(PathOf(iface))});
  }

  // A declared property's value as the guard reads it from the accessible interfaces, none for
  // a property it does not know.
  std::optional<QVariant> PropertyValue(QAccessibleInterface& iface, const QString& interface,
                                        const QString& name) const {
    const QString property = interface.mid(int(std::size(kAtSpi)) - 1) + u'.' + name;
    if (property == QLatin1String("Accessible.Name")) return iface.text(QAccessible::Name);
    if (property == QLatin1String("Accessible.Description")) {
      return iface.text(QAccessible::Description);
    }
    if (property == QLatin1String("Accessible.HelpText")) return iface.text(QAccessible::Help);
    if (property == QLatin1String("Accessible.ChildCount")) return iface.childCount();
    if (property == QLatin1String("Accessible.Parent")) return Reference(iface.parent());
    if (property == QLatin1String("Application.ToolkitName")) return QStringLiteral("Qt");
    if (property == QLatin1String("Application.Version")) return QString::fromLatin1(qVersion());
    if (property == QLatin1String("Application.Id")) return application_id_;
    if (property == QLatin1String("Action.NActions")) return int(ActionCount(iface));
    if (QAccessibleTextInterface* text = iface.textInterface()) {
      if (property == QLatin1String("Text.CharacterCount")) return text->characterCount();
      if (property == QLatin1String("Text.CaretOffset")) return text->cursorPosition();
    }
    if (QAccessibleValueInterface* value = iface.valueInterface()) {
      if (property == QLatin1String("Value.MinimumValue")) return value->minimumValue().toDouble();
      if (property == QLatin1String("Value.MaximumValue")) return value->maximumValue().toDouble();
      if (property == QLatin1String("Value.MinimumIncrement")) {
        return value->minimumStepSize().toDouble();
      }
      if (property == QLatin1String("Value.CurrentValue")) return value->currentValue().toDouble();
    }
    return std::nullopt;
  }

  // A declared property's value of the declared type, none for one the guard cannot give so.
  std::optional<QVariant> DeclaredValue(QAccessibleInterface& iface, const QString& interface,
                                        const QString& name, const QString& type) const {
    std::optional<QVariant> value = PropertyValue(iface, interface, name);
    if (value && SignatureOf(*value) != type) return std::nullopt;
    return value;
  }

  bool SetProperty(QAccessibleInterface& iface, const QString& interface, const QString& name,
                   const QVariant& value) {
    const QString property = interface.mid(int(std::size(kAtSpi)) - 1) + u'.' + name;
    // The registry numbers the application when it joins.
    if (property == QLatin1String("Application.Id")) {
      application_id_ = value.toInt();
      return true;
    }
    if (property == QLatin1String("Value.CurrentValue") && iface.valueInterface() != nullptr) {
      SetValue(*iface.valueInterface(), value.toDouble());
      return true;
    }
    return false;
  }

  // Properties are answered here alone: the bridge reads the property's name as a method's and
  // the call's arguments as that method's.
  bool AnswerProperties(QAccessibleInterface& iface,
                        const QHash<QString, DeclaredInterface>& declared,
                        const QDBusMessage& message, const QDBusConnection& connection) {
    const QString member = message.member();
    const char* signature = member == QLatin1String("Get")      ? "ss"
                            : member == QLatin1String("Set")    ? "ssv"
                            : member == QLatin1String("GetAll") ? "s"
                                                                : nullptr;
    if (signature == nullptr) {
      return Refuse(message, connection, "UnknownMethod",
                    QStringLiteral("Properties has no method ") + member);
    }
    if (message.signature() != QLatin1String(signature)) {
      return Refuse(message, connection, "InvalidArgs",
                    QStringLiteral("%1 takes (%2), not (%3)")
                        .arg(member, QLatin1String(signature), message.signature()));
    }
    const QList<QVariant> in = message.arguments();
    const QString interface = in.at(0).toString();
    const auto found = declared.constFind(interface);
    if (found == declared.constEnd() || !interface.startsWith(QLatin1String(kAtSpi))) {
      return Refuse(message, connection, "UnknownInterface",
                    QStringLiteral("The object has no interface ") + interface);
    }
    if (member == QLatin1String("GetAll")) {
      QVariantMap all;
      for (auto property = found->properties.cbegin(); property != found->properties.cend();
           ++property) {
        if (const auto value = DeclaredValue(iface, interface, property.key(), property->type)) {
          all.insert(property.key(), *value);
        }
      }
      connection.send(message.createReply(QVariant::fromValue(all)));
      return true;
    }
    const QString name = in.at(1).toString();
    const auto property = found->properties.constFind(name);
    if (property == found->properties.constEnd()) {
      return Refuse(message, connection, "UnknownProperty",
                    interface + QStringLiteral(" has no property ") + name);
    }
    if (member == QLatin1String("Get")) {
      const auto value = DeclaredValue(iface, interface, name, property->type);
      if (!value) {
        return Refuse(message, connection, "NotSupported",
                      QStringLiteral("%1.%2 is not answered here").arg(interface, name));
      }
      connection.send(message.createReply(QVariant::fromValue(QDBusVariant(*value))));
      return true;
    }
    if (!property->writable) {
      return Refuse(message, connection, "PropertyReadOnly",
                    QStringLiteral("%1.%2 is read-only").arg(interface, name));
    }
    const QVariant value = in.at(2).value<QDBusVariant>().variant();
    if (SignatureOf(value) != property->type) {
      return Refuse(
          message, connection, "InvalidArgs",
          QStringLiteral("%1 is of type %2, not %3").arg(name, property->type, SignatureOf(value)));
    }
    if (!SetProperty(iface, interface, name, value)) {
      return Refuse(message, connection, "NotSupported",
                    QStringLiteral("%1.%2 is not set here").arg(interface, name));
    }
    connection.send(message.createReply());
    return true;
  }

  // A control takes its value as a whole number of its range: a value outside the range, or not
  // a number, would not convert to one.
  static void SetValue(QAccessibleValueInterface& value, double wanted) {
    if (!std::isfinite(wanted)) return;
    const double low = value.minimumValue().toDouble();
    const double high = value.maximumValue().toDouble();
    value.setCurrentValue(low <= high ? std::clamp(wanted, low, high) : low);
  }

  static qsizetype ActionCount(QAccessibleInterface& iface) {
    QAccessibleActionInterface* actions = iface.actionInterface();
    return actions ? actions->actionNames().size() : 0;
  }

  // What is wrong with a call's arguments, of the declared types, for this object: empty when
  // nothing is. The bridge passes numbers on to the accessible interfaces as they come.
  static QString WrongArgument(QAccessibleInterface& iface, const QString& call,
                               const QList<QVariant>& in) {
    for (const CoordinatesArgument& argument : kCoordinatesArguments) {
      if (call == QLatin1String(argument.interface) + u'.' + QLatin1String(argument.method) &&
          in.at(argument.at).toUInt() > kLastCoordinates) {
        return QStringLiteral("No kind of coordinates %1").arg(in.at(argument.at).toUInt());
      }
    }
    if (call.startsWith(QLatin1String("Text.GetText")) && call.endsWith(QLatin1String("Offset")) &&
        in.at(1).toUInt() > kLastBoundary) {
      return QStringLiteral("No text boundary %1").arg(in.at(1).toUInt());
    }
    if (call == QLatin1String("Text.GetStringAtOffset") && in.at(1).toUInt() > kLastGranularity) {
      return QStringLiteral("No text granularity %1").arg(in.at(1).toUInt());
    }
    if (call == QLatin1String("Text.ScrollSubstringTo") && in.at(2).toUInt() > kLastScrollType) {
      return QStringLiteral("No scroll type %1").arg(in.at(2).toUInt());
    }
    if (call == QLatin1String("Text.GetBoundedRanges") &&
        (in.at(5).toUInt() > kLastClip || in.at(6).toUInt() > kLastClip)) {
      return QStringLiteral("No clip type %1").arg(std::max(in.at(5).toUInt(), in.at(6).toUInt()));
    }
    if (call.startsWith(QLatin1String("Action.")) && call != QLatin1String("Action.GetActions")) {
      const int index = in.at(0).toInt();
      if (index < 0 || index >= ActionCount(iface)) {
        return QStringLiteral("No action %1 of %2").arg(index).arg(ActionCount(iface));
      }
    }
    return {};
  }

  // The reply's values for a call the guard answers itself, none for one it leaves to the
  // bridge.
  std::optional<QList<QVariant>> Answer(QAccessibleInterface& iface, const QString& call,
                                        const QList<QVariant>& in) const {
    if (call == QLatin1String("Accessible.GetChildAtIndex")) {
      const int index = in.at(0).toInt();
      if (index >= 0 && index < iface.childCount()) return std::nullopt;
      return QList<QVariant>{Reference(nullptr)};
    }
    // Declared with a string reply, which the bridge sends in a variant.
    if (call == QLatin1String("Accessible.GetAccessibleId")) return QList<QVariant>{IdOf(&iface)};
    if (call == QLatin1String("Component.GetExtents")) {
      return QList<QVariant>{QVariant::fromValue(Place(iface, in.at(0).toUInt()))};
    }
    if (call == QLatin1String("Component.GetPosition")) {
      const QRect place = Place(iface, in.at(0).toUInt());
      return QList<QVariant>{place.x(), place.y()};
    }
    if (call == QLatin1String("Component.Contains")) {
      return QList<QVariant>{
          Place(iface, in.at(2).toUInt()).contains(in.at(0).toInt(), in.at(1).toInt())};
    }
    // The program has no bus of its own: clients reach it on the accessibility bus.
    if (call == QLatin1String("Application.GetApplicationBusAddress")) {
      return QList<QVariant>{QString()};
    }
    // The window keeps the place and size it has, as the bridge would have it.
    if (call == QLatin1String("Component.SetExtents") ||
        call == QLatin1String("Component.SetPosition") ||
        call == QLatin1String("Component.SetSize")) {
      return QList<QVariant>{false};
    }
    if (call.startsWith(QLatin1String("Text."))) return AnswerText(iface, call, in);
    if (call == QLatin1String("EditableText.InsertText")) {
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
    // Declared without a reply, which the bridge sends all the same.
    if (call == QLatin1String("EditableText.CopyText")) {
      if (QAccessibleTextInterface* text = iface.textInterface()) {
        const QString copied = text->text(in.at(0).toInt(), in.at(1).toInt());
        if (!copied.isEmpty()) QGuiApplication::clipboard()->setText(copied);
      }
      return QList<QVariant>{};
    }
    // Declared with the value as its one argument, read by the bridge as the third, as the
    // property's Set call carries it.
    if (call == QLatin1String("Value.SetCurrentValue")) {
      if (QAccessibleValueInterface* value = iface.valueInterface()) {
        SetValue(*value, in.at(0).toDouble());
      }
      return QList<QVariant>{};
    }
    return std::nullopt;
  }

  std::optional<QList<QVariant>> AnswerText(QAccessibleInterface& iface, const QString& call,
                                            const QList<QVariant>& in) const {
    QAccessibleTextInterface* text = iface.textInterface();
    if (text == nullptr) return std::nullopt;
    if (call == QLatin1String("Text.GetRangeExtents")) {
      return RangeBox(iface, RangeRect(*text, in.at(0).toInt(), in.at(1).toInt()),
                      in.at(2).toUInt());
    }
    if (call == QLatin1String("Text.GetCharacterExtents")) {
      const int offset = in.at(0).toInt();
      const QRect character = offset < 0 || offset >= text->characterCount()
                                  ? QRect()
                                  : RangeRect(*text, offset, offset + 1);
      return RangeBox(iface, character, in.at(1).toUInt());
    }
    if (call == QLatin1String("Text.GetBoundedRanges")) {
      const QPoint origin = Origin(&iface, in.at(4).toUInt());
      const QRect box =
          ScreenBox(origin, in.at(0).toInt(), in.at(1).toInt(), in.at(2).toInt(), in.at(3).toInt());
      QList<TextRange> ranges;
      if (const auto* ours = dynamic_cast<const AccessibleText*>(&iface)) {
        for (const auto& [start, end] : ours->rangesIn(box)) {
          ranges.append({start, end, text->text(start, end)});
        }
      }
      return QList<QVariant>{QVariant::fromValue(ranges)};
    }
    if (call == QLatin1String("Text.GetCharacterAtOffset")) {
      int start = 0;
      int end = 0;
      const QList<uint> character =
          text->textAtOffset(in.at(0).toInt(), QAccessible::CharBoundary, &start, &end).toUcs4();
      return QList<QVariant>{int(character.value(0, 0))};
    }
    return std::nullopt;
  }

  // The identifier the bridge gives an object: the one its interface names, or else the names of
  // its objects from the application down, each object's class where it has no name, an
  // interface without an object adding an empty one.
  static QString IdOf(QAccessibleInterface* iface) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    if (const QString named = iface->text(QAccessible::Identifier); !named.isEmpty()) return named;
#endif
    QString id;
    for (; iface != nullptr; iface = iface->parent()) {
      if (!id.isEmpty()) id.prepend(u'.');
      if (const QObject* object = iface->object()) {
        id.prepend(object->objectName().isEmpty()
                       ? QString::fromLatin1(object->metaObject()->className())
                       : object->objectName());
      }
    }
    return id;
  }

  static QRect Place(QAccessibleInterface& iface, uint coordinates) {
    return iface.rect().translated(-Origin(&iface, coordinates));
  }

  // Only the characters shown have a place: text scrolled out of view is not measured.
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
  QSet<QString> vetted_;  // "org.a11y.atspi.Interface.Method"
  // By the bridge's introspection text.
  QHash<QString, QHash<QString, DeclaredInterface>> declared_;
  int application_id_ = 0;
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
