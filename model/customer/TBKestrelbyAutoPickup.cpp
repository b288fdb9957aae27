// The customer's auto pickup of price lists: article numbers and prices found in text and
// table cells, each price marked up as the field "Price" of the existing record keyed by the
// article number. The document's name gives the campaign number the article numbers carry and,
// by its two-letter prefix, the rules of recognition. Every step goes to "Kestrelby Pickup.txt"
// in the workspace's reports folder: the application's folder is shared and often not writable.

#include "ITBAutoPickup.h"
#include "ITBProject.h"
#include "ITBProjectUtils.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBTableUtils.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTextMarkers.h"
#include "TBID.h"
#include "TBLogFile.h"
#include "TBTextUtils.h"

#include "base/GridAddress.h"
#include "base/HostClock.h"
#include "base/IDFile.h"
#include "base/TableTypes.h"
#include "base/UnicodeUtils.h"
#include "database/IDataBase.h"
#include "layout/IDocument.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "tables/ITableFrame.h"
#include "tables/ITableModel.h"
#include "text/IItemStrand.h"
#include "text/ITextModel.h"
#include "user/CAlert.h"

#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

enum ePriceListKind : int32 { kKX = 0, kTQ = 1, kMV = 2, kNone = 3 };

constexpr size_t kPriceListMessageBuffer = 512;

bool PriceListDigit(textchar c)
{
    return c >= u'0' && c <= u'9';
}
bool PriceListPlaceholder(textchar c)
{
    return c == u'X' || c == u'Y' || c == u'Z';
}
bool PriceListSpace(textchar c)
{
    return UnicodeUtils::IsWhiteSpace(c) || c == u'\r' || c == u'\n';
}

std::string PriceListUTF8(const WideString& text)
{
    return PMString(text).GetUTF8String();
}

class TBKestrelbyAutoPickup : public CPMUnknown<ITBAutoPickup> {
public:
    explicit TBKestrelbyAutoPickup(IPMUnknown* boss) : CPMUnknown<ITBAutoPickup>(boss) {}

    ErrorCode Pickup(const PMString&, const PMString&, int16, ITBProject* project, ITextModel* story,
                     const RangeData& range) override;
    ErrorCode PickupPrototype(ITextModel*, const RangeData&, PMString&) override { return kSuccess; }
    void GetFieldNamesFromString(const PMString&, K2Vector<PMString>&) override {}
    bool16 GetEndOfRecord(const PMString&, PMString&) override { return kTrue; }
    int32 GetPickupType(const PMString&) override { return 3; }

private:
    void SuperLog(const char* format, ...) const __attribute__((format(printf, 2, 3)));
    bool16 GetSKUSuffixFromDocumentTitle(ITextModel* story);

    void ProcessTablesInRange(ITextModel* story, const RangeData& range) const;
    void ProcessTable(ITableModel* table) const;
    bool ProcessTableRow(ITableModel* table, ITextModel* story, int32 row, bool lastTwoColumns) const;
    void ProcessTextInRange(ITextModel* story, const RangeData& range) const;
    void ProcessTextRange(ITextModel* story, const RangeData& range) const;

    bool FindSKU(ITextModel* story, const RangeData& in, RangeData& out) const;
    bool GetSKUTextRangeWithAPrefix(const WideString& text, int32 base, RangeData& out) const;
    bool GetSKUTextRangeWithASuffix(const WideString& text, int32 base, RangeData& out) const;
    static bool GetPriceTextRange(ITextModel* story, const RangeData& in, RangeData& out);
    static bool IsAcceptablePriceChar(textchar c);

    struct Cell {
        bool fSKU = false;
        bool fPrice = false;
        RangeData fSKURange;
        RangeData fPriceRange;
    };
    bool ReadCell(ITableModel* table, ITextModel* story, const GridAddress& address, Cell& cell) const;
    bool IsSKUCandidate(ITableModel* table, const GridAddress& address) const;
    void MarkupCellPrice(ITextModel* story, const RangeData& sku, const RangeData& price) const;

    bool16 MarkupField(ITextModel* story, const RangeData& price, WideString* key, const PMString& fieldName) const;
    bool16 FindXYZSKU(WideString* key) const;
    bool HasArticle(const WideString& key) const;

