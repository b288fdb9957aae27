/*
 * Turns a table's matrix label into options, and a tree of product records into the entries that
 * stand for rows and columns. Read fills the options of both axes; QueryAxisTree then makes a flat
 * or grouped tree from an axis's options, BuildRowsOrColumns lists that tree's entries, and
 * RemoveRowsOrColumns trims a list to a range. CrossReferenceEmpty compares the two axes by the
 * address of their records, so both lists have to come from the same records. Trees are handed out
 * with one reference for the caller, while entries merely borrow record pointers and must not
 * outlive what holds the records.
 */
#include "TBMatrixTableOptions.h"

#include "ITBClassFactory.h"
#include "ITBDSVUtilities.h"
#include "ITBField.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProductGroupWrapperUtils.h"
#include "ITBTableUtils.h"
#include "ITBXMLNode.h"
#include "ITBXMLParser.h"
#include "TBError.h"
#include "TBID.h"
#include "TBStringUtils.h"
#include "TBUntranslatable.h"
#include "TBXMLHelpers.h"

#include "database/IDataBase.h"
#include "layout/IFrameList.h"
#include "layout/IFrameListCompanion.h"
#include "layout/IGeometry.h"
#include "layout/IHierarchy.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "tables/ITableModel.h"
#include "text/IOwnedItem.h"
#include "text/ITextModel.h"

#include <string>
#include <unordered_map>

