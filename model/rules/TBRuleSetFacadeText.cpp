// The rule-set facade's ways of putting one rule into text: a snippet rule over a range of
// its own story, a named rule over a range of any story (for the rules manager and for
// scripts), and a script rule run into text.

#include "TBRuleSetFacade.h"

#include "ITBCommands.h"
#include "ITBFormattingRulesMgr.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProductGroupWrapperUtils.h"
#include "ITBRecordList.h"
#include "ITBRuleData.h"
#include "ITBScriptingModuleUtils.h"
#include "ITBTagUtils.h"
#include "TBAbortableCmdSequenceContext.h"
#include "TBError.h"
#include "TBID.h"
#include "TBPlaceCountSuspension.h"
#include "TBRefCountedPtr.h"

#include "base/RangeData.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "scripting/ScriptData.h"
#include "text/ITextModel.h"

#include <optional>

namespace {

constexpr textchar kRuleTemporaryReturn = 0x000D;

int32 ThreadSpanAt(ITextModel* text, int32 index)
{
    int32 threadStart = 0;
    return text ? text->GetStoryThreadSpan(index, &threadStart) : 0;
}

PMString RuleTextMessage(const char* text)
{
    PMString message(text, PMString::kDontTranslateDuringCall);
    message.SetTranslatable(kFalse);
    return message;
}

// A failed edit is the caller's answer, not an error the host should still report.
ErrorCode ProcessRuleTextEdit(ITBCommands* commands, ICommand* made)
{
    InterfacePtr<ICommand> command(made);
    if (!command) return kFailure;
    const ErrorCode result = commands->ProcessCommand(command);
    if (result != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return result;
}

// Replaces `range` of `text` with the named rule. A return goes in first, so that the rule
// lands in a paragraph of its own and the text after it keeps its paragraph, and goes again
// once the rule is in. Throws the first failing step's code.
int32 PlaceRuleOverRange(ITBFormattingRulesMgr* rules, const WideString& ruleName, ITBProductGroupWrapper* wrapper,
                         ITextModel* text, const RangeData& range, bool16 removeMarkers)
{
    Utils<ITBCommands> commands;
    if (!commands) throw TBError(__FILE__, __LINE__);
    const int32 start = range.Start();
    auto* boundary = new WideString;
    boundary->Append(kRuleTemporaryReturn);
    if (const ErrorCode result =
            ProcessRuleTextEdit(commands.get(), commands->QueryInsertTextCmd(text, start, boundary));
        result != kSuccess)
        throw TBError(result);
    if (!range.IsEmpty()) {
        if (const ErrorCode result = TBRuleSetFacade::DeletePlacedText(text, start + 1, range.Length());
            result != kSuccess)
            throw TBError(result);
    }
    int32 inserted = 0;
    if (const ErrorCode result = rules->InsertFormattingRuleIntoText_ObeyingPaginationRules(
            PMString(ruleName), wrapper, text, start, &inserted, removeMarkers, nullptr);
        result != kSuccess)
        throw TBError(result);
    // Only the return put in above may go: anything else there is the user's text.
    if (inserted < 0 || text->GetChar(start + inserted) != kRuleTemporaryReturn) throw TBError(__FILE__, __LINE__);
    if (const ErrorCode result =
            ProcessRuleTextEdit(commands.get(), commands->QueryDeleteTextCmd(text, start + inserted, 1));
        result != kSuccess)
        throw TBError(result);
    return inserted;
}

InterfacePtr<ITBFormattingRulesMgr> RulesManagerOf(const UIDRef& document)
{
    return InterfacePtr<ITBFormattingRulesMgr>(document, IID_ITBFORMATTINGRULESMGR);
}

}  // namespace

bool16 TBRuleSetFacade::InsertRuleIntoText(ITBRuleData* rule, ITBProductGroupWrapper* wrapper, int32& position,
                                           int32& length, PMString& errorText)
{
    try {
        if (!rule) throw TBError(__FILE__, __LINE__);
        // Function rules name the rule to place and are resolved by the caller first.
        if (!rule->IsSnippet()) return kFalse;
        InterfacePtr<ITextModel> text(this, IID_ITEXTMODEL);
        IDataBase* db = ::GetDataBase(this);
        if (!text || !db) throw TBError(__FILE__, __LINE__);
        InterfacePtr<ITBFormattingRulesMgr> rules(RulesManagerOf(UIDRef(db, db->GetRootUID())));
        if (!rules) throw TBError(__FILE__, __LINE__);
        // The old text goes only together with the rule arriving: a rule that cannot be placed
        // gives it back.
        TBAbortableCmdSequenceContext sequence(kFailure);
        const int32 before = ThreadSpanAt(text, position);
        if (length > 0 && TBRuleSetFacade::DeletePlacedText(text, position, length) != kSuccess)
            throw TBError(kFailure, RuleTextMessage("Failed to delete text"), kTrue);
        int32 inserted = 0;
        if (const ErrorCode placed = rules->InsertFormattingRuleIntoText_ObeyingPaginationRules(
                PMString(rule->GetName()), wrapper, text, position, &inserted, kFalse, nullptr);
            placed != kSuccess)
            throw TBError(placed);
        const int32 after = ThreadSpanAt(text, position);
        length += after - before;
        sequence.SetState(kSuccess);
        return kTrue;
    } catch (const TBError& failure) {
        errorText = failure.GetErrorText();
        return kFalse;
    }
}

ErrorCode TBRuleSetFacade::InsertFormattingRuleIntoTextRange(ITBRuleData*, const WideString& ruleName,
                                                             ITBProductGroupWrapper* wrapper, const UIDRef& document,
                                                             ITextModel* text, const RangeData& range,
                                                             int32* insertedLength, bool16 removeMarkers,
                                                             PMString* errorText)
{
    if (insertedLength) *insertedLength = 0;
    // Asked before anything changes: without a rules manager there is nothing to place.
    InterfacePtr<ITBFormattingRulesMgr> rules(RulesManagerOf(document));
    if (!rules || !text) return kFailure;
    try {
        // What a failure half did goes again, the temporary return and the deletion included.
        TBAbortableCmdSequenceContext sequence(kFailure);
        const int32 inserted = PlaceRuleOverRange(rules, ruleName, wrapper, text, range, removeMarkers);
        sequence.SetState(kSuccess);
        if (insertedLength) *insertedLength = inserted;
        return kSuccess;
    } catch (const TBError& failure) {
        if (errorText) *errorText = failure.GetErrorText();
        return failure.GetErrorCode() != kSuccess ? failure.GetErrorCode() : kFailure;
    }
}

ErrorCode TBRuleSetFacade::Lua_InsertFormattingRule(const WideString& ruleName, ITBProductGroupWrapper* wrapper,
                                                    const UIDRef& document, ITextModel* text, const RangeData& range,
                                                    PMString& errorText)
{
    try {
        InterfacePtr<ITBFormattingRulesMgr> rules(RulesManagerOf(document));
        if (!rules || !text) throw TBError(__FILE__, __LINE__);
        InterfacePtr<ITBRuleData> rule(rules->QueryRuleByName(PMString(ruleName), nullptr, nullptr));
        if (!rule) {
            PMString message("0x53500kTBRuleStatusDoesNotExistTextKey");
            message.Translate();
            message.Append(PMString(" - ", PMString::kDontTranslateDuringCall));
            message.Append(PMString(ruleName));
            message.SetTranslatable(kFalse);
            throw TBError(kFailure, message, kTrue);
        }
        TBAbortableCmdSequenceContext sequence(kFailure);
        PlaceRuleOverRange(rules, ruleName, wrapper, text, range, kFalse);
        sequence.SetState(kSuccess);
        return kSuccess;
    } catch (const TBError& failure) {
        errorText = failure.GetErrorText();
        return failure.GetErrorCode() != kSuccess ? failure.GetErrorCode() : kFailure;
    }
}

ErrorCode TBRuleSetFacade::InsertScriptRule(ITBRuleData* rule, ITBProductGroupWrapper* wrapper, ITextModel* text,
                                            int32 position, bool16 removeMarkers, PMString& errorText)
{
    try {
        if (!rule || !text) throw TBError(__FILE__, __LINE__);
        // Text that loses its markers again is not to count as placed meanwhile.
        std::optional<TBPlaceCountSuspension> suspension;
        if (removeMarkers) suspension.emplace(0);
        ScriptData script;
        script.SetPMString(PMString(rule->GetFunction()));
        Utils<ITBProductGroupWrapperUtils> wrappers;
        if (wrapper && !wrappers) throw TBError(__FILE__, __LINE__);
        const TBRefCountedPtr<ITBRecordList> records(wrapper ? wrappers->QueryRecordList(wrapper, nullptr) : nullptr,
                                                     kFalse);
        ITBProject* project = wrapper ? wrapper->GetRootProject() : nullptr;
        if (wrapper && (!records || !project)) throw TBError(__FILE__, __LINE__);
        // The runner is a companion module; without it script rules place nothing.
        Utils<ITBScriptingModuleUtils> runner;
        if (!runner) return kFailure;
        const int32 before = ThreadSpanAt(text, position);
        // The script came with the document, not from the user: it gets no system access.
        if (const ErrorCode ran =
                runner->RunScriptIntoText(script, text, position, project, records.get(), removeMarkers,
                                          ITBScriptingModuleUtils::kWithoutSystemAccess, errorText);
            ran != kSuccess)
            return ran;
        const int32 after = ThreadSpanAt(text, position);
        if (removeMarkers && after - before >= 1) {
            Utils<ITBTagUtils> tags;
            if (!tags) throw TBError(__FILE__, __LINE__);
            tags->DoRemoveFieldMarkers(text, position, after - before);
        }
        return kSuccess;
    } catch (const TBError& failure) {
        errorText = failure.GetErrorText();
        return failure.GetErrorCode() != kSuccess ? failure.GetErrorCode() : kFailure;
    }
}
