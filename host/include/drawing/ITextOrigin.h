#pragma once
// Where a story's text came from, for a person to find it: a plug-in that fills stories from
// elsewhere (a data source's records) names the stretches it placed, so that what the host
// says of drawn text (a character no font has) names the record and field along with the
// frame. Providers of kTextOriginService carry it.

#include "base/BaseTypes.h"
#include "base/PMString.h"
#include "drawing/DrawingIDs.h"
#include "objectmodel/IPMUnknown.h"

#include <vector>

class ITextModel;

class ITextOrigin : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITEXTORIGIN;

    struct Stretch {
        int32 fStart = 0;   // the first index of the placed text
        int32 fLength = 0;
        PMString fName;     // "Shop TB-100 Name": the data source, the record's key, the field
    };
    // The placed stretches of the story's primary thread in text order, one inside another
    // after it.
    virtual void GetOrigins(ITextModel* story, std::vector<Stretch>& stretches) const = 0;
};
