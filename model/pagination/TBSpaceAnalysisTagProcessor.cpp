#include "TBSpaceAnalysisTagProcessor.h"

#include "ITBGraphicUtils.h"
#include "ITBPageItemData.h"
#include "ITBPreferences.h"
#include "ITBProjectManager.h"
#include "ITBTableUtils.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBURLAccess.h"
#include "ITBXMLNode.h"
#include "ITBXMLParser.h"
#include "TBUntranslatable.h"

#include "base/FileReplacer.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "base/IPMStream.h"
#include "base/IXMLOutStream.h"
#include "base/StreamUtil.h"
#include "base/WideString.h"
#include "base/XMLStreamUtils.h"
#include "database/IDataBase.h"
#include "layout/IDocument.h"
#include "layout/IFrameListCompanion.h"
#include "layout/IGeometry.h"
#include "layout/IGeometryFacade.h"
#include "layout/IHierarchy.h"
#include "layout/ILayoutUtils.h"
#include "layout/IMetaDataAccess.h"
#include "layout/IMultiColumnTextFrame.h"
#include "layout/IPageList.h"
#include "layout/ISectionList.h"
#include "layout/ISpreadList.h"
#include "layout/ITextFrameColumn.h"
#include "layout/TransformTypes.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "services/IMeasurementSystem.h"
#include "services/IUnitOfMeasure.h"
#include "session/ISession.h"
#include "session/ISessionEnvironment.h"
#include "session/IWorkspace.h"
#include "tables/ITableModel.h"
#include "text/IParcel.h"
#include "text/IParcelList.h"
#include "text/IParcelListComposer.h"
#include "text/ITextModel.h"
#include "text/ITextParcelList.h"
#include "user/CAlert.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>

namespace {

constexpr const char* kSpaceReportsFolder = "Tabrova Zodi Reports";
constexpr const char* kSpaceReportName = "Space Usage Report.xml";
constexpr const char* kSpaceOptionsName = "Space Usage Preferences.xml";
constexpr const char* kSpaceReportClose = "</spaceusagereport>";
// A damaged document whose tables anchor each other in a ring is not climbed for ever.
constexpr int32 kSpaceMostNestedTables = 32;

PMString SpaceText(const char* text)
{
    return PMString(text, PMString::kDontTranslateDuringCall);
}

PMString SpaceMessage(const char* lead, const char* name)
{
    PMString message = SpaceText(lead);
    message.Append(name);
    return Untranslatable(message);
}

void SpaceAppendParagraph(PMString& message, const PMString& text)
{
    message.Append("\n\n");
    message.Append(text);
}

InterfacePtr<IWorkspace> SpaceWorkspace()
{
    ISession* session = GetExecutionContextSession();
    return InterfacePtr<IWorkspace>(session ? session->QueryWorkspace() : nullptr);
}

// <0, 0, >0. Names that differ only in case come after the case-blind test, by their exact
// form, so no two different names count as equal.
int32 SpaceNameOrder(const PMString& a, const PMString& b)
{
    const int32 blind = a.Compare(kFalse, b);
    return blind != 0 ? blind : a.Compare(kTrue, b);
}

// The pieces of the report: markup as given, character data escaped, attribute values
// quoted and escaped; a line ends only where the caller says.
void SpaceLiteral(IXMLOutStream* stream, const char* markup, bool16 lineEnd = kFalse)
{
    stream->Write(WideString(markup), lineEnd, kFalse, kFalse);
}

void SpaceAttribute(IXMLOutStream* stream, const PMString& value)
{
    stream->WriteAttributeValue(WideString(value), kFalse);
}

void SpaceAttribute(IXMLOutStream* stream, int32 value)
{
    SpaceAttribute(stream, PMString::AsNumber(value));
}

// The workspace's reports folder, made when missing; false without a workspace folder.
bool16 SpaceReportsFolder(IDFile& folder)
{
    InterfacePtr<IWorkspace> workspace(SpaceWorkspace());
    InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
    IDFile home;
    if (!workspace || !preferences || !FileUtils::PMStringToIDFile(preferences->GetProjectHome(), home) ||
        !home.HasPath())
        return kFalse;
    folder = IDFile(home.GetPath() / kSpaceReportsFolder);
    std::error_code failed;
    std::filesystem::create_directories(folder.GetPath(), failed);
    return kTrue;
}

}  // namespace

