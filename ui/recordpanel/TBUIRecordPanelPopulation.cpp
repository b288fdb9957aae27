// The record panel's rows: a record's fields in the record viewer's order with the key
// fields first, the rows of tabular fields and the preview lines of picture fields under
// them; or the data source's field definitions alone.

#include "ITBDSVFieldView.h"
#include "ITBDSVFieldViewList.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBTableController.h"
#include "ITBTableRowUtils.h"
#include "ITBTabularData.h"
#include "ITBUITableController.h"
#include "TBPanelImagePreviewSize.h"
#include "TBPictureOptions.h"
#include "TBRefCountedList.h"
#include "TBUIID.h"
#include "TBUIRecordPanelFieldRow.h"
#include "TBUIRecordPanelImageRow.h"
#include "TBUIRecordPanelLayout.h"
#include "TBUIRecordPanelObserver.h"
#include "base/IDFile.h"
#include "base/K2Vector.h"
#include "objectmodel/Utils.h"
#include "ui/IControlView.h"
#include "user/CAlert.h"

#include <algorithm>
#include <utility>
#include <vector>

// Tabular rows are given the address of this variable, not its value, so it has to last as long as
// the process.
int32 gRecordPanelNameWidth = 120;

namespace {

// Set while rows are built in any record panel: a notification the building causes does not
// build them again. The scope clears it however the building ends.
bool gRecordPanelPopulating = false;

// Clears the flag instead of restoring an earlier value, so a scope may be opened only after the
// flag was found clear, as both populating methods do. A nested scope would end the guard too
// early.
class RecordPanelPopulatingScope {
public:
    RecordPanelPopulatingScope() { gRecordPanelPopulating = true; }
    ~RecordPanelPopulatingScope() { gRecordPanelPopulating = false; }
    RecordPanelPopulatingScope(const RecordPanelPopulatingScope&) = delete;
    RecordPanelPopulatingScope& operator=(const RecordPanelPopulatingScope&) = delete;
};

// Added to the position of a field that is no key, so that one sort puts the keys first and keeps
// the order within both groups: a key at position 7 sorts as 7, another field at position 2 as
// 100002. This holds while positions stay below 100000.
constexpr int32 kRecordPanelNotKeyOffset = 100000;

// Clears the selection and the scroll offset too, so a caller that wants to keep the selection has
// to read the field name before calling this.
void RecordPanelResetTable(ITBTableController* model)
{
    model->Create(1, 0);
    model->RemoveSprites(-1);
    model->SelectColumn(-1, kFalse);
    model->SelectRow(-1, kFalse);
    model->SetLeftOffset(0);
    model->SetCellHeight(TBUIRecordPanelLayout::kRowHeight);
    model->SetHeaderHeight(0);
    PMString title("");
    title.Translate();
    model->SetColumn(title, 2000, 0);
    model->SetColumnEnabled(0, kTrue);
    model->SetKey(0, 0);
}

// The name is kept instead of the row, because populating replaces the rows. An image row has a
// definition as well, so a selected preview line also yields its field's name.
PMString RecordPanelSelectedFieldName(ITBTableController* model)
{
    TBRefCountedList<TBTableRow> rows;
    model->GetSelectedRows(rows, nullptr, nullptr, -1);
    TBUIRecordPanelGenericRow* row = rows.Length() > 0 ? TBUIRecordPanelGenericRow::From(rows.GetAt(0)) : nullptr;
    return row && row->GetFieldDefinition() ? row->GetFieldDefinition()->GetName() : PMString();
}

void RecordPanelSelectRowsByFieldName(ITBTableController* model, const PMString& name)
{
    ITBTableController::RowList rows;
    for (int32 i = 0; i < model->GetNumberOfRows(); ++i) {
        TBUIRecordPanelGenericRow* row = TBUIRecordPanelGenericRow::From(model->GetRow(i));
        // A picture field's image rows share the definition of its field row, so the whole block
        // is selected together with it.
        if (row && row->GetFieldDefinition() && row->GetFieldDefinition()->GetName() == name) rows.push_back(row);
    }
    model->SetSelectedRows(rows);
}

// The image rows of a picture field: `linesPerImage` rows for each line of `perLine`
// previews, the first carrying the field's images.
void RecordPanelAppendImageBlock(ITBTableController* model, ITBProject* project, ITBRecord* record, ITBField* field,
                                 ITBFieldDefinition* definition, int32 linesPerImage, int32 perLine)
{
    // Only the live URL location keeps the names as texts; for the others each name is turned into
    // a file.
    const bool urls = definition->GetPictureOptions().GetLocationType() == TBPictureOptions::kLocationURLLive;
    K2Vector<PMString> names;
    PMString selected;
    field->GetImageList(names, selected);
    const int32 count = static_cast<int32>(names.size());
    // Rounds up and leaves one line for a field without images: 7 images at 3 per line give 3
    // lines, 0 images give 1.
    const int32 imageLines = std::max(1, (count + perLine - 1) / perLine);
    TBUIRecordPanelImageRow* first = nullptr;
    // Counts on through the whole block and is not reset for each line of previews: 3 image lines
    // of 5 rows number 0 to 14, and GetImageSlice brings them back to 0 to 4.
    int32 line = 0;
    for (int32 l = 0; l < imageLines; ++l) {
        for (int32 k = 0; k < linesPerImage; ++k, ++line) {
            auto* row = new TBUIRecordPanelImageRow(project, record, field, definition, line, perLine, imageLines);
            // Still nil for the first row, which is how that row is told from the others. The
            // later rows store a bare pointer to it, so they must not be used once it is gone.
            row->SetFirstImageRow(first);
            if (!first) {
                first = row;
                for (int32 n = 0; n < count; ++n) {
                    const PMString& name = names[static_cast<size_t>(n)];
                    if (urls) {
                        row->AddImageURL(name);
                    } else {
                        IDFile file;
                        field->GetImagePath(project, record, file, name, nullptr, nullptr, nullptr);
                        // Added whatever the path lookup gave, so that a position in the file list
                        // equals the image's index among the names.
                        row->AddImageFile(file);
                    }
                    // The selection is kept as an index. If names repeat, the last match wins; if
                    // none matches, index 0 stays.
                    if (name == selected) row->SetSelectedImage(n);
                }
            }
            model->Append(row);
        }
    }
}

}  // namespace

