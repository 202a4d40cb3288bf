// Opens the engine's sound device on a thread of its own, so that a sound system that takes
// its time (or hangs until the engine gives up on it) never holds the user-interface thread.
// The outcome comes back to the opener's thread as a queued call, with the engine's error
// code: engine error codes belong to the thread that made the call.
#pragma once

#include <QObject>

#include <thread>

class DeviceOpener : public QObject {
    Q_OBJECT
public:
    explicit DeviceOpener(QObject* parent = nullptr);
    // Waits for the opening thread to return (the engine gives up on a device in bounded
    // time); an outcome not yet delivered is dropped.
    ~DeviceOpener() override;

    // Starts engine::openDevice(device, rate) on the opening thread. Once only.
    void start(int device, unsigned rate);
    // Started, and settled() not emitted yet.
    bool pending() const { return pending_; }
    // Waits for the opening thread to return (bounded as above) and says whether the device
    // opened. The queued settled() still follows, unless this object is destroyed first.
    bool wait();

signals:
    // On this object's thread: opened or not, and the engine's error code for it.
    void settled(bool opened, int code);

private:
    std::thread thread_;
    bool opened_ = false;  // written by the opening thread, read after it is joined
    bool pending_ = false;
};
