#include "TBDocumentFieldUtils.h"

#include "ITBCommands.h"
#include "ITBField.h"
#include "ITBImageFieldImport.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProductGroupWrapperFactory.h"
#include "ITBProject.h"
#include "ITBFieldDefinition.h"
#include "ITBGraphicUtils.h"
#include "ITBTextOptions.h"
#include "ITBPageItemData.h"
#include "ITBSetPageItemDataCmdData.h"
#include "ITBTagBoundsAttrData.h"
#include "TBGetFieldNameListTagProcessor.h"
#include "TBEmbeddedCommandParser.h"
#include "TBError.h"
#include "TBFrameProcessorManager.h"
#include "TBProjectRecordHelper.h"
#include "TBRefCountedPtr.h"
#include "TBSelectedFields.h"
#include "TBUpdateListFromDocumentTagProcessor.h"
#include "TBTextConversions.h"
#include "TBTextUtils.h"

#include "TBNumericOptions.h"

#include "base/UID.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "layout/IDocument.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <string>

namespace {

// Text a numeric format can have written, read back through the format's mask: around
// one run of digits only white space, one sign (a minus, a plus, or parentheses around
// it all) and the literal text of the mask (a currency, a unit); inside the run only the
// mask's thousands separator between digits and one decimal separator. `number` is the
// run as plain text, a minus first and the decimal separator kept, without grouping.
// Empty text empties the field and counts as a number; text without a digit is none.
bool ReadNumberTextForFieldUpdate(const ITBFieldDefinition& definition, const PMString& text, PMString& number)
{
    const TBNumericOptions& options = definition.GetNumericOptions();
    const std::u16string& mask = options.GetMask().Units();
    const char16_t decimal = static_cast<unsigned char>(options.GetDecimalSeparator());
    const char16_t thousands = static_cast<unsigned char>(options.GetThousandsSeparator());
    const std::u16string& units = text.Units();
    const auto isDigit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
    size_t first = units.size();
    size_t last = 0;
    for (size_t i = 0; i < units.size(); ++i) {
        if (!isDigit(units[i])) continue;
        first = std::min(first, i);
        last = i;
    }
    number.Clear();
    // ".50" starts at its decimal separator, "12." ends at it.
    if (first != units.size() && first > 0 && decimal != 0 && units[first - 1] == decimal) --first;
    if (first != units.size() && last + 1 < units.size() && decimal != 0 && units[last + 1] == decimal) ++last;
    if (first == units.size()) {
        for (const char16_t c : units)
            if (u_isUWhiteSpace(c) == 0) return false;
        return true;
    }

    // What stands around the digits: a sign once, the mask's own text, white space.
    int32 signs = 0;
    bool negative = false;
    bool opened = false;
    bool closed = false;
    const auto around = [&](size_t from, size_t to, bool before) {
        for (size_t i = from; i < to; ++i) {
            const char16_t c = units[i];
            if (u_isUWhiteSpace(c) != 0 || c == u'%') continue;
            if (before && c == u'(') {
                opened = true;
                ++signs;
                negative = true;
            } else if (!before && c == u')') {
                closed = true;
            } else if (c == u'-' || c == u'+') {
                ++signs;
                negative = negative || c == u'-';
            } else if (c == decimal || c == thousands || mask.find(c) == std::u16string::npos || c == u'#' ||
                       c == u';') {
                return false;
            }
        }
        return true;
    };
    if (!around(0, first, true) || !around(last + 1, units.size(), false)) return false;
    if (signs > 1 || opened != closed) return false;

    // The digits: groups of three after the first in the whole part, one decimal separator.
    // "12,5" typed for 12.5 is no grouping of 125.
    std::u16string plain;
    bool inDecimals = false;
    bool grouped = false;
    int32 group = 0;
    for (size_t i = first; i <= last; ++i) {
        const char16_t c = units[i];
        if (isDigit(c)) {
            plain.push_back(c);
            ++group;
        } else if (c == decimal && decimal != 0 && !inDecimals) {
            if (grouped && group != 3) return false;
            inDecimals = true;
            plain.push_back(c);
        } else if (c == thousands && thousands != 0 && !inDecimals && group > 0 &&
                   (grouped ? group == 3 : group <= 3)) {
            grouped = true;
            group = 0;
        } else {
            return false;
        }
    }
    if (grouped && !inDecimals && group != 3) return false;
    if (negative) plain.insert(plain.begin(), u'-');
    number = PMString(std::u16string_view(plain));
    return true;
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

K2Vector<PMString> TBDocumentFieldUtils::GetFieldNamesInDocument(IDocument* document) const
{
    TBGetFieldNameListTagProcessor processor;
    return Gather(document, processor);
}

K2Vector<PMString> TBDocumentFieldUtils::GetFieldNamesInDocument(IDocument* document,
                                                                 const K2Vector<PMString>& projectNames) const
{
    TBGetFieldNameListTagProcessor processor(projectNames);
    return Gather(document, processor);
}

int32 TBDocumentFieldUtils::GetMarkerCharType(ITextModel* story, int32 index)
{
    InterfacePtr<ITBTagBoundsAttrData> marker(TBTextUtils::QueryBoundsData(story, index));
    return marker ? static_cast<int32>(marker->GetType()) : static_cast<int32>(ITBTagBoundsAttrData::eUnspecified);
}

bool16 TBDocumentFieldUtils::SetPageItemHelper(const UIDRef& item, ITBPageItemData* data, bool16 locked) const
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

void TBDocumentFieldUtils::PrepareDocContentForFieldUpdate(ITBRecord* record, ITBField* field,
                                                           PMString& content) const
{
    ITBFieldDefinition* definition = field ? field->GetFieldDefinition() : nullptr;
    if (!definition) return;
    StripDocDecorationForFieldUpdate(record, *definition, content);
    if (definition->GetType() == ITBFieldDefinition::kNumeric) field->UnApplyNumericFormat(content);
    if (definition->GetType() == ITBFieldDefinition::kDateTime) field->UnApplyDateTimeFormat(content);
}

bool16 TBDocumentFieldUtils::PrepareDocContentForWriteBack(ITBRecord* record, ITBField* field,
                                                           PMString& content) const
{
    ITBFieldDefinition* definition = field ? field->GetFieldDefinition() : nullptr;
    if (!definition || definition->GetType() != ITBFieldDefinition::kNumeric) {
        PrepareDocContentForFieldUpdate(record, field, content);
        return kTrue;
    }
    StripDocDecorationForFieldUpdate(record, *definition, content);
    // Undoing the format alone keeps what it knows and drops the rest: "N/A" would become
    // "", "1e3" 13 and "10-20" a number. Read through the mask, or refused whole.
    PMString number;
    if (!ReadNumberTextForFieldUpdate(*definition, content, number)) return kFalse;
    // The number in the mask's separators, ungrouped: undoing the format then gives the
    // data's own separators (and the percentage its fraction).
    field->UnApplyNumericFormat(number);
    content = number;
    return kTrue;
}

bool16 TBDocumentFieldUtils::UpdateFieldFromDocument(const UIDRef& document, const PMString& dataSourceName,
                                                     const PMString& fieldName, const PMString& recordKey) const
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

void TBDocumentFieldUtils::ReapplyFitting(const UIDRef& frame) const
{
    InterfacePtr<ITBPageItemData> tag(frame, IID_ITBPAGEITEMDATA);
    if (!tag) return;
    TBProjectRecordHelper helper;
    if (!helper.Initialise(tag->GetProjectName(), tag->GetUniqueIdentifier(), tag->GetFieldName(), 0)) return;
    Utils<ITBGraphicUtils> graphics;
    if (!graphics) throw TBError(__FILE__, __LINE__);
    UIDRef content;
    if (!graphics->GetContentUIDRef(frame, content)) return;
    Utils<ITBImageFieldImport> import;
    if (!import) return;
    import->ApplyPictureOptions(helper.GetRecord(), helper.GetField(), frame, content,
                                ITBImageFieldImport::kImportContext, nullptr);
}

ErrorCode TBDocumentFieldUtils::GetSelectedFieldsFromTextSelection(K2Vector<TBProjectProductFieldString>& fields,
                                                                   ITextModel* story, const RangeData& range) const
{
    TBSelectedFields::GetSelectedFieldsFromTextSelection(fields, story, range);
    return kSuccess;
}

REGISTER_IMPLEMENTATION(TBDocumentFieldUtils, kTBDocumentFieldUtilsImpl)