bool TBUIRecordPanelObserver::IsPopulating()
{
    return gRecordPanelPopulating;
}

// Gathers what it needs, resets the table, then sorts the fields and appends their rows. A nil
// record gives no fields and so an empty table, whereas a missing table widget, model or
// controller returns before the reset and leaves the old rows.
void TBUIRecordPanelObserver::PopulateRows(ITBRecord* record, bool16 keepSelection, ITBField* hitField, int32 hitStart,
                                           int32 hitLength, bool16 refresh)
{
    if (gRecordPanelPopulating) return;
    // Set before the project is queried, since loading it can send notifications that lead back to
    // this method.
    RecordPanelPopulatingScope populating;
    const int32 previewSize = GetPanelImagePreviewSize();
    const int32 linesPerImage = TBUIRecordPanelLayout::LinesPerImage(previewSize);
    InterfacePtr<ITBProject> project(QueryCurrentProject());
    IControlView* table = FindWidget(kTBUIRecordPanelTableWidgetID);
    InterfacePtr<ITBTableController> model(QueryTableModel());
    InterfacePtr<ITBUITableController> controller(table, IID_ITBUITABLECONTROLLER);
    if (!table || !model || !controller) return;
    const int32 valueWidth = static_cast<int32>(ToDouble(table->GetFrame().Width())) - gRecordPanelNameWidth;
    // A table 400 wide with a name column of 120 leaves 280, room for 3 previews of 80. The inner
    // limit avoids dividing by zero, the outer one keeps at least one preview per line in a narrow
    // panel.
    const int32 perLine = std::max(1, valueWidth / std::max(1, previewSize));
    const int32 fieldCount = record ? record->GetNumberOfFields() : 0;
    // Has to be read here, as the next call drops the selection and the rows.
    const PMString kept = keepSelection ? RecordPanelSelectedFieldName(model) : PMString();
    RecordPanelResetTable(model);

    PMString error;
    InterfacePtr<ITBDSVFieldViewList> views(project ? project->QueryRecordViewerFieldViewList(error) : nullptr);
    // The project says why its view defaults could not be read once; the panel then shows the
    // record's own field order.
    if (!error.IsEmpty()) CAlert::WarningAlert(error);
    std::vector<std::pair<int32, ITBField*>> work;
    // The record may have no field by a view's name; such a nil field, or one without a
    // definition, is left out.
    auto add = [&work](int32 position, ITBField* field) {
        ITBFieldDefinition* definition = field ? field->GetFieldDefinition() : nullptr;
        if (!definition) return;
        work.emplace_back(definition->IsKeyField() ? position : position + kRecordPanelNotKeyOffset, field);
    };
    // With views, only the visible ones give rows, so a field hidden in the record viewer is
    // absent here as well.
    if (record && views) {
        K2Vector<ITBDSVFieldView*> visible;
        views->GetVisible(visible);
        for (size_t p = 0; p < visible.size(); ++p)
            if (visible[p]) add(static_cast<int32>(p), record->GetFieldByName(visible[p]->GetName()));
    } else {
        for (int32 i = 0; i < fieldCount; ++i) add(i, record->GetFieldByIndex(static_cast<int16>(i)));
    }
    std::stable_sort(work.begin(), work.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    Utils<ITBTableRowUtils> rowUtils;
    for (size_t j = 0; j < work.size(); ++j) {
        ITBField* field = work[j].second;
        if (field->IsPlaceHolderField()) continue;
        ITBFieldDefinition* definition = field->GetFieldDefinition();
        // Compared by pointer, so the hit field has to come from this same record. Other rows get
        // -1 for start and length, meaning no match to show.
        const bool hit = field == hitField;
        model->Append(new TBUIRecordPanelFieldRow(project, record, field, definition, 0,
                                                  fieldCount == static_cast<int32>(j) + 1 ? 1 : 0, hit ? hitStart : -1,
                                                  hit ? hitLength : -1));
        // Detail rows are appended straight after their field's row, which is what places them
        // under it. A tabular field whose data cannot be obtained keeps just its own row.
        if (definition->GetType() == ITBFieldDefinition::kTabular) {
            int32 status = 0;
            PMString message;
            InterfacePtr<ITBTabularData> data(field->QueryTabularData(project, record, status, message, kTrue));
            if (data && rowUtils)
                rowUtils->AppendTabularRows(model, record, field->GetName(), data, TBUIRecordPanelLayout::kRowHeight,
                                            &gRecordPanelNameWidth);
        } else if (definition->GetDisplayType() == ITBFieldDefinition::kDisplayImage) {
            RecordPanelAppendImageBlock(model, project, record, field, definition, linesPerImage, perLine);
        }
    }
    if (keepSelection) RecordPanelSelectRowsByFieldName(model, kept);
    if (refresh) controller->ForceRedraw(nullptr, kTrue);
}

// Follows the steps of PopulateRows with the definitions in list order, keys first, and rows
// without record or field. A nil list leaves the table as it is, whereas a nil record in
// PopulateRows empties it.
void TBUIRecordPanelObserver::PopulateDefinitionRows(ITBFieldDefinitionList* definitions, bool16 keepSelection,
                                                     bool16 refresh)
{
    if (gRecordPanelPopulating || !definitions) return;
    RecordPanelPopulatingScope populating;
    const int32 linesPerImage = TBUIRecordPanelLayout::LinesPerImage(GetPanelImagePreviewSize());
    InterfacePtr<ITBProject> project(QueryCurrentProject());
    IControlView* table = FindWidget(kTBUIRecordPanelTableWidgetID);
    InterfacePtr<ITBTableController> model(QueryTableModel());
    InterfacePtr<ITBUITableController> controller(table, IID_ITBUITABLECONTROLLER);
    if (!table || !model || !controller) return;
    const PMString kept = keepSelection ? RecordPanelSelectedFieldName(model) : PMString();
    RecordPanelResetTable(model);
    std::vector<std::pair<int32, ITBFieldDefinition*>> work;
    for (int32 i = 0; i < definitions->Length(); ++i)
        if (ITBFieldDefinition* definition = definitions->GetByIndex(static_cast<uint32>(i)))
            work.emplace_back(definition->IsKeyField() ? i : i + kRecordPanelNotKeyOffset, definition);
    std::stable_sort(work.begin(), work.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Taken from the collected definitions and not from the list's length, because nil entries
    // were skipped and the last row has to be marked correctly.
    const int32 last = static_cast<int32>(work.size()) - 1;
    for (int32 j = 0; j <= last; ++j) {
        ITBFieldDefinition* definition = work[static_cast<size_t>(j)].second;
        model->Append(new TBUIRecordPanelFieldRow(project, nullptr, nullptr, definition, j, j == last ? 1 : 0, -1, -1));
        if (definition->GetDisplayType() != ITBFieldDefinition::kDisplayImage) continue;
        for (int32 line = 0; line <= linesPerImage; ++line)
            model->Append(
                new TBUIRecordPanelImageRow(project, nullptr, nullptr, definition, line, definitions->Length(), 1));
    }
    // The old row objects are no longer in the table, so the selection is found again by field
    // name.
    if (keepSelection) RecordPanelSelectRowsByFieldName(model, kept);
    if (refresh) controller->ForceRedraw(nullptr, kTrue);
}
