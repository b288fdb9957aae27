/*
 * Fills the dialog from the view named in its UID data: the view's name, the number of selected
 * records against those the view hands over, and one text line for each selected record.
 * SelectionViewLine builds a line from a record's first fields, and the lines are gathered first
 * and added to the list in one call.
 */
#include "TBUISelectionViewDialogController.h"

#include "ITBDSVUtils.h"
#include "ITBField.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBUIUtils.h"
#include "TBRefCountedList.h"
#include "TBUIID.h"
#include "TBUIUntranslated.h"
#include "base/K2Vector.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

#include <algorithm>
#include <string>

REGISTER_IMPLEMENTATION(TBUISelectionViewDialogController, kTBUISelectionViewDialogControllerImpl)

namespace {

// As many fields as a line of the list has room for.
constexpr int32 kSelectionViewFieldsShown = 3;

PMString SelectionViewText(const std::string& text)
{
    return TBUIUntranslated(PMString(text.c_str(), PMString::kDontTranslateDuringCall));
}

std::string SelectionViewLine(const ITBRecord& record)
{
    std::string line;
    const int32 fields = std::min(record.GetNumberOfFields(), kSelectionViewFieldsShown);
    for (int32 i = 0; i < fields; ++i) {
        // A null field adds no text but keeps its separator, so the later fields stay in place: A,
        // null, C gives "A |  | C".
        const ITBField* field = record.GetFieldAt(static_cast<int16>(i));
        line += (i ? " | " : "") + (field ? field->GetFormattedContent().GetUTF8String() : std::string());
    }
    // A record without fields would be a blank line; its identifier stands in.
    return line.empty() ? record.GetUniqueIdentifier().GetUTF8String() : line;
}

}  // namespace

void TBUISelectionViewDialogController::InitializeDialogFields(IActiveContext* context)
{
    CDialogController::InitializeDialogFields(context);
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    InterfacePtr<IUIDData> data(this, IID_IUIDDATA);
    const UIDRef view = data ? data->Get() : UIDRef();
    // The database is tested before the interface is asked for, so a dialog handed no view ends up
    // with a null pointer here.
    InterfacePtr<ITBDSVUtils> viewUtils(view.GetDataBase() ? InterfacePtr<ITBDSVUtils>(view, IID_ITBDSVUTILS)
                                                           : InterfacePtr<ITBDSVUtils>());
    if (!utils) return;
    // Comes before the test of the view, so that no lines of an earlier filling remain when there
    // is no view.
    utils->ClearList(kTBUISelectionViewRecordsWidgetID);
    if (!viewUtils) return;
    utils->SetUntranslatedText(kTBUISelectionViewNameWidgetID, TBUIUntranslated(viewUtils->GetName()), kTrue);
    InterfacePtr<ITBRecordList> selected(viewUtils->QuerySelectedRecords());
    TBRefCountedList<ITBRecord> shown;
    viewUtils->GetRecords(shown);
    // A null selection counts as 0, which also keeps the loop below from touching it.
    const int32 count = selected ? selected->Length() : 0;
    utils->SetUntranslatedText(
        kTBUISelectionViewCountWidgetID,
        SelectionViewText(std::to_string(count) + " of " + std::to_string(shown.Length()) + " records"), kTrue);
    K2Vector<PMString> lines;
    for (int32 i = 0; i < count; ++i)
        if (const ITBRecord* record = selected->GetAt(i))
            lines.push_back(SelectionViewText(SelectionViewLine(*record)));
    utils->AddStrings(kTBUISelectionViewRecordsWidgetID, lines, kFalse);
}