SpaceEntry::SpaceEntry(int32 spreadIndex, int32 pageIndex, const UIDRef& item, const PMString& dataSource,
                       const PMString& key, const PMString& fieldName, bool16 isGraphic, const PMString& pageString,
                       const PMString& imageFileName)
    : fIsGraphic(isGraphic),
      fSpreadIndex(spreadIndex),
      fPageIndex(pageIndex),
      fItem(item),
      fDataSource(dataSource),
      fKey(key),
      fFieldName(fieldName),
      fBounds(0, 0, 0, 0),
      fPageString(pageString),
      fImageFileName(imageFileName)
{
}

bool CompareProc(const void* first, const void* second)
{
    const auto* a = static_cast<const SpaceEntry*>(first);
    const auto* b = static_cast<const SpaceEntry*>(second);
    if (a->fSpreadIndex != b->fSpreadIndex) return a->fSpreadIndex < b->fSpreadIndex;
    if (a->fPageIndex != b->fPageIndex) return a->fPageIndex < b->fPageIndex;
    if (const int32 order = SpaceNameOrder(a->fDataSource, b->fDataSource); order != 0) return order < 0;
    if (a->fItem != b->fItem) {
        if (a->fItem.GetUID() != b->fItem.GetUID()) return a->fItem.GetUID().Get() < b->fItem.GetUID().Get();
        return std::less<const IDataBase*>()(a->fItem.GetDataBase(), b->fItem.GetDataBase());
    }
    if (const int32 order = SpaceNameOrder(a->fKey, b->fKey); order != 0) return order < 0;
    return SpaceNameOrder(a->fFieldName, b->fFieldName) < 0;
}

TBSpaceAnalysisTagProcessor::TBSpaceAnalysisTagProcessor(const UIDRef& document) : fDocument(document) {}

TBSpaceAnalysisTagProcessor::~TBSpaceAnalysisTagProcessor()
{
    for (auto entry = fEntries.rbegin(); entry != fEntries.rend(); ++entry) delete *entry;
}

IParcel* TBSpaceAnalysisTagProcessor::QueryParcelContaining(ITextModel* story, int32 index)
{
    InterfacePtr<IFrameListCompanion> shown(story, IID_IFRAMELISTCOMPANION);
    if (!shown) return nullptr;
    // A cell's text is shown where its table stands: climb from the cell's thread to the
    // table's anchor, through tables in cells too, until the story's own text.
    Utils<ITBTableUtils> tables;
    int32 at = index;
    for (int32 depth = 0; depth < kSpaceMostNestedTables; ++depth) {
        const UID owner = story->GetThreadOwner(at);
        if (!owner.IsValid()) break;
        IDataBase* db = ::GetDataBase(story);
        if (!db || !db->IsValidUID(owner)) return nullptr;
        InterfacePtr<ITableModel> table(db, owner, IID_ITABLEMODEL);
        at = table && tables ? tables->GetAnchorIndex(table) : -1;
        if (at < 0) return nullptr;
    }
    const UID column = shown->GetColumnUID(at);
    if (!column.IsValid()) return nullptr;
    InterfacePtr<IParcel> parcel(::GetDataBase(story), column, IID_IPARCEL);
    if (!parcel) return nullptr;
    // A list left uncomposed is brought up to date through its last parcel before anyone
    // measures where the index lies.
    InterfacePtr<IParcelList> list(parcel->QueryParcelList());
    InterfacePtr<ITextParcelList> text(list, IID_ITEXTPARCELLIST);
    InterfacePtr<IParcelListComposer> composer(list, IID_IPARCELLISTCOMPOSER);
    if (list && text && composer && text->GetFirstDamagedParcel().IsValid() && list->GetParcelCount() > 0)
        composer->RecomposeThru(list->GetNthParcelKey(list->GetParcelCount() - 1));
    return parcel.forget();
}

