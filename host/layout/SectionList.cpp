/*
 * Answers which section a page belongs to, what number it bears and how that number reads as text.
 * Only the section UIDs are stored: Ordered rebuilds their order from the start pages whenever it
 * is needed, and Number walks that order up to the page asked about. GetPageString takes the
 * result of Number and lets Format turn it into digits, roman numerals or letters. Nothing derived
 * is kept, so reordered pages leave nothing stale here, but a lookup costs a pass over the
 * sections and a sort.
 */
#include "layout/ISectionList.h"

#include "layout/IPageList.h"
#include "layout/ISection.h"

#include "XferUIDs.h"
#include "database/IDataBase.h"
#include "objectmodel/Boss.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

#include <algorithm>
#include <vector>

namespace {

PMString Roman(int32 number, bool upper)
{
    // Runs from the largest value down, with the subtractive pairs as entries of their own, so the
    // greedy loop never has to look back: 1994 takes m, cm, xc and iv and gives mcmxciv.
    static const struct {
        int32 fValue;
        const char* fText;
    } kDigits[] = {{1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"}, {50, "l"},
                   {40, "xl"},  {10, "x"},   {9, "ix"},  {5, "v"},    {4, "iv"},  {1, "i"}};
    PMString text;
    for (const auto& digit : kDigits) {
        for (; number >= digit.fValue; number -= digit.fValue) text.Append(digit.fText);
    }
    if (upper) text.ToUpper();
    return text;
}

// A, B, ... Z, AA, AB: bijective base 26.
PMString Letters(int32 number, bool upper)
{
    std::u16string text;
    // Taking one off before dividing makes Z the last one-letter form: 26 gives 25 % 26 = Z and
    // ends there, since 25 / 26 is 0. 28 gives 27 % 26 = B, then 27 / 26 = 1 puts A in front: AB.
    for (; number > 0; number = (number - 1) / 26)
        text.insert(text.begin(), static_cast<char16_t>((upper ? u'A' : u'a') + (number - 1) % 26));
    return PMString(std::u16string_view(text));
}

PMString Format(int32 number, SectionNumbering::Style style)
{
    // Roman numerals and letters have no form for 0 and below; roman none past 3999.
    if (number > 0 && number < 4000 &&
        (style == SectionNumbering::kUpperRoman || style == SectionNumbering::kLowerRoman))
        return Roman(number, style == SectionNumbering::kUpperRoman);
    if (number > 0 && (style == SectionNumbering::kUpperLetters || style == SectionNumbering::kLowerLetters))
        return Letters(number, style == SectionNumbering::kUpperLetters);
    // Also takes the numbers the chosen style cannot write: 4000 in a roman style comes out as
    // plain 4000, and 0 in a letter style as 0.
    return PMString::AsNumber(number);
}

// Keeps the sections; their order comes from the pages, which other commands reorder, so it is
// worked out when asked rather than stored.
class SectionList : public CPMUnknown<ISectionList> {
public:
    explicit SectionList(IPMUnknown* boss) : CPMUnknown<ISectionList>(boss) {}

    int32 GetSectionCount() const override { return static_cast<int32>(Ordered().size()); }
    // The index counts in page order, not in the order the sections were added. An index out of
    // range gives kInvalidUID.
    UID GetNthSectionUID(int32 index) const override
    {
        const std::vector<Entry> ordered = Ordered();
        return index >= 0 && index < static_cast<int32>(ordered.size()) ? ordered[index].fSection : kInvalidUID;
    }
    // A stored section whose start page is not in the page list also gives -1, because Ordered
    // leaves it out.
    int32 GetSectionIndex(UID section) const override
    {
        const std::vector<Entry> ordered = Ordered();
        for (size_t i = 0; i < ordered.size(); ++i)
            if (ordered[i].fSection == section) return static_cast<int32>(i);
        return -1;
    }

    UID GetSectionForPage(UID page) const override
    {
        const Numbered numbered = Number(page);
        return numbered.fSection;
    }

    // Matches only the very first page of a section; GetSectionForPage is the one that also covers
    // the pages after it.
    UID GetSectionStartingAt(UID page) const override
    {
        for (const Entry& entry : Ordered())
            if (entry.fStartPage == page) return entry.fSection;
        return kInvalidUID;
    }

    int32 GetPageNumber(UID page) const override { return Number(page).fNumber; }

    void GetPageString(UID page, PMString* pageString, bool16 includeSectionPrefix, bool16 absoluteNumber,
                       bool16 numberingStyle, bool16 prefixWhereSectionAsks) const override
    {
        if (!pageString) return;
        // Cleared before the page is looked up, so a page outside the page list leaves an empty
        // string rather than the caller's old text.
        pageString->clear();
        pageString->SetTranslatable(kFalse);
        const Numbered numbered = Number(page);
        if (numbered.fPageIndex < 0) return;
        // The absolute number is the position in the document counted from 1, with neither prefix
        // nor style: the page at index 4 reads 5 whatever its section says.
        if (absoluteNumber) {
            pageString->AppendNumber(numbered.fPageIndex + 1);
            return;
        }
        const SectionNumbering& numbering = numbered.fNumbering;
        // includeSectionPrefix forces the prefix; prefixWhereSectionAsks adds it only if the
        // section's own numbering wants it.
        if (includeSectionPrefix || (prefixWhereSectionAsks && numbering.fIncludePrefix))
            pageString->Append(numbering.fPrefix);
        pageString->Append(numberingStyle ? Format(numbered.fNumber, numbering.fStyle)
                                          : PMString::AsNumber(numbered.fNumber));
        pageString->SetTranslatable(kFalse);
    }

    void AddSection(UID section) override
    {
        // Invalid and repeated UIDs are turned away before PreDirty, so a call that changes
        // nothing does not mark the object as changed.
        if (!section.IsValid() || fSections.Location(section) >= 0) return;
        PreDirty();
        fSections.push_back(section);
    }
    // Takes the UID off the list only; deleting the section object is left to the caller.
    void RemoveSection(UID section) override
    {
        const int32 at = section.IsValid() ? fSections.Location(section) : -1;
        if (at < 0) return;
        PreDirty();
        fSections.Remove(at);
    }

    void ReadWrite(IPMStream* stream, ImplementationID) { XferUIDs(stream, fSections); }

private:
    // A section as it stood when Ordered ran. fStartIndex holds only until the pages are next
    // reordered, so entries are not to be kept between calls.
    struct Entry {
        UID fSection;
        UID fStartPage;
        int32 fStartIndex;
        SectionNumbering fNumbering;
    };
    // What Number finds out about a page. An fPageIndex of -1 means the page is not in the page
    // list, and the other fields then keep their defaults.
    struct Numbered {
        UID fSection;
        int32 fPageIndex = -1;
        int32 fNumber = 0;
        SectionNumbering fNumbering;
    };

    // The sections whose first page is a document page, in page order.
    std::vector<Entry> Ordered() const
    {
        std::vector<Entry> entries;
        IDataBase* db = ::GetDataBase(this);
        InterfacePtr<IPageList> pages(this, IID_IPAGELIST);
        if (!db || !pages) return entries;
        for (UID uid : fSections) {
            // Sections that cannot be opened or whose start page is not listed are passed over but
            // stay in fSections, so the section count can be lower than the number stored.
            InterfacePtr<ISection> section(db, uid, IID_ISECTION);
            if (!section) continue;
            const int32 index = pages->GetPageIndex(section->GetStartPageUID());
            if (index >= 0) entries.push_back(Entry{uid, section->GetStartPageUID(), index, section->GetNumbering()});
        }
        // Stable, so sections with the same start page keep their stored order and the result does
        // not vary between calls.
        std::stable_sort(entries.begin(), entries.end(),
                         [](const Entry& a, const Entry& b) { return a.fStartIndex < b.fStartIndex; });
        return entries;
    }

    // Carries the start of the current numbering region forward from section to section. With
    // sections at index 2 (starting at 10) and index 5 (continuing), the page at index 6 gets 10 +
    // (5 - 2) = 13 for the second region's start, then 13 + (6 - 5) = 14.
    Numbered Number(UID page) const
    {
        Numbered result;
        InterfacePtr<IPageList> pages(this, IID_IPAGELIST);
        result.fPageIndex = pages ? pages->GetPageIndex(page) : -1;
        if (result.fPageIndex < 0) return result;
        // Pages before the first section count from 1; each section starts anew or goes on.
        int32 regionStartIndex = 0;
        int32 regionStartNumber = 1;
        for (const Entry& entry : Ordered()) {
            // Relies on the page order from Ordered: once a section starts past the page, so do
            // the ones after it.
            if (entry.fStartIndex > result.fPageIndex) break;
            // Worked out from the previous region, so it has to come before regionStartNumber and
            // regionStartIndex are overwritten.
            const int32 continued = regionStartNumber + (entry.fStartIndex - regionStartIndex);
            regionStartNumber = entry.fNumbering.fStartNumber == SectionNumbering::kContinueNumbering
                                    ? continued
                                    : entry.fNumbering.fStartNumber;
            regionStartIndex = entry.fStartIndex;
            result.fSection = entry.fSection;
            result.fNumbering = entry.fNumbering;
        }
        result.fNumber = regionStartNumber + (result.fPageIndex - regionStartIndex);
        return result;
    }

    // In the order of adding, which matters only between sections with the same start page.
    // AddSection keeps out duplicates.
    K2Vector<UID> fSections;
};

}  // namespace

REGISTER_HOST_PERSISTENT_IMPLEMENTATION(SectionList, kSectionListImpl)
