// Object styles of a document (named fill and stroke sets on its workspace), the fill,
// object style and clipping path of page items, and the commands that change them, the
// shape conversion of splines among them.

#include "layout/IObjectStyle.h"

#include "layout/IDocument.h"
#include "layout/IGraphicStyle.h"
#include "layout/IImageClipping.h"
#include "layout/IPathGeometry.h"
#include "layout/ISwatch.h"
#include "layout/LayoutIDs.h"
#include "layout/PageItemCommandUtils.h"

#include "base/IPMStream.h"
#include "base/StreamUtil.h"
#include "commands/CmdUtils.h"
#include "commands/Command.h"
#include "commands/CommandsIDs.h"
#include "commands/ErrorUtils.h"
#include "database/IDataBase.h"
#include "objectmodel/Boss.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/ObjectModelStartup.h"
#include "objectmodel/Resources.h"

#include <algorithm>
#include <vector>

namespace {

// One named style. An invalid fill and a negative stroke weight mean that the style says nothing
// about that attribute, and ApplyObjectStyleCmd then leaves the item's own value alone.
class ObjectStyle : public CPMUnknown<IObjectStyle> {
public:
    explicit ObjectStyle(IPMUnknown* boss) : CPMUnknown<IObjectStyle>(boss) {}
    PMString GetName() const override { return fName; }
    UID GetFillSwatch() const override { return fFill; }
    PMReal GetStrokeWeight() const override { return fStroke; }
    // Not part of IObjectStyle, so code that holds just the interface cannot change a style;
    // NewObjectStyleCmd casts to this class to fill in a new one.
    void Set(const PMString& name, UID fill, const PMReal& stroke)
    {
        // Comes before the first assignment, as in the other setters here that change a stored
        // field.
        PreDirty();
        fName = name;
        fFill = fill;
        fStroke = stroke;
    }
    // One routine both reads and writes, so the order of name, fill and stroke is the stored
    // format. Changing the order or adding a field breaks reading of data already saved.
    void ReadWrite(IPMStream* stream, ImplementationID)
    {
        fName.ReadWrite(stream);
        stream->XferReference(fFill);
        fStroke.ReadWrite(stream);
    }

private:
    PMString fName;
    UID fFill = kInvalidUID;
    PMReal fStroke = -1.0;
};

// The styles of one document in the order they were added, held as UIDs into the list's own
// database. The style objects themselves live apart from the list.
class ObjectStyleList : public CPMUnknown<IObjectStyleList> {
public:
    explicit ObjectStyleList(IPMUnknown* boss) : CPMUnknown<IObjectStyleList>(boss) {}
    int32 GetStyleCount() const override { return static_cast<int32>(fStyles.size()); }
    UID GetNthStyleUID(int32 n) const override
    {
        // An index outside the list, negative ones included, gives kInvalidUID instead of reading
        // past the vector.
        return n >= 0 && n < GetStyleCount() ? fStyles[static_cast<size_t>(n)] : kInvalidUID;
    }
    // Walks the list and opens each style until a name matches. A UID that has no style behind it
    // is skipped, and kInvalidUID means not found, which NewObjectStyleCmd uses to keep names
    // unique.
    UID FindStyle(const PMString& name) const override
    {
        IDataBase* db = ::GetDataBase(this);
        for (const UID uid : fStyles) {
            InterfacePtr<IObjectStyle> style(db, uid, IID_IOBJECTSTYLE);
            if (style && style->GetName() == name) return uid;
        }
        return kInvalidUID;
    }
    // Does no check for duplicates; the caller must have made sure that the name is new.
    void Add(UID style)
    {
        PreDirty();
        fStyles.push_back(style);
    }
    void ReadWrite(IPMStream* stream, ImplementationID)
    {
        // On writing this is the size of the list; on reading the stored number replaces it.
        int32 count = GetStyleCount();
        stream->XferInt32(count);
        if (stream->IsReading()) {
            // The count is checked before it sizes the vector. The max guards the cast, since a
            // count of -1 turned into size_t would ask for a huge allocation; it gives an empty
            // list instead.
            StreamUtil::CheckStoredCount(stream, count, StreamUtil::kReferenceBytes);
            fStyles.assign(static_cast<size_t>(std::max(count, 0)), kInvalidUID);
        }
        // When reading, this fills the placeholders made above; when writing, it stores the UIDs
        // in list order.
        for (UID& uid : fStyles) stream->XferReference(uid);
    }

private:
    std::vector<UID> fStyles;
};

// Fill and object style are stored here, while the clipping path is a view of the clip settings on
// the same boss. Spline items and image items both get this class through the add-ins further
// down.
class PageItemAppearance : public CPMUnknown<IPageItemAppearance> {
public:
    explicit PageItemAppearance(IPMUnknown* boss) : CPMUnknown<IPageItemAppearance>(boss) {}
    UID GetFillSwatch() const override { return fFill; }
    UID GetObjectStyle() const override { return fStyle; }
    // The clipping is the image's clip settings: their type 3 draws through the file's path.
    ClippingPath GetClippingPath() const override
    {
        InterfacePtr<const IImageClipSettings> clip(this, IID_IIMAGECLIPSETTINGS);
        // An item without clip settings reports kNoClipping, and so does one with any clip type
        // other than 3.
        return clip && clip->Get().fClipType == kPathOfTheFile ? kEmbeddedClippingPath : kNoClipping;
    }
    void SetFillSwatch(UID swatch) override
    {
        // Setting the value already held returns before PreDirty, so the object is not marked as
        // changed for nothing.
        if (swatch == fFill) return;
        PreDirty();
        fFill = swatch;
    }
    void SetObjectStyle(UID style) override
    {
        if (style == fStyle) return;
        PreDirty();
        fStyle = style;
    }
    void SetClippingPath(ClippingPath path) override
    {
        InterfacePtr<IImageClipSettings> clip(this, IID_IIMAGECLIPSETTINGS);
        // The comparison goes through GetClippingPath, so an item of clip type 1 already counts as
        // kNoClipping and keeps its type when kNoClipping is asked for. Type 3 does change, to 0.
        if (!clip || path == GetClippingPath()) return;
        // Works on the current settings, so that everything except the clip type is carried over.
        ClipSettings settings = clip->Get();
        settings.fClipType = path == kEmbeddedClippingPath ? kPathOfTheFile : 0;
        clip->Set(settings);
    }
    void ReadWrite(IPMStream* stream, ImplementationID)
    {
        // The clipping path is absent on purpose of this format: its value belongs to the clip
        // settings interface.
        stream->XferReference(fFill);
        stream->XferReference(fStyle);
    }

private:
    static constexpr int32 kPathOfTheFile = 3;
    UID fFill = kInvalidUID;
    UID fStyle = kInvalidUID;
};

// The workspace hangs off the document, which is the root object of its database. No database, or
// a root that is not a document, gives the null reference, which callers detect by its missing
// database.
UIDRef ObjectStyleWorkspace(IDataBase* db)
{
    InterfacePtr<IDocument> document(db, db ? db->GetRootUID() : kInvalidUID, IID_IDOCUMENT);
    return document ? document->GetDocWorkSpace() : UIDRef::gNull;
}

// Every item of the list carries `Interface`: the command may change them all, or none.
template <typename Interface>
bool AllItemsCarry(const UIDList& items, PMIID iid)
{
    // An empty list counts as a failure, so the commands that use this test report an error when
    // given nothing to change.
    if (items.Length() == 0) return false;
    for (int32 i = 0; i < items.Length(); ++i)
        if (!InterfacePtr<Interface>(items.GetRef(i), iid)) return false;
    return true;
}

// Takes its input from public members, which CreateNewObjectStyleCmd fills in before the command
// is processed. The item list changes its meaning on the way: the workspace going in, the new
// style coming out.
class NewObjectStyleCmd : public Command {
public:
    explicit NewObjectStyleCmd(IPMUnknown* boss) : Command(boss) {}
    PMString fName;
    UID fFill = kInvalidUID;
    PMReal fStroke = -1.0;

protected:
    PMString CreateName() override { return PMString("New Object Style", PMString::kDontTranslateDuringCall); }
    void Do() override
    {
        const UIDList* items = GetItemList();
        IDataBase* db = items && items->Length() == 1 ? items->GetDataBase() : nullptr;
        InterfacePtr<IObjectStyleList> list(db, items ? items->GetRef(0).GetUID() : kInvalidUID,
                                            IID_IOBJECTSTYLELIST);
        // Add exists on the class and not on the interface, so the list must be this file's own
        // implementation.
        auto* own = dynamic_cast<ObjectStyleList*>(list.get());
        // No fill at all is a legal choice. A fill that is given must be a swatch in the same
        // database.
        const bool fillIsSwatch = !fFill.IsValid() || InterfacePtr<ISwatch>(db, fFill, IID_ISWATCH);
        // Every test of the input stands before NewUID, so an empty or taken name fails without
        // leaving a style behind.
        if (!own || fName.IsEmpty() || own->FindStyle(fName).IsValid() || !fillIsSwatch) return Fail();
        const UID uid = db->NewUID(kObjectStyleBoss);
        InterfacePtr<IObjectStyle> style(db, uid, IID_IOBJECTSTYLE);
        auto* made = dynamic_cast<ObjectStyle*>(style.get());
        if (!made) return Fail();
        // The style gets its name before it is listed, so FindStyle does not meet a nameless
        // entry.
        made->Set(fName, fFill, fStroke);
        own->Add(uid);
        // Lets the caller read the UID of the new style from the processed command.
        SetItemList(UIDList(UIDRef(db, uid)));
    }
};

// Records the style on the items and also copies its values to them. The appearance returns its
// own fill and does not ask the style, so the copy is what makes the fill take effect.
class ApplyObjectStyleCmd : public Command {
public:
    explicit ApplyObjectStyleCmd(IPMUnknown* boss) : Command(boss) {}
    UID fStyle = kInvalidUID;

protected:
    PMString CreateName() override { return PMString("Apply Object Style", PMString::kDontTranslateDuringCall); }
    void Do() override
    {
        const UIDList& items = GetItemListReference();
        InterfacePtr<IObjectStyle> style(items.GetDataBase(), fStyle, IID_IOBJECTSTYLE);
        // The style must be in the database of the items, and all items are tested before the
        // first is changed.
        if (!style || !AllItemsCarry<IPageItemAppearance>(items, IID_IPAGEITEMAPPEARANCE)) return Fail();
        for (int32 i = 0; i < items.Length(); ++i) {
            InterfacePtr<IPageItemAppearance> appearance(items.GetRef(i), IID_IPAGEITEMAPPEARANCE);
            appearance->SetObjectStyle(fStyle);
            // A style without a fill keeps the item's fill. With no fill and a weight of 2.0, the
            // item gets the style reference and the 2.0 stroke, and its fill stays.
            if (style->GetFillSwatch().IsValid()) appearance->SetFillSwatch(style->GetFillSwatch());
            InterfacePtr<IGraphicStyle> stroke(items.GetRef(i), IID_IGRAPHICSTYLE);
            // Weight 0.0 is a real value and is applied; the default -1.0 is not. Items that have
            // no graphic style still get the style and the fill.
            if (stroke && style->GetStrokeWeight() >= 0.0) stroke->SetStrokeWeight(style->GetStrokeWeight());
        }
    }
};

// Changes the fill alone; the object style recorded on the item stays. An invalid swatch is
// accepted and clears the fill.
class SetFillSwatchCmd : public Command {
public:
    explicit SetFillSwatchCmd(IPMUnknown* boss) : Command(boss) {}
    UID fSwatch = kInvalidUID;

protected:
    PMString CreateName() override { return PMString("Fill", PMString::kDontTranslateDuringCall); }
    void Do() override
    {
        const UIDList& items = GetItemListReference();
        const bool isSwatch = !fSwatch.IsValid() || InterfacePtr<ISwatch>(items.GetDataBase(), fSwatch, IID_ISWATCH);
        if (!isSwatch || !AllItemsCarry<IPageItemAppearance>(items, IID_IPAGEITEMAPPEARANCE)) return Fail();
        // The pointer is used without a null test because AllItemsCarry has just found the
        // interface on every item.
        for (int32 i = 0; i < items.Length(); ++i)
            InterfacePtr<IPageItemAppearance>(items.GetRef(i), IID_IPAGEITEMAPPEARANCE)->SetFillSwatch(fSwatch);
    }
};

class SetClippingPathCmd : public Command {
public:
    explicit SetClippingPathCmd(IPMUnknown* boss) : Command(boss) {}
    IPageItemAppearance::ClippingPath fPath = IPageItemAppearance::kNoClipping;

protected:
    PMString CreateName() override { return PMString("Clipping Path", PMString::kDontTranslateDuringCall); }
    void Do() override
    {
        const UIDList& items = GetItemListReference();
        // Both interfaces are required, because SetClippingPath returns quietly on an item without
        // clip settings and the command would then seem to succeed.
        if (!AllItemsCarry<IPageItemAppearance>(items, IID_IPAGEITEMAPPEARANCE) ||
            !AllItemsCarry<IImageClipSettings>(items, IID_IIMAGECLIPSETTINGS))
            return Fail();
        for (int32 i = 0; i < items.Length(); ++i)
            InterfacePtr<IPageItemAppearance>(items.GetRef(i), IID_IPAGEITEMAPPEARANCE)->SetClippingPath(fPath);
    }
};

// Maps the public shape kinds to path kinds and sets the same one on all items. Kinds outside the
// four listed fail before any item is touched.
class ConvertShapeCmd : public Command {
public:
    explicit ConvertShapeCmd(IPMUnknown* boss) : Command(boss) {}
    PageItemCommandUtils::ShapeKind fKind = PageItemCommandUtils::kShapeRectangle;
    int32 fSides = 0;

protected:
    PMString CreateName() override { return PMString("Convert Shape", PMString::kDontTranslateDuringCall); }
    void Do() override
    {
        const UIDList& items = GetItemListReference();
        IPathGeometry::PathKind kind = IPathGeometry::kRectangle;
        switch (fKind) {
            case PageItemCommandUtils::kShapeRectangle:
                break;
            case PageItemCommandUtils::kShapeTriangle:
                kind = IPathGeometry::kTriangle;
                break;
            case PageItemCommandUtils::kShapePolygon:
                kind = IPathGeometry::kPolygon;
                break;
            case PageItemCommandUtils::kShapeEllipse:
                kind = IPathGeometry::kOval;
                break;
            default:
                return Fail();
        }
        // The number of sides matters for polygons alone: 2 fails, 3 is the smallest accepted. For
        // the others it is dropped, so an ellipse asked for with 5 sides is set as kOval with 0.
        if (kind == IPathGeometry::kPolygon && fSides < 3) return Fail();
        if (!AllItemsCarry<IPathGeometry>(items, IID_IPATHGEOMETRY)) return Fail();
        for (int32 i = 0; i < items.Length(); ++i)
            InterfacePtr<IPathGeometry>(items.GetRef(i), IID_IPATHGEOMETRY)
                ->SetPathKind(kind, kind == IPathGeometry::kPolygon ? fSides : 0);
    }
};

// The table is built on the first call and kept in a function static, so the returned reference
// stays valid for later use.
const PlugInResources& ObjectStyleResources()
{
    static const PlugInResources resources = [] {
        PlugInResources r;
        r.fPluginID = kHostPluginID;
        r.fName = "host object styles";
        // Each new boss stands alone, with one interface and the implementation that serves it. A
        // new command needs a row here as well as its registration at the end of the file.
        r.fClasses = {
            {kObjectStyleBoss, kInvalidClass, {{IID_IOBJECTSTYLE, kObjectStyleImpl}}},
            {kNewObjectStyleCmdBoss, kInvalidClass, {{IID_ICOMMAND, kNewObjectStyleCmdImpl}}},
            {kApplyObjectStyleCmdBoss, kInvalidClass, {{IID_ICOMMAND, kApplyObjectStyleCmdImpl}}},
            {kSetFillSwatchCmdBoss, kInvalidClass, {{IID_ICOMMAND, kSetFillSwatchCmdImpl}}},
            {kConvertShapeCmdBoss, kInvalidClass, {{IID_ICOMMAND, kConvertShapeCmdImpl}}},
            {kSetClippingPathCmdBoss, kInvalidClass, {{IID_ICOMMAND, kSetClippingPathCmdImpl}}},
        };
        // These bosses are not defined in this table; the rows add interfaces to them. Without the
        // first one QueryObjectStyleList would have no list to find on the workspace.
        r.fAddIns = {{kDocWorkspaceBoss, {{IID_IOBJECTSTYLELIST, kObjectStyleListImpl}}},
                     {kSplineItemBoss, {{IID_IPAGEITEMAPPEARANCE, kPageItemAppearanceImpl}}},
                     {kImageItemBoss, {{IID_IPAGEITEMAPPEARANCE, kPageItemAppearanceImpl}}}};
        return r;
    }();
    return resources;
}

// Makes a command and hands back a typed pointer to the same object, so the caller can set its
// members. That pointer holds no reference and is good only as long as the returned command lives.
template <typename Cmd>
InterfacePtr<ICommand> NewObjectStyleCommand(ClassID boss, const UIDList& items, Cmd*& own)
{
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(boss));
    own = dynamic_cast<Cmd*>(command.get());
    // When the items have no database, `own` may be set although the result is empty, so callers
    // must test the command and not `own`.
    if (!own || !items.GetDataBase()) return InterfacePtr<ICommand>();
    command->SetItemList(items);
    return command;
}

}  // namespace

