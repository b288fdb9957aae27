// Rules placed into text: staged and populated on a scratch spread, then anchored inline or
// their text copied into the story, as the staged item's pagination attributes ask.

#include "TBFormattingRulesMgr.h"

#include "ITBClassFactory.h"
#include "ITBCommands.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBPaginationPageItemAttributes.h"
#include "ITBPaginationUtils.h"
#include "ITBProductGroupWrapper.h"
#include "ITBRecord.h"
#include "ITBRecordMarkerFacade.h"
#include "ITBRecordSetsPersistData.h"
#include "ITBRuleData.h"
#include "ITBRuleSetFacade.h"
#include "ITBTagUtils.h"
#include "ITBTextUtils.h"
#include "TBError.h"
#include "TBPlaceCountSuspension.h"
#include "TBRecordMarkerTextCommandPreProcessDisabler.h"
#include "TBRefCountedPtr.h"
#include "TBScratchSpreadProvider.h"
#include "TBTemporaryTextModel.h"

#include "base/RangeData.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/IAbortableCmdSeq.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IMultiColumnTextFrame.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"
#include "layout/IDocument.h"

#include <algorithm>
#include <memory>

namespace {

PMString Plain(const char* text) { return PMString(text, PMString::kDontTranslateDuringCall); }

// The field definition's type for the length of a scope, put back whatever happens.
class FieldTypeKeeper {
public:
    FieldTypeKeeper(ITBFieldDefinition* definition, bool16 asText)
        : fDefinition(asText ? definition : nullptr),
          fType(definition ? definition->GetType() : ITBFieldDefinition::kNoType)
    {
        if (fDefinition) fDefinition->SetType(ITBFieldDefinition::kAlpha);
    }
    ~FieldTypeKeeper()
    {
        if (fDefinition) fDefinition->SetType(fType);
    }
    FieldTypeKeeper(const FieldTypeKeeper&) = delete;
    FieldTypeKeeper& operator=(const FieldTypeKeeper&) = delete;

private:
    ITBFieldDefinition* fDefinition;
    ITBFieldDefinition::eFieldType fType;
};

int32 StoryLength(ITextModel* story) { return story ? story->TotalLength() : 0; }

// The paragraph around `at` (as the text utilities' FindSurroundingParagraph bounds it)
// when it holds record markers alone. It is looked for from `at` outwards and given up at
// the first character that is no marker: a story of products placed one after the other
// may be one paragraph of all of them.
bool FindMarkerParagraph(ITextModel* story, int32 at, RangeData& paragraph)
{
    Utils<ITBRecordMarkerFacade> markers;
    if (!story || !markers) return false;
    int32 threadStart = 0;
    const int32 span = story->GetStoryThreadSpan(at, &threadStart) - 1;
    if (span < 0) return false;
    int32 end = threadStart + span;
    for (int32 i = at; i < threadStart + span; ++i) {
        if (story->GetChar(i) == u'\r') {
            end = i;
            break;
        }
        if (!markers->IsRecordMarker(story, i)) return false;
    }
    int32 start = threadStart;
    for (int32 i = at - 1; i >= threadStart; --i) {
        if (story->GetChar(i) == u'\r') {
            start = i + 1;
            break;
        }
        if (!markers->IsRecordMarker(story, i)) return false;
    }
    if (end <= start) return false;
    paragraph = RangeData(start, end);
    return true;
}

// A rule made from a selection has never been told how it goes into text: a text frame gives
// its text, as a story's copy of the frame is expected to read, and any other item stands
// inline, so that placing it never leaves the records' markers alone in the story.
PMString ModeOfInsertion(const UIDRef& item, const PMString& mode)
{
    if (!mode.IsEmpty()) return mode;
    InterfacePtr<IGraphicFrameData> frame(item, IID_IGRAPHICFRAMEDATA);
    const bool text = frame && frame->GetTextContentUID().IsValid();
    return PMString(text ? ITBPaginationPageItemAttributes::kPaginateAsContents
                         : ITBPaginationPageItemAttributes::kPaginateAsInline);
}

}  // namespace

