// The marker attribute's error flag lives in memory only, outside its stream form; copies
// the host makes of a marker take it over here, so an error-flagged marker stays flagged
// when its run is split, re-applied or copied.

#include "ITBTagBoundsAttrData.h"
#include "TBID.h"

#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "text/IAttrStateCopy.h"

class TBTagBoundsAttrStateCopy : public CPMUnknown<IAttrStateCopy> {
public:
    explicit TBTagBoundsAttrStateCopy(IPMUnknown* boss) : CPMUnknown<IAttrStateCopy>(boss) {}

    void CopyStateFrom(const IPMUnknown* source) override
    {
        InterfacePtr<const ITBTagBoundsAttrData> original(source, IID_ITBTAGBOUNDSATTRDATA);
        InterfacePtr<ITBTagBoundsAttrData> mine(this, IID_ITBTAGBOUNDSATTRDATA);
        if (original && mine) mine->SetError(original->GetError());
    }
};

REGISTER_IMPLEMENTATION(TBTagBoundsAttrStateCopy, kTBTagBoundsAttrStateCopyImpl)
