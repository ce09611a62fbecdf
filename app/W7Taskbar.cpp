/*
 * Sends launcher progress as "Update" signals on D-Bus. InitializeTaskbarAPI must succeed first:
 * it keeps a connected bus in TaskbarList, and until then every update returns false. Each update
 * carries the application URI and a map of progress and visibility.
 */
#include "app/W7Taskbar.h"

#include <QDBusMessage>
#include <QVariantMap>
#include <algorithm>

namespace kavrin {

namespace {

constexpr auto kEntryPath = "/com/kavrin/LauncherEntry";
constexpr auto kEntryInterface = "com.canonical.Unity.LauncherEntry";

}  // namespace

W7Taskbar::W7Taskbar(QString desktopFileId)
    : applicationUri_(QStringLiteral("application://") + desktopFileId) {}

W7Taskbar::W7Taskbar(QString desktopFileId, QDBusConnection bus)
    : applicationUri_(QStringLiteral("application://") + desktopFileId), bus_(std::move(bus)) {}

bool W7Taskbar::InitializeTaskbarAPI() {
    // Once a bus is kept, later calls return true without checking the connection again.
    if (TaskbarList) return true;
    QDBusConnection bus = bus_ ? *bus_ : QDBusConnection::sessionBus();
    if (bus.isConnected()) TaskbarList = bus;
    return TaskbarList.has_value();
}

bool W7Taskbar::SetTaskbarProgressState(TTaskBarProgressState state) {
    // The launcher entry knows only a shown or hidden bar; the other states show the bar.
    return SendUpdate(std::nullopt, state != TTaskBarProgressState::tbpsNone);
}

bool W7Taskbar::SetTaskbarProgressValue(std::int64_t completed, std::int64_t total) {
    // For example, 3 of 12 gives 0.25. A total of 0 or less gives 0, and ratios outside 0 to 1 are
    // clamped.
    const double progress =
        total > 0
            ? std::clamp(static_cast<double>(completed) / static_cast<double>(total), 0.0, 1.0)
            : 0.0;
    return SendUpdate(progress, true);
}

bool W7Taskbar::SendUpdate(std::optional<double> progress, bool visible) {
    if (!TaskbarList) return false;
    // State changes pass no progress, so lastProgress_ from the last value call is sent again.
    if (progress) lastProgress_ = *progress;
    QDBusMessage update =
        QDBusMessage::createSignal(QString::fromLatin1(kEntryPath),
                                   QString::fromLatin1(kEntryInterface), QStringLiteral("Update"));
    QVariantMap properties;
    properties.insert(QStringLiteral("progress"), lastProgress_);
    properties.insert(QStringLiteral("progress-visible"), visible);
    update << applicationUri_ << properties;
    // The result only says whether the signal was queued on the bus, not whether a launcher drew
    // it.
    return TaskbarList->send(update);
}

}  // namespace kavrin
