/*
 * Saves a view's filter and sort as a named preset, loads it onto a new view and prints both
 * states in the same one-line form, so that a reader can compare them. Separately, it opens an
 * existing combined project by name and lists its source records and rows. Both entry points start
 * from the session's project manager and return false at the first step that fails. The preset is
 * left in the project afterwards.
 */
#include "ViewPresetsDemo.h"

#include "ListedView.h"

#include "ITBDSV.h"
#include "ITBDSVFilter.h"
#include "ITBDSVSortOptions.h"
#include "ITBDSVUtils.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBTableController.h"

#include <string>

namespace {

const PMString kOver20("Over 20", PMString::kDontTranslateDuringCall);

// A view without a filter or sort interface still gives both headings, with nothing after the
// missing one. A filter on Price above 20 with a falling sort on Price reads "filter Price > 20,
// sort Price descending".
std::string PresetViewText(const UIDRef& view, ITBProject* project)
{
    InterfacePtr<ITBDSVFilter> filter(view, IID_ITBDSVFILTER);
    InterfacePtr<ITBDSVSortOptions> sort(view, IID_ITBDSVSORTOPTIONS);
    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    std::string text = "filter";
    for (int32 i = 0; filter && i < filter->GetParameterCount(); ++i) {
        PMString field;
        PMString value;
        ITBDSVFilter::eOperand operand{};
        if (!filter->GetParameter(i, field, operand, value)) continue;
        // Only greater-than has a sign of its own; each other operand prints as "?", so the text
        // does not tell those apart.
        text += " " + field.GetUTF8String() + (operand == ITBDSVFilter::kGreaterThan ? " > " : " ? ") +
                value.GetUTF8String();
    }
    text += ", sort";
    // The conditional yields a temporary list, which the range-for keeps alive for the whole loop;
    // without a sort interface it is empty.
    for (const auto& criterion : sort ? sort->GetCriteriaList() : K2Vector<ITBDSVSortOptions::SortCriteria>()) {
        // A negative index must not reach the cast: -1 would become 4294967295. Such a criterion,
        // like one whose definition is not found, is shown by its own stored name.
        const ITBFieldDefinition* field = definitions && criterion.fIndex >= 0
                                              ? definitions->GetByIndex(static_cast<uint32>(criterion.fIndex))
                                              : nullptr;
        text += " " + (field ? field->GetName().GetUTF8String() : criterion.fName.GetUTF8String()) +
                (criterion.fAscending ? " ascending" : " descending");
    }
    return text;
}

}  // namespace

bool ShowViewPresets(const PMString& projectName, const UIDRef& view, std::ostream& out)
{
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    InterfacePtr<ITBProject> project(manager ? manager->QueryProjectByName(projectName, 0) : nullptr);
    if (!project || !view.GetDataBase()) {
        out << "The view presets are not available.\n";
        return false;
    }
    PMString error;
    if (project->SaveViewPreset(kOver20, view, error, 0x23F) != kSuccess) {
        out << "The view could not be saved as a preset: " << error.GetUTF8String() << "\n";
        return false;
    }
    out << "Saved the view as the preset \"Over 20\": " << PresetViewText(view, project) << "\n";
    K2Vector<PMString> names;
    project->GetListOfPresets(names);
    out << "Presets of " << projectName.GetUTF8String() << ":";
    for (const PMString& name : names) out << " \"" << name.GetUTF8String() << "\"";
    out << "\n";

    ListedView fresh(projectName);
    InterfacePtr<ITBDSV> dsv = fresh.Part<ITBDSV>();
    InterfacePtr<ITBDSVUtils> utils = fresh.Part<ITBDSVUtils>();
    InterfacePtr<ITBTableController> table(utils ? utils->QueryTableController() : nullptr);
    // Initialising comes before the load, so the preset is the last thing applied to the new view.
    if (dsv) dsv->Initialise(kFalse);
    if (!table || project->LoadViewPreset(kOver20, fresh.Ref(), error, kTrue) != kSuccess) {
        out << "The preset could not be loaded onto a new view: " << error.GetUTF8String() << "\n";
        return false;
    }
    // The row count is read after the load, from the new view's own table controller.
    out << "Loaded onto a new view: " << PresetViewText(fresh.Ref(), project) << ", " << table->GetNumberOfRows()
        << " row(s)\n\n";
    return true;
}

bool ShowCombinedStockReopened(std::ostream& out)
{
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    UIDRef opened;
    PMString error;
    if (!manager ||
        manager->GetProject(PMString("CatalogueStock", PMString::kDontTranslateDuringCall), opened, error) != kSuccess) {
        out << "The combined data source could not be opened after the restart: " << error.GetUTF8String() << "\n";
        return false;
    }
    InterfacePtr<ITBProject> combined(opened, IID_ITBPROJECT);
    // Both lists have the same interface type and sit on the same project; only the interface ID
    // tells the source records from the rows.
    InterfacePtr<ITBRecordList> sources(combined, IID_ITBPRIMARYSOURCERECORDLIST);
    InterfacePtr<ITBRecordList> rows(combined, IID_ITBRECORDLIST);
    if (!combined || !sources || !rows) {
        out << "The combined data source is not available after the restart.\n";
        return false;
    }
    out << "After the restart, \"CatalogueStock\" reopened from Snapshot.dat with its sources moved away: "
        << sources->Length() << " source records, " << rows->Length() << " rows\n";
    for (ITBRecord* source : *sources) out << "  source " << source->GetUniqueIdentifier().GetUTF8String() << "\n";
    for (ITBRecord* row : *rows) {
        // A field the row lacks prints as "-", while one that is there but empty prints as
        // nothing.
        const auto text = [row](const char* name) {
            const ITBField* field = row->GetFieldByName(PMString(name));
            return field ? field->GetFormattedContent().GetUTF8String() : std::string("-");
        };
        out << "  row " << text("Catalogue.SKU") << "  " << text("Catalogue.Name") << "  stock " << text("Stock.Stock") << "\n";
    }
    out << "\n";
    // The counts are printed before this test, so a project that opens with either list empty
    // shows its 0 and then counts as failed.
    return rows->Length() > 0 && sources->Length() > 0;
}
