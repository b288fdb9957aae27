// Master-page items as slot assets: a slot's master frames banked as its base asset, a
// library asset placed where the slot's master or position fields say, and a slot's master
// items pushed onto their pages when a frame of the slot comes back. Also where a slot lies:
// its master location and the position its product's fields give.

#include "TBVersionData.h"

#include "ITBField.h"
#include "ITBLayoutUtils.h"
#include "ITBPaginationPageItemAttributes.h"
#include "ITBProductGroupWrapper.h"
#include "ITBUtils.h"
#include "TBError.h"
#include "TBStringUtils.h"

#include "database/IDataBase.h"
#include "drawing/StringUtils.h"
#include "layout/IDocument.h"
#include "layout/IGeometryFacade.h"
#include "layout/IHierarchy.h"
#include "layout/IMasterPage.h"
#include "layout/IOverrideGeometryUtils.h"
#include "layout/IPageList.h"
#include "layout/ISectionList.h"
#include "layout/ISpread.h"
#include "layout/ISpreadList.h"
#include "layout/TransformUtils.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "scripting/IScript.h"
#include "user/RangeProgressBar.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <unordered_map>

namespace {

constexpr const char* kFurniture = "0x92100kTypeValueFurniture";
constexpr const char* kPositionKey = "0x92100kTBPaginationPositionAttributeStringKey";
constexpr int32 kTypeAttribute = 0;
constexpr int32 kPositionAttribute = 17;
constexpr int32 kLastPosition = 0x10000;

PMString AssetText(const char* text)
{
    return PMString(text, PMString::kDontTranslateDuringCall);
}

PMRect PasteboardBoundsOf(const UIDRef& item)
{
    Utils<IGeometryFacade> geometry;
    return geometry ? geometry->GetItemBounds(item, Transform::PasteboardCoordinates(), Geometry::kPathBounds)
                    : PMRect();
}

// A master item's bounds as they show on a document page, in pasteboard coordinates: the
// master-to-page matrix works between the two spreads' own spaces, and only the first spread
// of a document lies where its space and the pasteboard meet.
PMRect MasterBoundsOnPage(const UIDRef& masterItem, const UIDRef& page)
{
    IDataBase* db = masterItem.GetDataBase();
    InterfacePtr<IHierarchy> item(masterItem, IID_IHIERARCHY);
    InterfacePtr<IHierarchy> onPage(page, IID_IHIERARCHY);
    Utils<IOverrideGeometryUtils> overrides;
    if (!item || !onPage || !overrides) return PMRect();
    InterfacePtr<ISpread> masterSpread(db, item->GetSpreadUID(), IID_ISPREAD);
    InterfacePtr<ISpread> pageSpread(db, onPage->GetSpreadUID(), IID_ISPREAD);
    PMRect bounds = PasteboardBoundsOf(masterItem);
    if (masterSpread) bounds = InnerToPasteboardMatrix(masterSpread).Inverse().Transform(bounds);
    bounds = overrides->GetMasterToPageMatrix(page).Transform(bounds);
    return pageSpread ? InnerToPasteboardMatrix(pageSpread).Transform(bounds) : bounds;
}

// "~1" in the text replaced by the value; the message is ready to show.
TBError Failure(const char* text, const PMString& value, const PMString* second = nullptr)
{
    PMString message(text);
    message.Translate();
    StringUtils::ReplaceStringParameters(&message, value, second ? *second : PMString());
    return TBError(1, message, kTrue);
}

// Every page number a slot can name, to its page, built once for a run over all slots: the
// first page the section numbering gives the number, else the page at that position from 1.
std::unordered_map<int32, UID> PageIndexOf(const UIDRef& document)
{
    std::unordered_map<int32, UID> index;
    InterfacePtr<IPageList> pages(document, IID_IPAGELIST);
    if (!pages) return index;
    const int32 count = pages->GetPageCount();
    try {
        InterfacePtr<ISectionList> sections(document, IID_ISECTIONLIST);
        if (InterfacePtr<IDocument>(document, IID_IDOCUMENT) && sections)
            for (int32 i = 0; i < count; ++i) {
                const UID page = pages->GetNthPageUID(i);
                index.emplace(sections->GetPageNumber(page), page);
            }
    } catch (...) {
    }
    for (int32 i = 0; i < count; ++i) index.emplace(i + 1, pages->GetNthPageUID(i));
    return index;
}

// A slot's master frames banked as one asset, in stacking order (nil without frames).
VersionFrameCollectionPtr MasterAssetOf(const UIDList& frames, const K2Vector<UID>& pages)
{
    if (frames.IsEmpty()) return {};
    auto collection = std::make_shared<VersionFrameCollection>();
    collection->fMasterPage = 1;
    collection->fKeep = 1;
    for (int32 i = 0; i < frames.Length() && static_cast<size_t>(i) < pages.size(); ++i)
        collection->StoreMasterPageFrame(frames.GetRef(i), 1, pages[static_cast<size_t>(i)]);
    collection->SortByZOrder();
    collection->FixupAssetFromMasterPage();
    return collection;
}

}  // namespace

