#pragma once
// Where the panels' palettes were when the last session ended, kept in the workspace (the
// host's preferences) under each panel's registered name: the palette's top left on the
// screen and the panel's size. The panel manager writes them and puts a panel shown in a
// new palette back at its place.

#include "base/PMPoint.h"
#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"
#include "ui/UIIDs.h"

class IPalettePlaces : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IPALETTEPLACES;

    struct Place {
        PMPoint fOrigin;
        PMPoint fDimensions;  // x the width, y the height
        bool operator==(const Place&) const = default;
    };

    // False when no place is kept for the name.
    virtual bool16 GetPlace(const PMString& panelName, Place& place) const = 0;
    virtual void SetPlace(const PMString& panelName, const Place& place) = 0;
    virtual int32 GetPlaceCount() const = 0;
};
