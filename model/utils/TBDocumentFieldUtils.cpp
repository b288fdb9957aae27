#include "TBDocumentFieldUtils.h"

#include "ITBCommands.h"
#include "ITBPageItemData.h"
#include "ITBSetPageItemDataCmdData.h"
#include "ITBTagBoundsAttrData.h"
#include "TBFieldNameListTagProcessor.h"
#include "TBFrameProcessorManager.h"
#include "TBTextUtils.h"

#include "base/UID.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "layout/IDocument.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"

namespace {

K2Vector<PMString> Gather(IDocument* document, TBFieldNameListTagProcessor& processor)
{
    if (!document) return {};
    const UIDRef documentRef = ::GetUIDRef(document);
    TBTextUtils::ProcessAllDocumentStories(documentRef, &processor);
    TBFrameProcessorManager frames(documentRef);
    frames.ProcessFrames(&processor);
    return processor.GetFieldNameList();
}

}  // namespace

K2Vector<PMString> TBDocumentFieldUtils::GetFieldNamesInDocument(IDocument* document)
{
    TBFieldNameListTagProcessor processor;
    return Gather(document, processor);
}

K2Vector<PMString> TBDocumentFieldUtils::GetFieldNamesInDocument(IDocument* document,
                                                                 const K2Vector<PMString>& fieldNames)
{
    TBFieldNameListTagProcessor processor(fieldNames);
    return Gather(document, processor);
}

int32 TBDocumentFieldUtils::GetMarkerCharType(ITextModel* story, int32 index)
{
    InterfacePtr<ITBTagBoundsAttrData> marker(TBTextUtils::QueryBoundsData(story, index));
    return marker ? static_cast<int32>(marker->GetType()) : static_cast<int32>(ITBTagBoundsAttrData::eUnspecified);
}

bool16 TBDocumentFieldUtils::SetPageItemHelper(const UIDRef& item, ITBPageItemData* data, bool16 locked)
{
    if (!data) return kTrue;
    const ITBPageItemData::eType type = data->GetType();
    if (type != ITBPageItemData::kFieldFrame && type != ITBPageItemData::kLockedFieldFrame) return kTrue;

    Utils<ITBCommands> commands;
    if (!commands) return kFalse;
    InterfacePtr<ICommand> command(commands->QueryTBSetPageItemDataCmd(
        item, data->GetProjectName(), data->GetUniqueIdentifier(), data->GetFieldName(), data->GetSpiderImport()));
    if (!command) return kFalse;
    InterfacePtr<ITBSetPageItemDataCmdData> commandData(command, IID_ITBSETPAGEITEMDATACMDDATA);
    if (!commandData) return kFalse;
    commandData->SetType(locked ? ITBPageItemData::kLockedFieldFrame : ITBPageItemData::kFieldFrame);
    // The item keeps showing the same field: its placed count must not move.
    commandData->SetUpdatePlacedCounts(kFalse);

    if (commands->ProcessCommand(command) != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return kTrue;
}
