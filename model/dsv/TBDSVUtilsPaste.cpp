// Pasting the clipboard into the panel's selection: a copied table is laid over the selected
// records and columns cell by cell, copied text goes into every selected field.

#include "TBDSVUtils.h"

#include "ITBClassFactory.h"
#include "ITBDSVFieldView.h"
#include "ITBDSVFieldViewList.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBHTMLTable.h"
#include "ITBProject.h"
#include "ITBProjectUtils.h"
#include "ITBRecord.h"
#include "ITBTableController.h"
#include "ITBTableUtils.h"
#include "ITBTextUtils.h"
#include "ITBUtils.h"
#include "TBRecordRow.h"
#include "TBRefCountedList.h"
#include "TBRefCountedPtr.h"
#include "TBStringUtils.h"
#include "TBTableRow.h"
#include "TBUntranslatable.h"

#include "database/IDataBase.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "selection/IClipboardController.h"
#include "session/ISession.h"
#include "tables/ITableModel.h"
#include "tables/ITableModelList.h"
#include "text/IStoryList.h"
#include "text/ITextModel.h"
#include "user/CAlert.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

namespace {

// The first table of the first copied story that holds one.
void ReadTableScrap(IClipboardController* clipboard, ITBTableUtils* tables, ITBHTMLTable& out)
{
    IDataBase* scrap = clipboard->GetScrapDataBase();
    InterfacePtr<IStoryList> stories(scrap, scrap ? scrap->GetRootUID() : kInvalidUID, IID_ISTORYLIST);
    for (int32 i = 0; stories && i < stories->GetAllTextModelCount(); ++i) {
        InterfacePtr<ITableModelList> list(stories->GetNthTextModelUID(i), IID_ITABLEMODELLIST);
        if (!list || list->GetModelCount() < 1) continue;
        InterfacePtr<ITableModel> table(list->QueryNthModel(0));
        if (table) tables->ExtractTableFromClipboard(table.get(), out);
        return;
    }
}

struct PlannedChange {
    ITBRecord* fRecord;
    ITBField* fField;
    PMString fContent;
};

bool IsNumeric(ITBField* field)
{
    const ITBFieldDefinition* definition = field->GetFieldDefinition();
    return definition && definition->GetType() == ITBFieldDefinition::kNumeric;
}

// Whether the project's field update takes content into the field at all: a key field and a
// custom field that computes its content keep theirs, as they do there.
bool TakesPaste(ITBField* field)
{
    const ITBFieldDefinition* definition = field->GetFieldDefinition();
    if (!definition || definition->IsKeyField()) return false;
    return !definition->IsCustomField() || definition->GetCustomFieldContent().IsEmpty();
}

PMString Count(int32 n)
{
    PMString text;
    text.AppendNumber(n);
    return Untranslatable(text);
}

// The translated text of `key`, "~1" and "~2" replaced.
PMString TextNaming(const char* key, const PMString& first, const PMString& second)
{
    PMString text(key);
    text.Translate();
    TBStringUtils::Replace(text, Untranslatable("~1"), first);
    TBStringUtils::Replace(text, Untranslatable("~2"), second);
    return Untranslatable(text);
}

}  // namespace

bool16 TBDSVUtils::CanPaste()
{
    InterfacePtr<ITBTableController> table(QueryTableController());
    if (!table) return kFalse;
    return table->CountSelectedRows() > 0 && table->CountSelectedColumns() > 0 ? kTrue : kFalse;
}

