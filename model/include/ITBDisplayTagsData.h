#pragma once
// Whether a document's field markers are shown in its views, kept on the document's
// workspace and saved with it; a new document shows them. The set-tags-viewing command
// carries the option to set and is the only way it changes, so the change is undoable.

#include "TBID.h"
#include "objectmodel/IPMUnknown.h"

class ITBDisplayTagsData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBDISPLAYTAGSDATA;

    enum eDisplayOptions : int32 {
        kMarkersHidden = 0,  // markers are not drawn
        kMarkersShown = 1,   // markers are drawn
    };

    virtual eDisplayOptions Get() const = 0;
    // Marks the data changed only when the option differs.
    virtual void Set(eDisplayOptions option) = 0;
};
