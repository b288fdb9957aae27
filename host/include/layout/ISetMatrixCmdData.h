#pragma once
// The inner-to-parent matrices kSetTransformMatrixCmdBoss gives the items of its item list:
// one per item in list order, or one for them all.

#include "base/K2Vector.h"
#include "base/PMMatrix.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/IPMUnknown.h"

class ISetMatrixCmdData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ISETMATRIXCMDDATA;

    virtual void Set(const K2Vector<PMMatrix>& matrices) = 0;
    virtual void Set(const PMMatrix& matrix) = 0;
    virtual const K2Vector<PMMatrix>& GetMatrices() const = 0;
};
