// The layer commands: new, show or hide, lock, colour, delete, make active. Each tells, once
// done, that the document's layers changed: lazily, on the document's subject (protocol
// IID_ILAYERLIST, message the command's class), so that a burst of them is heard once; and
// on the subject of the document's layout view (IID_ILAYOUTVIEWLAYERS_PROTOCOL), for
// observers of what the view shows.

#include "LayoutStructure.h"
#include "PageItemDeleter.h"
#include "SpreadBuilder.h"
#include "layout/DocumentManager.h"
#include "layout/IDocumentLayer.h"
#include "layout/IHierarchy.h"
#include "layout/ILayerList.h"
#include "layout/IMasterSpreadList.h"
#include "layout/ISpreadList.h"
#include "layout/LayoutIDs.h"

#include "commands/Command.h"
#include "commands/ErrorUtils.h"
#include "database/IDataBase.h"
#include "objectmodel/Boss.h"
#include "objectmodel/IBoolData.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/IStringData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISubject.h"
#include "session/SessionIDs.h"

#include <vector>

namespace {

// True when each item is found in the document's layer list. An empty list with a database passes,
// one without a database does not.
bool AllDocLayers(const UIDList& layers)
{
    IDataBase* db = layers.GetDataBase();
    if (!db) return false;
    InterfacePtr<ILayerList> list(db, db->GetRootUID(), IID_ILAYERLIST);
    for (int32 i = 0; i < layers.Length(); ++i)
        if (!list || list->GetLayerIndex(layers[i]) < 0) return false;
    return true;
}

// Compares with each layer's name in turn; a layer that does not offer the interface is passed
// over.
bool NameInUse(ILayerList* layers, IDataBase* db, const PMString& name)
{
    for (int32 i = 0; i < layers->GetLayerCount(); ++i) {
        InterfacePtr<IDocumentLayer> layer(db, layers->GetNthLayerUID(i), IID_IDOCUMENTLAYER);
        if (layer && layer->GetName().IsEqual(name)) return true;
    }
    return false;
}

// Commands whose Do changes the document's layers.
class LayerCommand : public Command {
public:
    explicit LayerCommand(IPMUnknown* boss) : Command(boss) {}

protected:
    // The document is found through the item list, so a command must still have a list with a
    // database when its Do is over. NewLayerCmd sets its list anew with this document's database.
    void DoNotify() override
    {
        IDataBase* db = GetItemListReference().GetDataBase();
        InterfacePtr<ISubject> subject(db, db ? db->GetRootUID() : kInvalidUID, IID_ISUBJECT);
        // The message is the class of the command's own object, so this one method serves all the
        // layer commands and observers can still tell them apart.
        if (subject) subject->ModelChange(MessageID{::GetClass(this).Get()}, IID_ILAYERLIST, this);
        // A document not open in the manager has no view.
        InterfacePtr<IPMUnknown> view(db ? DocumentManager::Get().QueryLayoutView(db) : nullptr);
        InterfacePtr<ISubject> viewSubject(view, IID_ISUBJECT);
        if (viewSubject)
            viewSubject->ModelChange(MessageID{::GetClass(this).Get()}, IID_ILAYOUTVIEWLAYERS_PROTOCOL, this);
    }
};

// On entry the item list only has to name the database; after Do it holds the new layer.
class NewLayerCmd : public LayerCommand {
public:
    explicit NewLayerCmd(IPMUnknown* boss) : LayerCommand(boss) {}

protected:
    PMString CreateName() override { return PMString("New Layer", PMString::kDontTranslateDuringCall); }