UIDRef TBSpaceAnalysisTagProcessor::QueryTextFrameUIDRef(ITextModel* story, int32 index) const
{
    InterfacePtr<IParcel> parcel(QueryParcelContaining(story, index));
    InterfacePtr<ITextFrameColumn> column(parcel, IID_ITEXTFRAMECOLUMN);
    InterfacePtr<IMultiColumnTextFrame> frame(column ? column->QueryMultiColumnTextFrame() : nullptr);
    InterfacePtr<IHierarchy> hierarchy(frame, IID_IHIERARCHY);
    if (!hierarchy || !hierarchy->GetParentUID().IsValid()) return UIDRef::gNull;
    return UIDRef(::GetDataBase(story), hierarchy->GetParentUID());
}

bool16 TBSpaceAnalysisTagProcessor::LocateItem(const UIDRef& item, int32& spreadIndex, int32& pageIndex,
                                               PMString& pageString, PMRect& pageBounds, bool16& onPage) const
{
    IDataBase* db = item.GetDataBase();
    if (!db || !item.GetUID().IsValid()) return kFalse;
    InterfacePtr<IDocument> document(db, db->GetRootUID(), IID_IDOCUMENT);
    InterfacePtr<IPageList> pages(db, db->GetRootUID(), IID_IPAGELIST);
    InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
    InterfacePtr<IHierarchy> spread(hierarchy ? hierarchy->QueryRoot() : nullptr);
    InterfacePtr<ISpreadList> spreads(db, db->GetRootUID(), IID_ISPREADLIST);
    Utils<ILayoutUtils> layout;
    Utils<IGeometryFacade> geometry;
    if (!document || !pages || !hierarchy || !spread || !spreads || !layout || !geometry) return kFalse;

    pageIndex = -1;
    pageString.Clear();
    pageBounds = PMRect(0, 0, 0, 0);
    const UID page = layout->GetOwnerPageUID(hierarchy);
    onPage = page.IsValid() ? kTrue : kFalse;
    if (onPage) {
        const UIDRef pageRef(db, page);
        InterfacePtr<IHierarchy> pageHierarchy(pageRef, IID_IHIERARCHY);
        InterfacePtr<IGeometry> pageGeometry(pageRef, IID_IGEOMETRY);
        if (!pageHierarchy || !pageGeometry) return kFalse;
        pageIndex = pages->GetPageIndex(page);
        pages->GetPageString(page, &pageString, kTrue, kFalse, kTrue, kTrue);
        pageString.SetTranslatable(kFalse);
        pageBounds = geometry->GetItemBounds(pageRef, Transform::PasteboardCoordinates(), Geometry::kOuterStrokeBounds);
    }
    spreadIndex = spreads->GetSpreadIndex(::GetUID(spread.get()));
    return kTrue;
}

bool16 TBSpaceAnalysisTagProcessor::ProcessTag(ITextModel* story, int32 start, int32, ITBTagBoundsAttrData* startMarker,
                                               ITBTagBoundsAttrData*, bool16)
{
    if (!story || !startMarker) return kFalse;
    InterfacePtr<IWorkspace> workspace(SpaceWorkspace());
    if (!workspace || !InterfacePtr<ITBProjectManager>(workspace, IID_ITBPROJECTMANAGER)) return kFalse;
    const UIDRef frame = QueryTextFrameUIDRef(story, start);
    int32 spreadIndex = -1;
    int32 pageIndex = -1;
    PMString pageString;
    PMRect pageBounds;
    bool16 onPage = kFalse;
    if (!LocateItem(frame, spreadIndex, pageIndex, pageString, pageBounds, onPage)) return kFalse;
    const SpaceEntry entry(spreadIndex, pageIndex, frame, startMarker->GetProjectName(),
                           startMarker->GetUniqueIdentifier(), startMarker->GetFieldName(), kFalse, pageString,
                           PMString());
    Add(entry, pageBounds);
    return kTrue;
}

