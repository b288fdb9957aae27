// The rule-set facade's services on one placed record range: the wrapper tree of its
// records rebuilt from the view state the story keeps, and debug notes describing ranges.

#include "TBRecordRangeWrappers.h"
#include "TBRuleSetFacade.h"

#include "ITBCommands.h"
#include "ITBDSV.h"
#include "ITBDSVRecordSet.h"
#include "ITBDebugUtils.h"
#include "ITBProductGroupWrapper.h"
#include "ITBRecordMarkerAttrData.h"
#include "ITBRecordMarkerFacade.h"
#include "ITBRecordSetsPersistData.h"
#include "ITBUtils.h"
#include "TBError.h"
#include "TBRecordSet.h"
#include "TBRecordSets.h"

#include "base/RangeData.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "text/INoteData.h"
#include "text/INoteUtils.h"
#include "text/ITextModel.h"
#include "user/CAlert.h"

#include <string>

namespace {

// Failures of these services reach the user: in the debug log when it is on, and in an
// alert unless the user cancelled.
void ShowRangeFailure(const char* operation, const TBError& failure)
{
    const PMString text =
        failure.GetErrorText().IsEmpty() ? TBError(failure.GetErrorCode()).GetErrorText() : failure.GetErrorText();
    Utils<ITBDebugUtils> debug;
    if (debug && debug->IsLogging())
        debug->SuperLog(ITBDebugUtils::kLogError, "TBRuleSetFacade::%s Catch! Error:%s\n", operation,
                        text.GetUTF8String().c_str());
    if (failure.GetErrorCode() != kCancel) CAlert::ErrorAlert(text);
}

// The record sets and pagination level kept by the record start marker at `start`; a
// character that is no such marker is an internal error.
struct StoredRecords {
    InterfacePtr<ITBRecordMarkerAttrData> fMarker;
    InterfacePtr<ITBRecordSetsPersistData> fData;
    const TBRecordSets* fRecordSets = nullptr;
    const TBRecordSet* fLevel = nullptr;
};

StoredRecords ReadStoredRecords(ITextModel* text, int32 start)
{
    Utils<ITBRecordMarkerFacade> markers;
    if (!text || !markers) throw TBError(__FILE__, __LINE__);
    StoredRecords stored;
    stored.fMarker = InterfacePtr<ITBRecordMarkerAttrData>(markers->QueryRecordMarkerDataAt(text, start));
    stored.fData = InterfacePtr<ITBRecordSetsPersistData>(stored.fMarker, IID_ITBRECORDSETSPERSISTDATA);
    if (!stored.fData) throw TBError(__FILE__, __LINE__);
    const ITBRecordSetsPersistData* data = stored.fData.get();
    stored.fRecordSets = data->GetRecordSetsData();
    stored.fLevel = data->GetPaginationLevel();
    if (!stored.fRecordSets || !stored.fLevel) throw TBError(__FILE__, __LINE__);
    return stored;
}

PMString NoteLiteral(const std::string& text)
{
    return PMString(text.c_str(), PMString::kDontTranslateDuringCall);
}

}  // namespace

PMString TBRecordRangeWrappers::DebugNoteText(int32 start, int32 length, const TBRecordSets& recordSets,
                                              const TBRecordSet& paginationLevel, const PMString& viewName)
{
    PMString text = NoteLiteral("Text Index: " + std::to_string(start) + ", Length: " + std::to_string(length) +
                                "  Record set data:\n");
    text.Append(recordSets.ToString());
    text.Append(NoteLiteral("\n\nPaginated Level:\n"));
    text.Append(paginationLevel.ToString());
    text.Append(NoteLiteral("\r\nPanel Name:'"));
    text.Append(viewName);
    text.Append(NoteLiteral("'\r\n"));
    text.SetTranslatable(kFalse);
    return text;
}

ITBProductGroupWrapper* TBRuleSetFacade::QueryWrapperForRange(const RangeData& range, ITBProductGroupWrapper** node)
{
    try {
        Utils<ITBUtils> utils;
        if (!utils) throw TBError(__FILE__, __LINE__);
        TBError failure(kSuccess);
        InterfacePtr<ITBDSV> view(utils->QueryNonPersistentDSV(::GetUIDRef(this), failure, nullptr));
        if (!view) throw failure.GetErrorCode() != kSuccess ? failure : TBError(__FILE__, __LINE__);
        InterfacePtr<ITextModel> text(this, IID_ITEXTMODEL);
        const StoredRecords stored = ReadStoredRecords(text, range.Start());
        InterfacePtr<ITBDSVRecordSet> records(view, IID_ITBDSVRECORDSET);
        if (!records) throw TBError(__FILE__, __LINE__);
        records->SetRecordSets(stored.fRecordSets);
        records->Populate(kTrue);
        ITBProductGroupWrapper* root = records->QueryTopLevelWrapper();
        ITBProductGroupWrapper* found = root ? root->QueryWrapperForRecordSet(*stored.fLevel) : nullptr;
        if (node)
            *node = found;
        else if (found)
            found->Release();
        return root;
    } catch (const TBError& failure) {
        ShowRangeFailure("QueryWrapperForRange", failure);
        return nullptr;
    }
}

void TBRuleSetFacade::CreateDebugNotes()
{
    try {
        InterfacePtr<ITextModel> text(this, IID_ITEXTMODEL);
        Utils<INoteUtils> notes;
        Utils<ITBRecordMarkerFacade> markers;
        if (!text || !notes || !markers) throw TBError(__FILE__, __LINE__);
        notes->ProcessStoryNotes(text);
        K2Vector<RangeData> ranges;
        if (markers->GetRecordMarkersInRange(text, 0, text->TotalLength(), ranges, kFalse) != kSuccess) return;
        // From the last range to the first: a note's anchor moves only text already noted.
        for (int32 i = ranges.Length() - 1; i >= 0; --i) CreateDebugNote(ranges[i].Start(), ranges[i].Length());
    } catch (const TBError& failure) {
        ShowRangeFailure("CreateDebugNotes", failure);
    }
}

void TBRuleSetFacade::CreateDebugNote(int32 start, int32 length)
{
    try {
        InterfacePtr<ITextModel> text(this, IID_ITEXTMODEL);
        const StoredRecords stored = ReadStoredRecords(text, start);
        PMString viewName;
        // The note is written without a view as well; it then names none.
        if (CreatePopulatedDSV(start, length, &viewName) != kSuccess) viewName.clear();
        const PMString noteText =
            TBRecordRangeWrappers::DebugNoteText(start, length, *stored.fRecordSets, *stored.fLevel, viewName);

        Utils<ITBCommands> commands;
        Utils<INoteUtils> notes;
        if (!commands || !notes) throw TBError(__FILE__, __LINE__);
        InterfacePtr<ICommand> create(commands->QueryCreateNoteCmd(text, start, kTrue));
        // The note takes its text as it is made: the host's notes keep their text themselves.
        if (InterfacePtr<INoteData> content(create, IID_INOTEDATA); content) content->SetText(WideString(noteText));
        if (create && CmdUtils::ProcessCommand(create) != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        if (notes->GetNoteAt(text, start) == kInvalidUID) throw TBError(__FILE__, __LINE__);
    } catch (const TBError& failure) {
        ShowRangeFailure("CreateDebugNote", failure);
    }
}