namespace {

// Borrowed from the holder, which keeps the one reference.
class MapperHolder {
public:
    // Takes over a reference the caller already has and adds none; the destructor gives it back,
    // also when a TBError leaves the scope. Copying is deleted because two holders would release
    // the same reference twice.
    explicit MapperHolder(ITBXMLClassMapper* mapper) : fMapper(mapper) {}
    ~MapperHolder()
    {
        if (fMapper) fMapper->Release();
    }
    MapperHolder(const MapperHolder&) = delete;
    MapperHolder& operator=(const MapperHolder&) = delete;
    ITBXMLClassMapper* get() const { return fMapper; }
    ITBXMLClassMapper* operator->() const { return fMapper; }
    explicit operator bool() const { return fMapper != nullptr; }
    // Hands the reference to the caller: clearing fMapper keeps the destructor from releasing it
    // as well.
    ITBXMLClassMapper* release()
    {
        ITBXMLClassMapper* mapper = fMapper;
        fMapper = nullptr;
        return mapper;
    }

private:
    ITBXMLClassMapper* fMapper;
};

// A sort or group child: true with its field and option when the axis has it.
bool16 ReadSortingOption(ITBXMLClassMapper* axis, const char* element, PMString& field, int32& option)
{
    // A missing element answers false with field and option untouched, so the caller decides what
    // absence means: Read sets the sort option to 0 and stores the answer for "group" in fGrouped.
    MapperHolder child(axis->GetChildNodeMapper(TBMatrixName(element), kFalse));
    if (!child) return kFalse;
    child->ReadWriteAttribute(TBMatrixName("field"), field, kTrue);
    if (field.IsEmpty()) throw TBError(kTBMatrixFieldEmptyErr, TBMatrixName(element));
    // The preset direction stands when the optional attribute is missing. Lowering the case
    // afterwards lets "Descending" count as "descending"; any other word throws.
    PMString direction = TBMatrixName("ascending");
    child->ReadWriteAttribute(TBMatrixName("sortdirection"), direction, kFalse);
    direction.ToLower();
    if (direction == TBMatrixName("ascending"))
        option = 1;
    else if (direction == TBMatrixName("descending"))
        option = 2;
    else
        throw TBError(kTBMatrixSortDirectionErr, Untranslatable(direction));
    return kTrue;
}

void ReadFilter(ITBXMLClassMapper* axis, TBMatrixAxisOptions& options)
{
    MapperHolder child(axis->GetChildNodeMapper(TBMatrixName("filter"), kFalse));
    if (!child) {
        // An empty field name is what CollectRecords takes for "no filter", so clearing it
        // switches filtering off. The value can stay, as it is not looked at without a field.
        options.fFilterField.Clear();
        return;
    }
    child->ReadWriteAttribute(TBMatrixName("field"), options.fFilterField, kTrue);
    if (options.fFilterField.IsEmpty()) throw TBError(kTBMatrixFieldEmptyErr, TBMatrixName("field"));
    child->ReadWriteAttribute(TBMatrixName("value"), options.fFilterValue, kTrue);
}

void ReadRange(ITBXMLClassMapper* axis, TBMatrixAxisOptions& options)
{
    MapperHolder child(axis->GetChildNodeMapper(TBMatrixName("range"), kFalse));
    if (!child) return;
    int32 start = 0, count = 0;
    child->ReadWriteAttribute(TBMatrixName("start"), start, kTrue);
    child->ReadWriteAttribute(TBMatrixName("count"), count, kTrue);
    // The label counts from 1, the options from 0: start 2 with count 3 becomes fRangeStart 1 and
    // fRangeCount 3, which keeps the entries at indexes 1, 2 and 3. Without a range element the
    // defaults keep the whole list.
    options.fRangeStart = start - 1;
    options.fRangeCount = count;
}

// Digits only, at least one.
bool ParseWholeNumber(const PMString& text, int32& value)
{
    const std::string digits = text.GetUTF8String();
    // Nine digits reach at most 999999999, which fits an int32, so std::stoi cannot overflow
    // below. Signs, blanks and decimal points fail the digit test, so "50.5%" is refused as a
    // table width.
    if (digits.empty() || digits.size() > 9) return false;
    for (const char c : digits)
        if (c < '0' || c > '9') return false;
    value = std::stoi(digits);
    return true;
}

// The width of the frame showing the table's anchor (the story's first frame when none does).
PMReal WidthOfFrameHoldingTable(ITableModel* table)
{
    InterfacePtr<ITextModel> story(Utils<ITBTableUtils>()->QueryTextModel(table));
    InterfacePtr<IOwnedItem> anchor(table, IID_IOWNEDITEM);
    InterfacePtr<IFrameList> frames(story ? story->QueryFrameList() : nullptr);
    if (!story || !frames) throw TBError(__FILE__, __LINE__);
    InterfacePtr<IFrameListCompanion> shown(story, IID_IFRAMELISTCOMPANION);
    // Looks for the frame that shows the anchor's text position. When that gives no index the
    // frame showing position 0 is tried, and last index 0 itself, so a table whose anchor is in no
    // frame still gets a width to take its percentage of.
    int32 index = shown && anchor ? shown->GetFrameIndex(anchor->GetTextIndex()) : -1;
    if (index < 0 && shown) index = shown->GetFrameIndex(0);
    if (index < 0) index = 0;
    // A text frame without geometry of its own has the bounds of the frame holding it.
    InterfacePtr<IHierarchy> frame(::GetDataBase(story), frames->GetNthFrameUID(index), IID_IHIERARCHY);
    InterfacePtr<IGeometry> bounds(frame, IID_IGEOMETRY);
    // Climbs at most eight parents until one has a geometry. The new parent is assigned before its
    // bounds are queried, and running out of parents ends the loop with bounds still nil, which
    // throws below.
    for (int32 depth = 0; frame && !bounds && depth < 8; ++depth) {
        frame = InterfacePtr<IHierarchy>(frame->QueryParent());
        bounds = InterfacePtr<IGeometry>(frame, IID_IGEOMETRY);
    }
    if (!bounds) throw TBError(__FILE__, __LINE__);
    // The path's box leaves the stroke weight out of the width.
    const PMRect box = bounds->GetPathBoundingBox();
    return box.Right() - box.Left();
}

}  // namespace

// Walks this entry's records in order and looks each one up in the other's set, so the cost
// follows the length of this entry alone. With r1, r2 here and r2, r1 there the answer is r1.
// Contains sees just what went through Add; a record pushed straight into fRecords would not be
// found.
ITBProductGroupWrapper* TBColumnOrRowRecords::FirstSharedWith(const TBColumnOrRowRecords& other) const
{
    for (ITBProductGroupWrapper* record : fRecords)
        if (other.Contains(record)) return record;
    return nullptr;
}