namespace ObjectStyleUtils {

// The caller receives its own reference and must release it, usually by putting the result into an
// InterfacePtr.
IObjectStyleList* QueryObjectStyleList(IDataBase* db)
{
    const UIDRef workspace = ObjectStyleWorkspace(db);
    if (!workspace.GetDataBase()) return nullptr;
    InterfacePtr<IObjectStyleList> list(workspace, IID_IOBJECTSTYLELIST);
    return list.forget();
}

// Checks no more than that the document has a workspace. A bad name or fill shows up later, when
// the command is processed, through the error code.
ICommand* CreateNewObjectStyleCmd(IDataBase* db, const PMString& name, UID fillSwatch, const PMReal& strokeWeight)
{
    const UIDRef workspace = ObjectStyleWorkspace(db);
    if (!workspace.GetDataBase()) return nullptr;
    NewObjectStyleCmd* own = nullptr;
    InterfacePtr<ICommand> command = NewObjectStyleCommand(kNewObjectStyleCmdBoss, UIDList(workspace), own);
    if (!command) return nullptr;
    own->fName = name;
    own->fFill = fillSwatch;
    own->fStroke = strokeWeight;
    return command.forget();
}

// An unknown style is not noticed here; Do looks it up and fails. The caller owns the returned
// command.
ICommand* CreateApplyObjectStyleCmd(const UIDList& items, UID style)
{
    ApplyObjectStyleCmd* own = nullptr;
    InterfacePtr<ICommand> command = NewObjectStyleCommand(kApplyObjectStyleCmdBoss, items, own);
    if (command) own->fStyle = style;
    return command.forget();
}

// Passing kInvalidUID builds a command that removes the fill.
ICommand* CreateSetFillSwatchCmd(const UIDList& items, UID swatch)
{
    SetFillSwatchCmd* own = nullptr;
    InterfacePtr<ICommand> command = NewObjectStyleCommand(kSetFillSwatchCmdBoss, items, own);
    if (command) own->fSwatch = swatch;
    return command.forget();
}

// Whether the items can be clipped is decided in Do, not here.
ICommand* CreateSetClippingPathCmd(const UIDList& items, IPageItemAppearance::ClippingPath path)
{
    SetClippingPathCmd* own = nullptr;
    InterfacePtr<ICommand> command = NewObjectStyleCommand(kSetClippingPathCmdBoss, items, own);
    if (command) own->fPath = path;
    return command.forget();
}

}  // namespace ObjectStyleUtils

