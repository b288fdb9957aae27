// Swatches: named colours of a document, listed on its workspace, made by command.

#include "layout/ISwatch.h"
#include "layout/ISwatchList.h"

#include "layout/IDocument.h"
#include "layout/LayoutIDs.h"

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
#include "session/SessionIDs.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// RGB colours have three values from 0 to 255, CMYK colours four from 0 to 100, both ends
// included. CMYK (0, 0, 0, 120) is refused because 120 > 100. A NaN fails both comparisons and is
// refused as well. For RGB the fourth value is not looked at.
bool IsValid(const ISwatch::Color& color)
{
    const double top = color.fModel == ISwatch::kRGB ? 255 : 100;
    const int count = color.fModel == ISwatch::kRGB ? 3 : 4;
    if (color.fModel != ISwatch::kRGB && color.fModel != ISwatch::kCMYK) return false;
    return std::all_of(color.fValues, color.fValues + count, [&](double v) { return v >= 0 && v <= top; });
}

// Compares the stored values within 1e-8, so that rounding from scaling components up from
// fractions does not make equal colours differ. There is no conversion between models: an RGB and
// a CMYK colour never match. All four slots are compared even for RGB, so the slot RGB does not
// use has to agree too.
bool SameColor(const ISwatch::Color& a, const ISwatch::Color& b)
{
    if (a.fModel != b.fModel) return false;
    for (int i = 0; i < 4; ++i)
        if (std::fabs(a.fValues[i] - b.fValues[i]) > 1e-8) return false;
    return true;
}

// An unnamed colour is named after its value, in the forms colour names are written in.
PMString ValueName(const ISwatch::Color& color)
{
    // NewColorCmd calls this before MakeColour has checked the range, so the values may be outside
    // it. The buffer has room for four full-length ints with their letters, and snprintf is
    // bounded by its size.
    char text[64];
    const auto at = [&](int i) { return static_cast<int>(std::lround(color.fValues[i])); };
    // RGB (255, 127.5, 0) rounds to 255, 128, 0 and gives "#ff8000"; CMYK (0, 50, 100, 0) gives
    // "c0m50y100k0". Rounding means that close but different colours can share a name.
    if (color.fModel == ISwatch::kRGB)
        std::snprintf(text, sizeof text, "#%02x%02x%02x", at(0), at(1), at(2));
    else
        std::snprintf(text, sizeof text, "c%dm%dy%dk%d", at(0), at(1), at(2), at(3));
    return PMString(text, PMString::kDontTranslateDuringCall);
}

// One named colour with its tint. Set and SetTint are members of this class and not overrides, so
// the commands reach them by a dynamic_cast from ISwatch. Both call PreDirty before the first
// field changes; a new setter should keep that order.
class Swatch : public CPMUnknown<ISwatch> {
public:
    explicit Swatch(IPMUnknown* boss) : CPMUnknown<ISwatch>(boss) {}
    PMString GetName() const override { return fName; }
    PMString GetDisplayName() const override
    {
        // A swatch named Black at full tint shows as "Black"; below 100 the tint and a percent
        // sign follow the name. This text is for display only: FindSwatch compares GetName.
        if (fTint >= 100) return fName;
        PMString shown(fName);
        shown.Append(" ");
        shown.AppendNumber(fTint);
        shown.Append("%");
        return shown;
    }
    Color GetColor() const override { return fColor; }
    double GetTint() const override { return fTint; }
    int32 GetColorSpace() const override { return fColor.fModel == kCMYK ? kCMYKSpace : kRGBSpace; }
    // Gives the values as fractions, undoing the scaling in CreateNewColorCmd: RGB 51 becomes 51 /
    // 255 = 0.2 and CMYK 50 becomes 0.5. The tint is not applied, so a caller that wants the
    // tinted colour must combine it with GetTint.
    std::vector<double> GetComponents() const override
    {
        const bool cmyk = fColor.fModel == kCMYK;
        std::vector<double> out;
        for (int i = 0; i < (cmyk ? 4 : 3); ++i) out.push_back(fColor.fValues[i] / (cmyk ? 100.0 : 255.0));
        return out;
    }
    void Set(const PMString& name, const Color& color)
    {
        PreDirty();
        fName = name;
        fColor = color;
    }
    void SetTint(double tint)
    {
        PreDirty();
        fTint = tint;
    }
    // The same calls serve reading and writing, so their order is the stored layout: name, model,
    // values, tint. Reordering them or adding one in between would misread swatches already saved.
    void ReadWrite(IPMStream* stream, ImplementationID)
    {
        fName.ReadWrite(stream);
        // The model passes through an int32 so that its stored width does not depend on the enum.
        // When writing, the assignment back changes nothing.
        int32 model = fColor.fModel;
        stream->XferInt32(model);
        fColor.fModel = static_cast<ColorModel>(model);
        for (double& value : fColor.fValues) stream->XferReal(value);
        stream->XferReal(fTint);
    }

private:
    PMString fName;
    Color fColor;
    double fTint = 100;
};

