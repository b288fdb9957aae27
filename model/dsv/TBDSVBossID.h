#pragma once
// ITBDSVBossID on the project boss: every project's views are of the view boss class.

#include "ITBDSVBossID.h"
#include "objectmodel/CPMUnknown.h"

class TBDSVBossID : public CPMUnknown<ITBDSVBossID> {
public:
    explicit TBDSVBossID(IPMUnknown* boss);

    ClassID GetDSVBossClass() const override { return kTBDSVBoss; }
};