TBMatrixTableOptions::~TBMatrixTableOptions()
{
    // The destructor's body runs before the members are destroyed, so the mapper goes while
    // fParser still holds the tree it reads.
    if (fColumnsMapper) fColumnsMapper->Release();
}

PMReal TBMatrixTableOptions::TableWidthOf(const PMString& text, ITableModel* table)
{
    // Both forms need the table: a percentage for its frame, a length for its database.
    if (!table) throw TBError(__FILE__, __LINE__);
    const std::u16string& units = text.Units();
    if (!units.empty() && units.back() == u'%') {
        const PMReal frameWidth = WidthOfFrameHoldingTable(table);
        int32 percent = 0;
        if (!ParseWholeNumber(PMString(WideString(units.substr(0, units.size() - 1))), percent))
            throw TBError(kTBFittingLengthErr, TBMatrixName("tablewidth"), Untranslatable(text));
        // "50%" in a frame 400 points wide gives 200. Percentages above 100 are not refused.
        return frameWidth * percent / 100;
    }
    PMReal points = 0;
    if (TBStringUtils::ConvertStringToPoints(text, points, kTrue, ::GetDataBase(table)) != kSuccess)
        throw TBError(kTBFittingLengthErr, TBMatrixName("tablewidth"), Untranslatable(text));
    return points;
}