// The swatches of one workspace, as UIDs in the order they were added. Add does not look for
// duplicates: keeping UIDs and names unique is up to its callers, MakeColour and AddSwatchCmd,
// which check before they call it.
class SwatchList : public CPMUnknown<ISwatchList> {
public:
    explicit SwatchList(IPMUnknown* boss) : CPMUnknown<ISwatchList>(boss) {}
    int32 GetSwatchCount() const override { return static_cast<int32>(fSwatches.size()); }
    UID GetNthSwatchUID(int32 n) const override
    {
        return n >= 0 && n < GetSwatchCount() ? fSwatches[static_cast<size_t>(n)] : kInvalidUID;
    }
    // Searches from the front and opens each swatch, so the cost grows with the list. A UID that
    // yields no ISwatch is passed over rather than ending the search.
    UID FindSwatch(const PMString& name) const override
    {
        IDataBase* db = ::GetDataBase(this);
        for (const UID uid : fSwatches) {
            InterfacePtr<ISwatch> swatch(db, uid, IID_ISWATCH);
            if (swatch && swatch->GetName() == name) return uid;
        }
        return kInvalidUID;
    }
    UID FindSwatchByColor(const ISwatch::Color& color) const override
    {
        IDataBase* db = ::GetDataBase(this);
        for (const UID uid : fSwatches) {
            InterfacePtr<ISwatch> swatch(db, uid, IID_ISWATCH);
            // Only full-strength swatches count. A 50% tint stores the same colour values as its
            // full colour, so without the tint test it could be returned for a colour it does not
            // show.
            if (swatch && swatch->GetTint() >= 100 && SameColor(swatch->GetColor(), color)) return uid;
        }
        return kInvalidUID;
    }
    bool Lists(UID swatch) const { return std::find(fSwatches.begin(), fSwatches.end(), swatch) != fSwatches.end(); }
    void Add(UID swatch)
    {
        PreDirty();
        fSwatches.push_back(swatch);
    }
    void ReadWrite(IPMStream* stream, ImplementationID)
    {
        int32 count = GetSwatchCount();
        stream->XferInt32(count);
        // When reading, the vector must get its size before the loop below, which fills the slots
        // that exist. The count comes from the stream, so it is checked before memory is reserved
        // for it, and std::max keeps a negative count from turning into a huge size_t. When
        // writing, the vector is already the right size.
        if (stream->IsReading()) {
            StreamUtil::CheckStoredCount(stream, count, StreamUtil::kReferenceBytes);
            fSwatches.assign(static_cast<size_t>(std::max(count, 0)), kInvalidUID);
        }
        for (UID& uid : fSwatches) stream->XferReference(uid);
    }

private:
    std::vector<UID> fSwatches;
};

