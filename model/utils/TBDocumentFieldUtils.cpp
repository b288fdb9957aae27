#include "TBDocumentFieldUtils.h"

#include "ITBCommands.h"
#include "ITBField.h"
#include "ITBImageFieldImport.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProductGroupWrapperFactory.h"
#include "ITBProject.h"
#include "ITBFieldDefinition.h"
#include "ITBTextOptions.h"
#include "ITBPageItemData.h"
#include "ITBSetPageItemDataCmdData.h"
#include "ITBTagBoundsAttrData.h"
#include "TBGetFieldNameListTagProcessor.h"
#include "TBEmbeddedCommandParser.h"
#include "TBFrameProcessorManager.h"
#include "TBGraphicUtils.h"
#include "TBProjectRecordHelper.h"
#include "TBRefCountedPtr.h"
#include "TBUpdateListFromDocumentTagProcessor.h"
#include "TBTextConversions.h"
#include "TBTextUtils.h"

#include "TBNumericOptions.h"

#include "base/UID.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "layout/IDocument.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"

#include <unicode/uchar.h>

#include <string>

namespace {

// Text a numeric format can have written: digits with signs, parentheses, separators and
// white space, and the literal text of the format's mask (a currency, a unit). Empty text
// empties the field and counts as a number; text without a digit is none.
bool IsNumberTextForFieldUpdate(const ITBFieldDefinition& definition, const PMString& text)
{
    const TBNumericOptions& options = definition.GetNumericOptions();
    const std::u16string& mask = options.GetMask().Units();
    const std::u16string known = std::u16string(u"-+()%") + static_cast<char16_t>(options.GetDecimalSeparator()) +
                                 static_cast<char16_t>(options.GetThousandsSeparator()) +
                                 definition.GetImportDecimalSeparator().Units() +
                                 definition.GetImportThousandsSeparator().Units();
    bool digit = false;
    bool empty = true;
    for (const char16_t c : text.Units()) {
        const bool space = u_isUWhiteSpace(c) != 0;
        empty = empty && space;
        if (c >= u'0' && c <= u'9') {
            digit = true;
        } else if (!space && known.find(c) == std::u16string::npos && mask.find(c) == std::u16string::npos) {
            return false;
        }
    }
    return digit || empty;
}

// A prefix or suffix as the document shows it for `record`: meta-characters converted and
// its record-only commands run. Empty when the commands fail, so nothing is stripped then.
PMString ExpandDecoration(ITBRecord* record, const PMString& decoration)
{
    PMString text(decoration);
    TBTextConversions::ConvertFromUI(text);
    // Only text with commands goes through the parser, as when the decoration was put on.
    if (!TBEmbeddedCommandParser::ContainsEmbeddedFunctions(text)) return text;
    PMString expanded;
    TBEmbeddedCommandParser parser;
    // Without an error text to take it, a failure would be written into a field of the
    // record: reading the document must never change the data.
    PMString error;
    parser.ParseAndExecuteRecordOnlyCommands(nullptr, record, text, expanded, &error);
    return expanded;
}

void StripSuffix(PMString& content, const PMString& suffix)
{
    if (suffix.IsEmpty() || content.CharCount() < suffix.CharCount()) return;
    const int32 at = content.LastIndexOfString(suffix);
    if (at < 0 || at + suffix.CharCount() != content.CharCount()) return;
    content.Truncate(suffix.CharCount());
}

void StripPrefix(PMString& content, const PMString& prefix)
{
    if (prefix.IsEmpty() || content.IndexOfString(prefix) != 0) return;
    content.Remove(0, prefix.CharCount());
}

K2Vector<PMString> Gather(IDocument* document, TBGetFieldNameListTagProcessor& processor)
{
    if (!document) return {};
    const UIDRef documentRef = ::GetUIDRef(document);
    TBTextUtils::ProcessAllDocumentStories(documentRef, &processor);
    TBFrameProcessorManager frames(documentRef);
    frames.ProcessFrames(&processor);
    return processor.GetFieldNameList();
}

// The steps before the format is undone: the suffix, then the prefix, then the cleansing,
// the reverse of the order they were put on.
void StripDocDecorationForFieldUpdate(ITBRecord* record, const ITBFieldDefinition& definition, PMString& content)
{
    const ITBTextOptions& options = definition.GetTextOptions();
    StripSuffix(content, ExpandDecoration(record, options.GetSuffix()));
    StripPrefix(content, ExpandDecoration(record, options.GetPrefix()));
    PMString uncleansed;
    if (options.UnApplyCleansing(content, uncleansed) == kTrue) content = uncleansed;
}

}  // namespace

