/*
 * Makes the window reachable over the session bus. The constructor exports the Raise slot at
 * kBusObjectPath and claims kBusServiceName. AskRunningCopyToRaise is the calling side a second
 * start uses.
 */
#include "app/WindowRaiser.h"

#include <QDBusMessage>
#include <QWidget>

namespace kavrin {

namespace {

constexpr auto kInterface = "example.kavrin.Kavrin";
constexpr int kAnswerTimeoutMs = 5000;

}  // namespace

WindowRaiser::WindowRaiser(QWidget& window) : window_(window), bus_(QDBusConnection::sessionBus()) {
    if (!bus_.isConnected()) return;
    if (!bus_.registerObject(kBusObjectPath, this, QDBusConnection::ExportScriptableSlots)) return;
    registered_ = bus_.registerService(kBusServiceName);
    // If the name is taken, the object is unexported again; the destructor undoes both steps only
    // when registered_ is true.
    if (!registered_) bus_.unregisterObject(kBusObjectPath);
}

WindowRaiser::~WindowRaiser() {
    if (!registered_) return;
    bus_.unregisterService(kBusServiceName);
    bus_.unregisterObject(kBusObjectPath);
}

void WindowRaiser::Raise() {
    // The minimised bit is cleared before show, raise and activate, so a minimised window comes
    // back in front.
    window_.setWindowState((window_.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window_.show();
    window_.raise();
    window_.activateWindow();
}

bool AskRunningCopyToRaise() {
    auto bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return false;
    const auto call =
        QDBusMessage::createMethodCall(kBusServiceName, kBusObjectPath, kInterface, "Raise");
    // The call blocks for up to five seconds; only a reply message counts, so an error reply or a
    // timeout gives false.
    return bus.call(call, QDBus::Block, kAnswerTimeoutMs).type() == QDBusMessage::ReplyMessage;
}

}  // namespace kavrin
