/*
 * Answers questions about the tree of rows below a group, turns that tree into wrappers and cache
 * bytes, and finds and copies the group's geometry file. The queries for records and groups sort
 * the children with AsGroup and AsRecordRow, recurse into groups and pass over other rows.
 * Wrapping and caching call the children's own virtual methods instead, handing on a running row
 * number or write position. The geometry path is built from the values of the parent chain, so a
 * group needs its parent before its file is looked up.
 */
#include "TBGroupRow.h"

#include "TBGeometryNames.h"

#include "ITBClassFactory.h"
#include "ITBDSV.h"
#include "ITBDSVGroupOptions.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProject.h"
#include "base/FileUtils.h"
#include "ITBRecord.h"
#include "ITBTableController.h"
#include "TBComponentRow.h"
#include "TBRecordRow.h"
#include "TBRefCountedPtr.h"

#include "base/IDFile.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "user/CAlert.h"
#include "user/TaskProgressBar.h"

#include <filesystem>
#include <system_error>

namespace {

// The row type is asked first, so the dynamic_cast runs just for twistable rows. The cast still
// decides, and `row` must not be null.
const TBGroupRow* AsGroup(const TBTableRow* row)
{
    return row->GetRowType() == TBTableRow::kTwistableRow ? dynamic_cast<const TBGroupRow*>(row) : nullptr;
}

// A row that passes may still have no record, so callers that read the record test it for null.
const TBRecordRow* AsRecordRow(const TBTableRow* row)
{
    return row->GetRowType() == TBTableRow::kPlainRow ? dynamic_cast<const TBRecordRow*>(row) : nullptr;
}

}  // namespace

// The innermost value comes first: a group "Red" inside "Shirts" gives "Red->Shirts". A parent
// that is not a group ends the chain.
PMString TBGroupRow::DescribeAsString() const
{
    PMString key(fValue);
    if (const TBGroupRow* parent = dynamic_cast<const TBGroupRow*>(GetParent())) {
        key.Append(PMString("->"));
        key.Append(parent->DescribeAsString());
    }
    return key;
}

void TBGroupRow::DescribeAsVector(K2Vector<PMString>& out) const
{
    // The parent writes first, which gives the reverse order of DescribeAsString: "Shirts", then
    // "Red". GetGeometryFile depends on this order to walk its folders from the top. `out` is
    // appended to, not cleared.
    if (const TBGroupRow* parent = dynamic_cast<const TBGroupRow*>(GetParent())) parent->DescribeAsVector(out);
    out.Append(fValue);
}

// Compares unique identifiers, so a different record object with the same identifier also counts.
// The search goes depth first and ends at the first match.
int16 TBGroupRow::HoldsProduct(const PMString& key) const
{
    for (const TBTableRow* child : GetChildren()) {
        if (const TBRecordRow* row = AsRecordRow(child)) {
            if (row->GetRecord() && row->GetRecord()->GetUniqueIdentifier() == key) return 1;
        } else if (const TBGroupRow* group = AsGroup(child)) {
            if (group->HoldsProduct(key)) return 1;
        }
    }
    return 0;
}

void TBGroupRow::GetProductsInto(TBRefCountedList<ITBRecord>& out, int16 recursive) const
{
    for (const TBTableRow* child : GetChildren()) {
        if (const TBRecordRow* row = AsRecordRow(child)) {
            if (row->GetRecord()) out.Append(row->GetRecord());
        } else if (const TBGroupRow* group = AsGroup(child)) {
            // Without `recursive` a sub-group is represented by one record, the first found at any
            // depth below it. Children A and a sub-group of B and C give A, B; with `recursive`
            // they give A, B, C.
            if (recursive) {
                group->GetProductsInto(out, recursive);
            } else if (ITBRecord* first = group->GetFirstChildProduct()) {
                out.Append(first);
            }
        }
    }
}

ITBRecord* TBGroupRow::GetFirstChildProduct() const
{
    for (const TBTableRow* child : GetChildren()) {
        if (const TBRecordRow* row = AsRecordRow(child)) {
            if (row->GetRecord()) return row->GetRecord();
        } else if (const TBGroupRow* group = AsGroup(child)) {
            // A sub-group without records does not end the search; the next sibling is tried. The
            // pointer returned is borrowed.
            if (ITBRecord* first = group->GetFirstChildProduct()) return first;
        }
    }
    return nullptr;
}

