// The desktop notification reaches a notification service on the session bus, and without
// one nothing happens. Runs under dbus-run-session with a fake service on its own connection.
#include "app/desktop_notification.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QTest>
#include <vector>

using namespace zembrask::app;

// Stands in for the desktop notification service. Registered with ExportAllSlots, it exposes its
// public slots under the interface named in Q_CLASSINFO, so a Notify call on the bus reaches the
// slot below.
class TFakeNotifications : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct TCall {
        QString app, icon, summary, body;
        QVariantMap hints;
    };
    std::vector<TCall> calls;

public slots:
    // The unnamed arguments (replaced id, actions, timeout) are ignored. Returning the call count
    // gives each notification a distinct nonzero id.
    uint Notify(const QString& app, uint, const QString& icon, const QString& summary,
                const QString& body, const QStringList&, const QVariantMap& hints, int) {
        calls.push_back({app, icon, summary, body, hints});
        return uint(calls.size());
    }
};

class TDesktopNotificationTest : public QObject {
    Q_OBJECT

    static constexpr const char* kService = "org.freedesktop.Notifications";

private slots:
    void initTestCase() {
        if (!QDBusConnection::sessionBus().isConnected())
            QSKIP("no session bus: ctest runs this under dbus-run-session");
    }

    void reachesTheService() {
        QDBusConnection service =
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, "fake-notifications");
        TFakeNotifications fake;
        QVERIFY(service.registerObject("/org/freedesktop/Notifications", &fake,
                                       QDBusConnection::ExportAllSlots));
        QVERIFY(service.registerService(kService));
        NotifyDesktop("Conversion finished", "album.pdf is written.");
        // QTRY_COMPARE keeps the event loop running because the call reaches the fake
        // asynchronously over the bus.
        QTRY_COMPARE(fake.calls.size(), std::size_t(1));
        QCOMPARE(fake.calls[0].app, QString("Zembrask"));
        QCOMPARE(fake.calls[0].icon, QString("zembrask"));
        QCOMPARE(fake.calls[0].summary, QString("Conversion finished"));
        QCOMPARE(fake.calls[0].body, QString("album.pdf is written."));
        QCOMPARE(fake.calls[0].hints.value("desktop-entry").toString(), QString("zembrask"));
        // Releasing the name matters, because the next test checks that no service is registered.
        service.unregisterService(kService);
        QDBusConnection::disconnectFromBus("fake-notifications");
    }

    void withoutAServiceNothingHappens() {
        // Depends on reachesTheService having unregistered the name; QTest runs the slots in
        // declaration order.
        QVERIFY(!QDBusConnection::sessionBus().interface()->isServiceRegistered(kService));
        NotifyDesktop("Conversion finished", "nobody listens");
        // The wait lets the bus's error reply be delivered. The test passes as long as nothing
        // crashes or blocks.
        QTest::qWait(200); // the bus's error answer comes and is let go
    }
};

QTEST_MAIN(TDesktopNotificationTest)
#include "desktop_notification_test.moc"
