/*
 * Keeps a view's columns in order together with the header count, finds them by name or position,
 * and stores them as a stream or as XML. Two kinds of index meet here: a logical index is a place
 * in a field definition list, a physical index counts the visible columns only. The two mapping
 * methods get from one to the other through the column's name. The list holds references to its
 * columns, so code that reorders them must keep each one referenced while it moves.
 */
#include "TBDSVFieldViewList.h"

#include "ITBClassFactory.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBXMLClassMapper.h"
#include "ITBXMLNode.h"
#include "TBDSVFieldView.h"
#include "TBID.h"
#include "TBRefCountedPtr.h"
#include "TBUntranslatable.h"
#include "base/IPMStream.h"
#include "objectmodel/InterfaceFactory.h"

#include <algorithm>
#include <vector>

REGISTER_PERSISTENT_IMPLEMENTATION(TBDSVFieldViewList, kTBDSVFieldViewListImpl)

namespace {

constexpr int16 kFieldViewListStreamVersion = 2;
constexpr int32 kMaximumCollection = 0x7FFFFFFF;

bool IsGood(IPMStream* stream)
{
    return stream->GetStreamState() == IPMStream::kStreamStateGood;
}

}  // namespace

TBDSVFieldViewList::TBDSVFieldViewList(IPMUnknown* boss) : CPMUnknown<ITBDSVFieldViewList>(boss) {}

void TBDSVFieldViewList::Append(ITBDSVFieldView* view)
{
    if (!view) return;
    PreDirty();
    fColumns.Append(view);
}

int32 TBDSVFieldViewList::IndexOf(const ITBDSVFieldView* view) const
{
    // Compares pointers, not names, so a clone of a column in the list is not found.
    for (int32 i = 0; i < fColumns.Length(); ++i)
        if (fColumns.GetAt(static_cast<uint32>(i)) == view) return i;
    return -1;
}

void TBDSVFieldViewList::Move(ITBDSVFieldView* view, ITBDSVFieldView* target)
{
    const int32 from = IndexOf(view);
    const int32 to = IndexOf(target);
    if (from < 0 || to < 0 || from == to) return;
    PreDirty();
    // Held so that taking it out of the list cannot delete it.
    TBRefCountedPtr<ITBDSVFieldView> held(view, kTrue);
    // The order of the two steps keeps both indexes right. Moving from 3 to 1, removing entry 3
    // does not shift 1; moving from 0 to 2, inserting at 2 does not shift 0, so the removal still
    // hits the old entry.
    if (from > to) {
        fColumns.Remove(static_cast<uint32>(from));
        fColumns.Append(view, to);
    } else {
        fColumns.Append(view, to);
        fColumns.Remove(static_cast<uint32>(from));
    }
}

void TBDSVFieldViewList::Clone(const ITBDSVFieldViewList* other)
{
    if (!other || other == this) return;
    PreDirty();
    // Built aside first: `other`'s columns stay untouched whatever this list holds.
    TBRefCountedList<ITBDSVFieldView> columns;
    for (const ITBDSVFieldView* theirs : *other) {
        // New objects, so that the two lists share no column and a later change to one does not
        // show in the other.
        auto* column = new TBDSVFieldView();
        column->Clone(theirs);
        columns.Append(column);
    }
    fColumns = columns;
    fHeaderCount = other->GetHeaderCount();
}

bool16 TBDSVFieldViewList::Compare(const ITBDSVFieldViewList* other) const
{
    if (!other) return kFalse;
    // Only columns whose names are in both lists count, and only whether they show, forced
    // invisibility included. Order, width and extra columns make no difference: Name and Price
    // against Price alone are equal as long as Price shows in both or in neither.
    for (const ITBDSVFieldView* mine : fColumns) {
        const ITBDSVFieldView* theirs = other->GetByName(mine->GetName());
        if (theirs && (theirs->GetVisible() ? 1 : 0) != (mine->GetVisible() ? 1 : 0)) return kFalse;
    }
    return kTrue;
}

ITBDSVFieldView* TBDSVFieldViewList::GetByIndex(int32 index) const
{
    // The test comes before the cast, which would turn -1 into 4294967295.
    return index < 0 ? nullptr : fColumns.GetAt(static_cast<uint32>(index));
}

void TBDSVFieldViewList::RemoveAt(int32 index)
{
    if (index < 0 || index >= Length()) return;
    PreDirty();
    fColumns.Remove(static_cast<uint32>(index));
}

