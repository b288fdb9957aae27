#pragma once
// ITBDSVLockState on the view boss, over the view's IIntData.

#include "ITBDSVLockState.h"
#include "objectmodel/CPMUnknown.h"

class TBDSVLockState : public CPMUnknown<ITBDSVLockState> {
public:
    explicit TBDSVLockState(IPMUnknown* boss);

    void ReadWriteXML(ITBXMLClassMapper* mapper) override;
    void Clone(ITBDSVLockState* other) override;
};
