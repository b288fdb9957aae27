#pragma once
// Makes the plug-in's error codes known to the host's error strings: the host's global
// error code and its alerts show the texts that error table 650 gives them.

#include "commands/CErrorStringService.h"

class TBErrorStringService : public CErrorStringService {
public:
    explicit TBErrorStringService(IPMUnknown* boss);
};
