#include "TBDocumentReportTagProcessor.h"

#include "ITBLogFile.h"
#include "ITBPageItemData.h"
#include "ITBTagBoundsAttrData.h"

#include "database/IDataBase.h"
#include "layout/IDocument.h"
#include "layout/IFrameList.h"
#include "layout/IFrameListCompanion.h"
#include "layout/IHierarchy.h"
#include "layout/ILayoutUtils.h"
#include "layout/IMultiColumnTextFrame.h"
#include "layout/IPageList.h"
#include "layout/ISpreadLayer.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "text/ITextModel.h"

#include <algorithm>
#include <ctime>
#include <memory>

namespace {

// The page name of what `item` lies on, or "" off the pages.
std::string ReportPageOf(const UIDRef& item)
{
    IDataBase* db = item.GetDataBase();
    InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
    InterfacePtr<IPageList> pages(db, db ? db->GetRootUID() : kInvalidUID, IID_IPAGELIST);
    Utils<ILayoutUtils> layout;
    if (!hierarchy || !pages || !layout) return std::string();
    const UID page = layout->GetOwnerPageUID(hierarchy);
    if (!page.IsValid()) return std::string();
    PMString name;
    pages->GetPageString(page, &name);
    return name.GetUTF8String();
}

std::string ReportNow(const char* format)
{
    const std::time_t now = std::time(nullptr);
    char buffer[64] = {};
    std::strftime(buffer, sizeof buffer, format, std::localtime(&now));
    return buffer;
}

}  // namespace

TBDocumentReportTagProcessor::TBDocumentReportTagProcessor(const UIDRef& document, const IDFile& report,
                                                           bool16 visibleLayersOnly)
    : fDocument(document), fVisibleLayersOnly(visibleLayersOnly)
{
    fReport.open(report.GetPath(), std::ios::binary | std::ios::trunc);
    fFileOpened = fReport.is_open() ? kTrue : kFalse;
    if (!fFileOpened) return;
    IDataBase* db = document.GetDataBase();
    fReport << std::string(75, '=') << '\n'
            << "Document           : " << (db && db->HasFile() ? db->GetFile().string() : std::string("Not Saved"))
            << '\n'
            << "Date               : " << ReportNow("%Y-%m-%d") << '\n'
            << "Time               : " << ReportNow("%H:%M:%S") << '\n'
            << "Page, Data Source, Key, Field Name, Content" << '\n';
}

TBDocumentReportTagProcessor::TBDocumentReportTagProcessor(const UIDRef& document, ITBLogFile* log)
    : fDocument(document), fLog(log), fNamesOnly(log ? kFalse : kTrue)
{
}

void TBDocumentReportTagProcessor::KeepFieldName(const PMString& field)
{
    const WideString name(field);
    if (std::find(fFieldNames.begin(), fFieldNames.end(), name) == fFieldNames.end()) fFieldNames.push_back(name);
}

void TBDocumentReportTagProcessor::WriteLine(const std::string& page, const PMString& source, const PMString& key,
                                             const PMString& field, const std::string& content)
{
    if (fLog) {
        ITBXMLNode* entry = fLog->NewEntry(nullptr);
        if (!entry) return;
        const auto text = [](const std::string& utf8) { return PMString(utf8.c_str(), PMString::kDontTranslateDuringCall); };
        if (fBookMode) {
            PMString name;
            GetDocumentName(fDocument, name);
            fLog->SetAttribute(text("document"), name, entry);
        }
        fLog->SetAttribute(text("page"), text(page), entry);
        fLog->SetAttribute(text("datasource"), source, entry);
        fLog->SetAttribute(text("key"), key, entry);
        fLog->SetAttribute(text("field"), field, entry);
        fLog->SetAttribute(text("content"), text(content), entry);
        return;
    }
    if (!fFileOpened) return;
    fReport << page << ", " << source.GetUTF8String() << ", " << key.GetUTF8String() << ", " << field.GetUTF8String()
            << ", " << content << '\n';
}

bool16 TBDocumentReportTagProcessor::ProcessTag(ITextModel* story, int32 start, int32 length,
                                                ITBTagBoundsAttrData* startMarker, ITBTagBoundsAttrData*, bool16)
{
    if (!story || !startMarker) return kTrue;
    if (fNamesOnly) {
        KeepFieldName(startMarker->GetFieldName());
        return kTrue;
    }
    if (fVisibleLayersOnly && !IsOnVisibleLayer(story, start, length)) return kTrue;
    InterfacePtr<IMultiColumnTextFrame> frame(QueryTextFrameContaining(story, start));
    InterfacePtr<IHierarchy> column(frame, IID_IHIERARCHY);
    const std::string page = column ? ReportPageOf(::GetUIDRef(column)) : std::string();
    const std::unique_ptr<WideString> text(length > 2 ? GetTextContent(story, start + 1, length - 2) : nullptr);
    WriteLine(page, startMarker->GetProjectName(), startMarker->GetUniqueIdentifier(), startMarker->GetFieldName(),
              text ? PMString(*text).GetUTF8String() : std::string());
    return kTrue;
}

bool16 TBDocumentReportTagProcessor::ProcessAdornedFrame(const UIDRef& frame, ITBPageItemData* data)
{
    if (!data || data->GetType() == ITBPageItemData::kUntagged) return kTrue;
    if (fNamesOnly) {
        KeepFieldName(data->GetFieldName());
        return kTrue;
    }
    if (fVisibleLayersOnly) {
        InterfacePtr<IHierarchy> item(frame, IID_IHIERARCHY);
        InterfacePtr<ISpreadLayer> layer(frame.GetDataBase(), item ? item->GetLayerUID() : kInvalidUID,
                                         IID_ISPREADLAYER);
        if (!AnyVisibleFunc(layer)) return kTrue;
    }
    WriteLine(ReportPageOf(frame), data->GetProjectName(), data->GetUniqueIdentifier(), data->GetFieldName(),
              std::string());
    return kTrue;
}

IMultiColumnTextFrame* TBDocumentReportTagProcessor::QueryTextFrameContaining(ITextModel* story, int32 index)
{
    InterfacePtr<IFrameList> frames(story ? story->QueryFrameList() : nullptr);
    InterfacePtr<IFrameListCompanion> companion(story, IID_IFRAMELISTCOMPANION);
    if (!frames || !companion) return nullptr;
    const int32 frame = companion->GetFrameIndex(index);
    if (frame < 0) return nullptr;
    InterfacePtr<IMultiColumnTextFrame> shown(story->GetUIDRef().GetDataBase(), frames->GetNthFrameUID(frame),
                                              IID_IMULTICOLUMNTEXTFRAME);
    return shown.forget();
}

void TBDocumentReportTagProcessor::GetDocumentName(const UIDRef& document, PMString& name)
{
    IDataBase* db = document.GetDataBase();
    InterfacePtr<IDocument> named(document, IID_IDOCUMENT);
    if (db && db->HasFile() && named) {
        name = named->GetName();
        return;
    }
    name = PMString("Not Saved", PMString::kDontTranslateDuringCall);
}