bool16 TBMatrixTableOptions::Read(const PMString& label, ITableModel* table)
{
    PMString reason;
    // Kept in the member rather than in a local, because the columns mapper that outlives this
    // call reads from the parser's tree.
    fParser = ParseLabelXML(label, reason);
    if (!fParser) {
        if (reason.IsEmpty()) throw TBError(__FILE__, __LINE__);
        // What a broken label's parse left behind is no definition to build from.
        throw TBError(kTBTableLabelParseErr, reason);
    }
    ITBXMLNode* root = fParser->GetRootNode();
    ITBXMLNode* matrix = root ? root->GetUniqueChildNode(TBMatrixName("matrixtable"), kFalse) : nullptr;
    if (!matrix) return kFalse;
    Utils<ITBClassFactory> factory;
    ITBXMLClassMapper* made = factory ? factory->NewXMLClassMapper(matrix, ITBXMLClassMapper::eRead) : nullptr;
    if (!made) throw TBError(__FILE__, __LINE__);
    // Takes the reference that MapperHolder will release. The child mappers below go into their
    // holders without this step, since GetChildNodeMapper's result already carries one.
    made->AddRef();
    MapperHolder mapper(made);
    // Both elements are looked for before any option is read, so a label lacking one is refused
    // with the options still as they were.
    MapperHolder rows(mapper->GetChildNodeMapper(TBMatrixName("rows"), kFalse));
    if (!rows) throw TBError(kTBMatrixElementMissingErr, TBMatrixName("rows"));
    MapperHolder columns(mapper->GetChildNodeMapper(TBMatrixName("columns"), kFalse));
    if (!columns) throw TBError(kTBMatrixElementMissingErr, TBMatrixName("columns"));

    mapper->ReadWriteAttribute(TBMatrixName("tablewidth"), fTableWidthText, kFalse);
    mapper->ReadWriteAttribute(TBMatrixName("removeouterstroke"), fRemoveOuterStroke, kFalse);
    mapper->ReadWriteAttribute(TBMatrixName("removeinnerspannedstroke"), fRemoveInnerSpannedStroke, kFalse);
    // The text is converted at once, so the table is needed just when a width is given; without
    // one, 0 means that no width was asked for.
    fTableWidth = fTableWidthText.IsEmpty() ? PMReal(0) : TableWidthOf(fTableWidthText, table);
    mapper->ReadWriteAttribute(TBMatrixName("groupname"), fGroupName, kFalse);
    mapper->ReadWriteAttribute(TBMatrixName("copyToTable"), fCopyToTable, kFalse);
    mapper->ReadWriteAttribute(TBMatrixName("maxColumns"), fMaxColumns, kFalse);
    mapper->ReadWriteAttribute(TBMatrixName("headercolumns"), fHeaderColumns, kFalse);
    mapper->ReadWriteAttribute(TBMatrixName("headercolumnsonright"), fHeaderColumnsOnRight, kFalse);
    // Both spellings of the attribute are accepted. The second is read when the first did not give
    // true, so either of them can turn fixed widths on.
    mapper->ReadWriteAttribute(TBMatrixName("headercolumnsfixedwith"), fFixedHeaderWidths, kFalse);
    if (!fFixedHeaderWidths)
        mapper->ReadWriteAttribute(TBMatrixName("headercolumnsfixedwidth"), fFixedHeaderWidths, kFalse);
    mapper->ReadWriteAttribute(TBMatrixName("emptycellstyle"), fEmptyCellStyle, kFalse);
    mapper->ReadWriteAttribute(TBMatrixName("emptycellcontent"), fEmptyCellContent, kFalse);

    rows->ReadWriteAttribute(TBMatrixName("field"), fRows.fField, kTrue);
    if (fRows.fField.IsEmpty()) throw TBError(kTBMatrixFieldEmptyErr, TBMatrixName("rows"));
    columns->ReadWriteAttribute(TBMatrixName("field"), fColumns.fField, kTrue);
    if (fColumns.fField.IsEmpty()) throw TBError(kTBMatrixFieldEmptyErr, TBMatrixName("columns"));
    // Absence is written as option 0, which makes UngroupWrapper leave the records in tree order.
    if (!ReadSortingOption(rows.get(), "sort", fRows.fSortField, fRows.fSortOption)) fRows.fSortOption = 0;
    if (!ReadSortingOption(columns.get(), "sort", fColumns.fSortField, fColumns.fSortOption)) fColumns.fSortOption = 0;
    fRows.fGrouped = ReadSortingOption(rows.get(), "group", fRows.fGroupField, fRows.fGroupOption);
    fColumns.fGrouped = ReadSortingOption(columns.get(), "group", fColumns.fGroupField, fColumns.fGroupOption);
    ReadFilter(rows.get(), fRows);
    ReadFilter(columns.get(), fColumns);
    ReadRange(columns.get(), fColumns);
    ReadRange(rows.get(), fRows);

    if (fColumnsMapper) fColumnsMapper->Release();
    // Done last, after the checks that can throw, so a first Read that fails leaves
    // GetColumnsMapper at nil. release() empties the local holder; otherwise its destructor would
    // drop the reference the member now owns.
    fColumnsMapper = columns.release();
    return kTrue;
}

ITBProductGroupWrapper* TBMatrixTableOptions::FindGroup(ITBProductGroupWrapper* wrapper, const PMString& name)
{
    if (!wrapper) return nullptr;
    // The wrapper is tested before its children, so an outer group wins over an inner one of the
    // same name. The comparison is exact, an empty name matches the first unnamed wrapper, and the
    // answer is borrowed from the tree.
    if (wrapper->GetGroupName() == name) return wrapper;
    for (ITBProductGroupWrapper* child : *wrapper)
        if (ITBProductGroupWrapper* found = FindGroup(child, name)) return found;
    return nullptr;
}

