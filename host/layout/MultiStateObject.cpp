// Buttons and multi-state objects: a frame that shows one of its appearance states, each
// state an item holding that state's page items, and the form field's name.

#include "layout/CHierarchy.h"
#include "layout/IAppearanceList.h"
#include "layout/IFormField.h"
#include "layout/LayoutIDs.h"
#include "layout/MultiStateIDs.h"

#include "base/IPMStream.h"
#include "base/StreamUtil.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/ObjectModelStartup.h"
#include "objectmodel/Resources.h"

namespace {

class FormField : public CPMUnknown<IFormField> {
public:
    explicit FormField(IPMUnknown* boss) : CPMUnknown<IFormField>(boss) {}

    PMString GetName() const override { return fName; }
    void SetName(const PMString& name) override
    {
        if (name == fName) return;
        PreDirty();
        fName = name;
    }

    void ReadWrite(IPMStream* stream, ImplementationID) { fName.ReadWrite(stream); }

private:
    PMString fName;
};

class AppearanceList : public CPMUnknown<IAppearanceList> {
public:
    explicit AppearanceList(IPMUnknown* boss) : CPMUnknown<IAppearanceList>(boss) {}

    int32 GetStateCount() const override { return fStates.Length(); }
    UID GetNthStateUID(int32 index) const override
    {
        return index >= 0 && index < fStates.Length() ? fStates[index] : kInvalidUID;
    }
    UID GetActiveStateUID() const override { return fActive; }

    void SetActiveState(UID state, bool16 forTheTimeBeing) override
    {
        if (state == fActive || fStates.Location(state) < 0) return;
        if (!forTheTimeBeing) PreDirty();
        fActive = state;
    }

    void AddState(UID state) override
    {
        if (!state.IsValid() || fStates.Location(state) >= 0) return;
        PreDirty();
        fStates.push_back(state);
        if (!fActive.IsValid()) fActive = state;
        // The state items are the object's children in the stored tree, so that deleting,
        // copying and saving the object carry every state along.
        InterfacePtr<IHierarchy> hierarchy(this, IID_IHIERARCHY);
        if (hierarchy) hierarchy->AddChild(state);
    }

    void ReadWrite(IPMStream* stream, ImplementationID)
    {
        int32 count = fStates.Length();
        stream->XferInt32(count);
        if (stream->IsReading()) StreamUtil::CheckStoredCount(stream, count, StreamUtil::kReferenceBytes);
        if (stream->IsReading()) fStates.assign(static_cast<size_t>(count > 0 ? count : 0), kInvalidUID);
        for (UID& state : fStates) stream->XferReference(state);
        stream->XferReference(fActive);
    }

private:
    K2Vector<UID> fStates;
    UID fActive;
};

// The object's tree shows the active state only: the state's item is its one child.
class MultiStateHierarchy : public CHierarchy {
public:
    explicit MultiStateHierarchy(IPMUnknown* boss) : CHierarchy(boss) {}

    UID GetParentUID() const override { return fParent; }
    void SetParentUID(UID parent) override { SetStoredParent(parent); }

    int32 GetChildCount() const override { return ActiveState().IsValid() ? 1 : 0; }
    UID GetChildUID(int32 index) const override { return index == 0 ? ActiveState() : kInvalidUID; }
    IHierarchy* QueryChild(int32 index) const override { return QueryHierarchy(GetChildUID(index)); }

    void ReadWrite(IPMStream* stream, ImplementationID)
    {
        stream->XferReference(fParent);
        ReadWriteChildren(stream);
    }

private:
    UID ActiveState() const
    {
        InterfacePtr<IAppearanceList> states(this, IID_IAPPEARANCELIST);
        return states ? states->GetActiveStateUID() : kInvalidUID;
    }

    UID* StoredParent() override { return &fParent; }

    UID fParent;
};

const PlugInResources& GetMultiStateResources()
{
    static const PlugInResources resources = [] {
        PlugInResources r;
        r.fPluginID = kHostPluginID;
        r.fName = "host multi-state objects";
        r.fClasses = {
            {kMultiStateObjectItemBoss,
             kInvalidClass,
             {{IID_IHIERARCHY, kMultiStateHierarchyImpl},
              {IID_IGEOMETRY, kGeometryImpl},
              {IID_ITRANSFORM, kTransformImpl},
              {IID_IGRAPHICFRAMEDATA, kGraphicFrameDataImpl},
              {IID_IAPPEARANCELIST, kAppearanceListImpl},
              {IID_IFORMFIELD, kFormFieldImpl}}},
            {kAppearanceItemBoss,
             kInvalidClass,
             {{IID_IHIERARCHY, kHierarchyImpl}, {IID_IGEOMETRY, kGroupGeometryImpl}, {IID_ITRANSFORM, kTransformImpl}}},
        };
        return r;
    }();
    return resources;
}

}  // namespace

REGISTER_HOST_PERSISTENT_IMPLEMENTATION(FormField, kFormFieldImpl)
REGISTER_HOST_PERSISTENT_IMPLEMENTATION(AppearanceList, kAppearanceListImpl)
REGISTER_HOST_PERSISTENT_IMPLEMENTATION(MultiStateHierarchy, kMultiStateHierarchyImpl)

[[maybe_unused]] static const bool gMultiStateResourcesAdded = AddHostResources(&GetMultiStateResources);
