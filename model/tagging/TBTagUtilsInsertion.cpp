// The tag toolbox at one place: one marked field or one tagged frame updated from its
// data, and one tagged page item re-pointed to another data source, record and field.

#include "TBTagUtils.h"

#include "ITBCommands.h"
#include "ITBSetPageItemDataCmdData.h"
#include "ITBTagBoundsAttrData.h"
#include "TBTextUtils.h"
#include "TBUpdateDocumentTagProcessor.h"

#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"

bool16 TBTagUtils::ProcessSingleTextTag(ITextModel* story, int32 start, int32 length)
{
    InterfacePtr<ITBTagBoundsAttrData> marker(TBTextUtils::QueryBoundsData(story, start));
    if (!marker) return kFalse;
    TBUpdateDocumentTagProcessor updater(nullptr);
    updater.ProcessTag(story, start, length, marker, nullptr, kTrue);
    return kTrue;
}

bool16 TBTagUtils::ProcessSingleFrameTag(const UIDRef& item)
{
    InterfacePtr<ITBPageItemData> data(item, IID_ITBPAGEITEMDATA);
    if (!data) return kFalse;
    TBUpdateDocumentTagProcessor updater(nullptr);
    updater.ProcessAdornedFrame(item, data);
    return kTrue;
}

void TBTagUtils::UpdateLink(const UIDRef& item, ITBPageItemData::eType type, const PMString& projectName,
                            const PMString& key, const PMString& fieldName)
{
    Utils<ITBCommands> commands;
    InterfacePtr<ICommand> command(commands->QueryTBSetPageItemDataCmd(item, projectName, key, fieldName, int16{0}));
    InterfacePtr<ITBSetPageItemDataCmdData> data(command, IID_ITBSETPAGEITEMDATACMDDATA);
    if (!data) return;
    data->SetType(type);
    // A link that cannot be re-pointed is dropped without a message.
    if (commands->ProcessCommand(command) != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}
