#pragma once
// The custom relink's passes as the stateless service on the utility boss (ITBCustomRelink),
// for the tag toolbox's relink operations. Each pass is one TBCustomRelinkTagProcessor.

#include "ITBCustomRelink.h"
#include "objectmodel/CPMUnknown.h"

class TBCustomRelink : public CPMUnknown<ITBCustomRelink> {
public:
    explicit TBCustomRelink(IPMUnknown* boss) : CPMUnknown<ITBCustomRelink>(boss) {}

    Links RunPassOverDocument(ITBProject* project, ePass pass, Links& links, const PMString& script, int32 total,
                              int16 scripted, const UIDRef& document, PMString& error) const override;
    Links RunPassOverItem(ITBProject* project, ePass pass, Links& links, const PMString& script, int32 total,
                          int16 scripted, const UIDRef& item, PMString& error) const override;
};