K2Vector<PMString> TBDocumentFieldUtils::GetFieldNamesInDocument(IDocument* document)
{
    TBGetFieldNameListTagProcessor processor;
    return Gather(document, processor);
}

K2Vector<PMString> TBDocumentFieldUtils::GetFieldNamesInDocument(IDocument* document,
                                                                 const K2Vector<PMString>& projectNames)
{
    TBGetFieldNameListTagProcessor processor(projectNames);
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

void TBDocumentFieldUtils::PrepareDocContentForFieldUpdate(ITBRecord* record, ITBField* field, PMString& content)
{
    ITBFieldDefinition* definition = field ? field->GetFieldDefinition() : nullptr;
    if (!definition) return;
    StripDocDecorationForFieldUpdate(record, *definition, content);
    if (definition->GetType() == ITBFieldDefinition::kNumeric) field->UnApplyNumericFormat(content);
    if (definition->GetType() == ITBFieldDefinition::kDateTime) field->UnApplyDateTimeFormat(content);
}

bool16 TBDocumentFieldUtils::PrepareDocContentForWriteBack(ITBRecord* record, ITBField* field, PMString& content)
{
    ITBFieldDefinition* definition = field ? field->GetFieldDefinition() : nullptr;
    if (!definition || definition->GetType() != ITBFieldDefinition::kNumeric) {
        PrepareDocContentForFieldUpdate(record, field, content);
        return kTrue;
    }
    StripDocDecorationForFieldUpdate(record, *definition, content);
    // The format's mask keeps only what it knows: "N/A" would become "" and "1e3" 13.
    if (!IsNumberTextForFieldUpdate(*definition, content)) return kFalse;
    field->UnApplyNumericFormat(content);
    return kTrue;
}

bool16 TBDocumentFieldUtils::UpdateFieldFromDocument(const UIDRef& document, const PMString& dataSourceName,
                                                     const PMString& fieldName, const PMString& recordKey)
{
    if (!document.GetDataBase() || document.GetUID() == kInvalidUID) return kFalse;
    TBProjectRecordHelper helper;
    if (!helper.Initialise(dataSourceName, recordKey, fieldName, 0)) return kFalse;
    InterfacePtr<ITBProductGroupWrapperFactory> factory(helper.GetProject(), IID_ITBPRODUCTGROUPWRAPPERFACTORY);
    if (!factory) return kFalse;
    TBRefCountedPtr<ITBProductGroupWrapper> wrapper(
        factory->QueryWrapperForRecordAndField(helper.GetRecord(), helper.GetField()), kFalse);
    if (!wrapper) return kFalse;

    TBUpdateListFromDocumentTagProcessor processor(wrapper.get());
    TBTextUtils::ProcessAllDocumentStories(document, &processor);
    TBFrameProcessorManager frames(document);
    frames.ProcessFrames(&processor);
    return kTrue;
}

void TBDocumentFieldUtils::ReapplyFitting(const UIDRef& frame)
{
    InterfacePtr<ITBPageItemData> tag(frame, IID_ITBPAGEITEMDATA);
    if (!tag) return;
    TBProjectRecordHelper helper;
    if (!helper.Initialise(tag->GetProjectName(), tag->GetUniqueIdentifier(), tag->GetFieldName(), 0)) return;
    UIDRef content;
    if (!TBGraphicUtils::GetContentUIDRef(frame, content)) return;
    Utils<ITBImageFieldImport> import;
    if (!import) return;
    import->ApplyPictureOptions(helper.GetRecord(), helper.GetField(), frame, content,
                                ITBImageFieldImport::kImportContext, nullptr);
}
