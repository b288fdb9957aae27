/*
 * Marks up prices in table text by first finding character-style runs and then pairing them.
 * Pickup walks the stories and tables of a document, PickupTable goes down the rows, and
 * PickupTableRow does the work for one row. GetStyleAndRange cuts the row's text into named style
 * runs, FindByName chooses one run per style, and ReadRun turns the article runs into record keys.
 * The project that the markup refers to is held in fProject, so SetProject has to run before any
 * row is handled; Pickup does this itself.
 */
#include "TBLumivarTablePickup.h"

#include "ITBProject.h"
#include "ITBTableUtils.h"
#include "TBTextUtils.h"

#include "base/GridAddress.h"
#include "base/GridArea.h"
#include "base/TableTypes.h"
#include "base/WideString.h"
#include "database/IDataBase.h"
#include "layout/IDocument.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "tables/ITableModel.h"
#include "text/IAttributeStrand.h"
#include "text/IStoryList.h"
#include "text/IStyleGroupManager.h"
#include "text/IStyleInfo.h"
#include "text/ITextModel.h"
#include "text/StyleUtils.h"

#include <algorithm>

namespace {

// Shared by all instances. It goes up on entry to Pickup, so calls that return early for want of a
// project or story list count too.
int32 gPickups = 0;

// The article number as records key it: trimmed, upper case, without zero-width no-break spaces.
PMString CleanArticleNumber(const WideString& text)
{
    std::u16string units;
    // Only a to z are raised, so letters outside ASCII keep their case: "ab-12ä" becomes "AB-12ä".
    // U+FEFF is dropped before the white space is stripped, since left at an edge it could shield
    // a space behind it.
    for (const char16_t c : text.Units())
        if (c != 0xFEFF) units.push_back(c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c);
    PMString cleaned(units);
    cleaned.StripWhiteSpace();
    return cleaned;
}

bool ReadRun(const TBLumivarTablePickup::TBStyleAndRange& run, PMString& out)
{
    // The caller owns the returned string, hence the delete below once the cleaned copy is made.
    // On null, `out` is left untouched.
    WideString* text = TBTextUtils::GetTextContent(run.fTextModel, run.fStart, run.fLength, 0);
    if (!text) return false;
    out = CleanArticleNumber(*text);
    delete text;
    return true;
}

}  // namespace

TBLumivarTablePickup::~TBLumivarTablePickup()
{
    if (fProject) fProject->Release();
}

void TBLumivarTablePickup::SetProject(ITBProject* project)
{
    // The new reference is taken before the old one is let go. If the same project is passed again
    // and this object holds its last reference, the reverse order would destroy it in between.
    // Null is allowed and just clears the field.
    if (project) project->AddRef();
    if (fProject) fProject->Release();
    fProject = project;
}

int32 TBLumivarTablePickup::GetPickupCount()
{
    return gPickups;
}

void TBLumivarTablePickup::Pickup(const UIDRef& document, ITBProject* project)
{
    ++gPickups;
    // Done before the checks, so a null project also lets go of the one held from an earlier
    // pickup.
    SetProject(project);
    InterfacePtr<IStoryList> stories(document, IID_ISTORYLIST);
    InterfacePtr<IDocument> doc(document, IID_IDOCUMENT);
    if (!stories || !project) return;
    for (int32 i = stories->GetUserAccessibleStoryCount() - 1; i >= 0; --i) {
        InterfacePtr<ITextModel> story(stories->GetNthUserAccessibleStoryUID(i), IID_ITEXTMODEL);
        UIDList tables(document.GetDataBase());
        if (!story || !TBTextUtils::GetStoryTables(story, tables)) continue;
        for (int32 t = 0; t < tables.Length(); ++t) {
            InterfacePtr<ITableModel> table(tables.GetRef(t), IID_ITABLEMODEL);
            // PickupTable is virtual, so a derived class can replace the handling of a whole table
            // while this walk stays the same.
            if (table) PickupTable(doc, table);
        }
    }
}

bool16 TBLumivarTablePickup::PickupTable(IDocument* document, ITableModel* table)
{
    const RowRange rows = table->GetTotalRows();
    // End() is exclusive: a range starting at 0 with 3 rows gives rows 0, 1 and 2.
    for (int32 row = rows.start; row < rows.End(); ++row) PickupTableRow(document, table, row);
    return kTrue;
}