// ---- Collections

PMRect VersionFrameCollection::GetBounds() const
{
    PMRect box(0, 0, 0, 0);
    bool first = true;
    for (const VersionFramePtr& frame : fFrames) {
        const PMRect rect(frame->fPosition.X(), frame->fPosition.Y(), frame->fPosition.X() + frame->fWidth,
                          frame->fPosition.Y() + frame->fHeight);
        if (first)
            box = rect;
        else
            box.Union(rect);
        first = false;
    }
    return box;
}

void VersionFrameCollection::Offset(const PMReal& dx, const PMReal& dy)
{
    for (const VersionFramePtr& frame : fFrames) frame->fPosition += PMPoint(dx, dy);
}

void VersionFrameCollection::SetSpreadIndex(int32 index)
{
    for (const VersionFramePtr& frame : fFrames) frame->fSpreadIndex = index;
}

void VersionFrameCollection::StoreMasterPageFrame(const UIDRef& masterItem, int16 flag, UID page)
{
    if (!InterfacePtr<IScript>(masterItem, IID_ISCRIPT) || !IsFrameChildOfSpread(masterItem)) return;
    auto frame = std::make_shared<VersionFrame>();
    fFrames.push_back(frame);
    const PMRect bounds = PasteboardBoundsOf(masterItem);
    frame->fPosition = bounds.GetPoint(PMRect::kTopLeft);
    frame->StoreFrame(masterItem, flag ? kTrue : kFalse);
    frame->fWidth = bounds.Right() - bounds.Left();
    frame->fHeight = bounds.Bottom() - bounds.Top();

    IDataBase* db = masterItem.GetDataBase();
    InterfacePtr<ISpreadList> spreads(db, db->GetRootUID(), IID_ISPREADLIST);
    InterfacePtr<IHierarchy> pageHierarchy(db, page, IID_IHIERARCHY);
    if (!spreads || !pageHierarchy) throw TBError(__FILE__, __LINE__);
    frame->fSpreadIndex = spreads->GetSpreadIndex(pageHierarchy->GetSpreadUID());
    if (InterfacePtr<IMasterPage>(db, page, IID_IMASTERPAGE))
        frame->fPosition = MasterBoundsOnPage(masterItem, UIDRef(db, page)).GetPoint(PMRect::kTopLeft);
}

void VersionFrameCollection::FixupAssetFromMasterPage()
{
    for (const VersionFramePtr& frame : fFrames) {
        ITBPaginationPageItemAttributes* attributes = frame->GetAttributes();
        if (!attributes) continue;
        PMString value;
        if (!attributes->GetAttribute(AssetText(kPositionKey), value) || value.IsEmpty()) continue;
        const std::string text = value.GetUTF8String();
        const size_t colon = text.find(':');
        if (colon == std::string::npos) {
            value = PMString();
            frame->fPaginationPosition = 1;
        } else {
            value = AssetText(text.substr(colon + 1).c_str());
            const int32 index = value.GetAsNumber();
            if (index >= 0 && index < 100) frame->fPaginationPosition = index;
        }
        attributes->SetAttribute(AssetText(kPositionKey), value);
    }
}

void VersionFrameCollectionBank::ClearBaseAssets()
{
    fBaseAssets.clear();
}

// ---- Master frames of a slot

