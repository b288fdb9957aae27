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

#include <algorithm>
#include <vector>

namespace {

class Swatch : public CPMUnknown<ISwatch> {
public:
    explicit Swatch(IPMUnknown* boss) : CPMUnknown<ISwatch>(boss) {}
    PMString GetName() const override { return fName; }
    Color GetColor() const override { return fColor; }
    void Set(const PMString& name, const Color& color)
    {
        PreDirty();
        fName = name;
        fColor = color;
    }
    void ReadWrite(IPMStream* stream, ImplementationID)
    {
        fName.ReadWrite(stream);
        int32 model = fColor.fModel;
        stream->XferInt32(model);
        fColor.fModel = static_cast<ColorModel>(model);
        for (double& value : fColor.fValues) stream->XferReal(value);
    }

private:
    PMString fName;
    Color fColor;
};

class SwatchList : public CPMUnknown<ISwatchList> {
public:
    explicit SwatchList(IPMUnknown* boss) : CPMUnknown<ISwatchList>(boss) {}
    int32 GetSwatchCount() const override { return static_cast<int32>(fSwatches.size()); }
    UID GetNthSwatchUID(int32 n) const override
    {
        return n >= 0 && n < GetSwatchCount() ? fSwatches[static_cast<size_t>(n)] : kInvalidUID;
    }
    UID FindSwatch(const PMString& name) const override
    {
        IDataBase* db = ::GetDataBase(this);
        for (const UID uid : fSwatches) {
            InterfacePtr<ISwatch> swatch(db, uid, IID_ISWATCH);
            if (swatch && swatch->GetName() == name) return uid;
        }
        return kInvalidUID;
    }
    void Add(UID swatch)
    {
        PreDirty();
        fSwatches.push_back(swatch);
    }
    void ReadWrite(IPMStream* stream, ImplementationID)
    {
        int32 count = GetSwatchCount();
        stream->XferInt32(count);
        if (stream->IsReading()) {
            StreamUtil::CheckStoredCount(stream, count, StreamUtil::kReferenceBytes);
            fSwatches.assign(static_cast<size_t>(std::max(count, 0)), kInvalidUID);
        }
        for (UID& uid : fSwatches) stream->XferReference(uid);
    }

private:
    std::vector<UID> fSwatches;
};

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
        const UIDList* items = GetItemList();
        IDataBase* db = items && items->Length() == 1 ? items->GetDataBase() : nullptr;
        InterfacePtr<ISwatchList> list(db, items ? items->GetRef(0).GetUID() : kInvalidUID, IID_ISWATCHLIST);
        auto* own = dynamic_cast<SwatchList*>(list.get());
        if (!own || fName.IsEmpty() || own->FindSwatch(fName).IsValid() || !IsValid(fColor))
            return ErrorUtils::PMSetGlobalErrorCode(kFailure);
        const UID uid = db->NewUID(kSwatchBoss);
        InterfacePtr<ISwatch> swatch(db, uid, IID_ISWATCH);
        auto* made = dynamic_cast<Swatch*>(swatch.get());
        if (!made) return ErrorUtils::PMSetGlobalErrorCode(kFailure);
        made->Set(fName, fColor);
        own->Add(uid);
        SetItemList(UIDList(UIDRef(db, uid)));
    }

private:
    static bool IsValid(const ISwatch::Color& color)
    {
        const double top = color.fModel == ISwatch::kRGB ? 255 : 100;
        const int count = color.fModel == ISwatch::kRGB ? 3 : 4;
        if (color.fModel != ISwatch::kRGB && color.fModel != ISwatch::kCMYK) return false;
        return std::all_of(color.fValues, color.fValues + count, [&](double v) { return v >= 0 && v <= top; });
    }
};

const PlugInResources& SwatchResources()
{
    static const PlugInResources resources = [] {
        PlugInResources r;
        r.fPluginID = kHostPluginID;
        r.fName = "host swatches";
        r.fClasses = {
            {kSwatchBoss, kInvalidClass, {{IID_ISWATCH, kSwatchImpl}}},
            {kNewSwatchCmdBoss, kInvalidClass, {{IID_ICOMMAND, kNewSwatchCmdImpl}}},
        };
        r.fAddIns = {{kDocWorkspaceBoss, {{IID_ISWATCHLIST, kSwatchListImpl}}}};
        return r;
    }();
    return resources;
}

UIDRef Workspace(IDataBase* db)
{
    InterfacePtr<IDocument> document(db, db ? db->GetRootUID() : kInvalidUID, IID_IDOCUMENT);
    return document ? document->GetDocWorkSpace() : UIDRef::gNull;
}

}  // namespace

namespace SwatchUtils {

ISwatchList* QuerySwatchList(IDataBase* db)
{
    const UIDRef workspace = Workspace(db);
    if (!workspace.GetDataBase()) return nullptr;
    InterfacePtr<ISwatchList> list(workspace, IID_ISWATCHLIST);
    return list.forget();
}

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

}  // namespace SwatchUtils

REGISTER_HOST_PERSISTENT_IMPLEMENTATION(Swatch, kSwatchImpl)
REGISTER_HOST_PERSISTENT_IMPLEMENTATION(SwatchList, kSwatchListImpl)
REGISTER_HOST_IMPLEMENTATION(NewSwatchCmd, kNewSwatchCmdImpl)

[[maybe_unused]] static const bool gSwatchResourcesAdded = AddHostResources(&SwatchResources);