namespace {

bool IsRecord(const ITBProductGroupWrapper* wrapper)
{
    // Length 0 is also true of a group without children, hence the look at the type. The wrapper
    // must not be nil.
    return wrapper->Length() == 0 && (wrapper->GetType() == ITBProductGroupWrapper::kRecordWrapper ||
                                      wrapper->GetType() == ITBProductGroupWrapper::kRelationalRecordWrapper);
}

// The tree's records, pre-order, that pass the filter.
void CollectRecords(ITBProductGroupWrapper* wrapper, const PMString& filterField, const PMString& filterValue,
                    K2Vector<ITBProductGroupWrapper*>& out)
{
    if (!wrapper) return;
    if (wrapper->Length() == 0) {
        // An empty group has no record to show.
        if (!IsRecord(wrapper)) return;
        // With the filter Color = Red, a record holding Red passes, one holding Blue is dropped,
        // and one with no Color field passes. The formatted text is compared, so case and number
        // formatting count.
        if (!filterField.IsEmpty()) {
            const ITBField* field = wrapper->GetFieldByNameIgnoringWhiteSpace(filterField);
            // A record without the field is not one the filter speaks of.
            if (field && field->GetFormattedContent() != filterValue) return;
        }
        out.push_back(wrapper);
        return;
    }
    for (ITBProductGroupWrapper* child : *wrapper) CollectRecords(child, filterField, filterValue, out);
}

// The group comes back with one reference that the caller has to release or pass on. A missing
// factory or a failed creation throws, so callers need no nil check.
ITBProductGroupWrapper* NewGroup()
{
    Utils<ITBClassFactory> factory;
    ITBProductGroupWrapper* group = factory ? factory->NewGroupWrapper(0) : nullptr;
    if (!group) throw TBError(__FILE__, __LINE__);
    group->AddRef();
    return group;
}

PMString FormattedContent(ITBProductGroupWrapper* record, const PMString& fieldName, bool ignoringWhiteSpace)
{
    const ITBField* field =
        ignoringWhiteSpace ? record->GetFieldByNameIgnoringWhiteSpace(fieldName) : record->GetFieldByName(fieldName);
    return field ? field->GetFormattedContent() : PMString();
}

}  // namespace

ITBProductGroupWrapper* TBMatrixTableOptions::UngroupWrapper(ITBProductGroupWrapper* wrapper, const PMString& sortField,
                                                             int32 sortOption, const PMString& filterField,
                                                             const PMString& filterValue)
{
    // A nil wrapper, or a filter that lets nothing through, leaves this list empty; the caller
    // then gets an empty group, not nil.
    K2Vector<ITBProductGroupWrapper*> records;
    CollectRecords(wrapper, filterField, filterValue, records);
    ITBProductGroupWrapper* group = NewGroup();
    for (ITBProductGroupWrapper* record : records) group->Append(record);
    // Sorting needs both a field and an option other than 0. Any option but 1 sorts descending.
    if (!sortField.IsEmpty() && sortOption != 0) group->SortByFieldName(sortField, sortOption == 1);
    return group;
}