ErrorCode TBFormattingRulesMgr::CreateNewPopulatedRule(TBScratchSpreadProvider& provider, const PMString& ruleName,
                                                       ITBProductGroupWrapper* wrapper, PMString& error,
                                                       UIDRef& placed)
{
    IAbortableCmdSeq* sequence = CmdUtils::BeginAbortableCmdSeq();
    if (!sequence) return kFailure;
    try {
        const UID spread = provider.GetScratchSpreadUID();
        if (spread == kInvalidUID) throw TBError(1, Plain("Failed to determine target spread for formatting rule"));
        UIDRef item;
        PMString message;
        const ErrorCode result = ProcessPlaceRuleInDocumentCmd(ruleName, provider.GetScratchSpreadUIDRef(), nullptr,
                                                               PMRect::kCenter, &item, &message, kTrue, kFalse);
        if (result != kSuccess) throw TBError(result, message, kTrue);
        InterfacePtr<ITBRuleData> rule(QueryRuleByName(ruleName, nullptr, nullptr));
        if (!rule) throw TBError(__FILE__, __LINE__);
        if (item != UIDRef::gNull && ProcessSetRulePersistDataCmd(item, rule) != kSuccess)
            throw TBError(__FILE__, __LINE__);
        if (wrapper && item != UIDRef::gNull) {
            AssignWrapperToRule(item, wrapper);
            InterfacePtr<ITBRecordSetsPersistData> sets(item, IID_ITBRECORDSETSPERSISTDATA);
            if (!sets) throw TBError(__FILE__, __LINE__);
            UIDList results(item.GetDataBase());
            // Records rebuilt from the stored sets, as a later update rebuilds them.
            const ErrorCode populated = PopulateVirginFormattingRuleWithData(
                item, results, rule, message, sets->HasRecordSetsData() ? nullptr : wrapper);
            if (populated != kSuccess) throw TBError(populated, message, kTrue);
            item = results.Length() == 1 ? results.GetRef(0) : UIDRef::gNull;
        }
        placed = item;
        CmdUtils::EndCommandSequence(sequence);
        return kSuccess;
    } catch (const TBError& failure) {
        CmdUtils::AbortCommandSequence(sequence);
        error = failure.GetErrorText();
        return failure.GetErrorCode() ? failure.GetErrorCode() : kFailure;
    } catch (...) {
        CmdUtils::AbortCommandSequence(sequence);
        return kFailure;
    }
}

UIDRef TBFormattingRulesMgr::StageRule(TBScratchSpreadProvider& provider, const PMString& ruleName,
                                       ITBProductGroupWrapper* wrapper)
{
    PMString error;
    UIDRef item;
    if (const ErrorCode staged = CreateNewPopulatedRule(provider, ruleName, wrapper, error, item); staged != kSuccess)
        throw TBError(staged, error);
    return item;
}