ITBRecord* TBGroupRow::QueryFirstChildProduct() const
{
    ITBRecord* record = GetFirstChildProduct();
    // The caller has to release this reference. Null is passed on when no record lies below.
    if (record) record->AddRef();
    return record;
}

void TBGroupRow::GetGroupsInto(K2Vector<TBGroupRow*>& out, int16 recursive) const
{
    for (TBTableRow* child : GetChildren()) {
        const TBGroupRow* group = AsGroup(child);
        if (!group) continue;
        // A group is appended before its own sub-groups, so parents precede their descendants in
        // `out`. The const_cast is needed because AsGroup answers a const pointer; the rows remain
        // borrowed.
        out.Append(const_cast<TBGroupRow*>(group));
        if (recursive) group->GetGroupsInto(out, recursive);
    }
}

// Unlike GetProductsInto, this also hands out rows that have no record, and without `recursive` a
// sub-group adds nothing.
void TBGroupRow::GetChildItemRows(K2Vector<TBRecordRow*>& out, int16 recursive) const
{
    for (TBTableRow* child : GetChildren()) {
        if (const TBRecordRow* row = AsRecordRow(child)) {
            out.Append(const_cast<TBRecordRow*>(row));
        } else if (const TBGroupRow* group = AsGroup(child); group && recursive) {
            group->GetChildItemRows(out, recursive);
        }
    }
}

int16 TBGroupRow::IsGroupOfGroups() const
{
    for (const TBTableRow* child : GetChildren())
        if (AsGroup(child)) return 1;
    return 0;
}

int32 TBGroupRow::CountChildGroups(int16 recursive) const
{
    int32 count = 0;
    for (const TBTableRow* child : GetChildren()) {
        const TBGroupRow* group = AsGroup(child);
        if (!group) continue;
        // Two sub-groups, one of them holding three more, count as 2 without `recursive` and as 5
        // with it.
        count += 1 + (recursive ? group->CountChildGroups(1) : 0);
    }
    return count;
}

// Adds to `records` without resetting it, so the caller must set it to zero before the first call.
void TBGroupRow::RecursiveCounter(const TBGroupRow* group, int32& records)
{
    for (const TBTableRow* child : group->GetChildren()) {
        if (AsRecordRow(child))
            ++records;
        else if (const TBGroupRow* inner = AsGroup(child))
            RecursiveCounter(inner, records);
    }
}

void TBGroupRow::RecursiveCounter(const TBGroupRow* group, int32& records, int32& deleted, int32& updated,
                                  int32& inserted, int32& placed, int32& differing)
{
    for (const TBTableRow* child : group->GetChildren()) {
        if (const TBGroupRow* inner = AsGroup(child)) {
            RecursiveCounter(inner, records, deleted, updated, inserted, placed, differing);
            continue;
        }
        const TBRecordRow* row = AsRecordRow(child);
        if (!row) continue;
        // Counted before the record is tested: a row without a record raises the total but can
        // never be placed, which keeps ChildInfo from reporting all children as placed.
        ++records;
        const ITBRecord* record = row->GetRecord();
        if (!record) continue;
        int16 anyPlaced = 0;
        int16 anyDiffers = 0;
        record->AnyFieldsXXX(anyPlaced, anyDiffers);
        const ITBRecord::eSynchroniseStatus status = record->GetSynchroniseStatus();
        if (anyPlaced) ++placed;
        if (anyDiffers) ++differing;
        if (status == ITBRecord::kUpdated) ++updated;
        if (status == ITBRecord::kInserted) ++inserted;
        if (status == ITBRecord::kDeleted) ++deleted;
    }
}

void TBGroupRow::ChildInfo(eChildPlacedStatus& placedStatus, eChildErrorStatus& errorStatus, int32& inserted,
                           int32& updated, int32& deleted) const
{
    // RecursiveCounter only adds, so the counts start from zero here.
    inserted = updated = deleted = 0;
    int32 records = 0;
    int32 placed = 0;
    int32 differing = 0;
    // The callee takes deleted, updated, inserted, while this method lists them the other way
    // round. All are int32 references, so the compiler would not notice a swap.
    RecursiveCounter(this, records, deleted, updated, inserted, placed, differing);
    // With 3 records, 3 placed gives kAllChildrenPlaced and 2 gives kSomeChildrenPlaced. With none
    // placed nothing is assigned, so the caller has to initialise `placedStatus`.
    if (records > 0 && placed > 0) placedStatus = placed == records ? kAllChildrenPlaced : kSomeChildrenPlaced;
    errorStatus = differing == 0 ? kNoChildrenDiffer : kSomeChildrenDiffer;
}

