#pragma once

#include <QDBusConnection>
#include <QString>
#include <cstdint>
#include <optional>

namespace kavrin {

enum class TTaskBarProgressState { tbpsNone, tbpsIndeterminate, tbpsNormal, tbpsError, tbpsPaused };

// Progress on the program's launcher button. The desktop's launcher entry interface on the
// session bus carries it: docks and panels that know the program's desktop file (KDE Plasma,
// the common docks) draw it. Without a session bus every call reports false.
class W7Taskbar {
public:
    // The desktop file id the launcher matches, e.g. "kavrin.desktop".
    explicit W7Taskbar(QString desktopFileId = QStringLiteral("kavrin.desktop"));
    // Uses the given bus instead of the session bus (tests bring a private one).
    W7Taskbar(QString desktopFileId, QDBusConnection bus);
    virtual ~W7Taskbar() = default;

    // True when a bus is there to carry the progress.
    virtual bool InitializeTaskbarAPI();
    // True when the desktop was told; tbpsNone hides the progress, every other state shows it.
    virtual bool SetTaskbarProgressState(TTaskBarProgressState state);
    // completed of total; true when the desktop was told.
    virtual bool SetTaskbarProgressValue(std::int64_t completed, std::int64_t total);

private:
    bool SendUpdate(std::optional<double> progress, bool visible);

    QString applicationUri_;
    std::optional<QDBusConnection> bus_;         // the bus given, until InitializeTaskbarAPI
    std::optional<QDBusConnection> TaskbarList;  // set once a connected bus is found
    double lastProgress_ = 0.0;
};

}  // namespace kavrin
