// What the cell-selection pickup does beyond the markers: removing the text around the
// value, the meta strings before and after it, and the user's cell finder script.

#include "TBCellSelectionPickup.h"

#include "ITBField.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBUtils.h"
#include "TBCustomReportAttribute.h"
#include "TBTextUtils.h"

#include "database/IDataBase.h"
#include "layout/IFrameList.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "scripting/IScript.h"
#include "scripting/IScriptTextRange.h"
#include "tables/ITableModel.h"
#include "text/ITextModel.h"
#include "user/CAlert.h"

#include <algorithm>

void TBCellSelectionPickup::DeleteCellContentAroundRange(ITableModel* table, const GridAddress& address,
                                                         const RangeData& keep) const
{
    RangeData cell;
    InterfacePtr<ITextModel> story(TBTextUtils::QueryTextModelForTableModel(table));
    if (!story || !GetCellTextRange(table, address, cell)) return;
    const int32 contentEnd = cell.End() - 1;
    // The end first, so that the start stays where it is.
    if (contentEnd - keep.End() > 0) TBTextUtils::DeleteText(story, keep.End(), contentEnd - keep.End());
    if (keep.Start() - cell.Start() > 0) TBTextUtils::DeleteText(story, cell.Start(), keep.Start() - cell.Start());
}

bool TBCellSelectionPickup::InsertPrePostString(ITableModel* table, const GridAddress& address, ITBRecord* record) const
{
    RangeData cell;
    InterfacePtr<ITextModel> story(TBTextUtils::QueryTextModelForTableModel(table));
    if (!story || !GetCellTextRange(table, address, cell)) return false;
    if (!fSuffix.IsEmpty()) TBTextUtils::DoKeyFinderInsertMetaString(fProject, fSuffix, record, story, cell.End() - 1);
    if (!fPrefix.IsEmpty()) TBTextUtils::DoKeyFinderInsertMetaString(fProject, fPrefix, record, story, cell.Start());
    return true;
}

// The script gets "foundcell", "LINK" and the cell itself as the scripting object "cell".
void TBCellSelectionPickup::RunScriptIfSpecified(ITableModel* table, const RangeData& range,
                                                 const GridAddress& address, ITBRecord* record)
{
    if (fScript.IsEmpty()) return;
    const int32 key = fScriptOncePerTable ? static_cast<int32>(::GetUIDRef(table).GetUID().Get()) : address.Row();
    if (std::find(fScriptRunKeys.begin(), fScriptRunKeys.end(), key) != fScriptRunKeys.end()) return;
    fScriptRunKeys.push_back(key);

    InterfacePtr<ITextModel> story(TBTextUtils::QueryTextModelForTableModel(table));
    PMString error("Failed to run Cell Finder script.", PMString::kDontTranslateDuringCall);
    Utils<ITBUtils> utils;
    bool ran = false;
    if (story && utils) {
        PMString page;
        TBTextUtils::DeterminePageNumberString(story, range.Start(), page);
        PMString spread;
        TBTextUtils::GetSpreadString(story, range.Start(), spread);
        ITBField* lookup = record ? record->GetFieldByNameIgnoringWhiteSpace(fLookupFieldName) : nullptr;
        InterfacePtr<IFrameList> frames(story->QueryFrameList());
        const UIDRef frame = frames && frames->GetFrameCount() > 0
                                 ? UIDRef(story->GetUIDRef().GetDataBase(), frames->GetNthFrameUID(0))
                                 : UIDRef::gNull;
        const TBCustomReportAttribute link(page, fProject->GetProjectName(), fKeyFieldName, fLookupFieldName,
                                           lookup ? lookup->GetContent() : PMString(), PMString(), spread, kTrue,
                                           range.Start(), range.Length(), kFalse, kFalse, story->TotalLength(), frame,
                                           story->GetUIDRef());
        ITBUtils::Variables variables;
        variables.push_back(TBLUARunValues::Variable(PMString("foundcell"), record ? 1 : 0));
        variables.push_back(TBLUARunValues::Variable(PMString("LINK"), &link));
        RangeData cellText;
        InterfacePtr<IScript> cell(static_cast<IScript*>(CreateObject(kCellScriptBoss, IID_ISCRIPT)));
        InterfacePtr<IScriptTextRange> cellRange(cell, IID_ISCRIPTTEXTRANGE);
        if (cellRange && GetCellTextRange(table, address, cellText)) {
            cellRange->Set(story->GetUIDRef(), cellText.Start(), cellText.Length());
            variables.push_back(TBLUARunValues::Variable(PMString("cell"), cell.get()));
        }
        PMString result;
        ran = utils->RunLUACommand(fScript, variables, fProject, record, lookup, &result,
                                   TBLUARunValues::kAllCommands) == 1;
        if (!ran && !result.IsEmpty()) error = result;
    }
    if (ran || fScriptFailureShown) return;
    fScriptFailureShown = true;
    error.SetTranslatable(kFalse);
    CAlert::ErrorAlert(error);
}