    void Do() override
    {
        IDataBase* db = GetItemListReference().GetDataBase();
        InterfacePtr<ILayerList> layers(db, db ? db->GetRootUID() : kInvalidUID, IID_ILAYERLIST);
        if (!layers) return Fail();
        InterfacePtr<IStringData> nameData(this, IID_ISTRINGDATA);
        PMString name = nameData ? nameData->Get() : PMString();
        // Layer names are unique: a name in use is refused rather than changed.
        if (!name.IsEmpty() && NameInUse(layers, db, name)) return Fail();
        // Not entered for a given name, which has already been found free. Otherwise it counts up
        // to the first free one: with "Layer 1" and "Layer 2" present it settles on "Layer 3".
        for (int32 n = 1; name.IsEmpty() || NameInUse(layers, db, name); ++n) {
            // Started afresh in each round, or the numbers would pile up behind one another.
            name = PMString("Layer ", PMString::kDontTranslateDuringCall);
            name.AppendNumber(n);
        }
        const UID layer = SpreadBuilder::CreateDocLayer(db, name);
        if (!layer.IsValid()) return Fail();
        layers->SetActiveLayerUID(layer);
        // Lets the caller and DoNotify find the layer that was made.
        SetItemList(UIDList(UIDRef(db, layer)));
    }
};

// One class for two commands: the parameter decides at compile time whether the flag means locked
// or visible.
template <bool kLock>
class LayerFlagCmd : public LayerCommand {
public:
    explicit LayerFlagCmd(IPMUnknown* boss) : LayerCommand(boss) {}

protected:
    PMString CreateName() override
    {
        InterfacePtr<IBoolData> flag(this, IID_IBOOLDATA);
        const bool on = flag && flag->Get();
        if constexpr (kLock) return PMString(on ? "Lock Layer" : "Unlock Layer", PMString::kDontTranslateDuringCall);
        return PMString(on ? "Show Layer" : "Hide Layer", PMString::kDontTranslateDuringCall);
    }

    void Do() override
    {
        const UIDList& layers = GetItemListReference();
        InterfacePtr<IBoolData> flag(this, IID_IBOOLDATA);
        // The layers are checked before the loop, so a UID that is not a document layer fails the
        // command before anything has changed.
        if (!flag || !AllDocLayers(layers)) return Fail();
        for (int32 i = 0; i < layers.Length(); ++i) {
            InterfacePtr<IDocumentLayer> layer(layers.GetRef(i), IID_IDOCUMENTLAYER);
            if (!layer) return Fail();
            if constexpr (kLock) {
                // Layers already in the wanted state are not written to.
                if (layer->IsLocked() != flag->Get()) layer->SetLocked(flag->Get());
            } else {
                if (layer->IsVisible() != flag->Get()) layer->SetVisible(flag->Get());
            }
        }
    }
};

using ShowLayerCmd = LayerFlagCmd<false>;
using LockLayerCmd = LayerFlagCmd<true>;

// Deletes document layers together with their counterparts on the spreads and the items on those.
class DeleteLayerCmd : public LayerCommand {
public:
    explicit DeleteLayerCmd(IPMUnknown* boss) : LayerCommand(boss) {}

protected:
    PMString CreateName() override { return PMString("Delete Layer", PMString::kDontTranslateDuringCall); }

