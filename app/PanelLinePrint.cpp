#include "PanelLinePrint.h"

#include "CatalogueProject.h"

#include "ITBField.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "layout/DocumentManager.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"
#include "testing/DocumentDumper.h"
#include "text/IStoryList.h"

#include <ostream>
#include <sstream>

namespace {

void PanelLinePrintIndented(const std::string& text, std::ostream& out)
{
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) out << "    " << line << "\n";
}

void PanelLinePrintDocument(std::ostream& out)
{
    const UIDRef front = DocumentManager::Get().GetFrontDocument();
    InterfacePtr<IStoryList> stories(front, IID_ISTORYLIST);
    if (!stories) {
        out << "  document: none in front\n";
        return;
    }
    out << "  document:\n";
    for (int32 i = 0; i < stories->GetUserAccessibleStoryCount(); ++i)
        PanelLinePrintIndented(DocumentDumper::DumpStory(stories->GetNthUserAccessibleStoryUID(i)), out);
}

void PanelLinePrintData(std::ostream& out)
{
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    InterfacePtr<ITBProject> catalogue(manager ? manager->QueryProjectByName(kCatalogue, 0) : nullptr);
    InterfacePtr<ITBRecordList> records(catalogue, IID_ITBRECORDLIST);
    if (!records) {
        out << "  data: the catalogue is not open\n";
        return;
    }
    out << "  data:\n";
    for (ITBRecord* record : *records) {
        if (!record) continue;
        std::string changed;
        for (ITBField* field : *record) {
            if (!field || (!field->UpdatedByUser() && !field->UpdatedBySync())) continue;
            changed += " " + field->GetName().GetUTF8String() + "=\"" + field->GetContent().GetUTF8String() + "\"" +
                       (field->UpdatedByUser() ? " (by the user)" : " (synchronised)");
        }
        out << "    " << record->GetUniqueIdentifier().GetUTF8String() << ":" << (changed.empty() ? " unchanged" : changed)
            << "\n";
    }
}

}  // namespace

void PrintAfterPanelLine(const std::string& what, std::ostream& out)
{
    if (what == "document")
        PanelLinePrintDocument(out);
    else if (what == "data")
        PanelLinePrintData(out);
}