bool16 TBSpaceAnalysisTagProcessor::ProcessAdornedFrame(const UIDRef& frame, ITBPageItemData* data)
{
    if (!data) return kFalse;
    int32 spreadIndex = -1;
    int32 pageIndex = -1;
    PMString pageString;
    PMRect pageBounds;
    bool16 onPage = kFalse;
    if (!LocateItem(frame, spreadIndex, pageIndex, pageString, pageBounds, onPage) || !onPage) return kFalse;

    PMString imageName;
    InterfacePtr<IHierarchy> hierarchy(frame, IID_IHIERARCHY);
    Utils<ITBGraphicUtils> graphics;
    PMString path;
    IDFile file;
    if (hierarchy && hierarchy->GetChildCount() > 0 && graphics &&
        graphics->GetGraphicPath(UIDRef(frame.GetDataBase(), hierarchy->GetChildUID(0)), path) &&
        FileUtils::PMStringToIDFile(path, file)) {
        FileUtils::GetFileName(file, imageName);
        imageName.SetTranslatable(kFalse);
    }
    const SpaceEntry entry(spreadIndex, pageIndex, frame, data->GetProjectName(), data->GetUniqueIdentifier(),
                           data->GetFieldName(), kTrue, pageString, imageName);
    Add(entry, pageBounds);
    return kFalse;
}

void TBSpaceAnalysisTagProcessor::AddToUsedPageList(const SpaceEntry& entry)
{
    if (entry.fDataSource.IsEmpty()) return;
    if (std::find(fUsedPages.begin(), fUsedPages.end(), entry.fPageIndex) == fUsedPages.end())
        fUsedPages.Append(entry.fPageIndex);
}

bool16 TBSpaceAnalysisTagProcessor::Add(const SpaceEntry& entry, PMRect& pageBounds)
{
    AddToUsedPageList(entry);
    for (const SpaceEntry* stored : fEntries)
        if (stored->fItem == entry.fItem && stored->fKey == entry.fKey && stored->fFieldName == entry.fFieldName)
            return kFalse;
    auto* copy = new SpaceEntry(entry);
    Utils<IGeometryFacade> geometry;
    const PMRect bounds =
        geometry ? geometry->GetItemBounds(entry.fItem, Transform::PasteboardCoordinates(), Geometry::kPathBounds)
                 : PMRect(0, 0, 0, 0);
    copy->fBounds = PMRect(bounds.Left() - pageBounds.Left(), bounds.Top() - pageBounds.Top(),
                           bounds.Right() - pageBounds.Left(), bounds.Bottom() - pageBounds.Top());
    fEntries.Append(copy);
    return kTrue;
}

float TBSpaceAnalysisTagProcessor::ConvertToInches(const PMReal& points) const
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IMeasurementSystem> system(
        session ? static_cast<IMeasurementSystem*>(session->QueryInterface(IID_IMEASUREMENTSYSTEM)) : nullptr);
    if (!system) return -1.0F;
    for (int32 index = 0; index < system->GetNumberOfUnits(); ++index) {
        const IUnitOfMeasure* unit = system->GetUnitOfMeasure(index);
        if (unit && unit->GetAbbreviation() == PMString("in"))
            return static_cast<float>(ToDouble(unit->PointsToUnits(points)));
    }
    return -1.0F;
}

ErrorCode TBSpaceAnalysisTagProcessor::GetReportOutFile(IDFile& file)
{
    IDFile folder;
    if (!SpaceReportsFolder(folder)) return 2;
    file = IDFile(folder.GetPath() / kSpaceReportName);
    return kSuccess;
}

ErrorCode TBSpaceAnalysisTagProcessor::GetReportOutOptionsFile(PMString& path, IDFile& file)
{
    IDFile folder;
    if (!SpaceReportsFolder(folder)) return 2;
    file = IDFile(folder.GetPath() / kSpaceOptionsName);
    path = Untranslatable(FileUtils::SysFileToPMString(file));
    return kSuccess;
}

