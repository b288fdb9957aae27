#pragma once
// Taking the other vendor's catalogue attributes off text, as a utility on the utility boss.

#include "WWCatalogIDs.h"

#include "base/BaseTypes.h"
#include "objectmodel/IPMUnknown.h"

class ITextModel;

class IWWCatalogTextUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IWWCATALOGTEXTUTILS;

    // Removes the attribute of `attributeClass` from [start, start + length) of the
    // character strand, undoably; never from the primary thread's final character. 1
    // without a story or command, else the command's error code.
    virtual ErrorCode ClearCharacterAttribute(ITextModel* story, int32 start, uint32 length,
                                              const ClassID& attributeClass) = 0;
};
