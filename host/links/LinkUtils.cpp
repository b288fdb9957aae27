/*
 * Builds the commands that import, place and restore links, and runs the placing ones for callers
 * that just want the resulting item. The Create functions only fill in a command's data and hand
 * it over unprocessed, with null for a missing database or data interface. PlaceFile and PlaceURI
 * build on CreateImportAndPlaceCmd, process the command and read the new item from its item list.
 */
#include "links/LinkUtils.h"

#include "links/IImportResourceCmdData.h"
#include "links/ILinkObject.h"
#include "links/IRestoreLinkCmdData.h"
#include "links/IURIUtils.h"
#include "links/LinksIDs.h"
#include "links/NameInfo.h"

#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/IPlacePIData.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"

namespace LinkUtils {

ICommand* CreateImportResourceCmd(IDataBase* db, const URI& uri, K2::UIFlags uiFlags)
{
    if (!db) return nullptr;
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kImportResourceCmdBoss));
    InterfacePtr<IImportResourceCmdData> data(command, IID_IIMPORTRESOURCECMDDATA);
    if (!data) return nullptr;
    data->Set(db, uri, uiFlags);
    // The reference passes to the caller, who holds it in an InterfacePtr as PlaceFile does.
    return command.forget();
}

ICommand* CreateImportAndPlaceCmd(const UIDRef& parent, const URI& uri, const K2Vector<PMPoint>* points,
                                  K2::UIFlags uiFlags)
{
    if (!parent.GetDataBase()) return nullptr;
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kImportAndPlaceCmdBoss));
    InterfacePtr<IImportResourceCmdData> data(command, IID_IIMPORTRESOURCECMDDATA);
    InterfacePtr<IPlacePIData> place(command, IID_IPLACEPIDATA);
    if (!data || !place) return nullptr;
    data->Set(parent.GetDataBase(), uri, uiFlags);
    place->Set(parent, points, kFalse, kTrue, kFalse);
    return command.forget();
}

// The URI stays empty when the utility interface is not available.
URI FileToURI(const IDFile& file)
{
    URI uri;
    Utils<IURIUtils> utils;
    if (utils) utils->IDFileToURI(file, uri);
    return uri;
}

UIDRef PlaceFile(const UIDRef& parent, const IDFile& file, const K2Vector<PMPoint>* points)
{
    InterfacePtr<ICommand> command(CreateImportAndPlaceCmd(parent, FileToURI(file), points));
    if (!command || CmdUtils::ProcessCommand(command) != kSuccess) return UIDRef::gNull;
    const UIDList* items = command->GetItemList();
    // Exactly one item counts as a result: a command that succeeds with none or with two still
    // gives gNull.
    return items && items->Length() == 1 ? items->GetRef(0) : UIDRef::gNull;
}

UIDRef PlaceURI(const UIDRef& parent, const URI& uri, const IDFile& content)
{
    InterfacePtr<ICommand> command(CreateImportAndPlaceCmd(parent, uri));
    InterfacePtr<IImportResourceCmdData> data(command, IID_IIMPORTRESOURCECMDDATA);
    if (!data) return UIDRef::gNull;
    // Has to be set before the command is processed, which is why the command is built and run in
    // separate steps here.
    data->SetContentFile(content);
    if (CmdUtils::ProcessCommand(command) != kSuccess) return UIDRef::gNull;
    const UIDList* items = command->GetItemList();
    return items && items->Length() == 1 ? items->GetRef(0) : UIDRef::gNull;
}

ICommand* CreateRestoreLinkCmd(const UIDRef& link, const NameInfo& nameInfo, const PMString& formatName, uint32 stamp,
                               IDataLink::StateType state)
{
    if (!link.GetDataBase()) return nullptr;
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kRestoreLinkCmdBoss));
    InterfacePtr<IRestoreLinkCmdData> data(command, IID_IRESTORELINKCMDDATA);
    if (!data) return nullptr;
    // The name info and format name are copied to the heap, so the command does not depend on the
    // caller's objects when it runs later.
    data->Set(link.GetDataBase(), link.GetUID(), new NameInfo(nameInfo), new PMString(formatName), stamp, state);
    return command.forget();
}

// kInvalidUID stands both for an item without the link interface and for one that has no link.
UID GetLinkOf(const UIDRef& object)
{
    InterfacePtr<ILinkObject> linked(object, IID_ILINKOBJECT);
    return linked ? linked->GetLinkUID() : kInvalidUID;
}

}  // namespace LinkUtils
