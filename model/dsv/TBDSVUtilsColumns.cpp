// The view utilities' column housekeeping, as the panel's menus offer it, and the document
// update for a given list of fields.

#include "TBDSVUtils.h"

#include "ITBDSV.h"
#include "ITBDSVFieldView.h"
#include "ITBDSVFieldViewList.h"
#include "ITBDocumentRuns.h"
#include "ITBField.h"
#include "ITBImageURLCaching.h"
#include "ITBProject.h"
#include "ITBProjectUtils.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBTableController.h"
#include "ITBUtils.h"
#include "TBAbortableCmdSequenceContext.h"
#include "TBApplyRulesPrefs.h"
#include "TBError.h"
#include "TBGroupRow.h"
#include "TBRecord.h"
#include "TBRecordRow.h"
#include "TBUpdateDocumentStats.h"

#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "user/CAlert.h"

#include <unordered_set>
#include <vector>

namespace {

// Shows or hides each named column, redrawing only with the last.
void ShowHideColumns(ITBDSV* view, const std::vector<PMString>& names, bool16 show)
{
    for (size_t i = 0; i < names.size(); ++i)
        view->ShowHideField(names[i], show, i + 1 == names.size() ? kTrue : kFalse);
}

}  // namespace

void TBDSVUtils::ShowAllColumns() const
{
    InterfacePtr<ITBDSV> view(this, IID_ITBDSV);
    InterfacePtr<ITBDSVFieldViewList> columns(this, IID_ITBDSVFIELDVIEWLIST);
    if (!view || !columns) return;
    std::vector<PMString> hidden;
    for (int32 i = 0; i < columns->Length(); ++i) {
        const ITBDSVFieldView* column = columns->GetByIndex(i);
        if (column && !column->GetVisible()) hidden.push_back(column->GetName());
    }
    ShowHideColumns(view, hidden, kTrue);
}

void TBDSVUtils::ReorderColumns() const
{
    InterfacePtr<ITBDSV> view(this, IID_ITBDSV);
    if (view) view->SortColumns();
}

int16 TBDSVUtils::FieldIsEmpty(ITBRecordList* records, const PMString& name) const
{
    if (!records || records->Length() == 0) return kTrue;
    const ITBRecord* first = *records->begin();
    const int32 index = first ? first->GetFieldIndexByNameIgnoringWhiteSpace(name) : -1;
    if (index < 0) return kTrue;
    // The first record's layout stands for all: the records of one view share it.
    for (const ITBRecord* record : *records) {
        if (record && !TBRecord::FormattedContentIsEmptyAt(record, index)) return kFalse;
    }
    return kTrue;
}

void TBDSVUtils::HideEmptyColumns()
{
    InterfacePtr<ITBDSV> view(this, IID_ITBDSV);
    InterfacePtr<ITBTableController> table(QueryTableController());
    InterfacePtr<ITBDSVFieldViewList> columns(this, IID_ITBDSVFIELDVIEWLIST);
    if (!view || !table || !columns) return;
    // Every record of the table, those inside groups (open or closed) too.
    std::vector<const ITBRecord*> records;
    records.reserve(static_cast<size_t>(table->GetNumberOfRows()));
    for (TBTableRow* row : table->GetRows()) {
        if (!row || row->GetParent()) continue;
        if (auto* group = dynamic_cast<TBGroupRow*>(row)) {
            TBRefCountedList<ITBRecord> inside;
            group->GetProductsInto(inside, 1);
            for (int32 i = 0; i < inside.Length(); ++i) records.push_back(inside.GetAt(static_cast<uint32>(i)));
        } else if (TBRecordRow* record = TBDSVUtils::AsRecordRow(row); record && record->GetRecord()) {
            records.push_back(record->GetRecord());
        }
    }
    // The candidates, right to left, each by the position the first record has it at; a
    // name the records lack is empty. One walk over the records settles them all.
    struct Candidate {
        PMString fName;
        int16 fIndex;
        bool fEmpty = true;
    };
    std::vector<Candidate> candidates;
    for (int32 n = columns->CountVisible() - 1; n >= 0; --n) {
        const ITBDSVFieldView* column = columns->GetNthVisible(n);
        if (!column || !view->CanHideField(column->GetName())) continue;
        const int32 index = records.empty() ? -1 : records.front()->GetFieldIndexByNameIgnoringWhiteSpace(column->GetName());
        candidates.push_back({column->GetName(), static_cast<int16>(index)});
    }
    std::vector<Candidate*> open;
    for (Candidate& candidate : candidates)
        if (candidate.fIndex >= 0) open.push_back(&candidate);
    for (size_t r = 0; r < records.size() && !open.empty(); ++r) {
        for (size_t c = 0; c < open.size();) {
            // Read where the content lies: no field object is made for a stored cell.
            if (records[r] && !TBRecord::FormattedContentIsEmptyAt(records[r], open[c]->fIndex)) {
                open[c]->fEmpty = false;
                open[c] = open.back();
                open.pop_back();
            } else {
                ++c;
            }
        }
    }
    std::vector<PMString> empty;
    for (const Candidate& candidate : candidates)
        if (candidate.fEmpty) empty.push_back(candidate.fName);
    ShowHideColumns(view, empty, kFalse);
}

