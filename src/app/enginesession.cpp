#include "app/enginesession.h"

void loadEnginePlugins()
{
    // By bare file name, loaded once; plug-ins are the process's, not one window's.
    static const bool loaded = [] {
        engine::Plugin::load("basswma.dll").keep();
        engine::Plugin::load("bassaac.dll").keep();
        return true;
    }();
    static_cast<void>(loaded);
}

EngineSession::EngineSession() : opened_(engine::openDevice(engine::OutputDevice::NoSound))
{
    if (opened_)
        loadEnginePlugins();
}

EngineSession::~EngineSession()
{
    if (opened_)
        engine::closeDevice();
}