ErrorCode TBFormattingRulesMgr::InsertFormattingRuleIntoText_ObeyingPaginationRules(
    const PMString& ruleName, ITBProductGroupWrapper* wrapper, ITextModel* story, int32 at, int32* inserted,
    bool16 removeFieldMarkers, UIDRef* anchored)
{
    if (anchored) *anchored = UIDRef::gNull;
    try {
        if (!story) throw TBError(__FILE__, __LINE__);
        TBScratchSpreadProvider provider(::GetDataBase(story), kTrue);
        const UIDRef item = StageRule(provider, ruleName, wrapper);
        if (item == UIDRef::gNull) return kSuccess;
        InterfacePtr<ITBPaginationPageItemAttributes> attributes(item, IID_ITBPAGINATIONPAGEITEMATTRIBUTES);
        if (!attributes) throw TBError(__FILE__, __LINE__);
        const int32 before = StoryLength(story);
        const PMString mode = ModeOfInsertion(item, attributes->GetIndexedAttribute(ITBPaginationPageItemAttributes::kPaginateAs));
        if (removeFieldMarkers) {
            Utils<ITBTagUtils> tags;
            if (tags) tags->DoRemoveFieldMarkers(item, kFalse);
        }
        Utils<ITBPaginationUtils> pagination;
        if (const int32 preparation = pagination ? pagination->GetPreparationValue(attributes) : 0; preparation != 0) {
            int32 shift = 0;
            if (const int32 failed = pagination->PrepareStory(preparation, story, at, shift); failed != 0)
                throw TBError(failed);
            at += shift;
        }
        if (mode == PMString(ITBPaginationPageItemAttributes::kPaginateAsInline)) {
            const bool16 returnAfter =
                attributes->GetIndexedAttribute(ITBPaginationPageItemAttributes::kReturnAfterInline) ==
                        PMString(ITBPaginationPageItemAttributes::kReturnAfterInlineYes)
                    ? kTrue
                    : kFalse;
            const PMString style =
                attributes->GetIndexedAttribute(ITBPaginationPageItemAttributes::kInlineParagraphStyle);
            attributes.reset();
            if (const ErrorCode result = AnchorFormattingRule(item, story, at, returnAfter); result != kSuccess)
                throw TBError(result);
            if (!style.IsEmpty()) {
                Utils<ITBTextUtils> text;
                const ErrorCode styled = text ? text->ApplyParagraphStyle(story, at, WideString(style), kTrue, kFalse, kTrue)
                                              : kFailure;
                if (styled == kTBStyleNotFoundErr) throw TBError(kTBStyleNotFoundErr, style);
                if (styled != kSuccess) throw TBError(styled);
            }
            if (anchored) *anchored = item;
        } else if (mode == PMString(ITBPaginationPageItemAttributes::kPaginateAsContents)) {
            attributes.reset();
            RangeData paragraph(at, at);
            const bool markers = FindMarkerParagraph(story, at, paragraph);
            std::unique_ptr<TBTemporaryTextModel> saved;
            if (markers) {
                TBRecordMarkerTextCommandPreProcessDisabler disabler;
                saved = std::make_unique<TBTemporaryTextModel>(::GetDataBase(story));
                saved->CopyInto(story, paragraph.Start(), paragraph.Length());
                InterfacePtr<ITextModelCmds> edits(story, IID_ITEXTMODELCMDS);
                InterfacePtr<ICommand> remove(edits ? edits->DeleteCmd(paragraph.Start(), paragraph.Length()) : nullptr);
                if (remove && CmdUtils::ProcessCommand(remove) != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
                if (at >= paragraph.End())
                    at -= paragraph.Length();
                else if (at >= paragraph.Start())
                    at = paragraph.Start();
            }
            const TBError copied = CopyRuleContentIntoTextFlow(item, story, at, nullptr);
            if (copied.GetErrorCode() != 0) throw copied;
            if (saved) {
                TBRecordMarkerTextCommandPreProcessDisabler disabler;
                saved->CopyOut(story, at);
            }
        }
        if (inserted) *inserted = StoryLength(story) - before;
        return kSuccess;
    } catch (const TBError&) {
        throw;
    } catch (...) {
        return kSuccess;
    }
}

ErrorCode TBFormattingRulesMgr::InsertFormattingRuleContentIntoText(const PMString& ruleName, const UIDRef&,
                                                                    ITextModel* story, int32 at, int32* inserted)
{
    try {
        if (!story) throw TBError(__FILE__, __LINE__);
        TBScratchSpreadProvider provider(::GetDataBase(story), kTrue);
        const UIDRef item = StageRule(provider, ruleName, nullptr);
        if (item == UIDRef::gNull) return kSuccess;
        if (!InterfacePtr<ITBPaginationPageItemAttributes>(item, IID_ITBPAGINATIONPAGEITEMATTRIBUTES))
            throw TBError(__FILE__, __LINE__);
        const int32 before = StoryLength(story);
        const TBError copied = CopyRuleContentIntoTextFlow(item, story, at, nullptr);
        if (copied.GetErrorCode() != 0) throw copied;
        if (inserted) *inserted = StoryLength(story) - before;
        return kSuccess;
    } catch (const TBError&) {
        throw;
    } catch (...) {
        return kSuccess;
    }
}

TBError TBFormattingRulesMgr::CopyRuleContentIntoTextFlow(const UIDRef& item, ITextModel* story, int32 at,
                                                          int32* inserted)
{
    try {
        const int32 before = StoryLength(story);
        InterfacePtr<IGraphicFrameData> frame(item, IID_IGRAPHICFRAMEDATA);
        if (!frame) throw TBError(__FILE__, __LINE__);
        InterfacePtr<IMultiColumnTextFrame> columns(item.GetDataBase(), frame->GetTextContentUID(),
                                                    IID_IMULTICOLUMNTEXTFRAME);
        if (!columns) throw TBError(__FILE__, __LINE__);
        InterfacePtr<ITextModel> source(item.GetDataBase(), columns->GetTextModelUID(), IID_ITEXTMODEL);
        InterfacePtr<ITextModelCmds> edits(story, IID_ITEXTMODELCMDS);
        if (!source || !edits) throw TBError(__FILE__, __LINE__);
        // The content moves: its fields were counted when the rule was placed for it, and
        // neither arriving in the story nor leaving with the staged item counts again.
        const TBPlaceCountSuspension moving(0);
        try {
            TBTemporaryTextModel::CopyText(source, 0, source->TotalLength() - 1, story, at);
        } catch (const TBError&) {
            ErrorUtils::PMSetGlobalErrorCode(kSuccess);
            throw TBError(1);
        }
        Utils<ITBCommands> commands;
        InterfacePtr<ICommand> remove(commands ? commands->QueryDeleteCmd(UIDList(item)) : nullptr);
        if (!remove) throw TBError(__FILE__, __LINE__);
        if (commands->ProcessCommand(remove) != kSuccess) {
            ErrorUtils::PMSetGlobalErrorCode(kSuccess);
            throw TBError(1);
        }
        if (inserted) *inserted = StoryLength(story) - before;
        return TBError(0);
    } catch (const TBError& failure) {
        return failure;
    }
}

ErrorCode TBFormattingRulesMgr::InsertRule(ITBFieldDefinition* definition, ITBProject* project, ITBRecord* record,
                                           const PMString& ruleName, ITextModel* story, int32 position,
                                           int32& inserted, int16, int16 removeFieldMarkers, PMString& error,
                                           int16 treatFieldAsText)
{
    try {
        FieldTypeKeeper keeper(definition, treatFieldAsText);
        inserted = 0;
        InterfacePtr<ITBRuleData> rule(QueryRuleByName(ruleName, nullptr, nullptr));
        if (!rule) throw TBError(kFailure, FormattingRuleNotFoundError(WideString(ruleName)));
        InterfacePtr<ITBRuleSetFacade> facade(story, IID_ITBRULESETFACADE);
        IDataBase* db = story ? ::GetDataBase(story) : nullptr;
        Utils<ITBClassFactory> factory;
        if (!facade || !db || !record || !factory) return kFailure;
        // New wrappers come without a reference: the first owner takes one.
        TBRefCountedPtr<ITBProductGroupWrapper> group(factory->NewTopLevelGroupWrapper(project), kTrue);
        TBRefCountedPtr<ITBProductGroupWrapper> product(factory->NewProductWrapper(project, record, 0), kTrue);
        if (!group || !product) return kFailure;
        group->Append(product.get());
        product->SetSelected(kTrue);
        K2Vector<int32> columns;
        for (int32 i = 0; i < record->GetNumberOfFields(); ++i) {
            ITBField* field = record->GetFieldByIndex(static_cast<int16>(i));
            if (field && definition && field->GetFieldDefinition() == definition) {
                columns.push_back(i);
                break;
            }
        }
        product->SetSelectedColumns(columns);
        return facade->InsertFormattingRuleIntoTextRange(rule, WideString(ruleName), group.get(),
                                                         UIDRef(db, db->GetRootUID()), story,
                                                         RangeData(position, position), &inserted,
                                                         removeFieldMarkers, &error);
    } catch (const TBError& failure) {
        error = failure.GetErrorText();
        return failure.GetErrorCode();
    } catch (...) {
        return kFailure;
    }
}