int16 TBDSVUtils::ShowOnlyFieldsWithErrors(int16 checkOnly)
{
    InterfacePtr<ITBDSV> view(this, IID_ITBDSV);
    InterfacePtr<ITBDSVFieldViewList> columns(this, IID_ITBDSVFIELDVIEWLIST);
    InterfacePtr<ITBRecordList> records(QueryDSVRecords());
    if (!view || !columns || !records) return 0;
    std::unordered_set<std::u16string> inError;
    for (const ITBRecord* record : *records) {
        if (!record) continue;
        for (int32 i = 0; i < record->GetNumberOfFields(); ++i) {
            const ITBField* field = record->GetFieldAt(static_cast<int16>(i));
            if (!field || field->GetDocState() != ITBField::kDocStateContentDiffers) continue;
            if (checkOnly) return 1;
            inError.insert(field->GetName().Units());
        }
    }
    if (checkOnly) return 0;
    // Only the columns not yet as wanted change, and none redraws: the panel draws once.
    std::vector<std::pair<PMString, bool16>> changes;
    for (int32 i = 0; i < columns->Length(); ++i) {
        const ITBDSVFieldView* column = columns->GetByIndex(i);
        if (!column) continue;
        const bool16 wanted = inError.count(column->GetName().Units()) ? kTrue : kFalse;
        if (wanted != (column->GetVisible() ? kTrue : kFalse)) changes.emplace_back(column->GetName(), wanted);
    }
    for (const auto& [name, show] : changes) view->ShowHideField(name, show, kFalse);
    Draw();
    return 0;
}

void TBDSVUtils::UpdateGivenFields(const UIDRef& document, K2Vector<PMString>& names)
{
    InterfacePtr<ITBProject> project(QueryProject());
    if (!project) return;
    Utils<ITBImageURLCaching> images;
    const int16 download = images && images->ShouldDownloadURLBasedImageContent(project) ? 1 : 0;
    InterfacePtr<ITBProjectUtils> projectUtils(project, IID_ITBPROJECTUTILS);
    const bool runRules = projectUtils && projectUtils->GetApplyFormattingRulesPrefs() == kApplyFormattingRules;
    const PMString projectName = project->GetProjectName();
    Utils<ITBDocumentRuns> runs;
    if (!runs) throw TBError(__FILE__, __LINE__);
    TBUpdateDocumentStats stats;
    {
        // One step for every field; a pass that throws leaves no half-updated document.
        TBAbortableCmdSequenceContext sequence(kFailure);
        sequence.SetName(PMString("0x53500kTBUpdateDocumentMenuNameKey"));
        for (const PMString& name : names)
            runs->RunUpdatePasses(document, projectName, name, download, runRules ? kTrue : kFalse, kFalse,
                                  kDontApplyPaginationRules, &stats);
        // Inside the step, as every document update does: undoing it gives back the counts
        // it began with.
        if (Utils<ITBUtils> utils; utils) utils->AutoCheckForErrorsIfNeeded(document);
        sequence.SetState(kSuccess);
    }
    CAlert::InformationAlert(stats.GetDocumentMessage());
}
