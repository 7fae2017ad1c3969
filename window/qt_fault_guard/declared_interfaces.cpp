/*
 * Reads introspection XML in one forward pass, keeping pointers to the interface and method it is
 * inside, so that each nested element is filed under its parent.
 */
#include "declared_interfaces.h"

#include <QXmlStreamReader>

namespace longcalc {

QHash<QString, DeclaredInterface> DeclaredInterfaces(const QString& introspection) {
  QHash<QString, DeclaredInterface> declared;
  // XML allows a single root element, so the reader would stop with an error after the first of
  // several bare interfaces.
  const QString text = introspection.trimmed().startsWith(QLatin1String("<node"))
                           ? introspection
                           : QLatin1String("<node>") + introspection + QLatin1String("</node>");
  QXmlStreamReader xml(text);
  DeclaredInterface* interface = nullptr;
  DeclaredInterface::Method* method = nullptr;
  auto attribute = [&xml](const char* name) {
    return xml.attributes().value(QLatin1String(name)).toString();
  };
  // Malformed XML also ends the loop, leaving whatever was read before the error.
  while (!xml.atEnd()) {
    const QXmlStreamReader::TokenType token = xml.readNext();
    if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("method")) {
      // Without this, the arguments of a signal after the method would be added to the method's
      // signatures.
      method = nullptr;
    }
    if (token != QXmlStreamReader::StartElement) continue;
    if (xml.name() == QLatin1String("interface")) {
      // The pointer into the hash holds until the next insertion into it, which happens only here
      // and replaces the pointer.
      interface = &declared[attribute("name")];
      method = nullptr;
    } else if (interface == nullptr) {
      continue;
    } else if (xml.name() == QLatin1String("method")) {
      // Argument types join in document order: in-arguments "i" and "u" give "iu".
      method = &interface->methods[attribute("name")];
    } else if (xml.name() == QLatin1String("property")) {
      const QString access = attribute("access");
      interface->properties.insert(attribute("name"),
                                   {attribute("type"), access == QLatin1String("readwrite") ||
                                                           access == QLatin1String("write")});
    } else if (xml.name() == QLatin1String("arg") && method != nullptr) {
      // An argument is an in-argument unless it says otherwise.
      (attribute("direction") == QLatin1String("out") ? method->out : method->in) +=
          attribute("type");
    }
  }
  return declared;
}

}  // namespace longcalc