bool16 TBVersionData::GetPositionIndex(const UIDRef& item, int32& position) const
{
    InterfacePtr<ITBPaginationPageItemAttributes> attributes(item, IID_ITBPAGINATIONPAGEITEMATTRIBUTES);
    if (!attributes) return kFalse;
    if (attributes->GetIndexedAttribute(kTypeAttribute) == PMString(kFurniture)) return kFalse;
    std::string text = attributes->GetIndexedAttribute(kPositionAttribute).GetUTF8String();
    text.erase(std::remove_if(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; }),
               text.end());
    if (const size_t colon = text.find(':'); colon != std::string::npos) text.erase(colon);
    bool failed = false;
    const int32 number = AssetText(text.c_str()).GetAsNumber(&failed);
    if (failed || text.empty() || number < 1 || number > kLastPosition) return kFalse;
    position = number;
    return kTrue;
}

int32 TBVersionData::GetFramesOnTheMasterPage(int32 pageNumber, int32 position, UIDList& frames,
                                              K2Vector<UID>& masterPages, K2Vector<UID>& pages)
{
    const UID page = GetPageUIDOfRun(pageNumber);
    frames = UIDList(::GetDataBase(this));
    if (page != kInvalidUID) AppendFramesOnTheMasterOfPage(page, position, frames, masterPages, pages);
    return frames.Length();
}

void TBVersionData::AppendFramesOnTheMasterOfPage(UID page, int32 position, UIDList& frames, K2Vector<UID>& masterPages,
                                                  K2Vector<UID>& pages)
{
    IDataBase* db = ::GetDataBase(this);
    InterfacePtr<IMasterPage> applied(db, page, IID_IMASTERPAGE);
    if (!applied) throw TBError(__FILE__, __LINE__);
    Utils<ITBLayoutUtils> layout;
    if (!layout) throw TBError(__FILE__, __LINE__);
    // Masters based on masters: every master of the chain, nearest first; a chain that
    // comes round again stops.
    std::vector<UID> seen;
    while (applied && applied->GetMasterSpreadUID() != kInvalidUID) {
        const UID masterSpread = applied->GetMasterSpreadUID();
        if (!db->IsValidUID(masterSpread)) throw TBError(__FILE__, __LINE__);
        InterfacePtr<ISpread> spread(db, masterSpread, IID_ISPREAD);
        if (!spread) break;
        const int32 index = applied->GetMasterPageIndex();
        const UID masterPage = spread->GetNthPageUID(index);
        if (masterPage == kInvalidUID || std::find(seen.begin(), seen.end(), masterPage) != seen.end()) break;
        seen.push_back(masterPage);
        UIDList items(db);
        layout->GetItemsOnPage(spread, index, &items, kFalse, kTrue, kTrue, nullptr);
        for (int32 i = 0; i < items.Length(); ++i) {
            int32 found = 0;
            if (!GetPositionIndex(items.GetRef(i), found) || found != position) continue;
            frames.Append(items[i]);
            masterPages.push_back(masterPage);
            pages.push_back(page);
        }
        applied = InterfacePtr<IMasterPage>(db, masterPage, IID_IMASTERPAGE);
    }
}

int32 TBVersionData::GetFramesOnTheMasterSpread(int32 pageNumber, int32 position, UIDList& frames,
                                                K2Vector<UID>& masterPages, K2Vector<UID>& pages)
{
    IDataBase* db = ::GetDataBase(this);
    const UID page = GetPageUIDOfRun(pageNumber);
    frames = UIDList(db);
    if (page == kInvalidUID) return 0;
    InterfacePtr<IHierarchy> hierarchy(db, page, IID_IHIERARCHY);
    InterfacePtr<ISpread> spread(db, hierarchy ? hierarchy->GetSpreadUID() : kInvalidUID, IID_ISPREAD);
    if (!spread) return 0;
    // Each page of the spread by itself: its place in the document is no page number once
    // sections number the pages otherwise.
    for (int32 i = 0; i < spread->GetNumPages(); ++i)
        AppendFramesOnTheMasterOfPage(spread->GetNthPageUID(i), position, frames, masterPages, pages);
    return frames.Length();
}

bool16 TBVersionData::GetMasterPageFrames(const VersionSlot& slot, UIDList& frames, K2Vector<UID>& pages)
{
    int32 page = -1, position = -1;
    if (!GetPageAndPositionIndexForSlot(slot.GetSlot(), page, position, nullptr, nullptr)) return kFalse;
    K2Vector<UID> masterPages;
    if (fPaginate)
        GetFramesOnTheMasterPage(page, position, frames, masterPages, pages);
    else
        GetFramesOnTheMasterSpread(page, position, frames, masterPages, pages);
    return kTrue;
}

