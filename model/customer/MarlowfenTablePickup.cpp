#include "MarlowfenTablePickup.h"

#include "ITBField.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "TBTextUtils.h"

#include "base/TableTypes.h"
#include "base/WideString.h"
#include "tables/ITableModel.h"

MarlowfenTablePickup::MarlowfenTablePickup(ITBProject* project)
{
    SetProject(project);
}

void MarlowfenTablePickup::PickupTableHeader(ITableModel* table, ITBRecord* record)
{
    if (!table || !record || !fProject) return;
    const RowRange headers = table->GetHeaderRows();
    for (int32 row = headers.start; row < headers.End(); ++row) {
        PopulateAndTagField(table, row, record, PMString("GREEN product"), PMString("GREEN TEXT"));
        PopulateAndTagField(table, row, record, PMString("Table Copy"), PMString("BLACK TEXT"));
    }
}

void MarlowfenTablePickup::PopulateAndTagField(ITableModel* table, int32 row, ITBRecord* record,
                                               const PMString& styleName, const PMString& fieldName)
{
    K2Vector<TBStyleAndRange> runs;
    GetStyleAndRange(table, row, runs);
    const TBStyleAndRange* found = FindByName(styleName, runs.data(), runs.data() + runs.size());
    if (!found) return;
    TBStyleAndRange run = *found;
    if (WideString* text = TBTextUtils::GetTextContent(run.fTextModel, run.fStart, run.fLength, 0)) {
        std::u16string& units = text->Units();
        while (!units.empty() && (units[0] == 0xFEFF || units[0] == u' ' || units[0] == 0xFFFC)) {
            units.erase(0, 1);
            ++run.fStart;
            --run.fLength;
        }
        std::erase(units, char16_t(0xFEFF));
        if (ITBField* field = record->GetFieldByName(fieldName)) {
            field->SetContent(PMString(*text), ITBField::kContentSourceRelatedFields, record);
            field->SetUpdatedByUser(kTrue);
        }
        delete text;
    }
    TBTextUtils::DoKeyFinderMarkupField(fProject, run.fTextModel, RangeData(run.fStart, run.fStart + run.fLength),
                                        record->GetUniqueIdentifier(), fieldName);
}