    WideString fCampaignCode;
    ITBProject* fProject = nullptr;  // the current run's, not counted
    int32 fKind = kNone;
};

void TBKestrelbyAutoPickup::SuperLog(const char* format, ...) const
{
    // A longer message is cut at the buffer, back to the last whole UTF-8 character.
    char message[kPriceListMessageBuffer];
    va_list arguments;
    va_start(arguments, format);
    const int written = std::vsnprintf(message, kPriceListMessageBuffer, format, arguments);
    va_end(arguments);
    if (written < 0) return;
    size_t length = std::min(static_cast<size_t>(written), kPriceListMessageBuffer - 1);
    if (static_cast<size_t>(written) >= kPriceListMessageBuffer)
        while (length > 0 && (static_cast<unsigned char>(message[length]) & 0xC0) == 0x80) --length;
    message[length] = '\0';

    IDFile folder;
    if (!TBLogFile::GetReportsFolder(folder)) return;
    std::error_code ignored;
    std::filesystem::create_directories(folder.GetPath(), ignored);
    std::ofstream out(folder.GetPath() / "Kestrelby Pickup.txt", std::ios::app | std::ios::binary);
    if (!out) return;
    int32 year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    HostClock::Now().GetTime(year, month, day, hour, minute, second);
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "(%d/%d/%d %02d:%02d:%02d)", day, month, year, hour, minute, second);
    out << stamp << message;
}

ErrorCode TBKestrelbyAutoPickup::Pickup(const PMString&, const PMString&, int16, ITBProject* project, ITextModel* story,
                                        const RangeData& range)
{
    if (!project || !story) return kSuccess;
    fProject = project;
    int32 year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    project->GetLastSynchroniseTime().GetTime(year, month, day, hour, minute, second);
    InterfacePtr<ITBProjectUtils> utilities(project, IID_ITBPROJECTUTILS);
    IDataBase* database = story->GetUIDRef().GetDataBase();
    if (!utilities || !database) return kSuccess;

    long inserted = 0, updated = 0, deleted = 0, records = 0;
    if (InterfacePtr<ITBRecordList> list(project, IID_ITBRECORDLIST); list) {
        records = list->Length();
        for (int32 i = 0; i < list->Length(); ++i) {
            ITBRecord* record = list->GetAt(i);
            if (!record) continue;
            switch (record->GetSynchroniseStatus()) {
                case ITBRecord::kInserted:
                    ++inserted;
                    break;
                case ITBRecord::kUpdated:
                    ++updated;
                    break;
                case ITBRecord::kDeleted:
                    ++deleted;
                    break;
                default:
                    break;
            }
        }
    }
    SuperLog(
        "Starting Pickup for data source %s which contains %ld records (%ld inserted, %ld updated, %ld "
        "deleted), %ld panels - last modified %ld/%ld/%ld %02ld:%02ld:%02ld\n",
        project->GetProjectName().GetUTF8String().c_str(), records, inserted, updated, deleted,
        static_cast<long>(utilities->CountDSVs()), static_cast<long>(day), static_cast<long>(month),
        static_cast<long>(year), static_cast<long>(hour), static_cast<long>(minute), static_cast<long>(second));

    if (!GetSKUSuffixFromDocumentTitle(story)) return kSuccess;
    SuperLog("Prefix/Suffix for document: %s\n", PriceListUTF8(fCampaignCode).c_str());
    SuperLog("Tavish pickup: %s\n", fKind == kTQ ? "True" : "False");
    SuperLog("KX pickup: %s\n", fKind == kKX ? "True" : "False");

    ProcessTablesInRange(story, range);
    ProcessTextInRange(story, range);

    utilities->NewSynchroniseWithDocument(UIDRef(database, database->GetRootUID()));
    utilities->RedrawDSVs(32);
    SuperLog("Ending Pickup\n");
    return kSuccess;
}

