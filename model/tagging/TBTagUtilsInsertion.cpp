// The tag toolbox at one place: one field placed as marked content or as content alone,
// one marked field or one tagged frame updated from its data, and one tagged page item
// re-pointed to another data source, record and field.

#include "TBTagUtils.h"

#include "ITBCommands.h"
#include "ITBCustomerSpecificUtils.h"
#include "ITBDocumentRuns.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBProjectUtils.h"
#include "ITBSetPageItemDataCmdData.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTagProcessorFactory.h"
#include "ITBTextMarkers.h"
#include "ITBTextOptions.h"
#include "ITBTextUtils.h"
#include "TBAbortableCmdSequenceContext.h"
#include "TBID.h"
#include "TBPictureOptions.h"
#include "TBPreferences.h"
#include "TBTextUtils.h"

#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "text/ITextModel.h"
#include "text/TextRange.h"

namespace {

constexpr textchar kZeroWidthNoBreakSpace = 0xFEFF;

// Where a marked field may go instead of `requested`, never inside another field: a caret
// there moves after that field, a range cutting fields takes them whole. A range inside a
// field is refused: the answer starts at -1 and `error` says which field.
RangeData RangeOutsideFieldsForInsertion(ITextModel* story, const RangeData& requested, PMString* error)
{
    if (requested.IsEmpty()) {
        const int32 at = TBTextUtils::PositionOutsideFields(story, requested.Start());
        return RangeData(at, at);
    }
    int32 start = requested.Start();
    int32 length = requested.Length();
    TBTextUtils::WidenToWholeFields(story, start, length);
    if (!TBTextUtils::IsRangeInsideOfTag(story, start, length)) return RangeData(start, start + length);
    if (error) {
        int32 at = -1;
        int32 count = 0;
        ITBTagBoundsAttrData* found = nullptr;
        TBTextUtils::WalkFindMarker(nullptr, story, start - 1, 0, TBTextUtils::eBackwards, at, count, found, kTrue);
        InterfacePtr<ITBTagBoundsAttrData> outer(found);
        PMString message("0x53500kTBFieldInsideFieldKey");
        message.Translate();
        std::u16string text(message.Units());
        if (const auto name = text.find(u"~1"); name != std::u16string::npos)
            text.replace(name, 2, outer ? outer->GetFieldName().Units() : std::u16string());
        *error = PMString(WideString(text));
    }
    return RangeData(-1, -1);
}

}  // namespace

int32 TBTagUtils::InsertField(ITextModel* story, const RangeData& requested, ITBProject* project, ITBRecord* record,
                              ITBField* field, PMString* error) const
{
    ITBFieldDefinition* definition = field ? field->GetFieldDefinition() : nullptr;
    if (!definition || !story) return 1;
    const bool16 countPlacement = TBPreferences::IsTagging() && definition->GetTextOptions().GetTagged();
    const RangeData range = countPlacement ? RangeOutsideFieldsForInsertion(story, requested, error) : requested;
    if (range.Start() < 0) return 1;
    if (definition->GetPictureOptions().InsertAsInline() &&
        definition->GetType() != ITBFieldDefinition::kFormattingRule) {
        // The old text goes with the inlines when they fail, thrown errors included.
        TBAbortableCmdSequenceContext sequence(1);
        if (!range.IsEmpty()) {
            Utils<ITBTextUtils> text;
            if (!text || !text->DeleteText(story, range.Start(), range.Length(), error)) return 1;
        }
        // The old text is gone: the inlines go in at the caret that is left, not over the
        // characters that followed it.
        Utils<ITBCustomerSpecificUtils> inlineImages;
        if (!inlineImages) throw TBError(__FILE__, __LINE__);
        PMString localError;
        const int32 result =
            inlineImages->InsertInlineImageField(story, RangeData(range.Start(), range.Start()), project, record, field,
                                                 countPlacement, error ? *error : localError);
        sequence.SetState(result);
        return result;
    }
    Utils<ITBTextMarkers> markers;
    int16 stillToCount = kTrue;
    if (!markers || !markers->InsertTag(project, record, field, story, range, countPlacement ? 1 : 0, &stillToCount,
                                        error))
        return 1;
    if (stillToCount && countPlacement && TBPreferences::IsTaggingAndTracking() && project && record) {
        IDataBase* db = story->GetUIDRef().GetDataBase();
        Utils<ITBCommands> commands;
        InterfacePtr<ICommand> count(commands && db ? commands->QueryTBIncrementPlacedCountCmd(
                                                          UIDRef(db, db->GetRootUID()), project, record, field, nullptr)
                                                    : nullptr);
        if (!count) return 1;
        return CmdUtils::ProcessCommand(count);
    }
    if (!project) return 0;
    InterfacePtr<ITBProjectUtils> utilities(project, IID_ITBPROJECTUTILS);
    if (!utilities) return 1;
    utilities->RedrawDSVs(1);
    return 0;
}

bool16 TBTagUtils::InsertContentForField(ITBProject* project, ITBRecord* record, ITBField* field, ITextModel* story,
                                         int32 position, int32 length)
{
    if (!story) return kFalse;
    // Rolled back unless set to success: a failed or empty placement leaves nothing behind.
    TBAbortableCmdSequenceContext sequence(1);
    if (!TBTextUtils::InsertText(story, PMString(WideString(std::u16string(1, kZeroWidthNoBreakSpace))), position))
        return kFalse;
    InDesign::TextRange range(story, position + 1, length);
    InterfacePtr<ITBTagBoundsAttrData> marker(
        static_cast<ITBTagBoundsAttrData*>(CreateObject(kTBTagBoundsAttrBoss, IID_ITBTAGBOUNDSATTRDATA)));
    bool16 changed = kFalse;
    bool16 removeMarkers = kFalse;
    DocumentRuns()->PopulateFieldContent(range, project, record, field, marker.get(), kFalse, changed, nullptr,
                                         removeMarkers, nullptr);
    if (!changed) return kFalse;
    Utils<ITBTextUtils> text;
    if (!text || !text->DeleteText(story, position, 1, nullptr)) return kFalse;
    sequence.SetState(kSuccess);
    return kTrue;
}

bool16 TBTagUtils::ProcessSingleTextTag(ITextModel* story, int32 start, int32 length)
{
    InterfacePtr<ITBTagBoundsAttrData> marker(TBTextUtils::QueryBoundsData(story, start));
    if (!marker) return kFalse;
    TagProcessors()->NewDocumentUpdater(nullptr)->ProcessTag(story, start, length, marker, nullptr, kTrue);
    return kTrue;
}

bool16 TBTagUtils::ProcessSingleFrameTag(const UIDRef& item)
{
    InterfacePtr<ITBPageItemData> data(item, IID_ITBPAGEITEMDATA);
    if (!data) return kFalse;
    TagProcessors()->NewDocumentUpdater(nullptr)->ProcessAdornedFrame(item, data);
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