// A new colour of that name in the workspace's list: its UID, or kInvalidUID (the global error
// code set) when the name is taken or the value out of range. `listed` puts it in the list.
UID MakeColour(const UIDList* workspace, const PMString& name, const ISwatch::Color& color, bool listed)
{
    // Only a list of exactly one workspace gives a database; otherwise no swatch list is found and
    // the test below fails.
    IDataBase* db = workspace && workspace->Length() == 1 ? workspace->GetDataBase() : nullptr;
    InterfacePtr<ISwatchList> list(db, workspace ? workspace->GetRef(0).GetUID() : kInvalidUID, IID_ISWATCHLIST);
    auto* own = dynamic_cast<SwatchList*>(list.get());
    // Everything is checked before NewUID, so a refused name or value creates no object. `own` is
    // tested first because FindSwatch is called through it. The name is compared with listed
    // swatches only, also when the new colour itself will not be listed.
    if (!own || name.IsEmpty() || own->FindSwatch(name).IsValid() || !IsValid(color)) {
        ErrorUtils::PMSetGlobalErrorCode(kFailure);
        return kInvalidUID;
    }
    const UID uid = db->NewUID(kSwatchBoss);
    InterfacePtr<ISwatch> swatch(db, uid, IID_ISWATCH);
    auto* made = dynamic_cast<Swatch*>(swatch.get());
    if (!made) {
        ErrorUtils::PMSetGlobalErrorCode(kFailure);
        return kInvalidUID;
    }
    made->Set(name, color);
    if (listed) own->Add(uid);
    return uid;
}

// Item list: the document's workspace. The name and colour are set by SwatchUtils.
class NewSwatchCmd : public Command {
public:
    explicit NewSwatchCmd(IPMUnknown* boss) : Command(boss) {}
    PMString fName;
    ISwatch::Color fColor;

protected:
    PMString CreateName() override { return PMString("New Swatch", PMString::kDontTranslateDuringCall); }
    void Do() override
    {
        // On success the item list changes from the workspace to the new swatch, which is how a
        // caller gets its UID. On failure it still holds the workspace, so the error code must be
        // looked at before the list is read as a result.
        const UID uid = MakeColour(GetItemList(), fName, fColor, true);
        if (uid.IsValid()) SetItemList(UIDList(UIDRef(GetItemList()->GetDataBase(), uid)));
    }
};

// Item list: the document's workspace. Makes the colour alone: the add-swatch command lists it.
class NewColorCmd : public Command {
public:
    explicit NewColorCmd(IPMUnknown* boss) : Command(boss) {}
    PMString fName;
    ISwatch::Color fColor;

protected:
    PMString CreateName() override { return PMString("New Color", PMString::kDontTranslateDuringCall); }
    void Do() override
    {
        // An empty name is allowed here and replaced by one made from the value, whereas
        // NewSwatchCmd hands it on and MakeColour refuses it. Since the colour stays unlisted, two
        // of them can carry the same name until AddSwatchCmd refuses the second.
        const UID uid = MakeColour(GetItemList(), fName.IsEmpty() ? ValueName(fColor) : fName, fColor, false);
        if (uid.IsValid()) SetItemList(UIDList(UIDRef(GetItemList()->GetDataBase(), uid)));
    }
};

// Item list: the colours, listed in their order.
class AddSwatchCmd : public Command {
public:
    explicit AddSwatchCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    PMString CreateName() override { return PMString("Add Swatch", PMString::kDontTranslateDuringCall); }
    void Do() override
    {
        const UIDList* items = GetItemList();
        IDataBase* db = items ? items->GetDataBase() : nullptr;
        InterfacePtr<ISwatchList> list(SwatchUtils::QuerySwatchList(db));
        auto* own = dynamic_cast<SwatchList*>(list.get());
        if (!own || items->Length() == 0) return ErrorUtils::PMSetGlobalErrorCode(kFailure);
        // Each colour is added before the next is checked, so a UID or name repeated within the
        // same item list is refused just like one that was listed earlier.
        for (int32 i = 0; i < items->Length(); ++i) {
            InterfacePtr<ISwatch> swatch(db, items->At(i), IID_ISWATCH);
            if (!swatch || own->Lists(items->At(i)) || own->FindSwatch(swatch->GetName()).IsValid())
                return ErrorUtils::PMSetGlobalErrorCode(kFailure);
            own->Add(items->At(i));
        }
    }
};