ITBDSVFieldView* TBDSVFieldViewList::GetByName(const PMString& name) const
{
    // Case is ignored, and the first of several columns with the same name wins.
    for (ITBDSVFieldView* column : fColumns)
        if (column && column->GetName().IsEqual(name, false)) return column;
    return nullptr;
}

ITBDSVFieldView* TBDSVFieldViewList::GetNthVisible(int32 n) const
{
    if (n < 0) return nullptr;
    for (ITBDSVFieldView* column : fColumns) {
        if (!column->GetVisible()) continue;
        // `n` counts down over visible columns only. With A visible, B hidden and C visible, n = 1
        // passes A, skips B and returns C.
        if (n-- == 0) return column;
    }
    return nullptr;
}

int32 TBDSVFieldViewList::CountVisible() const
{
    return static_cast<int32>(std::count_if(fColumns.begin(), fColumns.end(),
                                            [](const ITBDSVFieldView* column) { return column->GetVisible(); }));
}

// The reverse of GetNthVisible: with A visible, B hidden and C visible, C gives 1. A hidden column
// gives -1, as does one that is not in the list.
int32 TBDSVFieldViewList::GetVisibleIndex(const ITBDSVFieldView* view) const
{
    int32 index = 0;
    for (const ITBDSVFieldView* column : fColumns) {
        if (!column->GetVisible()) continue;
        if (column == view) return index;
        ++index;
    }
    return -1;
}

void TBDSVFieldViewList::SetHeaderCount(int32 count)
{
    if (count == fHeaderCount) return;
    PreDirty();
    fHeaderCount = count;
}

void TBDSVFieldViewList::EmptyList()
{
    // An empty list is left alone, so it is not marked changed for nothing.
    if (fColumns.Length() == 0) return;
    PreDirty();
    fColumns.EmptyList();
}

int32 TBDSVFieldViewList::TotalWidth() const
{
    int32 total = 0;
    // Widths of 100, 80 (hidden) and 50 give 150.
    for (const ITBDSVFieldView* column : fColumns)
        if (column->GetVisible()) total += column->GetWidth();
    return total;
}

void TBDSVFieldViewList::MapLogicalToPhysicalIndexes(K2Vector<int32>& indexes,
                                                     ITBFieldDefinitionList* definitions) const
{
    K2Vector<int32> mapped;
    // Stops at the first index without a definition or column, so the result can be shorter than
    // the input, while a hidden column stays in as -1. With definitions Name, Price, Size and
    // columns Price, Name (hidden), Size, the indexes 1, 0, 2 become 0, -1, 1; the indexes 1, 7, 2
    // become just 0.
    for (int32 logical : indexes) {
        const ITBFieldDefinition* definition =
            (definitions && logical >= 0) ? definitions->GetByIndex(static_cast<uint32>(logical)) : nullptr;
        if (!definition) break;
        const ITBDSVFieldView* column = GetByName(definition->GetName());
        if (!column) break;
        mapped.push_back(GetVisibleIndex(column));
    }
    // Replaced only now, because the loop reads `indexes` while the result grows.
    indexes = std::move(mapped);
}

void TBDSVFieldViewList::MapPhysicalToLogicalIndexes(K2Vector<int32>& indexes,
                                                     ITBFieldDefinitionList* definitions) const
{
    K2Vector<int32> mapped;
    // With the definitions and columns of the example above, 0 and 1 become 1 and 2. It ends at
    // the first position that has no visible column; without definitions each column found gives
    // -1.
    for (int32 physical : indexes) {
        const ITBDSVFieldView* column = GetNthVisible(physical);
        if (!column) break;
        mapped.push_back(definitions ? definitions->GetIndexByName(column->GetName()) : -1);
    }
    indexes = std::move(mapped);
}

void TBDSVFieldViewList::GetVisible(K2Vector<ITBDSVFieldView*>& views) const
{
    // Adds to what `views` already holds. No references are added here, so the pointers hold only
    // as long as the columns do.
    for (ITBDSVFieldView* column : fColumns)
        if (column->GetVisible()) views.push_back(column);
}

void TBDSVFieldViewList::Sort()
{
    fColumns.Sort([](const void* a, const void* b) {
        // The comparator gets the columns as untyped pointers, so these casts must match the
        // list's element type. Names are compared without regard to case.
        const auto* left = static_cast<const ITBDSVFieldView*>(a);
        const auto* right = static_cast<const ITBDSVFieldView*>(b);
        return left->GetName().Compare(kFalse, right->GetName()) < 0;
    });
}