bool16 TBKestrelbyAutoPickup::GetSKUSuffixFromDocumentTitle(ITextModel* story)
{
    IDataBase* database = story->GetUIDRef().GetDataBase();
    InterfacePtr<IDocument> document(database ? InterfacePtr<IDocument>(database, database->GetRootUID(), IID_IDOCUMENT)
                                              : InterfacePtr<IDocument>());
    if (!document) return kFalse;
    const WideString name(document->GetName());
    const auto startsWith = [&name](const char16_t* prefix) {
        for (int32 i = 0; i < 3; ++i) {
            if (i >= name.Length()) return false;
            textchar c = name[i];
            if (c >= u'a' && c <= u'z') c = static_cast<textchar>(c - u'a' + u'A');
            if (c != prefix[i]) return false;
        }
        return true;
    };
    fKind = startsWith(u"TQ-") ? kTQ : startsWith(u"MV-") ? kMV : startsWith(u"KX-") ? kKX : kNone;
    const std::u16string& units = name.Units();
    const size_t first = units.find(u'-');
    const size_t second = first == std::u16string::npos ? first : units.find(u'-', first + 1);
    if (second == std::u16string::npos) {
        CAlert::ErrorAlert(PMString("0x53500kTBKestrelbyNoCampaignNumberKey"));
        return kFalse;
    }
    if (fKind == kTQ || fKind == kMV)
        fCampaignCode = WideString(std::u16string_view(units).substr(first + 1, second - first));
    else
        fCampaignCode = WideString(std::u16string_view(units).substr(first, second - first));
    return kTrue;
}

void TBKestrelbyAutoPickup::ProcessTablesInRange(ITextModel* story, const RangeData& range) const
{
    InterfacePtr<IItemStrand> items(
        static_cast<IItemStrand*>(story->QueryStrand(kOwnedItemStrandBoss, IID_IITEMSTRAND)));
    if (!items) return;
    OwnedItemDataList owned;
    items->CollectOwnedItems(range.Start(), range.Length(), &owned);
    IDataBase* database = story->GetUIDRef().GetDataBase();
    for (const OwnedItemData& item : owned) {
        if (item.fClassID != kTableFrameBoss) continue;
        InterfacePtr<ITableFrame> frame(database, item.fUID, IID_ITABLEFRAME);
        if (!frame) continue;
        InterfacePtr<ITableModel> table(frame->QueryModel());
        SuperLog("Processing table UID %ld\n", static_cast<long>(frame->GetTableUID().Get()));
        if (!table) return;
        ProcessTable(table);
    }
}

void TBKestrelbyAutoPickup::ProcessTable(ITableModel* table) const
{
    InterfacePtr<ITextModel> story(TBTextUtils::QueryTextModelForTableModel(table));
    const RowRange body = table->GetBodyRows();
    for (int32 row = body.start; row < body.End(); ++row) {
        SuperLog("Processing table row %ld\n", static_cast<long>(row));
        if (!story) continue;
        if (fKind == kKX) {
            if (!ProcessTableRow(table, story, row, true)) ProcessTableRow(table, story, row, false);
        } else {
            ProcessTableRow(table, story, row, fKind == kTQ);
        }
    }
}

bool TBKestrelbyAutoPickup::ReadCell(ITableModel* table, ITextModel* story, const GridAddress& address,
                                     Cell& cell) const
{
    Utils<ITBTableUtils> tableUtils;
    RangeData range;
    if (!tableUtils || !tableUtils->GetCellTextRange(table, address, range)) return false;
    cell.fSKU = FindSKU(story, range, cell.fSKURange);
    cell.fPrice = GetPriceTextRange(story, range, cell.fPriceRange);
    return true;
}

bool TBKestrelbyAutoPickup::IsSKUCandidate(ITableModel* table, const GridAddress& address) const
{
    Utils<ITBTableUtils> tableUtils;
    RangeData range;
    return tableUtils && tableUtils->GetCellTextRange(table, address, range) && range.Length() > 4;
}

void TBKestrelbyAutoPickup::MarkupCellPrice(ITextModel* story, const RangeData& sku, const RangeData& price) const
{
    WideString* key = TBTextUtils::GetTextContent(story, sku.Start(), sku.Length(), 0);
    if (!key) return;
    MarkupField(story, price, key, PMString("Price", PMString::kDontTranslateDuringCall));
    delete key;
}