ITBProductGroupWrapper* TBMatrixTableOptions::RegroupWrapper(ITBProductGroupWrapper* wrapper, const PMString& sortField,
                                                             int32 sortOption, const PMString& groupField,
                                                             int32 groupOption, const PMString& filterField,
                                                             const PMString& filterValue)
{
    // Filters without sorting, since the order is set below by group and sort criteria together.
    // From here on both catch blocks exist to give back the references to flat and root when
    // something throws.
    ITBProductGroupWrapper* flat = UngroupWrapper(wrapper, PMString(), 0, filterField, filterValue);
    try {
        Utils<ITBDSVUtilities> views;
        if (!views) throw TBError(__FILE__, __LINE__);
        K2Vector<ITBDSVGroupOptions::GroupCriteria> groups = views->GetGroupCriteria(groupField, wrapper);
        K2Vector<ITBDSVSortOptions::SortCriteria> sorts;
        if (!sortField.IsEmpty()) sorts = views->GetSortCriteria(sortField, wrapper);
        // The axis's own direction applies when the field list yields a single criterion and the
        // name itself gives no order. With several fields, or an order in the name, the directions
        // from GetGroupCriteria stand. The sort criteria below follow the same rule.
        if (groups.size() == 1 && views->GetSortOrderFromFieldName(groupField) == 0)
            groups[0].fAscending = groupOption == 1;
        if (sorts.size() == 1 && views->GetSortOrderFromFieldName(sortField) == 0)
            sorts[0].fAscending = sortOption == 1;
        // Must come before the tree is built: records are then handed out in sorted order, so
        // groups are created, and filled, in that order without another sort.
        flat->Sort(groups, sorts);

        Utils<ITBProductGroupWrapperUtils> utils;
        if (!utils) throw TBError(__FILE__, __LINE__);
        ITBProductGroupWrapper* root = NewGroup();
        try {
            // Loops over a copy of the list, so appending records to the new groups cannot disturb
            // the iteration.
            K2Vector<ITBProductGroupWrapper*> records(flat->begin(), flat->end());
            for (ITBProductGroupWrapper* record : records) {
                // Each record starts at the root and goes one level down per criterion, reusing a
                // group where one is found and creating it otherwise. With two criteria it ends
                // two groups deep unless a step stays on the current node; with none it lands
                // directly in the root.
                ITBProductGroupWrapper* node = root;
                for (const ITBDSVGroupOptions::GroupCriteria& criterion : groups) {
                    // A record without the field has the empty value: the current node answers it.
                    const PMString value = FormattedContent(record, criterion.fField, false);
                    if (ITBProductGroupWrapper* found = utils->FindGroupByName(node, value)) {
                        node = found;
                        continue;
                    }
                    ITBProductGroupWrapper* group = NewGroup();
                    group->SetGroupName(criterion.fField);
                    // Read before the append, so the index is the place the group is about to
                    // take: 0 for the first child.
                    group->SetIndexInParent(node->Length());
                    node->Append(group);
                    // The parent keeps the group alive from here on, which is why the append has
                    // to come first and the pointer can still be used as the next node.
                    group->Release();
                    node = group;
                }
                node->Append(record);
            }
        } catch (...) {
            root->Release();
            throw;
        }
        flat->Release();
        return root;
    } catch (...) {
        flat->Release();
        throw;
    }
}

ITBProductGroupWrapper* TBMatrixTableOptions::QueryAxisTree(ITBProductGroupWrapper* wrapper,
                                                            const TBMatrixAxisOptions& axis)
{
    // The filter reaches both branches. The range is not applied here: it counts entries, not
    // records, and belongs to RemoveRowsOrColumns.
    if (!axis.fGrouped)
        return UngroupWrapper(wrapper, axis.fSortField, axis.fSortOption, axis.fFilterField, axis.fFilterValue);
    return RegroupWrapper(wrapper, axis.fSortField, axis.fSortOption, axis.fGroupField, axis.fGroupOption,
                          axis.fFilterField, axis.fFilterValue);
}