void TBGroupRow::SelectAnyInstanceofRecords(const TBRefCountedList<ITBRecord>& records)
{
    for (TBTableRow* child : GetChildren()) {
        if (const TBRecordRow* row = AsRecordRow(child)) {
            bool found = false;
            // Compares record objects, not unique identifiers. Several rows showing the same
            // record are all selected, and a row without a match is deselected. The group rows'
            // own selection is not touched.
            for (int32 i = 0; i < records.Length() && !found; ++i) found = records.GetAt(i) == row->GetRecord();
            child->SetSelected(found ? 1 : 0);
        } else if (AsGroup(child)) {
            static_cast<TBGroupRow*>(child)->SelectAnyInstanceofRecords(records);
        }
    }
}

// This row itself is not counted. A selected sub-group with two selected records below it adds 3.
int32 TBGroupRow::CountSelectedChildren() const
{
    int32 count = 0;
    for (const TBTableRow* child : GetChildren())
        count += (child->IsSelected() ? 1 : 0) + child->CountSelectedChildren();
    return count;
}

int16 TBGroupRow::AnyChildrenSelected() const
{
    for (const TBTableRow* child : GetChildren())
        if (child->IsSelected() || child->AnyChildrenSelected()) return 1;
    return 0;
}

int32 TBGroupRow::CacheSize() const
{
    // One byte for the tag, two for the flags and four for the child count, plus the two strings.
    // ToCache writes without a bounds check, so this sum must match what it writes.
    int32 size = 1 + 2 + SizeOfUTF16String(fValue) + SizeOfUTF16String(fFieldName) + 4;
    for (const TBTableRow* child : GetChildren()) size += child->CacheSize();
    return size;
}

// The caller provides at least CacheSize bytes. The flags go out low byte first, as FromCache
// reads them; an expanded group with geometry stores 2 + 4 = 6.
uint8* TBGroupRow::ToCache(uint8* at) const
{
    *at++ = kCacheTag;
    // A snapshot's expansion is not the user's: it is not kept.
    const int16 flags = static_cast<int16>((GetExpanded() == kExpanded ? kCachedExpanded : 0) |
                                           (fHasGeometry == 1 ? kCachedHasGeometry : 0));
    *at++ = static_cast<uint8>(flags & 0xff);
    *at++ = static_cast<uint8>((flags >> 8) & 0xff);
    at = WriteUTF16String(at, fValue);
    at = WriteUTF16String(at, fFieldName);
    // FromCache reads exactly this many entries, so each child has to write one that begins with a
    // tag it knows.
    at = WriteInt32(at, CountChildren());
    for (const TBTableRow* child : GetChildren()) at = child->ToCache(at);
    return at;
}

const uint8* TBGroupRow::FromCache(const uint8* at, const uint8* end, ITBProject* project)
{
    return FromCache(at, end, project, 1);
}

const uint8* TBGroupRow::FromCache(const uint8* at, const uint8* end, ITBProject* project, int32 depth)
{
    // Three bytes are the tag and the flags, which are read below without further checks. The tag
    // itself was matched by whoever chose this method.
    if (!at || end - at < 3 || depth > ITBDSVGroupOptions::kMaxLevels) return nullptr;
    const int16 flags = static_cast<int16>(at[1] | (at[2] << 8));
    // Flags are only switched on, never off, so the row should be freshly made.
    if (flags & kCachedExpanded) SetExpanded(kExpanded);
    if (flags & kCachedHasGeometry) fHasGeometry = 1;
    // The position is tested only after all three reads, so the read helpers must accept the null
    // that a failed read leaves.
    at = ReadUTF16String(at + 3, end, fValue);
    at = ReadUTF16String(at, end, fFieldName);
    int32 count = 0;
    at = ReadInt32(at, end, count);
    // Every entry takes at least one byte: a larger count is damage, not data.
    if (!at || count < 0 || count > end - at) return nullptr;
    for (int32 i = 0; i < count && at; ++i) {
        if (at >= end) return nullptr;
        switch (*at) {
            case TBRecordRow::kCacheTag: {
                auto* row = new TBRecordRow(nullptr);
                at = row->FromCache(at, end, project);
                // A null position means damage and ends the loop, making the whole read answer
                // null. A null record only drops this row, and reading goes on behind its entry.
                if (at && row->GetRecord()) AddChild(row);
                // A row that was not added has no reference and would leak; one that a parent
                // holds must not be deleted here.
                if (row->GetRefCount() == 0) delete row;
                break;
            }
            case kCacheTag: {
                auto* group = new TBGroupRow;
                // The depth grows by one per level, which lets the check at the start stop nesting
                // beyond kMaxLevels.
                at = group->FromCache(at, end, project, depth + 1);
                if (at) AddChild(group);
                if (group->GetRefCount() == 0) delete group;
                break;
            }
            case TBComponentRow::kCacheTag:
                // A component row's entry is its tag alone, so one byte is skipped and no row is
                // made.
                ++at;
                break;
            default:
                return nullptr;
        }
    }
    return at;
}