void TBSpaceAnalysisTagProcessor::WriteInches(IXMLOutStream* stream, const char* name, const PMReal& points)
{
    SpaceLiteral(stream, name);
    SpaceAttribute(stream, PMString::AsNumber(static_cast<double>(ConvertToInches(points)), 2, kFalse, kFalse));
}

void TBSpaceAnalysisTagProcessor::WriteDocumentLine(IXMLOutStream* stream, const PMString& location, int32 pageCount,
                                                    const PMString& startPage)
{
    // Every value goes through the attribute writer: a path, a page name or a user name may
    // hold a quote or an ampersand, which written as they are would break the file.
    SpaceLiteral(stream, "<document location = ");
    SpaceAttribute(stream, location);
    SpaceLiteral(stream, " numberofpages = ");
    SpaceAttribute(stream, pageCount);
    SpaceLiteral(stream, " startpage = ");
    SpaceAttribute(stream, startPage);
    SpaceLiteral(stream, "/>", kTrue);
}

bool16 TBSpaceAnalysisTagProcessor::WriteDocumentAndUser(IXMLOutStream* stream)
{
    IDataBase* db = fDocument.GetDataBase();
    PMString location =
        db && db->HasFile() ? FileUtils::SysFileToPMString(IDFile(db->GetFile())) : SpaceText("Not Saved");
    InterfacePtr<IPageList> pages(fDocument, IID_IPAGELIST);
    const int32 pageCount = pages ? pages->GetPageCount() : 0;
    PMString startPage;
    if (pages && pageCount > 0) {
        const UID first = pages->GetNthPageUID(0);
        pages->GetPageString(first, &startPage, kTrue, kFalse, kTrue, kTrue);
        InterfacePtr<ISectionList> sections(fDocument, IID_ISECTIONLIST);
        if (sections && sections->GetSectionForPage(first).IsValid())
            startPage = PMString::AsNumber(sections->GetPageNumber(first));
    }
    WriteDocumentLine(stream, location, pageCount, startPage);

    ISession* session = GetExecutionContextSession();
    InterfacePtr<IWorkspace> workspace(SpaceWorkspace());
    InterfacePtr<ISessionEnvironment> user(session, IID_ISESSIONENVIRONMENT);
    if (!workspace || !user) return kFalse;
    SpaceLiteral(stream, "<user name = ");
    SpaceAttribute(stream, user->GetUserName());
    SpaceLiteral(stream, "/>", kTrue);
    return kTrue;
}

void TBSpaceAnalysisTagProcessor::WriteRecords(IXMLOutStream* stream)
{
    UIDRef item = UIDRef::gNull;
    PMString key;
    bool16 recordOpen = kFalse;
    bool16 objectOpen = kFalse;
    for (const SpaceEntry* entry : fEntries) {
        if (entry->fPageIndex == -1) continue;
        if (entry->fItem != item) {
            if (recordOpen) SpaceLiteral(stream, "\t\t</record>", kTrue);
            recordOpen = kFalse;
            if (objectOpen) SpaceLiteral(stream, "\t</object>", kTrue);
            item = entry->fItem;
            key.Clear();
            objectOpen = kTrue;
            SpaceLiteral(stream, "\t<object type = ");
            SpaceAttribute(stream, SpaceText(entry->fIsGraphic ? "graphic" : "text"));
            if (entry->fIsGraphic && !entry->fImageFileName.IsEmpty()) {
                SpaceLiteral(stream, " image_filename = ");
                SpaceAttribute(stream, entry->fImageFileName);
            }
            SpaceLiteral(stream, " page_index = ");
            SpaceAttribute(stream, entry->fPageIndex + 1);
            SpaceLiteral(stream, " page = ");
            SpaceAttribute(stream, entry->fPageString);
            SpaceLiteral(stream, " spread_index = ");
            SpaceAttribute(stream, entry->fSpreadIndex + 1);
            WriteInches(stream, " leading_x = ", entry->fBounds.Left());
            WriteInches(stream, " leading_y = ", entry->fBounds.Top());
            WriteInches(stream, " trailing_x = ", entry->fBounds.Right());
            WriteInches(stream, " trailing_y = ", entry->fBounds.Bottom());
            SpaceLiteral(stream, ">", kTrue);
        }
        if (entry->fKey != key) {
            if (recordOpen) SpaceLiteral(stream, "\t\t</record>", kTrue);
            key = entry->fKey;
            SpaceLiteral(stream, "\t\t<record key = ");
            SpaceAttribute(stream, entry->fKey);
            SpaceLiteral(stream, " datasource = ");
            SpaceAttribute(stream, entry->fDataSource);
            SpaceLiteral(stream, " >", kTrue);
            recordOpen = kTrue;
        }
        SpaceLiteral(stream, "\t\t\t<field name = ");
        SpaceAttribute(stream, entry->fFieldName);
        SpaceLiteral(stream, "/>", kTrue);
    }
    if (recordOpen) SpaceLiteral(stream, "\t\t</record>", kTrue);
    if (objectOpen) SpaceLiteral(stream, "\t</object>", kTrue);
}