bool TBKestrelbyAutoPickup::ProcessTableRow(ITableModel* table, ITextModel* story, int32 row, bool lastTwoColumns) const
{
    const ColRange columns = table->GetTotalCols();
    const int32 priceColumn = columns.End() - 1;
    int32 skuColumn = 0;
    if (lastTwoColumns) {
        skuColumn = priceColumn - 1;
        if (skuColumn < 0 || skuColumn == priceColumn) return false;
    } else {
        skuColumn = columns.start;
        if (!IsSKUCandidate(table, GridAddress(row, skuColumn))) skuColumn = columns.start + 1;
        if (skuColumn >= priceColumn) return false;
    }
    Cell skuCell, priceCell;
    if (ReadCell(table, story, GridAddress(row, skuColumn), skuCell) &&
        ReadCell(table, story, GridAddress(row, priceColumn), priceCell) && skuCell.fSKU && !skuCell.fPrice &&
        priceCell.fPrice && !priceCell.fSKU) {
        MarkupCellPrice(story, skuCell.fSKURange, priceCell.fPriceRange);
        return true;
    }
    for (int32 column = columns.start; column < columns.End(); ++column) {
        Cell cell;
        if (!table->IsValidGridAddress(GridAddress(row, column)) ||
            !ReadCell(table, story, GridAddress(row, column), cell))
            continue;
        if (cell.fSKU && cell.fPrice) {
            MarkupCellPrice(story, cell.fSKURange, cell.fPriceRange);
            return true;
        }
        if (!cell.fPrice) continue;
        for (int32 above = row - 1; above >= 0; --above) {
            Cell upper;
            if (!table->IsValidGridAddress(GridAddress(above, column)) ||
                !ReadCell(table, story, GridAddress(above, column), upper))
                continue;
            if (upper.fSKU && !upper.fPrice) {
                MarkupCellPrice(story, upper.fSKURange, cell.fPriceRange);
                return true;
            }
        }
    }
    return false;
}

void TBKestrelbyAutoPickup::ProcessTextInRange(ITextModel* story, const RangeData& range) const
{
    const WideString text = story->GetText(range.Start(), range.Length());
    int32 end = range.Length();
    for (int32 i = range.Length() - 1; i >= 0; --i) {
        if (text[i] != u'\r' && text[i] != u'\n') continue;
        if (end > i + 1) ProcessTextRange(story, RangeData(range.Start() + i + 1, range.Start() + end));
        end = i;
    }
    if (end > 0) ProcessTextRange(story, RangeData(range.Start(), range.Start() + end));
}

void TBKestrelbyAutoPickup::ProcessTextRange(ITextModel* story, const RangeData& range) const
{
    RangeData sku, price;
    if (!FindSKU(story, range, sku)) return;
    if (!GetPriceTextRange(story, RangeData(sku.End(), range.End()), price)) return;
    WideString* key = TBTextUtils::GetTextContent(story, sku.Start(), sku.Length(), 0);
    WideString* priceText = TBTextUtils::GetTextContent(story, price.Start(), price.Length(), 0);
    if (key && priceText) MarkupField(story, price, key, PMString("Price", PMString::kDontTranslateDuringCall));
    delete key;
    delete priceText;
}

bool TBKestrelbyAutoPickup::FindSKU(ITextModel* story, const RangeData& in, RangeData& out) const
{
    if (in.IsEmpty() || fCampaignCode.Length() == 0) return false;
    const WideString text = story->GetText(in.Start(), in.Length());
    return fKind == kTQ || fKind == kMV ? GetSKUTextRangeWithAPrefix(text, in.Start(), out)
                                        : GetSKUTextRangeWithASuffix(text, in.Start(), out);
}

bool TBKestrelbyAutoPickup::GetSKUTextRangeWithAPrefix(const WideString& text, int32 base, RangeData& out) const
{
    const std::u16string& units = text.Units();
    const size_t found = units.find(fCampaignCode.Units());
    if (found == std::u16string::npos) return false;
    int32 i = static_cast<int32>(found) + fCampaignCode.Length();
    const int32 length = text.Length();
    while (i < length && PriceListSpace(text[i])) ++i;
    // The key starts at its first character: record keys never start with white space.
    const int32 start = i;
    while (i < length && (PriceListDigit(text[i]) || PriceListPlaceholder(text[i]))) ++i;
    if (i < length && text[i] == u'-') {
        ++i;
        while (i < length && PriceListDigit(text[i])) ++i;
    }
    if (i <= start) return false;
    out = RangeData(base + start, base + i);
    return true;
}

