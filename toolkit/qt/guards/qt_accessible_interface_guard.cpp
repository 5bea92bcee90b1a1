#include "toolkit/qt/guards/qt_accessible_interface_guard.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QEvent>
#include <QLatin1String>
#include <QObject>
#include <QString>
#include <optional>

namespace tk::qt {

namespace {

// Where the adaptor serves every object, and the name of the bridge's connection.
const QLatin1String kObjects("/org/a11y/atspi/accessible");
const QLatin1String kConnection("a11y");

// The object at an adaptor's path ("…/root" for the application, else "…/ID").
QAccessibleInterface* ObjectAt(const QString& path) {
  const QString last = path.section(QLatin1Char('/'), -1);
  if (last == QLatin1String("root")) {
    return QAccessible::queryAccessibleInterface(qApp);
  }
  bool number = false;
  const uint id = last.toUInt(&number);
  return number ? QAccessible::accessibleInterface(id) : nullptr;
}

// Whether `interface` is one of those the adaptor serves from the object's own parts and the
// object at `path` has no such part.
bool Lacks(const QString& path, const QString& interface) {
  QAccessibleInterface* object = ObjectAt(path);
  const auto is = [&](const char* name) { return interface == QLatin1String(name); };
  if (is("org.a11y.atspi.EditableText")) {
    return object == nullptr || object->editableTextInterface() == nullptr;
  }
  if (is("org.a11y.atspi.Text")) {
    return object == nullptr || object->textInterface() == nullptr;
  }
  if (is("org.a11y.atspi.Value")) {
    return object == nullptr || object->valueInterface() == nullptr;
  }
  if (is("org.a11y.atspi.Table")) {
    return object == nullptr || object->tableInterface() == nullptr;
  }
  if (is("org.a11y.atspi.TableCell")) {
    return object == nullptr || object->tableCellInterface() == nullptr;
  }
  return false;
}

// A refusal: the error's kind and what it says.
struct Refusal {
  QDBusError::ErrorType type;
  QString text;
};

// The adaptor takes a property call (Get, Set) as a call on the interface and member its
// first two arguments name, without looking whether they are there: a call without them, or
// GetAll (whose one argument is the interface), ends the program. A property call passes only
// as the standard has it, its interface read as the adaptor reads it. GetAll is refused: the
// adaptor has no answer to it.
std::optional<Refusal> PropertyCallRefusal(const QDBusMessage& message, QString& interface) {
  const QString member = message.member();
  const QString signature = message.signature();
  if (member == QLatin1String("GetAll")) {
    return Refusal{QDBusError::NotSupported, QStringLiteral("properties are read one by one")};
  }
  if (member == QLatin1String("Get") || member == QLatin1String("Set")) {
    const bool get = member == QLatin1String("Get");
    if (signature != QLatin1String(get ? "ss" : "ssv")) {
      return Refusal{QDBusError::InvalidArgs,
                     member + QLatin1String(get ? " takes an interface and a property's name (ss)"
                                                : " takes an interface, a property's name and "
                                                  "its value (ssv)")};
    }
    interface = message.arguments().at(0).toString();
    return std::nullopt;
  }
  return Refusal{QDBusError::UnknownMethod, QLatin1String("no method ") + member +
                                                QLatin1String(" in ") + message.interface()};
}

// Why the adaptor must not have the call; none when it may.
std::optional<Refusal> RefusalOf(const QDBusMessage& message) {
  QString interface = message.interface();
  if (interface == QLatin1String("org.freedesktop.DBus.Properties")) {
    if (auto refusal = PropertyCallRefusal(message, interface)) {
      return refusal;
    }
  }
  if (Lacks(message.path(), interface)) {
    return Refusal{QDBusError::UnknownInterface,
                   QLatin1String("this object has no interface ") + interface};
  }
  return std::nullopt;
}

class AccessibleInterfaceGuard final : public QDBusVirtualObject {
 public:
  explicit AccessibleInterfaceGuard(QDBusVirtualObject* adaptor)
      : QDBusVirtualObject(adaptor), adaptor_(adaptor) {}

  QString introspect(const QString& path) const override { return adaptor_->introspect(path); }

  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    if (const std::optional<Refusal> refusal = RefusalOf(message)) {
      connection.send(message.createErrorReply(refusal->type, refusal->text));
      return true;
    }
    return adaptor_->handleMessage(message, connection);
  }

 private:
  QDBusVirtualObject* adaptor_;
};

// The bridge registers its adaptor right after it turns accessibility on: in the next turn of
// the event loop the guard takes the adaptor's place.
void StandInFront() {
  QDBusConnection bus{QString(kConnection)};
  auto* adaptor = qobject_cast<QDBusVirtualObject*>(bus.objectRegisteredAt(kObjects));
  if (!bus.isConnected() || adaptor == nullptr ||
      dynamic_cast<AccessibleInterfaceGuard*>(adaptor) != nullptr) {
    return;
  }
  bus.unregisterObject(kObjects, QDBusConnection::UnregisterTree);
  bus.registerVirtualObject(kObjects, new AccessibleInterfaceGuard(adaptor),
                            QDBusConnection::SubPath);
}

// Told when accessibility comes on; the guard's turn comes in an event posted to itself.
class Observer final : public QObject, public QAccessible::ActivationObserver {
 public:
  void accessibilityActiveChanged(bool active) override {
    if (active) {
      QCoreApplication::postEvent(this, new QEvent(QEvent::User));
    }
  }
  void customEvent(QEvent* /*event*/) override { StandInFront(); }
};

}  // namespace

void InstallAccessibleInterfaceGuard() {
  static auto* observer = new Observer();  // lives as long as the program
  QAccessible::installActivationObserver(observer);
}

}  // namespace tk::qt