int16 TBDSVUtils::PasteSelection()
{
    InterfacePtr<ITBProject> project(QueryProject());
    InterfacePtr<ITBProjectUtils> projectUtils(project, IID_ITBPROJECTUTILS);
    InterfacePtr<ITBDSVFieldViewList> columns(this, IID_ITBDSVFIELDVIEWLIST);
    InterfacePtr<ITBTableController> table(QueryTableController());
    Utils<ITBTableUtils> tables;
    Utils<ITBTextUtils> textUtils;
    Utils<ITBClassFactory> factory;
    if (!project || !projectUtils || !columns || !table || !tables || !textUtils || !factory) return 0;

    TBRefCountedList<TBTableRow> rows;
    table->GetSelectedRows(rows, nullptr, nullptr, -1);
    std::vector<ITBRecord*> records;
    for (int32 i = 0; i < rows.Length(); ++i) {
        TBRecordRow* row = AsRecordRow(rows.GetAt(static_cast<uint32>(i)));
        if (row && row->GetRecord()) records.push_back(row->GetRecord());
    }
    std::vector<PMString> names;
    for (const int32 column : table->GetSelectedColumns())
        if (ITBDSVFieldView* view = columns->GetNthVisible(column)) names.push_back(view->GetName());

    InterfacePtr<IClipboardController> clipboard(GetExecutionContextSession(), IID_ICLIPBOARDCONTROLLER);
    InterfacePtr<IClipboardScrapHandler> active(clipboard ? clipboard->QueryActiveScrapHandler() : nullptr);
    if (!active) return 0;

    TBRefCountedPtr<ITBHTMLTable> copied(factory->NewHTMLTable(), kTrue);
    if (!copied) return 0;
    bool plainText = false;
    PMString text;
    if (active->GetFlavor() == kPMTableFlavor && !active->IsEmpty()) {
        ReadTableScrap(clipboard, tables.operator->(), *copied);
    } else {
        InterfacePtr<IClipboardScrapHandler> handler(clipboard->QueryHandler(kPMTextFlavor));
        InterfacePtr<ITextScrapData> data(handler, IID_ITEXTSCRAPDATA);
        InterfacePtr<ITextModel> story(data ? data->GetStoryRef() : UIDRef::gNull, IID_ITEXTMODEL);
        if (!story) return 0;
        const int32 length = story->TotalLength();
        if (tables->ExtractTableFromClipboard(story.get(), RangeData(0, length), *copied) != 0) {
            plainText = true;
            std::unique_ptr<WideString> content(textUtils->GetTextContent(story.get(), 0, length - 1, 0));
            std::u16string& units = content->Units();
            units.erase(std::remove(units.begin(), units.end(), u'\uFEFF'), units.end());
            text = PMString(*content);
        }
    }

    constexpr int32 kUnbounded = std::numeric_limits<int32>::max();
    const int32 rowLimit = plainText ? kUnbounded : copied->GetRowCount();
    const int32 columnLimit = plainText ? kUnbounded : copied->GetColCount();
    Utils<ITBUtils> utils;
    if (!utils) return 0;
    // Every change is known before any is made: the user is asked about all of them, and a
    // value a numeric field cannot take stops the paste with nothing changed.
    std::vector<PlannedChange> changes;
    int32 changedRecords = 0;
    // Where the first record has each field: the records of one view share their layout, so
    // the name is looked up only where a record differs.
    std::vector<int32> positions;
    for (const PMString& name : names) positions.push_back(records.empty() ? -1 : records[0]->GetFieldIndexByName(name));
    for (int32 i = 0; i < static_cast<int32>(records.size()) && i < rowLimit; ++i) {
        ITBRecord* record = records[static_cast<size_t>(i)];
        const size_t before = changes.size();
        for (int32 k = 0; k < static_cast<int32>(names.size()) && k < columnLimit; ++k) {
            const PMString& name = names[static_cast<size_t>(k)];
            const int32 position = positions[static_cast<size_t>(k)];
            ITBField* field = position >= 0 && position < record->GetNumberOfFields()
                                  ? record->GetFieldByIndex(static_cast<int16>(position))
                                  : nullptr;
            if (!field || field->GetName() != name) field = record->GetFieldByName(name);
            if (!field || !TakesPaste(field)) continue;
            const PMString& pasted = plainText ? text : copied->GetCell(k, i).fText;
            PMString content(pasted);
            if (IsNumeric(field) && !utils->PrepareDocContentForWriteBack(record, field, content)) {
                CAlert::WarningAlert(TextNaming("0x53500kTBPasteNotANumberKey", pasted, field->GetName()));
                return 0;
            }
            if (field->GetContent() != content) changes.push_back({record, field, content});
        }
        if (changes.size() > before) ++changedRecords;
    }
    if (changes.empty()) return 0;
    // A paste is no undoable step: what it changes is saved at once, as a markup is, so the
    // user says first whether it may.
    const PMString question =
        TextNaming("0x53500kTBConfirmPasteKey", Count(static_cast<int32>(changes.size())), Count(changedRecords));
    if (CAlert::ModalAlert(question, PMString("Yes"), PMString("No"), PMString(), 1, CAlert::kQuestionIcon) != 1)
        return 0;
    bool filled = false;
    for (const PlannedChange& change : changes)
        if (project->UpdateFieldContent(change.fRecord, change.fField, change.fContent)) filled = true;
    if (!filled) return 0;
    project->CreateFormattedContentForCustomFields(0, 1, 0x101, 1);
    projectUtils->RedrawDSVs(0x20);
    SaveAfterWriteBack(project, kSaveAfterMarkup);
    return 0;
}
