#pragma once
// The panel state a view keeps across loading a saved configuration: expanded groups,
// selected rows and columns, and the scroll position. It lives in memory only and holds one
// state at a time. A restore announces itself on the view's subject under this interface's
// ID, so that the panel scrolls to GetViewLeftPosition and GetViewTopRow.

#include "ITBRefCountedObject.h"
#include "TBID.h"
#include "objectmodel/IPMUnknown.h"

class ITBXMLClassMapper;

// A captured panel state; the cache that made it keeps it alive.
class ITBDSVSavedState : public ITBRefCountedObject {};

class ITBDSVConfigurationViewCache : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBDSVCONFIGURATIONVIEWCACHE;

    // The cache has no XML form, and a copied view starts without a saved state.
    virtual void ReadWriteXML(ITBXMLClassMapper* mapper) = 0;
    virtual void Clone(ITBDSVConfigurationViewCache* other) = 0;
    // Captures the panel's state in place of the one held; borrowed, nil when the view has
    // no utilities or project.
    virtual ITBDSVSavedState* SaveState() = 0;
    // Applies a state this cache captured.
    virtual void RestoreState(ITBDSVSavedState* state) = 0;
    virtual int32 GetViewLeftPosition() const = 0;
    virtual int32 GetViewTopRow() const = 0;
    virtual void SetViewLeft(int32 left) = 0;
    virtual void SetViewTopRow(int32 row) = 0;
};