bool16 TBVersionData::GetSlotPositionPasteboardBoundsForPageOrSpread(const VersionSlot& slot, PMRect& rect, UID& spread)
{
    IDataBase* db = ::GetDataBase(this);
    UIDList frames(db);
    K2Vector<UID> pages;
    if (!GetMasterPageFrames(slot, frames, pages) || pages.empty()) return kFalse;
    InterfacePtr<IHierarchy> first(db, pages[0], IID_IHIERARCHY);
    if (!first) return kFalse;
    spread = first->GetSpreadUID();
    bool any = false;
    for (int32 i = 0; i < frames.Length() && static_cast<size_t>(i) < pages.size(); ++i) {
        if (!db->IsValidUID(pages[static_cast<size_t>(i)])) continue;
        const PMRect onPage = MasterBoundsOnPage(frames.GetRef(i), UIDRef(db, pages[static_cast<size_t>(i)]));
        if (any)
            rect.Union(onPage);
        else
            rect = onPage;
        any = true;
    }
    return any ? kTrue : kFalse;
}

VersionFrameCollectionPtr TBVersionData::StoreMasterPageAsset(const VersionSlot& slot)
{
    UIDList frames(::GetDataBase(this));
    K2Vector<UID> pages;
    if (!GetMasterPageFrames(slot, frames, pages)) return {};
    VersionFrameCollectionPtr collection = MasterAssetOf(frames, pages);
    if (collection) fAssetBank.StoreBaseAsset(slot, collection);
    return collection;
}

UID TBVersionData::GetPageUIDOfRun(int32 pageNumber)
{
    if (!fRunPageIndex) return GetPageUID(pageNumber);
    const auto found = fRunPageIndex->find(pageNumber);
    return found == fRunPageIndex->end() ? kInvalidUID : found->second;
}

bool16 TBVersionData::CreateMasterPageTemplateAssets()
{
    fAssetBank.ClearBaseAssets();
    K2Vector<PMString> versions;
    GetVersionNames(versions, kTrue);
    if (IsCommonLayerEnabled()) versions.push_back(fBaseVersionName);
    const K2Vector<PMString> slotNames = fSlotNames;
    RangeProgressBar bar(AssetText("Synchronizing Assets"), 0, static_cast<int32>(versions.size() * slotNames.size()),
                         kFalse, kTrue);
    // The pages are looked up by number once for the run, and a slot's master frames once
    // for all its versions: they depend on the slot name alone. Each version still banks
    // its own asset.
    const std::unordered_map<int32, UID> pageIndex = PageIndexOf(GetDocumentRef());
    struct RunIndex {
        explicit RunIndex(TBVersionData& data, const std::unordered_map<int32, UID>& index) : fData(data)
        {
            fData.fRunPageIndex = &index;
        }
        ~RunIndex() { fData.fRunPageIndex = nullptr; }
        TBVersionData& fData;
    } run(*this, pageIndex);
    VersionSlotIterator pairs(versions, slotNames);
    int32 at = 0;
    bool looked = false;
    PMString framesOf;
    bool16 named = kFalse;
    UIDList frames(::GetDataBase(this));
    K2Vector<UID> pages;
    while (const VersionSlot* slot = pairs.Next()) {
        bar.SetPosition(++at);
        if (bar.WasCancelled(kTrue)) return kFalse;
        if (!looked || framesOf != slot->GetSlot()) {
            frames = UIDList(::GetDataBase(this));
            pages.clear();
            named = GetMasterPageFrames(*slot, frames, pages);
            framesOf = slot->GetSlot();
            looked = true;
        }
        if (!named) continue;
        if (VersionFrameCollectionPtr collection = MasterAssetOf(frames, pages))
            fAssetBank.StoreBaseAsset(*slot, collection);
    }
    return kTrue;
}

void TBVersionData::OverrideMasterPageSlotItems(const VersionSlot& slot)
{
    const VersionFrameCollectionPtr base = fAssetBank.FindBaseAsset(slot);
    if (!base) return;
    IDataBase* db = ::GetDataBase(this);
    UIDList frames(db);
    K2Vector<UID> pages;
    GetMasterPageFrames(slot, frames, pages);
    Utils<ITBUtils> utils;
    if (!utils) return;
    for (const VersionFramePtr& frame : base->fFrames) {
        const int32 at = frames.Location(frame->fSourceItem.GetUID());
        if (at < 0 || static_cast<size_t>(at) >= pages.size()) continue;
        utils->OverrideAndDeleteItems(UIDRef(db, pages[static_cast<size_t>(at)]), UIDList(frames.GetRef(at)));
    }
}