ITBProductGroupWrapper* TBGroupRow::NewWrapper(int32 index, int32 rowNumber) const
{
    Utils<ITBClassFactory> factory;
    // Null when the class factory is not available; both callers then add nothing for the group.
    ITBProductGroupWrapper* wrapper = factory ? factory->NewGroupWrapper(fHasGeometry) : nullptr;
    if (!wrapper) return nullptr;
    wrapper->SetGroupName(fFieldName);
    wrapper->SetIndexInParent(index);
    wrapper->SetDSVRowID(rowNumber);
    return wrapper;
}

void TBGroupRow::AddToWrapper(ITBTableController* table, ITBProject* project, ITBProductGroupWrapper* parent,
                              int32 index, int32& rowNumber)
{
    if (!parent) return;
    TBRefCountedPtr<ITBProductGroupWrapper> wrapper(NewWrapper(index, rowNumber), kTrue);
    if (!wrapper) return;
    InterfacePtr<ITBDSV> view(table, IID_ITBDSV);
    wrapper->SetDSV(view.get());
    // A selection further down takes precedence: the group is marked only when none of its rows
    // below is selected.
    wrapper->SetSelected(IsSelected() && !AnyChildrenSelected() ? kTrue : kFalse);
    const K2Vector<TBTableRow*>& children = GetChildren();
    for (int32 i = 0; i < children.Length(); ++i) {
        // Raised before each child, so a group at row 10 gives its first child 11, and if that is
        // a sub-group, its first child gets 12.
        ++rowNumber;
        children[i]->AddToWrapper(table, project, wrapper.get(), i, rowNumber);
    }
    if (wrapper->Length() > 0) parent->Append(wrapper.get());
}

// `force` treats closed groups as open, here and in the groups below.
void TBGroupRow::AddToWrapperIfSelected(ITBTableController* table, ITBProject* project, ITBProductGroupWrapper* parent,
                                        int32 flags, int32 index, int32& rowNumber, int16 force)
{
    if (!parent) return;
    TBRefCountedPtr<ITBProductGroupWrapper> wrapper(NewWrapper(index, rowNumber), kTrue);
    if (!wrapper) return;
    const bool open = IsExpanded() || force;
    // Rows hidden in a closed group are not what the user selected.
    const bool selectedBelow = open && AnyChildrenSelected();
    const K2Vector<TBTableRow*>& children = GetChildren();
    if (IsSelected() && !selectedBelow) {
        wrapper->SetSelected(kTrue);
        if (flags == 1) {
            for (int32 i = 0; i < children.Length(); ++i) {
                ++rowNumber;
                children[i]->AddToWrapper(table, project, wrapper.get(), i, rowNumber);
            }
        } else if (open) {
            // The children are not wrapped here; only the number moves on, from 10 to 13 for three
            // children.
            rowNumber += children.Length();
        }
    } else if (open) {
        wrapper->SetSelected(kFalse);
        for (int32 j = 0; j < children.Length(); ++j) {
            ++rowNumber;
            children[j]->AddToWrapperIfSelected(table, project, wrapper.get(), flags, j, rowNumber, force);
        }
    }
    // Appended last, because only now is it known whether any child added something.
    if (wrapper->Length() > 0) parent->Append(wrapper.get());
}

PMString TBGroupRow::GeometryFolderName(const PMString& value)
{
    // An empty value would name the group's parent folder: the group's file would be its
    // parent's.
    if (value.IsEmpty()) return PMString("[empty]");
    return TBGeometryNames::Name(value);
}