// Puts a level's own values ahead of those of its child groups. A rows group named Color with
// records Red, Blue, Red gives three entries: the group with 3 records, Red with 2 and Blue with
// 1. For columns the group entry is left out.
void TBMatrixTableOptions::BuildRowsOrColumns(TBMatrixEntries& entries, ITBProductGroupWrapper* wrapper,
                                              const PMString& field, bool16 rows)
{
    if (!wrapper) return;
    PMString upper(field);
    upper.ToUpper();
    // Here an entry stands for a place within a group, not for a value. The position starts at 0
    // again in every group while the entries are shared, so groups of 2 and 3 records give three
    // entries with 2, 2 and 1 records.
    if (upper == TBMatrixName("POSITIONINGROUP")) {
        size_t position = 0;
        for (ITBProductGroupWrapper* child : *wrapper) {
            if (child->Length() != 0) continue;
            if (entries.size() <= position) entries.emplace_back();
            entries[position++].Add(child);
        }
        for (ITBProductGroupWrapper* child : *wrapper) BuildRowsOrColumns(entries, child, field, rows);
        return;
    }
    // The distinct values of the level's own records, in order of first appearance; a group
    // child's value is its records' business, one level down.
    TBMatrixEntries values;
    // Maps a value to its index in values. An index stays right when the vector grows, which a
    // pointer to an entry would not.
    std::unordered_map<std::u16string, size_t> byValue;
    // Child entries are kept apart at first because the group's own entry needs their records and
    // yet has to stand before them.
    K2Vector<TBMatrixEntries> childLists;
    for (ITBProductGroupWrapper* child : *wrapper) {
        if (child->Length() != 0) {
            childLists.emplace_back();
            BuildRowsOrColumns(childLists.back(), child, field, rows);
            continue;
        }
        const ITBField* found = child->GetFieldByNameIgnoringWhiteSpace(field);
        // A record without the field goes into no entry, not even into that of its group.
        if (!found) continue;
        const PMString value = found->GetFormattedContent();
        // emplace leaves an existing key alone, so a repeated value returns the index of its first
        // appearance and added is false. The size passed is the index the new entry gets in the
        // next line.
        auto [at, added] = byValue.emplace(value.Units(), values.size());
        if (added) values.emplace_back();
        values[at->second].Add(child);
    }
    // Has to run before the moves below, which empty the lists it copies the records from.
    if (rows && !wrapper->GetGroupName().IsEmpty()) {
        TBColumnOrRowRecords group;
        group.fName = wrapper->GetGroupName();
        for (const TBColumnOrRowRecords& value : values)
            for (ITBProductGroupWrapper* record : value.fRecords) group.Add(record);
        for (const TBMatrixEntries& list : childLists)
            for (const TBColumnOrRowRecords& entry : list)
                for (ITBProductGroupWrapper* record : entry.fRecords) group.Add(record);
        entries.push_back(std::move(group));
    }
    for (TBColumnOrRowRecords& value : values) entries.push_back(std::move(value));
    for (TBMatrixEntries& list : childLists)
        for (TBColumnOrRowRecords& entry : list) entries.push_back(std::move(entry));
}

void TBMatrixTableOptions::RemoveRowsOrColumns(TBMatrixEntries& entries, int32 start, int32 count)
{
    const int64 size = static_cast<int64>(entries.size());
    // The tail is cut first, while start + count still is an index into the full list: with 6
    // entries, start 1 and count 3, entries 4 and 5 go, then entry 0, leaving 1 to 3. The sum is
    // tested in 64 bits, as a large count would overflow an int32.
    if (count > 0 && count != kTBMatrixUnbounded && static_cast<int64>(start) + count < size)
        entries.erase(entries.begin() + (start + count), entries.end());
    if (start > 0) {
        if (start >= static_cast<int64>(entries.size()))
            entries.clear();
        else
            entries.erase(entries.begin(), entries.begin() + start);
    }
}

bool16 TBMatrixTableOptions::CrossReferenceEmpty(const TBColumnOrRowRecords& entry, const TBMatrixEntries& others)
{
    // An empty list of others also answers true.
    for (const TBColumnOrRowRecords& other : others)
        if (entry.FirstSharedWith(other)) return kFalse;
    return kTrue;
}

// "3" gives 3 to 3, "2-5" gives 2 to 5 and "4+" gives 4 to kTBMatrixUnbounded. "3-" has nothing
// after the dash and counts as "3"; text starting with a dash has no first number and gives 0 to
// 0. The bounds are not put in order, so "5-3" comes back as 5 to 3.
void TBMatrixTableOptions::GetColumnRangeFromString(const PMString& text, int32& lower, int32& upper)
{
    lower = upper = 0;
    const std::string whole = text.GetUTF8String();
    const size_t dash = whole.find('-');
    std::string first = whole.substr(0, dash);
    const std::string second = dash == std::string::npos ? std::string() : whole.substr(dash + 1);
    if (first.empty()) return;
    bool open = false;
    if (first.back() == '+') {
        first.pop_back();
        open = true;
    }
    // std::stol stops at the first character that is no digit, so "5x" is 5. Text with no leading
    // number makes it throw, which is answered with 0; callers counting from 1 can tell that from
    // a real column.
    auto number = [](const std::string& digits) {
        try {
            return static_cast<int32>(std::stol(digits));
        } catch (...) {
            return 0;
        }
    };
    lower = number(first);
    upper = open ? kTBMatrixUnbounded : second.empty() ? lower : number(second);
}