void TBSpaceAnalysisTagProcessor::AddEmptyPagesNode(IXMLOutStream* stream)
{
    SpaceLiteral(stream, "<emptypages>", kTrue);
    if (InterfacePtr<IPageList> pages(fDocument, IID_IPAGELIST); pages) {
        for (int32 i = 1; i <= pages->GetPageCount(); ++i) {
            PMString page;
            pages->GetPageString(pages->GetNthPageUID(i - 1), &page, kTrue, kFalse, kTrue, kTrue);
            if (std::find(fUsedPages.begin(), fUsedPages.end(), i - 1) != fUsedPages.end()) continue;
            SpaceLiteral(stream, "\t<page  page_index = ");
            SpaceAttribute(stream, i);
            SpaceLiteral(stream, " page = ");
            SpaceAttribute(stream, Untranslatable(page));
            SpaceLiteral(stream, "/>", kTrue);
        }
    }
    SpaceLiteral(stream, "</emptypages>", kTrue);
}

bool16 TBSpaceAnalysisTagProcessor::Collate()
{
    std::sort(fEntries.begin(), fEntries.end(),
              [](const SpaceEntry* a, const SpaceEntry* b) { return CompareProc(a, b); });
    const PMString writeMessage = SpaceMessage("Error writing report file: ", kSpaceReportName);
    IDFile report;
    if (GetReportOutFile(report) != kSuccess) {
        CAlert::ErrorAlert(writeMessage);
        return kFalse;
    }
    // The new report takes the place of the last one only once it is whole, so a run that
    // stops leaves the last complete report, never a torn one.
    FileReplacer replacer(report);
    IPMStream* file = replacer.GetStream();
    InterfacePtr<IXMLOutStream> xml(file ? XMLStreamUtils::CreateXMLOutStream(file, IXMLOutStream::kUTF8, kFalse)
                                         : nullptr);
    if (!xml) {
        CAlert::ErrorAlert(writeMessage);
        return kFalse;
    }
    xml->DocHeader(WideString("1.0"), kTrue);
    SpaceLiteral(xml, "<spaceusagereport>", kTrue);
    if (!WriteDocumentAndUser(xml)) {
        xml->Close();
        CAlert::ErrorAlert(writeMessage);
        return kFalse;
    }
    SpaceLiteral(xml, "<records>", kTrue);
    WriteRecords(xml);
    SpaceLiteral(xml, "</records>", kTrue);
    AddEmptyPagesNode(xml);
    const ErrorCode written = xml->Close();

    InterfacePtr<IMetaDataAccess> metadata(fDocument, IID_IMETADATAACCESS);
    if (!metadata) {
        CAlert::ErrorAlert(PMString("0x53500kTBUnableToGetDocumentMetaDataErrorStringKey"));
        return kFalse;
    }
    if (written == kSuccess) metadata->WriteXMP(file, kTrue, kTrue, kTrue, kFalse);
    const int32 closing = static_cast<int32>(std::char_traits<char>::length(kSpaceReportClose));
    if (written != kSuccess || file->GetStreamState() == IPMStream::kStreamStateFailure ||
        file->XferBytes(const_cast<char*>(kSpaceReportClose), closing) != closing || replacer.Commit() != kSuccess) {
        CAlert::ErrorAlert(writeMessage);
        return kFalse;
    }
    return kTrue;
}

