/*
 * Checks two pieces of start-up behaviour with table-driven QtTest slots. The platform rows give
 * SCChoosePlatform a fake environment and a flag for whether the desktop portal runs, then compare
 * the settings it chooses with an expected map. The token rows put each token into an AppleEvent
 * twice: once through SCPutActivationToken and once as raw typeChar bytes. Either way,
 * SCActivationTokenOf must return the same accepted token or an empty array.
 */
#include "SCActivationToken.h"
#include "SCPlatformChoice.h"
#include "SCTestMain.h"

#include <QMap>

// How the application meets the session it runs in: Wayland or X11, the desktop's file dialog,
// and the activation token a second start hands to the first.

namespace {

using Settings = QMap<QString, QString>;

// Variables missing from the map read as an empty QString, because QMap::value returns a default
// value. The chosen settings are copied into a QMap so the comparison does not depend on the order
// SCChoosePlatform lists them in.
Settings chosen(const Settings& environment, bool portalRuns) {
    Settings settings;
    const SCPlatformChoice choice = SCChoosePlatform(
        [&](const char* name) { return environment.value(QLatin1String(name)); }, portalRuns);
    for (const auto& [name, value] : choice.settings) {
        settings.insert(QLatin1String(name), value);
    }
    return settings;
}

// A bring-forward event for the scheduler.
OSErr newEvent(AppleEvent* event) {
    // The address is initialised first so that disposing it at the end does no harm even when
    // AECreateDesc fails. The event is created only once the address exists, and the first failing
    // status is returned.
    AEAddressDesc target;
    AEInitializeDesc(&target);
    const OSType creator = QorCode("TscX");
    OSErr status = AECreateDesc(typeApplSignature, &creator, sizeof creator, &target);
    if (status == noErr) {
        status = AECreateAppleEvent(QorCode("SCae"), QorCode("SCob"), &target,
                                    kAutoGenerateReturnID, kAnyTransactionID, event);
    }
    (void)AEDisposeDesc(&target);
    return status;
}

} // namespace

class tst_SCPlatformChoice : public QObject {
    Q_OBJECT

private slots:
    void platform_data();
    void platform();
    void activationToken_data();
    void activationToken();
};

// The rows set out the rule. The portal theme is added only when the portal runs and the user set
// no theme. "wayland;xcb" is added only in a Wayland session whose WAYLAND_DISPLAY is set and
// where the user chose no platform. For example, a user theme of gtk3 leaves the theme alone, yet
// the platform is still chosen.
void tst_SCPlatformChoice::platform_data() {
    QTest::addColumn<Settings>("environment");
    QTest::addColumn<bool>("portalRuns");
    QTest::addColumn<Settings>("settings");
    const Settings wayland = {{"XDG_SESSION_TYPE", "wayland"}, {"WAYLAND_DISPLAY", "wayland-0"}};
    const Settings x11 = {{"XDG_SESSION_TYPE", "x11"}};
    const Settings portal = {{"QT_QPA_PLATFORMTHEME", "xdgdesktopportal"}};
    const Settings both = {{"QT_QPA_PLATFORM", "wayland;xcb"},
                           {"QT_QPA_PLATFORMTHEME", "xdgdesktopportal"}};
    QTest::newRow("X11 session") << x11 << true << portal;
    QTest::newRow("X11 session, no portal") << x11 << false << Settings{};
    QTest::newRow("Wayland session") << wayland << true << both;
    QTest::newRow("Wayland session, no portal")
        << wayland << false << Settings{{"QT_QPA_PLATFORM", "wayland;xcb"}};
    Settings noDisplay = wayland;
    noDisplay.remove("WAYLAND_DISPLAY");
    QTest::newRow("Wayland session without its display") << noDisplay << true << portal;
    Settings userPlatform = wayland;
    userPlatform.insert("QT_QPA_PLATFORM", "xcb");
    QTest::newRow("the user's platform") << userPlatform << true << portal;
    Settings userTheme = wayland;
    userTheme.insert("QT_QPA_PLATFORMTHEME", "gtk3");
    QTest::newRow("the user's theme")
        << userTheme << true << Settings{{"QT_QPA_PLATFORM", "wayland;xcb"}};
}

void tst_SCPlatformChoice::platform() {
    QFETCH(Settings, environment);
    QFETCH(bool, portalRuns);
    QFETCH(Settings, settings);
    QCOMPARE(chosen(environment, portalRuns), settings);
}

// Accepted tokens are ASCII without blanks, up to 255 bytes. A token of 256 bytes, or one with a
// blank, a line feed or a byte above 127, reads back empty, and so does no token at all.
void tst_SCPlatformChoice::activationToken_data() {
    QTest::addColumn<QByteArray>("token");
    QTest::addColumn<QByteArray>("received");
    QTest::newRow("none") << QByteArray() << QByteArray();
    QTest::newRow("usual") << QByteArray("kwin-12_3:abc/DEF+=")
                           << QByteArray("kwin-12_3:abc/DEF+=");
    QTest::newRow("longest") << QByteArray(255, 'x') << QByteArray(255, 'x');
    QTest::newRow("too long") << QByteArray(256, 'x') << QByteArray();
    QTest::newRow("blank") << QByteArray("ab cd") << QByteArray();
    QTest::newRow("line break") << QByteArray("ab\ncd") << QByteArray();
    QTest::newRow("not ASCII") << QByteArray("ab\xc3\xa9") << QByteArray();
}

void tst_SCPlatformChoice::activationToken() {
    QFETCH(QByteArray, token);
    QFETCH(QByteArray, received);
    AppleEvent event;
    AEInitializeDesc(&event);
    QCOMPARE(newEvent(&event), noErr);
    // Putting succeeds for every row, including rejected tokens, so rejection shows only in what
    // comes back.
    QCOMPARE(SCPutActivationToken(&event, token), noErr);
    QCOMPARE(SCActivationTokenOf(event), received);
    (void)AEDisposeDesc(&event);

    // What another program may have put there is checked on arrival, too.
    AEInitializeDesc(&event);
    QCOMPARE(newEvent(&event), noErr);
    // Raw bytes go in unchecked here, so only the checks in SCActivationTokenOf decide the result.
    // An empty token adds no parameter at all, and reading a missing parameter must also give an
    // empty array.
    if (!token.isEmpty()) {
        QCOMPARE(AEPutParamPtr(&event, kSCActivationTokenKeyword, typeChar, token.constData(),
                               long(token.size())),
                 noErr);
    }
    QCOMPARE(SCActivationTokenOf(event), received);
    (void)AEDisposeDesc(&event);
}

SC_TEST_MAIN(tst_SCPlatformChoice)
#include "tst_SCPlatformChoice.moc"
