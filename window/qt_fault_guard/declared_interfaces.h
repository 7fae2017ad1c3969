#pragma once

#include <QHash>
#include <QString>

namespace longcalc {

// What one AT-SPI interface of an object declares in its D-Bus introspection.
struct DeclaredInterface {
  struct Method {
    QString in;   // the signature of its in-arguments
    QString out;  // of its reply
  };
  struct Property {
    QString type;
    bool writable = false;
  };
  QHash<QString, Method> methods;
  QHash<QString, Property> properties;
};

// The interfaces an introspection text declares, by name. The text is either a whole <node> or,
// as Qt's bridge gives it, its interfaces one after another.
QHash<QString, DeclaredInterface> DeclaredInterfaces(const QString& introspection);

}  // namespace longcalc