// Item list: the swatch.
class SetSwatchTintCmd : public Command {
public:
    explicit SetSwatchTintCmd(IPMUnknown* boss) : Command(boss) {}
    double fTint = 100;

protected:
    PMString CreateName() override { return PMString("Set Tint", PMString::kDontTranslateDuringCall); }
    void Do() override
    {
        const UIDList* items = GetItemList();
        InterfacePtr<ISwatch> swatch(items && items->Length() == 1 ? items->GetRef(0) : UIDRef::gNull, IID_ISWATCH);
        auto* own = dynamic_cast<Swatch*>(swatch.get());
        // Written as a negated range so that a NaN tint, for which both comparisons are false, is
        // refused too. Both 0 and 100 are accepted.
        if (!own || !(fTint >= 0 && fTint <= 100)) return ErrorUtils::PMSetGlobalErrorCode(kFailure);
        own->SetTint(fTint);
    }
};

// The command rows hold ICommand alone because these commands take their arguments in public
// members, set by SwatchUtils after a dynamic_cast. The swatch list is added to both the
// document's and the application's workspace, matching the two kinds that Workspace can return.
const PlugInResources& SwatchResources()
{
    static const PlugInResources resources = [] {
        PlugInResources r;
        r.fPluginID = kHostPluginID;
        r.fName = "host swatches";
        r.fClasses = {
            {kSwatchBoss, kInvalidClass, {{IID_ISWATCH, kSwatchImpl}}},
            {kNewSwatchCmdBoss, kInvalidClass, {{IID_ICOMMAND, kNewSwatchCmdImpl}}},
            {kNewColorCmdBoss, kInvalidClass, {{IID_ICOMMAND, kNewColorCmdImpl}}},
            {kAddSwatchCmdBoss, kInvalidClass, {{IID_ICOMMAND, kAddSwatchCmdImpl}}},
            {kSetSwatchTintCmdBoss, kInvalidClass, {{IID_ICOMMAND, kSetSwatchTintCmdImpl}}},
        };
        r.fAddIns = {{kDocWorkspaceBoss, {{IID_ISWATCHLIST, kSwatchListImpl}}},
                     {kWorkspaceBoss, {{IID_ISWATCHLIST, kSwatchListImpl}}}};
        return r;
    }();
    return resources;
}

// Finds the object that carries the swatch list for a database. A root with IDocument leads to
// that document's workspace; a root that is itself a kWorkspaceBoss is returned directly. For a
// null database or another kind of root the result is gNull, which callers detect by its database
// being null.
UIDRef Workspace(IDataBase* db)
{
    InterfacePtr<IDocument> document(db, db ? db->GetRootUID() : kInvalidUID, IID_IDOCUMENT);
    if (document) return document->GetDocWorkSpace();
    // The application's workspace keeps swatches of its own, for when no document is open.
    if (db && db->GetRootUID().IsValid() && db->GetClass(db->GetRootUID()) == kWorkspaceBoss)
        return UIDRef(db, db->GetRootUID());
    return UIDRef::gNull;
}

}  // namespace