// ---- Library assets as base assets

int32 TBVersionData::StoreLibraryAssetToBase(ITBProductGroupWrapper* wrapper, const VersionSlot& slot,
                                             VersionFrameCollectionPtr asset)
{
    int32 pageNumber = -1, position = -1;
    if (!asset || !GetPageAndPositionIndexForSlot(slot.GetSlot(), pageNumber, position, nullptr, nullptr)) return 0;
    const UID page = GetPageUID(pageNumber);
    if (page == kInvalidUID) return 1;
    IDataBase* db = ::GetDataBase(this);
    InterfacePtr<IHierarchy> hierarchy(db, page, IID_IHIERARCHY);
    InterfacePtr<ISpreadList> spreads(GetDocumentRef(), IID_ISPREADLIST);
    if (!hierarchy || !spreads) return 2;
    const int32 spreadIndex = spreads->GetSpreadIndex(hierarchy->GetSpreadUID());
    if (spreadIndex < 0) return 2;

    PMPoint target(0, 0);
    PMRect master;
    UID masterSpread = kInvalidUID;
    if (GetSlotPositionPasteboardBoundsForPageOrSpread(slot, master, masterSpread))
        target = master.GetPoint(PMRect::kTopLeft);
    else if (PMPoint given; GetGivenPosition_throw(slot, wrapper, given))
        target = given;

    const VersionFrameCollectionPtr copy = asset->Duplicate();
    copy->SetSpreadIndex(spreadIndex);
    const PMPoint corner = copy->GetBounds().GetPoint(PMRect::kTopLeft);
    copy->Offset(target.X() - corner.X(), target.Y() - corner.Y());
    fAssetBank.StoreBaseAsset(slot, copy);
    return 0;
}

// ---- Positions given by the product's fields

bool16 TBVersionData::GetXYPosition_throw(ITBProductGroupWrapper* wrapper, PMReal& x, PMReal& y) const
{
    ITBField* xField = wrapper ? wrapper->GetFieldByNameIgnoringWhiteSpace(fPositionXField) : nullptr;
    if (!xField) throw TBError(kTBSpecialNameUnknownErr, fPositionXField);
    ITBField* yField = wrapper->GetFieldByNameIgnoringWhiteSpace(fPositionYField);
    if (!yField) throw TBError(kTBSpecialNameUnknownErr, fPositionYField);
    IDataBase* db = ::GetDataBase(this);
    const auto convert = [db](ITBField* field, const PMString& name, bool16 horizontal, PMReal& value) {
        const PMString& content = field->GetFormattedContent();
        value = 0;
        if (content.IsEmpty()) return;
        if (TBStringUtils::ConvertStringToPoints(content, value, horizontal, db) != kSuccess)
            throw Failure("0x53500kTBVersionsPositionNotANumberTextKey", content, &name);
    };
    convert(xField, fPositionXField, kTrue, x);
    convert(yField, fPositionYField, kFalse, y);
    return kTrue;
}

bool16 TBVersionData::GetGivenPosition_throw(const VersionSlot& slot, ITBProductGroupWrapper* wrapper, PMPoint& point)
{
    if (!fEnablePosition) return kFalse;
    PMReal x = 0, y = 0;
    GetXYPosition_throw(wrapper, x, y);
    int32 pageNumber = -1, position = -1;
    PMString pageText;
    if (!GetPageAndPositionIndexForSlot(slot.GetSlot(), pageNumber, position, &pageText, nullptr))
        throw Failure("0x53500kTBVersionsSlotWithoutPageTextKey", slot.GetSlot());
    const UID page = GetPageUID(pageNumber);
    if (page == kInvalidUID) throw Failure("0x53500kTBVersionsNoSuchPageTextKey", pageText);
    IDataBase* db = ::GetDataBase(this);
    if (!InterfacePtr<IHierarchy>(db, page, IID_IHIERARCHY)) throw TBError(__FILE__, __LINE__);
    const PMPoint corner = PasteboardBoundsOf(UIDRef(db, page)).GetPoint(PMRect::kTopLeft);
    point = PMPoint(corner.X() + x, corner.Y() + y);
    return kTrue;
}
