// The per-frame operations of the walk: whether a frame shows anything, placed formatting
// rules inside a template, and the population of one frame's story, tagged frame or form field.

#include "TBProductStyle.h"

#include "ITBFormattingRulesMgr.h"
#include "ITBPageItemData.h"
#include "ITBProductGroupWrapper.h"
#include "ITBRuleData.h"
#include "ITBRuleFacade.h"
#include "ITBRulePersistData.h"
#include "TBConditionalTextProcessor.h"
#include "TBError.h"
#include "TBPopulateFieldSpecProcessor.h"
#include "TBRecordSets.h"

#include "base/UnicodeClass.h"
#include "base/UnicodeUtils.h"
#include "commands/ErrorUtils.h"
#include "database/IDataBase.h"
#include "layout/IFormField.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IHierarchy.h"
#include "layout/IMultiColumnTextFrame.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "text/IItemStrand.h"
#include "text/ITextModel.h"

#include <algorithm>
#include <memory>

// Answers whether the frame shows nothing. An item without graphic frame data counts as not empty.
// A text frame is judged by its characters: white space and ignored characters alone leave it
// empty, while one visible character or one anchored object ends the search with kFalse. Text
// content whose story can't be reached counts as empty. A frame without text is empty when it has
// no children, since placed content hangs below it in the hierarchy.
bool16 TBProductStyle::IsSplineEmpty(IHierarchy* frame) const
{
    InterfacePtr<IGraphicFrameData> data(frame, IID_IGRAPHICFRAMEDATA);
    if (!data) return kFalse;
    if (data->GetTextContentUID().IsValid()) {
        InterfacePtr<IMultiColumnTextFrame> text(::GetDataBase(frame), data->GetTextContentUID(),
                                                 IID_IMULTICOLUMNTEXTFRAME);
        InterfacePtr<ITextModel> story(text ? text->GetTextModelRef() : UIDRef(), IID_ITEXTMODEL);
        if (!story) return kTrue;
        // The whole story counts, also what shows in its other frames.
        const WideString all = story->GetText(0, story->TotalLength());
        const std::u16string& units = all.Units();
        for (size_t i = 0; i < units.size();) {
            size_t step = 1;
            const UTF32TextChar c = UnicodeUtils::CodePointAt(units, i, &step);
            if (c == kTextChar_ObjectReplacement) return kFalse;
            // IsWhiteSpace takes a single textchar, so a code point above 0xFFFF must not reach
            // it: cut to 16 bits, U+10020 would become 0x0020 and pass for a space.
            const bool white = c < 0x10000 && UnicodeUtils::IsWhiteSpace(static_cast<textchar>(c));
            if (!white && !UnicodeClass::IsIgnoredCharacter(c)) return kFalse;
            // A surrogate pair takes two units. The lower bound of 1 keeps the loop moving even if
            // no step was reported.
            i += std::max<size_t>(step, 1);
        }
        return kTrue;
    }
    return frame->GetChildCount() == 0 ? kTrue : kFalse;
}

// An item may carry the rule data without a rule; only a stored name makes it a rule box.
bool16 TBProductStyle::IsRuleBox(IHierarchy* item) const
{
    InterfacePtr<ITBRulePersistData> rule(item, IID_ITBRULEPERSISTDATA);
    return rule && rule->GetRuleName().Length() > 0 ? kTrue : kFalse;
}

// Hands the wrapper's view and record sets to the rule box. The two record set objects belong to
// this method and are deleted when it ends, so both commands run while they are alive. A null
// wrapper leaves all three null and ends in the throw below.
void TBProductStyle::StoreRecordSetData(IHierarchy* item, ITBProductGroupWrapper* wrapper) const
{
    InterfacePtr<ITBRuleFacade> facade(item, IID_ITBRULEFACADE);
    ITBDSV* view = wrapper ? wrapper->GetDSV() : nullptr;
    std::unique_ptr<TBRecordSets> sets(wrapper ? wrapper->GetRecordSetsForSelection() : nullptr);
    std::unique_ptr<TBRecordSet> set(wrapper ? wrapper->GetRecordSet() : nullptr);
    if (!facade || !view || !sets || !set) throw TBError(__FILE__, __LINE__);
    // A rule box that silently lost its records would show the template's instead: say so.
    if (const ErrorCode e = facade->ProcessSetDSVDataCmd(view); e != kSuccess) {
        // The error travels on as an exception; a global error code left standing would get in the
        // way of the commands that follow.
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        throw TBError(e);
    }
    if (const ErrorCode e = facade->ProcessSetRecordSetsDataCmd(*sets, set.get()); e != kSuccess) {
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        throw TBError(e);
    }
}