void TBLumivarTablePickup::GetStyleAndRange(ITableModel* table, int32 row, K2Vector<TBStyleAndRange>& runs)
{
    InterfacePtr<ITextModel> story(TBTextUtils::QueryTextModelForTableModel(table));
    Utils<ITBTableUtils> tableUtils;
    if (!story || !tableUtils) return;
    IDataBase* db = story->GetUIDRef().GetDataBase();
    InterfacePtr<IAttributeStrand> strand(
        static_cast<IAttributeStrand*>(story->QueryStrand(kCharAttrStrandBoss, IID_IATTRIBUTESTRAND)));
    // Text with no character style of its own reports the root style. Its UID is fetched once here
    // so that the loop below can pass over such text.
    UID root = kInvalidUID;
    if (InterfacePtr<IStyleGroupManager> styles(StyleUtils::QueryStyleGroupManager(db, IStyleInfo::kCharacterStyle));
        styles)
        root = styles->GetRootStyleUID();

    const GridArea whole = table->GetTotalArea();
    // One row high and as wide as the table; the lower bound is exclusive, hence row + 1.
    const GridArea area(row, whole.Left(), row + 1, whole.Right());
    for (const GridAddress& cell : table->GetCellsInArea(area)) {
        if (!table->IsValidGridAddress(cell)) continue;
        int32 cellStart = 0, cellLength = 0;
        if (!tableUtils->GetCellTextModelStartAndLength(table, cell, cellStart, cellLength)) continue;
        // The cell's length counts its closing character. An empty cell of length 1 gives 0 here
        // and the loop does not run.
        const int32 length = cellLength - 1;
        for (int32 p = 0; p < length;) {
            const int32 at = cellStart + p;
            const int32 runLength = strand ? strand->GetRunLength(at) : 0;
            const UID style = StyleUtils::GetCharacterStyle(story, at);
            InterfacePtr<IStyleInfo> info(style.IsValid() && style != root
                                              ? InterfacePtr<IStyleInfo>(UIDRef(db, style), IID_ISTYLEINFO)
                                              : InterfacePtr<IStyleInfo>());
            if (!info) {
                // Without a usable style the walk moves on by one character, not by a whole run,
                // and asks again.
                ++p;
                continue;
            }
            // The strand knows nothing of cells, so a run may begin before this cell or reach past
            // it. Both ends are clipped to the cell's content.
            const int32 start = std::max(strand ? strand->GetRunStart(at) : at, cellStart);
            const int32 end = std::min(at + runLength, cellStart + length);
            const PMString name = info->GetName();
            // Touching runs of the same style become one, as a change in some other attribute can
            // split them. With a run at 10 of length 4 and a next one from 14 to 17, the first
            // grows to 17 - 10 = 7.
            if (!runs.empty() && runs.back().fStyleName == name && runs.back().fTextModel == story.get() &&
                runs.back().fStart + runs.back().fLength == start)
                runs.back().fLength = end - runs.back().fStart;
            else if (end > start)
                runs.push_back(TBStyleAndRange{name, story.get(), start, end - start});
            // The step is at least 1, otherwise a run length of 0 would loop for ever. Without a
            // strand every length is 0, so nothing is appended.
            p += runLength > 0 ? runLength : 1;
        }
    }
}

const TBLumivarTablePickup::TBStyleAndRange* TBLumivarTablePickup::FindByName(const PMString& styleName,
                                                                              const TBStyleAndRange* first,
                                                                              const TBStyleAndRange* last)
{
    const TBStyleAndRange* found = nullptr;
    // Only a strictly longer run replaces the one found, which is what lets the first of equal
    // runs win.
    for (const TBStyleAndRange* run = first; run != last; ++run)
        if (run->fStyleName == styleName && (!found || run->fLength > found->fLength)) found = run;
    return found;
}

void TBLumivarTablePickup::PickupTableRow(IDocument*, ITableModel* table, int32 row)
{
    K2Vector<TBStyleAndRange> runs;
    GetStyleAndRange(table, row, runs);
    // These pointers and the four results below point into the storage of `runs`, so nothing may
    // be appended to it from here on.
    const TBStyleAndRange* first = runs.data();
    const TBStyleAndRange* last = runs.data() + runs.size();
    const TBStyleAndRange* article = FindByName(PMString("ART-NR. UNIVERS"), first, last);
    const TBStyleAndRange* price = FindByName(PMString("Preis ART. UNIVERS"), first, last);
    const TBStyleAndRange* second = FindByName(PMString("DD/D1"), first, last);
    const TBStyleAndRange* secondPrice = FindByName(PMString("Preis DD/D1"), first, last);
    // The first pair is required: without it the row is left alone, even when the second article
    // and its price are present.
    if (!article || !price) return;
    PMString key;
    if (!ReadRun(*article, key)) return;
    struct Markup {
        const TBStyleAndRange* fRun;
        PMString fKey;
        const char* fField;
    };
    K2Vector<Markup> markups;
    PMString secondKey;
    if (second && secondPrice && ReadRun(*second, secondKey)) {
        // A second number starting with two dots is a suffix to the first. With key "AB100" and
        // "..-D1", the dots are removed and the rest is appended, giving "AB100-D1".
        if (secondKey.CharCount() > 2 && secondKey[0] == u'.' && secondKey[1] == u'.') {
            secondKey.Remove(0, 2);
            PMString expanded(key);
            expanded.Append(secondKey);
            secondKey = expanded;
        }
        if (!secondKey.IsEmpty()) markups.push_back(Markup{secondPrice, secondKey, "Dprice"});
    }
    if (!key.IsEmpty()) markups.push_back(Markup{price, key, "Standardprice"});
    // The later run first: markers put into the text move what follows them.
    std::stable_sort(markups.begin(), markups.end(),
                     [](const Markup& a, const Markup& b) { return a.fRun->fStart > b.fRun->fStart; });
    // With prices at 20 and 50, the one at 50 is marked first, so the range computed for 20 still
    // fits the text.
    for (const Markup& markup : markups)
        TBTextUtils::DoKeyFinderMarkupField(fProject, markup.fRun->fTextModel,
                                            RangeData(markup.fRun->fStart, markup.fRun->fStart + markup.fRun->fLength),
                                            markup.fKey, PMString(markup.fField, PMString::kDontTranslateDuringCall));
}
