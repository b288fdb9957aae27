/*
 * Builds layout commands for spreads, pages, sections and master spreads and hands them to the
 * caller unprocessed. Each function creates a command boss with its item list; where the command
 * needs more, the parameters go into a data interface queried from that same boss. If that
 * interface is missing, the function returns nullptr. The local InterfacePtr holds the command
 * until forget() gives the reference to the caller, so an early return lets go of it.
 */
#include "layout/PageCommandUtils.h"

#include "layout/IDuplicateSpreadCmdData.h"
#include "layout/IMasterPageTransform.h"
#include "layout/INewMasterSpreadCmdData.h"
#include "layout/INewSpreadCmdData.h"
#include "layout/IOverrideMasterPageItemCmdData.h"
#include "layout/ISectionCmdData.h"
#include "layout/LayoutIDs.h"

#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/IBoolData.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/InterfacePtr.h"

namespace {

// Commands that make something in a document aim at it from the start: their item list
// holds the document until they put what they made there.
UIDList DocumentList(const UIDRef& document)
{
    // A list of one: the document's own UID together with its database.
    return UIDList(document);
}

}  // namespace

namespace PageCommandUtils {

ICommand* CreateNewSpreadCmd(const UIDRef& document, int32 pageCount, int32 at, UID masterSpread)
{
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kNewSpreadCmdBoss, DocumentList(document)));
    InterfacePtr<INewSpreadCmdData> data(command, IID_INEWSPREADCMDDATA);
    if (!data) return nullptr;
    data->Set(document, pageCount, at, masterSpread);
    return command.forget();
}

ICommand* CreateDeletePageCmd(const UIDList& pages)
{
    return CmdUtils::CreateCommand(kDeletePageCmdBoss, pages);
}

ICommand* CreateDeleteSpreadCmd(const UIDList& spreads)
{
    return CmdUtils::CreateCommand(kDeleteSpreadCmdBoss, spreads);
}

ICommand* CreateDuplicateSpreadCmd(const UIDList& spreads, const UIDRef& targetDocument, int32 at)
{
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kDuplicateSpreadCmdBoss, spreads));
    InterfacePtr<IDuplicateSpreadCmdData> data(command, IID_IDUPLICATESPREADCMDDATA);
    if (!data) return nullptr;
    // The spreads to copy travel in the item list, while the target document and the position
    // travel in the data.
    data->Set(targetDocument, nullptr, at);
    return command.forget();
}

// Adding and removing sections share kSectionCmdBoss. The IBoolData flag tells them apart: kTrue
// here, kFalse in CreateRemoveSectionCmd.
ICommand* CreateNewSectionCmd(const UIDList& pages, const SectionNumbering& numbering)
{
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kSectionCmdBoss, pages));
    InterfacePtr<ISectionCmdData> data(command, IID_ISECTIONCMDDATA);
    InterfacePtr<IBoolData> keep(command, IID_IBOOLDATA);
    // Both interfaces are checked before either is set, so a half-filled command never reaches the
    // caller.
    if (!data || !keep) return nullptr;
    data->Set(numbering);
    keep->Set(kTrue);
    return command.forget();
}

// The numbering is neither set nor needed for a removal, so ISectionCmdData is not queried and
// cannot make this fail.
ICommand* CreateRemoveSectionCmd(const UIDList& sectionsOrPages)
{
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kSectionCmdBoss, sectionsOrPages));
    InterfacePtr<IBoolData> keep(command, IID_IBOOLDATA);
    if (!keep) return nullptr;
    keep->Set(kFalse);
    return command.forget();
}

ICommand* CreateNewMasterSpreadCmd(const UIDRef& document, int32 pageCount, const PMString& prefix,
                                   const PMString& baseName, int32 at, int32 basedOn)
{
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kNewMasterSpreadCmdBoss, DocumentList(document)));
    InterfacePtr<INewMasterSpreadCmdData> data(command, IID_INEWMASTERSPREADCMDDATA);
    if (!data) return nullptr;
    // The order differs from this function's own parameters: basedOn goes ahead of prefix and
    // baseName. Since at and basedOn are both int32, swapping them would still compile.
    data->Set(document, pageCount, at, basedOn, prefix, baseName, 0);
    return command.forget();
}

// The item list holds the pages that are to change; the master spread goes into IUIDData as a full
// reference, database and UID.
ICommand* CreateApplyMasterSpreadCmd(const UIDList& pages, const UIDRef& masterSpread)
{
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kApplyMasterSpreadCmdBoss, pages));
    InterfacePtr<IUIDData> data(command, IID_IUIDDATA);
    if (!data) return nullptr;
    data->Set(masterSpread);
    return command.forget();
}

// The item list holds the target page, not the master items. Those are added one by one to the
// command data.
ICommand* CreateOverrideMasterPageItemCmd(const UIDList& masterItems, const UIDRef& page)
{
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kOverrideMasterPageItemCmdBoss, UIDList(page)));
    InterfacePtr<IOverrideMasterPageItemCmdData> data(command, IID_IOVERRIDEMASTERPAGEITEMCMDDATA);
    if (!data) return nullptr;
    InterfacePtr<IMasterPageTransform> transform(page, IID_IMASTERPAGETRANSFORM);
    // All the items go to the same page, so the matrix is fetched once. A page without
    // IMasterPageTransform gets a default PMMatrix instead of failing the call.
    const PMMatrix masterToPage = transform ? transform->GetMasterToPageMatrix() : PMMatrix();
    // Three master items give three entries with the same page UID and matrix. An empty list still
    // returns a command, with no entries in its data.
    for (int32 i = 0; i < masterItems.Length(); ++i) data->AddItem(masterItems.GetRef(i), page.GetUID(), masterToPage);
    return command.forget();
}

ICommand* CreateRemoveLocalOverridesCmd(const UIDList& overrides)
{
    return CmdUtils::CreateCommand(kRemoveLocalOverridesCmdBoss, overrides);
}

}  // namespace PageCommandUtils