int16 TBGroupRow::GetGeometryFile(ITBProject* project, IDFile& file, int16 create) const
{
    if (!project) return 0;
    const PMString assetsPath = project->GetAssetFolderLocation();
    if (assetsPath.IsEmpty()) return 0;
    const IDFile assets = FileUtils::PMStringToSysFile(assetsPath);
    std::filesystem::path folder = assets.GetPath();
    K2Vector<PMString> values;
    DescribeAsVector(values);
    std::error_code error;
    for (const PMString& value : values) {
        const std::filesystem::path named = folder / std::filesystem::path(GeometryFolderName(value).GetUTF8String());
        // A long value's folder from before its name took a digest is still read.
        const std::filesystem::path earlier =
            value.IsEmpty() ? named
                            : folder / std::filesystem::path(TBGeometryNames::EarlierGroupName(value).GetUTF8String());
        // Reading falls back to the earlier name only when the current folder is missing. With
        // `create` 1 the current name is always used.
        folder = create != 1 && !std::filesystem::is_directory(named, error) &&
                         std::filesystem::is_directory(earlier, error)
                     ? earlier
                     : named;
        // One level is enough for create_directory, as the loop has already dealt with the level
        // above. A failure is not reported here; the check after the loop catches it.
        if (create == 1 && !std::filesystem::is_directory(folder, error))
            std::filesystem::create_directory(folder, error);
    }
    if (!std::filesystem::is_directory(folder, error)) return 0;
    PMString name("0x53500kTBGroupGeometryFileNameText");
    // The file name comes from the string table, so a changed translation would leave existing
    // geometry files unfound.
    name.Translate();
    file = IDFile(folder / std::filesystem::path(name.GetUTF8String()));
    return 1;
}

int32 TBGroupRow::UpdateHasGeometryFlag(ITBProject* project)
{
    fHasGeometry = 0;
    IDFile file;
    std::error_code error;
    // Looks without creating folders. A folder bearing the file's name does not count as geometry.
    if (!GetGeometryFile(project, file, 0) || !std::filesystem::is_regular_file(file.GetPath(), error)) return 2;
    fHasGeometry = 1;
    return 0;
}

int16 TBGroupRow::CopyGeometryToChildren(ITBProject* project, int16 overwrite, int16 recursive)
{
    int16 result = 1;
    IDFile geometry;
    // The answer is not tested: without a folder `geometry` stays empty, which becomes an error
    // only once a record needs the copy.
    GetGeometryFile(project, geometry, 0);
    const K2Vector<TBTableRow*>& children = GetChildren();
    TaskProgressBar bar(PMString("0x53500kTBGroupGeometryCopyingText"), children.Length(), kFalse, kTrue);
    for (int32 i = 0; i < children.Length() && result == 1 && !bar.WasCancelled(); ++i) {
        bar.SetPosition(i);
        if (bar.WasCancelled()) break;
        if (auto* group = dynamic_cast<TBGroupRow*>(children[i])) {
            // The sub-group looks up its own geometry file for its records and shows its own
            // progress bar. Its failure ends this loop too, through `result`.
            if (recursive == 1) result = group->CopyGeometryToChildren(project, overwrite, recursive);
            continue;
        }
        auto* row = dynamic_cast<TBRecordRow*>(children[i]);
        ITBRecord* record = row ? row->GetRecord() : nullptr;
        if (!record || (record->HasGeometry() && overwrite != 1)) continue;
        IDFile target;
        PMString error;
        // Without the record's own file there is nothing to copy onto: the run ends here
        // rather than writing over whatever file the failed answer left behind.
        if (!project || project->GetRecordsAssetFile(record, target, error) != kSuccess) {
            CAlert::ErrorAlert(error);
            result = 0;
            break;
        }
        std::error_code failure;
        // The empty test comes first so that no copy is tried without a source. Overwriting must
        // be allowed, since the record's file may already exist.
        const bool copied = !geometry.IsEmpty() &&
                            std::filesystem::copy_file(geometry.GetPath(), target.GetPath(),
                                                       std::filesystem::copy_options::overwrite_existing, failure);
        if (!copied || failure) {
            CAlert::ErrorAlert(PMString("0x53500kTBGroupGeometryErrorCopyingText"));
            result = 0;
            break;
        }
        // Set only after a successful copy. When a later record fails, the records already done
        // keep their file and flag.
        record->SetHasGeometry(1);
    }
    return result;
}