    void Do() override
    {
        const UIDList& given = GetItemListReference();
        IDataBase* db = given.GetDataBase();
        if (!AllDocLayers(given)) return Fail();
        // Repeats are dropped first. Otherwise the same layer given twice would count as two in
        // the test below, and the second round would look for a layer already deleted.
        UIDList layers(db);
        for (int32 i = 0; i < given.Length(); ++i)
            if (layers.Location(given[i]) < 0) layers.Append(given[i]);
        InterfacePtr<ILayerList> list(db, db->GetRootUID(), IID_ILAYERLIST);
        // At least one layer has to remain: of three layers two may go, but not all three.
        if (layers.Length() >= list->GetLayerCount()) return Fail();

        // A document layer can have a counterpart on ordinary and on master spreads, so both kinds
        // are gathered.
        std::vector<UID> spreads;
        InterfacePtr<ISpreadList> spreadList(db, db->GetRootUID(), IID_ISPREADLIST);
        for (int32 i = 0; spreadList && i < spreadList->GetSpreadCount(); ++i)
            spreads.push_back(spreadList->GetNthSpreadUID(i));
        InterfacePtr<IMasterSpreadList> masters(db, db->GetRootUID(), IID_IMASTERSPREADLIST);
        for (int32 i = 0; masters && i < masters->GetMasterSpreadCount(); ++i)
            spreads.push_back(masters->GetNthMasterSpreadUID(i));

        for (int32 i = 0; i < layers.Length(); ++i) {
            // The spreads come first, because their layers are looked up by the document layer's
            // UID.
            for (UID spread : spreads) RemoveSpreadLayer(UIDRef(db, spread), layers[i]);
            // The index is asked for again each time, as earlier removals may have shifted it. The
            // layer leaves the list before its UID is deleted, so the list does not name a deleted
            // object.
            list->RemoveLayer(list->GetLayerIndex(layers[i]));
            db->DeleteUID(layers[i]);
        }
    }

private:
    static void RemoveSpreadLayer(const UIDRef& spread, UID docLayer)
    {
        IDataBase* db = spread.GetDataBase();
        const UID layer = LayoutStructure::GetSpreadLayer(spread, docLayer);
        InterfacePtr<IHierarchy> layerHierarchy(db, layer, IID_IHIERARCHY);
        // A spread with no counterpart to this layer has nothing to remove.
        if (!layerHierarchy) return;
        // The children are copied out before any is deleted, so the deletion does not disturb the
        // list being walked.
        UIDList items(db);
        for (int32 c = 0; c < layerHierarchy->GetChildCount(); ++c) items.Append(layerHierarchy->GetChildUID(c));
        // Let go here, since the layer itself is deleted at the end of this method.
        layerHierarchy.reset();
        PageItemDeleter::Delete(items);
        InterfacePtr<IHierarchy> spreadHierarchy(spread, IID_IHIERARCHY);
        // The layer is detached from its spread before it is deleted, which keeps the spread from
        // holding a dead child.
        spreadHierarchy->RemoveChild(spreadHierarchy->GetChildIndex(layer));
        db->DeleteUID(layer);
    }
};

// Gives the layers a colour by its index in the interface colours, not by colour values.
class SetLayerColorCmd : public LayerCommand {
public:
    explicit SetLayerColorCmd(IPMUnknown* boss) : LayerCommand(boss) {}

protected:
    PMString CreateName() override { return PMString("Layer Color", PMString::kDontTranslateDuringCall); }

    void Do() override
    {
        const UIDList& layers = GetItemListReference();
        InterfacePtr<IIntData> color(this, IID_IINTDATA);
        // Valid indices run from 0 to one less than the count. The tests go from left to right, so
        // the colour is read only when its interface exists.
        if (!color || !AllDocLayers(layers) || color->Get() < 0 || color->Get() >= LayerColorUtils::GetUIColorCount())
            return Fail();
        for (int32 i = 0; i < layers.Length(); ++i) {
            InterfacePtr<IDocumentLayer> layer(layers.GetRef(i), IID_IDOCUMENTLAYER);
            if (!layer) return Fail();
            // A layer that already has this colour is left alone.
            if (layer->GetUIColor() != color->Get()) layer->SetUIColor(color->Get());
        }
    }
};

class SetActiveLayerCmd : public LayerCommand {
public:
    explicit SetActiveLayerCmd(IPMUnknown* boss) : LayerCommand(boss) {}

protected:
    PMString CreateName() override { return PMString("Set Active Layer", PMString::kDontTranslateDuringCall); }

    void Do() override
    {
        const UIDList& layers = GetItemListReference();
        // Only one layer can be active, so no layer or several are refused. With exactly one item,
        // a pass from AllDocLayers also proves that the layer list exists, which is why it is used
        // below without a test.
        if (layers.Length() != 1 || !AllDocLayers(layers)) return Fail();
        IDataBase* db = layers.GetDataBase();
        InterfacePtr<ILayerList> list(db, db->GetRootUID(), IID_ILAYERLIST);
        list->SetActiveLayerUID(layers[0]);
    }
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(NewLayerCmd, kNewLayerCmdImpl)
REGISTER_HOST_IMPLEMENTATION(ShowLayerCmd, kShowLayerCmdImpl)
REGISTER_HOST_IMPLEMENTATION(LockLayerCmd, kLockLayerCmdImpl)
REGISTER_HOST_IMPLEMENTATION(DeleteLayerCmd, kDeleteLayerCmdImpl)
REGISTER_HOST_IMPLEMENTATION(SetActiveLayerCmd, kSetActiveLayerCmdImpl)
REGISTER_HOST_IMPLEMENTATION(SetLayerColorCmd, kSetLayerColorCmdImpl)
