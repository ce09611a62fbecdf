#pragma once

#include <QDBusConnection>
#include <QObject>

class QWidget;

namespace kavrin {

// Where the running window answers on the session bus.
inline constexpr auto kBusServiceName = "example.kavrin.Kavrin";
inline constexpr auto kBusObjectPath = "/example/kavrin/Kavrin";

// The running copy's answer to a second start: it owns kBusServiceName on the session bus and
// brings its window to the front when asked. Without a bus (or with the name taken) it stays
// silent; the window works the same.
class WindowRaiser : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "example.kavrin.Kavrin")

public:
    explicit WindowRaiser(QWidget& window);
    ~WindowRaiser() override;
    WindowRaiser(const WindowRaiser&) = delete;
    WindowRaiser& operator=(const WindowRaiser&) = delete;

    bool Registered() const { return registered_; }

public slots:
    // Shows the window unminimised, on top and active.
    Q_SCRIPTABLE void Raise();

private:
    QWidget& window_;
    QDBusConnection bus_;
    bool registered_ = false;
};

// A second start's request to the running copy. False when there is no session bus or nobody
// answered in time.
bool AskRunningCopyToRaise();

}  // namespace kavrin
