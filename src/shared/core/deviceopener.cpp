#include "shared/core/deviceopener.h"

#include "engine/engine.h"

DeviceOpener::DeviceOpener(QObject* parent) : QObject(parent) {}

DeviceOpener::~DeviceOpener()
{
    wait();
}

void DeviceOpener::start(int device, unsigned rate)
{
    if (thread_.joinable() || pending_)
        return;
    pending_ = true;
    thread_ = std::thread([this, device, rate] {
        const engine::Status status = engine::openDevice(engine::OutputDevice(device), int(rate));
        const bool opened = status.ok();
        const int code = status.error().number();
        opened_ = opened;
        // Qt drops the call if this object is gone by the time it would run; the
        // destructor joins this thread first, so the object outlives the post itself.
        QMetaObject::invokeMethod(
            this,
            [this, opened, code] {
                pending_ = false;
                emit settled(opened, code);
            },
            Qt::QueuedConnection);
    });
}

bool DeviceOpener::wait()
{
    if (thread_.joinable())
        thread_.join();
    return opened_;
}
