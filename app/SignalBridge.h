#pragma once

#include <QObject>
#include <array>
#include <csignal>

class QSocketNotifier;

namespace kavrin {

// SIGTERM, SIGHUP and SIGINT as a Qt signal on the main thread. The handler only writes the
// signal's number into a pipe whose read end the event loop watches. Handlers, unlike a
// blocked signal mask, are not passed on to programs the window starts (the file opened after
// a run), so those still end on these signals. One bridge at a time per process.
class SignalBridge : public QObject {
    Q_OBJECT

public:
    // Installs the handlers at once; a signal that comes before Listen waits in the pipe. A
    // signal the process was started with ignored stays ignored.
    explicit SignalBridge(QObject* parent = nullptr);
    // Puts the previous handlers back.
    ~SignalBridge() override;
    SignalBridge(const SignalBridge&) = delete;
    SignalBridge& operator=(const SignalBridge&) = delete;

    // False when the pipe could not be made; the signals then keep their previous handling.
    bool Installed() const { return readFd_ >= 0; }
    // Starts watching the pipe; needs the application object.
    void Listen();

signals:
    void stopRequested(int signalNumber);

private:
    void Drain();

    static constexpr std::array<int, 3> kSignals{SIGTERM, SIGHUP, SIGINT};

    int readFd_ = -1;
    int writeFd_ = -1;
    std::array<struct sigaction, kSignals.size()> previous_{};
    QSocketNotifier* notifier_ = nullptr;  // a child of this object
};

}  // namespace kavrin
