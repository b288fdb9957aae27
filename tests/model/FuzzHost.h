#pragma once
// The fuzz host of tests/host/FuzzHost.h with the model plug-in linked in.

#include "../host/FuzzHost.h"

#include "objectmodel/PlugIn.h"

inline std::filesystem::path StartFuzzHost(const std::string& name)
{
    return StartFuzzHost(name, HeadlessHostOptions{{}, {}, {GetPlugIn()}});
}