bool TBKestrelbyAutoPickup::GetSKUTextRangeWithASuffix(const WideString& text, int32 base, RangeData& out) const
{
    const std::u16string& units = text.Units();
    const size_t found = units.rfind(fCampaignCode.Units());
    if (found == std::u16string::npos || found == 0) return false;
    const int32 end = static_cast<int32>(found);
    int32 i = end - 1;
    int32 accepted = 0;
    bool numberSeen = false;
    for (; i >= 0; --i) {
        const textchar c = text[i];
        const bool numberChar = PriceListDigit(c) || (fKind == kKX && c == u'-');
        bool take = numberChar;
        if (!take && accepted < 2 && !numberSeen && PriceListPlaceholder(c)) take = true;
        if (!take) break;
        if (numberChar) numberSeen = true;
        ++accepted;
        if (i == 0) break;
    }
    // The character the scan stopped at is not part of the key.
    const int32 start = end - accepted;
    if (start >= end) return false;
    out = RangeData(base + start, base + end);
    return true;
}

bool TBKestrelbyAutoPickup::IsAcceptablePriceChar(textchar c)
{
    return PriceListDigit(c) || c == u':' || c == u',' || c == u'-' || c == u'.';
}

bool TBKestrelbyAutoPickup::GetPriceTextRange(ITextModel* story, const RangeData& in, RangeData& out)
{
    if (in.Length() < 3) return false;
    const WideString text = story->GetText(in.Start(), in.Length());
    const int32 length = text.Length();
    int32 anchor = -1;
    for (int32 p = length - 1; p > 0 && anchor < 0; --p) {
        const textchar c = text[p];
        if (!PriceListDigit(c) && c != u'-') continue;
        const textchar s = text[p - 1];
        if (!(s == u',' || s == u':' || (s == u'.' && PriceListDigit(c)))) continue;
        int32 before = p - 2;
        if (before < 0) continue;
        if (PriceListSpace(text[before])) {
            if (before == 0) continue;
            --before;
        }
        if (PriceListDigit(text[before])) anchor = p;
    }
    if (anchor < 0) return false;
    int32 end = anchor;
    while (end < length && IsAcceptablePriceChar(text[end])) ++end;
    int32 start = anchor;
    while (start > 0 && (IsAcceptablePriceChar(text[start - 1]) || text[start - 1] == u' ')) --start;
    while (start < end && (PriceListSpace(text[start]) || !PriceListDigit(text[start]))) ++start;
    if (start >= end) return false;
    out = RangeData(in.Start() + start, in.Start() + end);
    return true;
}

bool TBKestrelbyAutoPickup::HasArticle(const WideString& key) const
{
    // The run's own data source, asked directly: finding it again by name in the workspace
    // for every price and fallback costs more than the lookup itself.
    ITBRecord* record = fProject->FindRecord(PMString(key));
    return record && record->GetFieldByName(PMString("Article_No", PMString::kDontTranslateDuringCall));
}

bool16 TBKestrelbyAutoPickup::FindXYZSKU(WideString* key) const
{
    std::u16string& units = key->Units();
    const size_t length = units.size();
    if (length > 2 && PriceListPlaceholder(units[length - 1]) && PriceListPlaceholder(units[length - 2])) {
        for (char16_t outer = u'1'; outer <= u'9'; ++outer)
            for (char16_t inner = u'1'; inner <= u'9'; ++inner) {
                units[length - 2] = outer;
                units[length - 1] = inner;
                if (HasArticle(*key)) return kTrue;
            }
    } else if (length >= 2 && PriceListPlaceholder(units[length - 1])) {
        for (char16_t digit = u'1'; digit <= u'9'; ++digit) {
            units[length - 1] = digit;
            if (HasArticle(*key)) return kTrue;
        }
    } else {
        return kTrue;
    }
    SuperLog("FindXYZSKU failed\n");
    return kFalse;
}