// Gives the target the rule placed on the source, as far as that can be done: every path answers
// kTrue, and failed commands only have their error code cleared. The rule is looked up by name in
// the target's own database, so nothing is transferred when that document has no rule of this
// name.
bool16 TBProductStyle::TransferFormattingRule(IHierarchy* source, IHierarchy* target)
{
    InterfacePtr<ITBRulePersistData> rule(source, IID_ITBRULEPERSISTDATA);
    if (!rule || rule->GetRuleName().Length() == 0) return kTrue;
    IDataBase* db = ::GetDataBase(target);
    InterfacePtr<ITBFormattingRulesMgr> rules(db, db->GetRootUID(), IID_ITBFORMATTINGRULESMGR);
    if (!rules) return kTrue;
    InterfacePtr<ITBRuleData> data(rules->QueryRuleByName(PMString(rule->GetRuleName()), nullptr, nullptr));
    if (!data) return kTrue;
    if (rules->ProcessSetRulePersistDataCmd(::GetUIDRef(target), data) != kSuccess)
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    InterfacePtr<ITBRuleFacade> facade(source, IID_ITBRULEFACADE);
    if (facade && facade->_ProcessOrScheduleCopyRulePIData(::GetUIDRef(target), kTrue) != kSuccess)
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return kTrue;
}

void TBProductStyle::ProcessMultiColItemBoss(const UIDRef& textItem, ITBProductGroupWrapper* wrapper)
{
    InterfacePtr<IMultiColumnTextFrame> text(textItem, IID_IMULTICOLUMNTEXTFRAME);
    InterfacePtr<ITextModel> story(text ? text->GetTextModelRef() : UIDRef(), IID_ITEXTMODEL);
    if (!story) throw TBError(__FILE__, __LINE__);
    // Threaded frames share one story, so the second frame of a thread returns here and the text
    // is not populated twice. The story is noted before it is filled, which also stops a visit
    // that comes back to it during the filling.
    const UID storyUID = text->GetTextModelUID();
    if (std::find(fPopulatedStories.begin(), fPopulatedStories.end(), storyUID) != fPopulatedStories.end()) return;
    fPopulatedStories.push_back(storyUID);

    TBBlankLinesConditionalTextProcessor blankLines;
    // The last character of the story stays out of the range. The length is read again after each
    // step because populating changes it: a story of 40 characters gives 39 here, and 94 below
    // once it has grown to 95.
    int32 end = story->TotalLength() - 1;
    blankLines.RestoreInvisible(story, 0, end);
    ProcessTextRange(story, 0, story->TotalLength() - 1, wrapper, nullptr, kTrue);
    end = story->TotalLength() - 1;
    blankLines.ApplyInvisible(story, 0, end);
}

// The tag sits on the frame itself, so there is no text range to walk. The wrapper goes on as it
// came, whereas ProcessFormField insists on a record.
void TBProductStyle::ProcessGraphicFrame(IHierarchy* frame, ITBPageItemData* tagData, ITBProductGroupWrapper* wrapper)
{
    TBPopulateFieldSpecProcessor processor(wrapper, 1);
    processor.ProcessAdornedFrame(::GetUIDRef(frame), tagData);
}

void TBProductStyle::ProcessFormField(IHierarchy* frame, IFormField* field, ITBProductGroupWrapper* wrapper)
{
    // A form field is filled from the first record alone; a null wrapper or one without records is
    // an error here.
    ITBProductGroupWrapper* record = wrapper ? wrapper->GetFirstRecordWrapper() : nullptr;
    if (!record) throw TBError(__FILE__, __LINE__);
    TBPopulateFieldSpecProcessor processor(record, 1);
    processor.ProcessFormField(::GetUIDRef(frame), field);
}
