#pragma once
// The sprites of the versions feature that tables it does not own carry: on the utility boss,
// so that the table control reaches them without knowing the versions panel.

#include "TBUIID.h"
#include "base/BaseTypes.h"
#include "base/PMRect.h"
#include "objectmodel/IPMUnknown.h"

class ITBTableController;
class ITBTableSprite;

class ITBUIVersionsSprites : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBUIVERSIONSSPRITES;

    // The kind bit of the records' versions highlighter.
    static constexpr int32 kHilighterKind = 0x2000;

    // A new highlighter of a data source table's rows by their records' versions over `area`
    // of the table's view (no reference of the caller's: the table takes it); `table` is
    // borrowed for its life.
    virtual ITBTableSprite* NewVersionsHilighterSprite(ITBTableController* table, const PMRect& area) = 0;
};