namespace SwatchUtils {

ISwatchList* QuerySwatchList(IDataBase* db)
{
    const UIDRef workspace = Workspace(db);
    if (!workspace.GetDataBase()) return nullptr;
    InterfacePtr<ISwatchList> list(workspace, IID_ISWATCHLIST);
    // forget gives the reference to the caller, who must release it, most simply by putting the
    // result straight into an InterfacePtr as AddSwatchCmd and GetDefaultSwatchUID do.
    return list.forget();
}

// Only prepares the command; nothing in the document changes until it is run. A null result means
// there is no workspace or the command could not be made. A taken name or a value out of range
// shows up only when Do calls MakeColour.
ICommand* CreateNewSwatchCmd(IDataBase* db, const PMString& name, const ISwatch::Color& color)
{
    const UIDRef workspace = Workspace(db);
    if (!workspace.GetDataBase()) return nullptr;
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kNewSwatchCmdBoss));
    auto* own = dynamic_cast<NewSwatchCmd*>(command.get());
    if (!own) return nullptr;
    own->fName = name;
    own->fColor = color;
    command->SetItemList(UIDList(workspace));
    return command.forget();
}

// Takes components as fractions, three for RGB and four for CMYK, and returns null for another
// count or colour space. The count test also keeps the loop below within fValues.
ICommand* CreateNewColorCmd(IDataBase* db, const PMString& name, int32 colorSpace, const std::vector<double>& components)
{
    const UIDRef workspace = Workspace(db);
    const bool cmyk = colorSpace == ISwatch::kCMYKSpace;
    if (!workspace.GetDataBase() || (!cmyk && colorSpace != ISwatch::kRGBSpace) || components.size() != (cmyk ? 4u : 3u))
        return nullptr;
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kNewColorCmdBoss));
    auto* own = dynamic_cast<NewColorCmd*>(command.get());
    if (!own) return nullptr;
    own->fName = name;
    own->fColor.fModel = cmyk ? ISwatch::kCMYK : ISwatch::kRGB;
    // A component of 0.5 is stored as 50 for CMYK and 127.5 for RGB. The range is not checked
    // here: 1.2 in CMYK becomes 120, which MakeColour refuses when the command runs.
    for (size_t i = 0; i < components.size(); ++i) own->fColor.fValues[i] = components[i] * (cmyk ? 100.0 : 255.0);
    command->SetItemList(UIDList(workspace));
    return command.forget();
}

ICommand* CreateAddSwatchCmd(const UIDList& colors)
{
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kAddSwatchCmdBoss));
    if (!command) return nullptr;
    command->SetItemList(colors);
    return command.forget();
}

ICommand* CreateSetSwatchTintCmd(const UIDRef& swatch, double tint)
{
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kSetSwatchTintCmdBoss));
    auto* own = dynamic_cast<SetSwatchTintCmd*>(command.get());
    if (!own) return nullptr;
    own->fTint = tint;
    command->SetItemList(UIDList(swatch));
    return command.forget();
}

// The default is found by name and not by colour, so a list without a swatch named "Black" gives
// kInvalidUID, as does a database without a swatch list.
UID GetDefaultSwatchUID(IDataBase* db)
{
    InterfacePtr<ISwatchList> list(QuerySwatchList(db));
    return list ? list->FindSwatch(PMString("Black", PMString::kDontTranslateDuringCall)) : kInvalidUID;
}

}  // namespace SwatchUtils

// Swatch and SwatchList have a ReadWrite and use the persistent macro; the commands keep no stored
// state and use the plain one.
REGISTER_HOST_PERSISTENT_IMPLEMENTATION(Swatch, kSwatchImpl)
REGISTER_HOST_PERSISTENT_IMPLEMENTATION(SwatchList, kSwatchListImpl)
REGISTER_HOST_IMPLEMENTATION(NewSwatchCmd, kNewSwatchCmdImpl)
REGISTER_HOST_IMPLEMENTATION(NewColorCmd, kNewColorCmdImpl)
REGISTER_HOST_IMPLEMENTATION(AddSwatchCmd, kAddSwatchCmdImpl)
REGISTER_HOST_IMPLEMENTATION(SetSwatchTintCmd, kSetSwatchTintCmdImpl)

[[maybe_unused]] static const bool gSwatchResourcesAdded = AddHostResources(&SwatchResources);
