#pragma once
// The numbering kSectionCmdBoss gives the sections it makes or changes.

#include "layout/ISection.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/IPMUnknown.h"

class ISectionCmdData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ISECTIONCMDDATA;

    virtual void Set(const SectionNumbering& numbering) = 0;
    virtual SectionNumbering Get() const = 0;
};