bool16 TBKestrelbyAutoPickup::MarkupField(ITextModel* story, const RangeData& price, WideString* key,
                                          const PMString& fieldName) const
{
    SuperLog("MarkupField for %s, text range (%ld, %ld) - ", PriceListUTF8(*key).c_str(),
             static_cast<long>(price.Start()), static_cast<long>(price.End()));
    if (!FindXYZSKU(key)) return kFalse;
    if (!HasArticle(*key)) {
        ITBRecord* lower = fKind == kTQ || fKind == kKX ? fProject->FindLowerBound(PMString(*key)) : nullptr;
        WideString prefix(*key);
        prefix.Append(textchar(u'-'));
        const WideString lowerKey = lower ? WideString(lower->GetUniqueIdentifier()) : WideString();
        if (!lower || lowerKey.Units().rfind(prefix.Units(), 0) != 0) return kFalse;
        *key = lowerKey;
    }
    const PMString projectName = fProject->GetProjectName();
    const PMString keyText(*key);
    Utils<ITBTextMarkers> markers;
    if (!markers) return kFalse;

    if (price.Start() > 0) {
        SuperLog("pTextRange.Start(nil) > 0 - ");
        InterfacePtr<ITBTagBoundsAttrData> start(TBTextUtils::QueryBoundsData(story, price.Start() - 1));
        InterfacePtr<ITBTagBoundsAttrData> end(TBTextUtils::QueryBoundsData(story, price.End()));
        if (start && start->IsStartMarker()) {
            SuperLog("startBoundsData != nil && startBoundsData->IsStartMarker() == kTrue - ");
            if (end && end->IsOppositeEndMarker(start)) {
                SuperLog("endBoundsData != nil && endBoundsData->IsOppositeEndMarker(startBoundsData) == kTrue - ");
                if (!CAlert::GetShowAlerts()) {
                    SuperLog("CAlert::GetShowAlerts() == kFalse - ");
                    if (start->GetProjectName() != projectName || start->GetFieldName() != fieldName ||
                        start->GetUniqueIdentifier() != keyText) {
                        SuperLog("Reapplying char attribute - ");
                        markers->ApplyCharAttribute(story, price.Start() - 1, ITBTagBoundsAttrData::eFieldStart,
                                                    projectName, keyText, fieldName, 0, 0);
                        markers->ApplyCharAttribute(story, price.End(), ITBTagBoundsAttrData::eFieldEnd, projectName,
                                                    keyText, fieldName, 0, 0);
                    }
                    SuperLog("Done\n");
                    return kTrue;
                }
            }
        }
        if (start)
            SuperLog("startBoundsData(key=%s, fieldName=%s, projectName=%s) - ",
                     start->GetUniqueIdentifier().GetUTF8String().c_str(),
                     start->GetFieldName().GetUTF8String().c_str(), start->GetProjectName().GetUTF8String().c_str());
        if (end)
            SuperLog("endBoundsData(key=%s, fieldName=%s, projectName=%s) - ",
                     end->GetUniqueIdentifier().GetUTF8String().c_str(), end->GetFieldName().GetUTF8String().c_str(),
                     end->GetProjectName().GetUTF8String().c_str());
    }
    if (TBTextUtils::RangeContainsTags(story, price) ||
        TBTextUtils::IsRangeInsideOfTag(story, price.Start(), price.Length())) {
        SuperLog("Done\n");
        return kFalse;
    }
    SuperLog("rangeContainsTags == kFalse && rangeInsideATag == kFalse - ");
    if (!markers->InsertFieldMarker(story, price.End(), ITBTagBoundsAttrData::eFieldEnd, projectName, keyText,
                                    fieldName)) {
        SuperLog("InsertFieldMarker(1) returned False\n");
        return kFalse;
    }
    if (!markers->InsertFieldMarker(story, price.Start(), ITBTagBoundsAttrData::eFieldStart, projectName, keyText,
                                    fieldName)) {
        SuperLog("InsertFieldMarker(2) returned False\n");
        return kFalse;
    }
    SuperLog("Done\n");
    return kTrue;
}

}  // namespace

REGISTER_IMPLEMENTATION(TBKestrelbyAutoPickup, kTBKestrelbyAutoPickupImpl)
