/*
 * Decides whether a finished conversion is worth a desktop notice, and sends that notice as a
 * D-Bus Notify method call without waiting for a reply.
 */
#include "app/desktop_notification.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

namespace zembrask::app {

bool WorthNotifying(std::chrono::milliseconds took, bool windowActive) {
    // A run of 12 s in a background window qualifies, as does exactly 10 s; an active window never
    // does.
    return !windowActive && took >= kLongConversion;
}

void NotifyDesktop(const QString& summary, const QString& body) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.Notifications",
                                                       "/org/freedesktop/Notifications",
                                                       "org.freedesktop.Notifications", "Notify");
    // The desktop-entry hint links the notice to the application's desktop entry.
    const QVariantMap hints{{"desktop-entry", QStringLiteral("zembrask")}};
    // app name, id replaced, icon, summary, body, actions, hints, timeout (the server's)
    call << QStringLiteral("Zembrask") << 0u << QStringLiteral("zembrask") << summary << body
         << QStringList() << hints << -1;
    bus.send(call);
}

} // namespace zembrask::app