namespace PageItemCommandUtils {

// Pass any number of sides for shapes other than polygons; it is not looked at.
ICommand* CreateConvertShapeCmd(const UIDList& items, ShapeKind kind, int32 sides)
{
    ConvertShapeCmd* own = nullptr;
    InterfacePtr<ICommand> command = NewObjectStyleCommand(kConvertShapeCmdBoss, items, own);
    if (!command) return nullptr;
    own->fKind = kind;
    own->fSides = sides;
    return command.forget();
}

}  // namespace PageItemCommandUtils

// The three classes with a ReadWrite are registered as persistent; the commands keep nothing in
// the database and use the plain form.
REGISTER_HOST_PERSISTENT_IMPLEMENTATION(ObjectStyle, kObjectStyleImpl)
REGISTER_HOST_PERSISTENT_IMPLEMENTATION(ObjectStyleList, kObjectStyleListImpl)
REGISTER_HOST_PERSISTENT_IMPLEMENTATION(PageItemAppearance, kPageItemAppearanceImpl)
REGISTER_HOST_IMPLEMENTATION(NewObjectStyleCmd, kNewObjectStyleCmdImpl)
REGISTER_HOST_IMPLEMENTATION(ApplyObjectStyleCmd, kApplyObjectStyleCmdImpl)
REGISTER_HOST_IMPLEMENTATION(SetFillSwatchCmd, kSetFillSwatchCmdImpl)
REGISTER_HOST_IMPLEMENTATION(ConvertShapeCmd, kConvertShapeCmdImpl)
REGISTER_HOST_IMPLEMENTATION(SetClippingPathCmd, kSetClippingPathCmdImpl)

[[maybe_unused]] static const bool gObjectStyleResourcesAdded = AddHostResources(&ObjectStyleResources);