void TBDSVFieldViewList::SortByAppearance(ITBFieldDefinitionList* definitions)
{
    if (!definitions) return;
    // Done once, ahead of the GetByNameFast lookups in the loop.
    definitions->PrepareForFastAccess();
    struct Keyed {
        PMString fKey;
        ITBDSVFieldView* fColumn;
    };
    std::vector<Keyed> keyed;
    for (ITBDSVFieldView* column : fColumns) {
        const ITBFieldDefinition* definition = definitions->GetByNameFast(column->GetName());
        // A column without a definition gets an empty key and so sorts with those that have no
        // draw commands.
        keyed.push_back({definition ? definition->GetDrawCommands() : PMString(), column});
    }
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        // Empty keys come first, then keys without regard to case, then names. Zeta with no key,
        // Alto with "B" and Alpha with "b" end up as Zeta, Alpha, Alto.
        if (a.fKey.empty() != b.fKey.empty()) return a.fKey.empty();
        const int32 byKey = a.fKey.Compare(kFalse, b.fKey);
        if (byKey != 0) return byKey < 0;
        return a.fColumn->GetName().Compare(kFalse, b.fColumn->GetName()) < 0;
    });
    // The new list takes its references before fColumns gives up its own, so no column is deleted
    // on the way.
    TBRefCountedList<ITBDSVFieldView> sorted;
    for (const Keyed& entry : keyed) sorted.Append(entry.fColumn);
    fColumns = sorted;
}

void TBDSVFieldViewList::ReadWriteXML(ITBXMLClassMapper* mapper)
{
    if (!mapper || !mapper->GetNode()) return;
    const PMString element = Untranslatable("fieldview");
    const PMString headerCount = Untranslatable("headercount");
    if (mapper->IsWriting()) {
        ITBXMLNode* node = mapper->GetNode();
        // Old children go first, so that writing into the same node twice does not double the
        // columns.
        node->RemoveAllChildren();
        for (ITBDSVFieldView* column : fColumns) {
            TBRefCountedPtr<ITBXMLClassMapper> child(mapper->CreateChildNodeMapper(element), kFalse);
            column->ReadWriteXML(child.get());
        }
        node->SetAttribute(headerCount, fHeaderCount);
        return;
    }
    // A mapper that is neither writing nor reading leaves the list as it is.
    if (!mapper->IsReading()) return;
    EmptyList();
    TBRefCountedList<ITBXMLClassMapper> mappers;
    mapper->ReadCollectionOf(mappers, element, 0, kMaximumCollection);
    for (ITBXMLClassMapper* child : mappers) {
        auto* column = new TBDSVFieldView();
        // Put in the list before it is read, so that the list holds it from the start.
        fColumns.Append(column);
        column->ReadWriteXML(child);
    }
    fHeaderCount = 0;
    PMString text;
    if (!mapper->GetNode()->GetAttributeValueByName(headerCount, text)) return;
    const int32 count = text.GetAsNumber();
    // Only a count from 0 to one less than the number of columns is taken. With three columns 2 is
    // kept, while 3 or -1 leaves 0, as does a missing attribute.
    if (count >= 0 && count < fColumns.Length()) fHeaderCount = count;
}

void TBDSVFieldViewList::ReadWrite(IPMStream* stream, ImplementationID)
{
    int16 version = kFieldViewListStreamVersion;
    // On reading, this becomes the version of the stored list, which decides below whether a
    // header count follows.
    stream->XferInt16(version);
    int32 count = fColumns.Length();
    stream->XferInt32(count);
    if (!stream->IsReading()) {
        // The order written here is the one the reading part follows: version, number of columns,
        // the columns, header count.
        for (ITBDSVFieldView* column : fColumns) column->ReadWrite(stream);
        stream->XferInt32(fHeaderCount);
        return;
    }
    fColumns.EmptyList();
    // The count is not trusted: a damaged stream ends the loop when it runs dry.
    for (int32 i = 0; i < count && IsGood(stream); ++i) {
        // Holds the only reference until the append, so a column cut short by a bad stream is
        // deleted on leaving the loop.
        TBRefCountedPtr<ITBDSVFieldView> column(new TBDSVFieldView(), kTrue);
        column->ReadWrite(stream);
        // Only columns read in full are kept: with a count of 5 and a stream that fails in the
        // third, the list ends with two.
        if (!IsGood(stream)) break;
        fColumns.Append(column.get());
    }
    // A version-1 list has no header count and keeps the one it had.
    if (version < 2 || !IsGood(stream)) return;
    // Read into a local, so that a failed read leaves the member unchanged.
    int32 headerCount = fHeaderCount;
    stream->XferInt32(headerCount);
    if (IsGood(stream)) fHeaderCount = headerCount;
}
