/*
 * Builds a plain price list from the catalogue's records, selects it and lets the selection's
 * suite turn it into tagged fields, then undoes that. The dump of the document taken before the
 * pickup is the measure for the undo, while the placed counts are printed after both steps for the
 * reader to compare.
 */
#include "AutoPickupDemo.h"

#include "ITBField.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBSelectionSuite.h"

#include "base/PMRect.h"
#include "commands/CmdUtils.h"
#include "database/IDataBase.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "selection/ISelectionUtils.h"
#include "session/ISession.h"
#include "testing/DocumentBuilder.h"
#include "testing/DocumentDumper.h"
#include "text/ITextModel.h"

#include <ostream>
#include <string>

namespace {

// The template of one record: the SKU, a tab, then the price. It has to fit the lines built in
// ShowAutoPickup, and kRecordEnd the return between them.
const char* const kPattern = "[SKU]^t[Price]";
const char* const kRecordEnd = "^p";

// Each record's SKU and Price placed counts, "SKU=n/m".
std::string Counts(ITBRecordList* records)
{
    // A field the record lacks shows as -1, which keeps it apart from a field placed 0 times. A
    // record TB-100 with both fields placed once adds " TB-100=1/1". The list must not be null.
    std::string counts;
    for (int32 r = 0; r < records->Length(); ++r) {
        ITBRecord* record = records->GetAt(r);
        ITBField* sku = record->GetFieldByName(PMString("SKU"));
        ITBField* price = record->GetFieldByName(PMString("Price"));
        counts += " " + record->GetUniqueIdentifier().GetUTF8String() + "=" +
                  std::to_string(sku ? sku->GetPlacedCount() : -1) + "/" +
                  std::to_string(price ? price->GetPlacedCount() : -1);
    }
    return counts;
}

}  // namespace

bool ShowAutoPickup(std::ostream& out)
{
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    InterfacePtr<ITBProject> catalogue(manager ? manager->QueryProjectByName(PMString("Catalogue"), 1) : nullptr);
    InterfacePtr<ITBRecordList> records(catalogue, IID_ITBRECORDLIST);
    if (!records) {
        out << "The data source \"Catalogue\" could not be had for the auto pickup.\n";
        return false;
    }
    // The list as the data holds it, and one SKU the data does not have.
    std::string plain;
    // A record priced 24.90 gives its identifier, a tab, "24.90" and a return. Without a Price
    // field the line ends right after the tab.
    for (int32 r = 0; r < records->Length(); ++r) {
        ITBRecord* record = records->GetAt(r);
        ITBField* price = record->GetFieldByName(PMString("Price"));
        plain += record->GetUniqueIdentifier().GetUTF8String() + "\t" +
                 (price ? price->GetContent().GetUTF8String() : std::string()) + "\r";
    }
    plain += "TB-999\t1.00";
    DocumentBuilder builder;
    const UIDRef document =
        builder.Name("Untagged Prices").Pages(1).TextFrame(0, PMRect(36, 36, 576, 756), plain.c_str()).Build();
    InterfacePtr<ITextModel> story(builder.GetStory(0), IID_ITEXTMODEL);
    Utils<ISelectionUtils> selections;
    // The selection stops one character before the end of the primary story thread. It must exist
    // before the suite is queried below, since the suite is that of the active selection.
    if (!story || !selections || !selections->SelectText(story->GetUIDRef(), 0, story->GetPrimaryStoryThreadSpan() - 1)) {
        out << "The untagged price list could not be built and selected.\n";
        return false;
    }
    const std::string untagged = DocumentDumper::Dump(document);
    out << "Untagged price list:\n  " << DocumentDumper::EscapeText(story->GetText(0, story->TotalLength())) << "\n";

    InterfacePtr<ITBSelectionSuite> suite(selections->QueryActiveSuite<ITBSelectionSuite>());
    // Without a suite the pickup counts as failed and takes the same way out as an error from it.
    const ErrorCode picked =
        suite ? suite->AutoPickup(catalogue, PMString(kPattern), PMString(kRecordEnd), 0) : kFailure;
    if (picked != kSuccess) {
        out << "The auto pickup failed (" << picked << ").\n";
        return false;
    }
    out << "Auto pickup with \"" << kPattern << "\" and \"" << kRecordEnd << "\" (no new records):\n  "
        << DocumentDumper::EscapeText(story->GetText(0, story->TotalLength())) << "\nPlaced counts (SKU/Price):"
        << Counts(records) << "\n";
    IDataBase* db = document.GetDataBase();
    // The undo takes back the latest step on this database, so nothing may change the document
    // between the pickup and this line. The dump is compared only if the undo itself succeeded.
    const bool undone = CmdUtils::Undo(db) == kSuccess && DocumentDumper::Dump(document) == untagged;
    out << "Placed counts after undo:" << Counts(records) << "\n";
    out << "One undo restores the untagged price list: " << (undone ? "yes" : "NO") << "\n\n";
    return undone;
}
