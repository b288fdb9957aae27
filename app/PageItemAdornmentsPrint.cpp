/*
 * Walks the spreads of the front document and prints a line for each page item that has a tag, an
 * adornment or both. The exported function finds the spreads and hands their items to a helper,
 * which reads the item's tag and adornment list and writes straight to the stream. For a tagged
 * item the helper follows the tag's names to the live data source, so the placed count is the
 * project's and not one taken from the document.
 */
#include "PageItemAdornmentsPrint.h"

#include "ITBField.h"
#include "ITBPageItemData.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBProjectManager.h"
#include "database/IDataBase.h"
#include "layout/DocumentManager.h"
#include "layout/IDocument.h"
#include "layout/IHierarchy.h"
#include "layout/IPageItemAdornmentList.h"
#include "layout/ISpread.h"
#include "layout/ISpreadList.h"
#include "layout/SpreadItemIteration.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"
#include "TBID.h"

#include <cstdio>
#include <ostream>
#include <string>

namespace {

std::string AdornmentPrintHex(uint32 value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", static_cast<unsigned>(value));
    return text;
}

void PrintAdornedItem(IHierarchy* item, std::ostream& out)
{
    InterfacePtr<ITBPageItemData> tag(item, IID_ITBPAGEITEMDATA);
    InterfacePtr<IPageItemAdornmentList> adornments(item, IID_IPAGEITEMADORNMENTLIST);
    // Having the interface is not enough: a type of 0 counts as untagged and an empty list as
    // unadorned, and an item with neither prints nothing.
    const bool tagged = tag && tag->GetType() != 0;
    const bool adorned = adornments && !adornments->GetAdornments().empty();
    if (!tagged && !adorned) return;
    out << "  page item " << AdornmentPrintHex(::GetUID(item).Get()) << ":";
    if (tagged) {
        out << " tag type " << tag->GetType() << " \"" << tag->GetProjectName().GetUTF8String() << "\" \""
            << tag->GetUniqueIdentifier().GetUTF8String() << "\" \"" << tag->GetFieldName().GetUTF8String() << "\"";
        InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
        InterfacePtr<ITBProject> project(manager ? manager->QueryProjectByName(tag->GetProjectName(), 0) : nullptr);
        // Each lookup passes a null on to the next, so a tag whose project, record or field cannot
        // be found still prints its type and names, only without "placed".
        ITBRecord* record = project ? project->FindRecord(tag->GetUniqueIdentifier()) : nullptr;
        ITBField* field = record ? record->GetFieldByName(tag->GetFieldName()) : nullptr;
        if (field) out << " placed " << field->GetPlacedCount();
    }
    if (adorned) {
        out << " adornments";
        for (ClassID cls : adornments->GetAdornments()) out << " " << AdornmentPrintHex(cls.Get());
    }
    out << "\n";
}

}  // namespace

void PrintPageItemAdornments(std::ostream& out)
{
    const UIDRef front = DocumentManager::Get().GetFrontDocument();
    IDataBase* db = front.GetDataBase();
    InterfacePtr<ISpreadList> spreads(front, IID_ISPREADLIST);
    // Without a database or a spread list even the heading is left out.
    if (!db || !spreads) return;
    out << "The front document's tagged and adorned page items:\n";
    for (int32 i = 0; i < spreads->GetSpreadCount(); ++i) {
        InterfacePtr<ISpread> spread(db, spreads->GetNthSpreadUID(i), IID_ISPREAD);
        SpreadItemIteration::IterateItems(spread, [&out](IHierarchy* item) {
            PrintAdornedItem(item, out);
            return kTrue;
        });
    }
}
