#pragma once
// An error-string service over a plug-in's declared error-string table: a plug-in's
// service derives from it and names its plug-in and table.

#include "commands/IErrorStringService.h"
#include "objectmodel/CPMUnknown.h"

class CErrorStringService : public CPMUnknown<IErrorStringService> {
public:
    CErrorStringService(IPMUnknown* boss, PluginID plugin, RsrcID table);
    ~CErrorStringService() override;

    bool16 HasUserErrorString(ErrorCode code) const override;
    PMString GetUserErrorString(ErrorCode code) const override;

    PluginID GetPluginID() const { return fPlugin; }
    RsrcID GetTableID() const { return fTable; }

private:
    PluginID fPlugin;
    RsrcID fTable;
};