bool16 TBSpaceAnalysisTagProcessor::GetOptions(PMString& url)
{
    PMString path;
    IDFile options;
    PMString message = SpaceText("Error reading space usage report options file");
    if (GetReportOutOptionsFile(path, options) == kSuccess) SpaceAppendParagraph(message, path);
    message.SetTranslatable(kFalse);
    const auto fail = [&message](const PMString& reason) {
        if (!reason.IsEmpty()) SpaceAppendParagraph(message, reason);
        message.SetTranslatable(kFalse);
        CAlert::ErrorAlert(message);
        return kFalse;
    };

    InterfacePtr<ITBXMLParser> parser(static_cast<ITBXMLParser*>(CreateObject(kTBXMLParserBoss, IID_ITBXMLPARSER)));
    if (!parser) return kFalse;
    parser->ResetRoot();
    if (path.IsEmpty() || !parser->ParseFile(options)) {
        PMString reason;
        parser->GetErrorString(reason);
        return fail(reason);
    }
    ITBXMLNode* root = parser->GetRootNode();
    if (!root) return fail(SpaceText("root node not found"));
    ITBXMLNode* report = root->GetUniqueChildNode(SpaceText("spaceusagereport"), kFalse);
    if (!report) return fail(SpaceText("<spaceusagereport> node not found"));
    ITBXMLNode* destination = report->GetUniqueChildNode(SpaceText("destination"), kFalse);
    if (!destination) return fail(SpaceText("<destination> node not found"));
    PMString value;
    if (!destination->GetAttributeValueByName(SpaceText("url"), value))
        return fail(SpaceText("<destination> node url attribute not found"));
    url = Untranslatable(value);
    return kTrue;
}

bool16 TBSpaceAnalysisTagProcessor::ReadReport(IDFile& report, K2Vector<char>& bytes, PMString* errorText)
{
    const PMString readMessage = SpaceMessage("Error reading report file: ", kSpaceReportName);
    InterfacePtr<IPMStream> in(GetReportOutFile(report) == kSuccess ? StreamUtil::CreateFileStreamRead(report.GetPath())
                                                                    : nullptr);
    if (!in) {
        if (errorText)
            *errorText = readMessage;
        else
            CAlert::ErrorAlert(readMessage);
        return kFalse;
    }
    const int64 length = in->Seek(0, IPMStream::kSeekFromEnd);
    in->Seek(0, IPMStream::kSeekFromStart);
    if (length < 0 || length > 0x7FFFFFFF) return kFalse;
    bytes.resize(static_cast<size_t>(length));
    const int32 read = length > 0 ? in->XferBytes(bytes.data(), static_cast<int32>(length)) : 0;
    if (read < length || in->GetStreamState() == IPMStream::kStreamStateFailure) {
        CAlert::ErrorAlert(readMessage);
        return kFalse;
    }
    in->Close();
    return kTrue;
}

bool16 TBSpaceAnalysisTagProcessor::PostReport(PMString* errorText)
{
    PMString url;
    if (!GetOptions(url)) {
        if (errorText) *errorText = SpaceText("No post URL specified");
        return kFalse;
    }
    IDFile report;
    K2Vector<char> bytes;
    if (!ReadReport(report, bytes, errorText)) return kFalse;

    Utils<ITBURLAccess> access;
    PMString transferError;
    const int32 result = access ? access->HTTPPost(url, bytes.data(), static_cast<int32>(bytes.size()), &transferError,
                                                   nullptr, nullptr, nullptr, nullptr)
                                : 1;
    if (result == 0) return kTrue;
    PMString message = SpaceText("Error writing space usage report to destination");
    SpaceAppendParagraph(message, url);
    if (!transferError.IsEmpty()) SpaceAppendParagraph(message, transferError);
    message.SetTranslatable(kFalse);
    if (errorText)
        *errorText = message;
    else
        CAlert::ErrorAlert(message);
    return kFalse;
}
