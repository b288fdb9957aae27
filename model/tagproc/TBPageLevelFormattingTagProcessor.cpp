/*
 * Collects price placements, decides their text page by page and writes it back. The caller sets
 * pass 1 and walks the stories, calls WorkOutNewContent, then sets pass 2 and walks the same
 * stories again; ProcessTag does both the collecting and the writing. Only order ties the walks
 * together: fPositions holds the pairs as they were met and fNextPosition steps through them.
 * Pairs added, removed or reordered in between would put a price in the wrong place. The borrowed
 * record and field pointers must stay valid until the second walk ends.
 */
#include "TBPageLevelFormattingTagProcessor.h"

#include "ITBDSV.h"
#include "ITBDSVGroupOptions.h"
#include "ITBDSVUtils.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBPageLevelFormattingData.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBTableUtils.h"
#include "ITBTagBoundsAttrData.h"
#include "TBNumericOptions.h"
#include "TBProjectRecordHelper.h"
#include "TBStoryFrameMap.h"
#include "TBStringUtils.h"

#include "database/IDataBase.h"
#include "layout/IHierarchy.h"
#include "layout/ILayoutUtils.h"
#include "layout/IPageList.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "text/ITextModel.h"
#include "text/TextRange.h"

#include <cmath>
#include <map>
#include <memory>

namespace {

// Values closer than this to a whole number count as whole, and closer than this to zero count as
// zero: 7.000000001 is whole, 7.001 is not.
constexpr double kTolerance = 1e-8;

std::unique_ptr<TBNumericOptions> PriceFormat(int32 precision)
{
    PMString options("[DECIMAL=.]\n[THOUSANDS=.]\n[PRECISION=", PMString::kDontTranslateDuringCall);
    options.AppendNumber(precision);
    options.Append("]\n[PREFIX=]\n[REMOVE=0.(<1)]");
    auto format = std::make_unique<TBNumericOptions>(PMString(), options, TBNumericOptions::kFormatCategoryCurrency);
    format->SetupInternals();
    return format;
}

// The key looked up in the page's override lists. A record without the field falls back to its
// unique identifier; a field that exists but is empty does not.
PMString ItemCode(ITBRecord* record)
{
    ITBField* code = record->GetFieldByName(PMString("it_Item_Code"));
    return code ? code->GetFormattedContent() : record->GetUniqueIdentifier();
}

}  // namespace

TBPageLevelFormattingTagProcessor::TBPageLevelFormattingTagProcessor(ITBProductGroupWrapper* wrapper,
                                                                     const UIDRef& document, ITBDSV* dsv)
    : TBFilteredUpdateTagProcessor(wrapper), fDSV(dsv), fDocument(document)
{
    // Taken once, so that both walks test against the same layer even if the active layer changes
    // between them.
    fCurrentLayer = GetCurrentLayer().GetUID();
    if (fDSV) fDSV->AddRef();
}

TBPageLevelFormattingTagProcessor::~TBPageLevelFormattingTagProcessor()
{
    if (fDSV) fDSV->Release();
}

// The filter both walks share. It has to answer alike for a pair each time, because the second
// walk finds a pair's recorded position by counting the accepted ones. `found` is filled only when
// the answer is true.
bool TBPageLevelFormattingTagProcessor::Counts(ITextModel* story, int32 start, int32 length,
                                               ITBTagBoundsAttrData* startMarker, PositionInfo& found)
{
    if (!startMarker || !ShouldUpdateTextModel(story) || !startMarker->IsFieldMarker()) return false;
    if (IsFilteredUpdate() && !IsUpdateField(startMarker->GetProjectName(), startMarker->GetUniqueIdentifier(),
                                             startMarker->GetFieldName()))
        return false;
    TBProjectRecordHelper names;
    if (!names.Initialise(startMarker->GetProjectName(), startMarker->GetUniqueIdentifier(),
                          startMarker->GetFieldName(), 0))
        return false;
    if (!IsShownOnlyOnLayer(story, start, length, fCurrentLayer)) return false;
    ITBFieldDefinition* definition = names.GetField()->GetFieldDefinition();
    if (!definition || !definition->GetUsesPageLevelFormattingRules()) return false;
    found.fProject = names.GetProject();
    found.fRecord = names.GetRecord();
    found.fField = names.GetField();
    return true;
}

bool16 TBPageLevelFormattingTagProcessor::ProcessTag(ITextModel* story, int32 start, int32 length,
                                                     ITBTagBoundsAttrData* startMarker, ITBTagBoundsAttrData*, bool16)
{
    PositionInfo found;
    if (!Counts(story, start, length, startMarker, found)) return kTrue;
    if (fPass == 1) {
        // A pair on no page gets -1 and is still recorded: leaving it out would put every later
        // pair one position off in the second walk.
        found.fPageIndex = GetPageIndex(story, start);
        fPositions.push_back(found);
        return kTrue;
    }
    // The second walk meets the pairs of the first in the same order; one more than it
    // recorded is left alone.
    if (fNextPosition >= static_cast<int32>(fPositions.size())) return kTrue;
    PositionInfo& position = fPositions[static_cast<size_t>(fNextPosition++)];
    // The counter has already moved past this pair, so skipping it keeps the following ones
    // aligned.
    if (!position.fWorkedOut) return kTrue;
    // The document shows the worked-out text; the record keeps its own.
    const PMString kept = position.fField->GetFormattedContent();
    position.fField->SetFormattedContent(position.fNewContent);
    // Leaves out the marker at each end: a pair at 10 with length 7 has its content at 11 to 15,
    // five characters.
    InDesign::TextRange range(story, start + 1, length - 2);
    bool16 changed = kFalse, removeMarkers = kFalse;
    PopulateFieldContent(range, position.fProject, position.fRecord, position.fField, startMarker, 1, changed, nullptr,
                         removeMarkers, nullptr);
    position.fField->SetFormattedContent(kept);
    return kTrue;
}

void TBPageLevelFormattingTagProcessor::PostProcessStory(const UIDRef& storyRef)
{
    if (fPass != 2) return;
    InterfacePtr<ITextModel> story(storyRef, IID_ITEXTMODEL);
    Utils<ITBTableUtils> tables;
    // Prices of another width move the block-aligned columns of the story's tables.
    if (story && tables) tables->ApplyBlockAlignmentToTablesInRange(story, 0, story->TotalLength());
}

// Goes from the position to its text frame and from the frame to its page. Text in no frame, or a
// frame on no page, gives -1, which WorkOutNewContent passes over.
int32 TBPageLevelFormattingTagProcessor::GetPageIndex(ITextModel* story, int32 position) const
{
    if (!story) return -1;
    IDataBase* db = story->GetUIDRef().GetDataBase();
    InterfacePtr<IPageList> pages(db, db->GetRootUID(), IID_IPAGELIST);
    const TBStoryFrameMap frames(story);
    const int32 index = frames.GetFrameIndex(position);
    InterfacePtr<IHierarchy> frame(index >= 0 ? frames.GetNthFrame(index) : UIDRef(), IID_IHIERARCHY);
    Utils<ILayoutUtils> layout;
    if (!pages || !frame || !layout) return -1;
    const UID page = layout->GetOwnerPageUID(frame);
    return page.IsValid() ? pages->GetPageIndex(page) : -1;
}

void TBPageLevelFormattingTagProcessor::WorkOutNewContent()
{
    InterfacePtr<ITBDSVGroupOptions> grouping(fDSV, IID_ITBDSVGROUPOPTIONS);
    InterfacePtr<ITBDSVUtils> utilities(fDSV, IID_ITBDSVUTILS);
    InterfacePtr<ITBProject> project(utilities ? utilities->QueryProject() : nullptr);
    InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    InterfacePtr<IPageList> pages(fDocument, IID_IPAGELIST);
    // With one of these missing nothing is worked out, and the second walk then leaves the text
    // alone.
    if (!grouping || !records || !definitions || !pages) return;
    // Criteria naming a field the project does not define drop out. If none remain, every record
    // counts as related to every other.
    K2Vector<int32> groupFieldPositions;
    for (const ITBDSVGroupOptions::GroupCriteria& criterion : grouping->GetCriteriaList())
        if (ITBFieldDefinition* definition = definitions->GetByName(criterion.fField))
            groupFieldPositions.push_back(definition->GetLogicalPosition());
    // A page's prices are decided together, whichever stories hold them.
    std::map<int32, std::vector<PositionInfo*>> byPage;
    // These pointers into fPositions hold because nothing is appended to it while they are in use.
    for (PositionInfo& position : fPositions)
        if (position.fPageIndex >= 0) byPage[position.fPageIndex].push_back(&position);
    for (const auto& [index, positions] : byPage) {
        InterfacePtr<ITBPageLevelFormattingData> pageData(fDocument.GetDataBase(), pages->GetNthPageUID(index),
                                                          IID_ITBPAGELEVELFORMATTINGDATA);
        // Without override data the page is skipped whole: its prices keep their text instead of
        // being formatted as if nothing were overridden.
        if (!pageData) continue;
        std::vector<PageRecordGroup> groups;
        for (PositionInfo* position : positions) AddToCorrectGroup(position, records, groupFieldPositions, groups);
        for (PageRecordGroup& group : groups) DeterminePriceFormatting(pageData, group);
    }
}

// Joins the first group whose fellows include the record and whose first position has the same
// field definition, or else founds a group. Two price fields of one record are therefore decided
// apart. Element 0 exists because a group is added together with its founding position.
void TBPageLevelFormattingTagProcessor::AddToCorrectGroup(PositionInfo* position, ITBRecordList* records,
                                                          const K2Vector<int32>& groupFieldPositions,
                                                          std::vector<PageRecordGroup>& groups) const
{
    for (PageRecordGroup& group : groups) {
        if (group.fRecords.Location(position->fRecord) < 0) continue;
        if (group.fPositions[0]->fField->GetFieldDefinition() != position->fField->GetFieldDefinition()) continue;
        group.fPositions.push_back(position);
        return;
    }
    PageRecordGroup founded;
    GetRecordsInSameGroup(position->fRecord, records, groupFieldPositions, founded.fRecords);
    founded.fPositions.push_back(position);
    groups.push_back(std::move(founded));
}

// Related means equal raw content in every grouping field; a field missing on either side rules
// the record out. Grouped on two fields, "A" and "10" does not match "A" and "12".
void TBPageLevelFormattingTagProcessor::GetRecordsInSameGroup(ITBRecord* record, ITBRecordList* records,
                                                              const K2Vector<int32>& groupFieldPositions,
                                                              K2Vector<ITBRecord*>& sameGroup) const
{
    for (int32 r = 0; r < records->Length(); ++r) {
        ITBRecord* other = records->GetAt(r);
        if (!other || other == record) continue;
        bool same = true;
        for (const int32 at : groupFieldPositions) {
            ITBField* mine = record->GetFieldByIndex(static_cast<int16>(at));
            ITBField* theirs = other->GetFieldByIndex(static_cast<int16>(at));
            same = mine && theirs && mine->GetContent() == theirs->GetContent();
            if (!same) break;
        }
        if (same) sameGroup.push_back(other);
    }
}

// Needs two loops, as the look of the first price depends on the last. With 10, 15 and 12.99, the
// 12.99 makes allWhole false and all three get the two-decimal format. If the code of the 12.99 is
// in the whole-number list, it is left out of the first loop, allWhole stays true, and all three
// get the whole-number format.
void TBPageLevelFormattingTagProcessor::DeterminePriceFormatting(ITBPageLevelFormattingData* pageData,
                                                                 PageRecordGroup& group) const
{
    K2Vector<PMString> twoDecimal, whole;
    VectorizeOverrides(pageData->GetTwoDecimalOverrides(), twoDecimal);
    VectorizeOverrides(pageData->GetWholeNumberOverrides(), whole);
    const std::unique_ptr<TBNumericOptions> twoDecimalFormat = PriceFormat(2);
    const std::unique_ptr<TBNumericOptions> wholeFormat = PriceFormat(0);
    bool allWhole = true;
    for (const PositionInfo* position : group.fPositions) {
        if (!position->fRecord || !position->fField) continue;
        const PMString code = ItemCode(position->fRecord);
        if (twoDecimal.Location(code) >= 0 || whole.Location(code) >= 0) continue;
        const double v = ::ToDouble(position->fField->GetContentAsReal());
        if (allWhole && std::fabs(v - std::floor(v + 0.5)) >= kTolerance) allWhole = false;
    }
    for (PositionInfo* position : group.fPositions) {
        if (!position->fRecord || !position->fField) continue;
        const PMString code = ItemCode(position->fRecord);
        const double v = ::ToDouble(position->fField->GetContentAsReal());
        // The order of the tests is the precedence: zero gives an empty text even for an
        // overridden code, and a code in both lists gets two decimals.
        PMString text;
        // Whole numbers are rounded: a forced 12.99 shows as 13, not 12.
        if (std::fabs(v) < kTolerance)
            text = PMString();
        else if (twoDecimal.Location(code) >= 0)
            twoDecimalFormat->_Apply(PMReal(v), text, nullptr, nullptr);
        else if (whole.Location(code) >= 0 || allWhole)
            wholeFormat->_Apply(PMReal(std::floor(v + 0.5)), text, nullptr, nullptr);
        else
            twoDecimalFormat->_Apply(PMReal(v), text, nullptr, nullptr);
        text.SetTranslatable(kFalse);
        position->fNewContent = text;
        // Needed beside the text because an empty text is a result too: it is how a zero price
        // clears its content.
        position->fWorkedOut = true;
    }
}

// Appends to `codes` without clearing it. The loop ends only when GetItem returns null, and each
// item it returns is owned and freed here. Codes are kept as cut, with no trimming at this point.
void TBPageLevelFormattingTagProcessor::VectorizeOverrides(const PMString& text, K2Vector<PMString>& codes)
{
    const PMString comma(",", PMString::kDontTranslateDuringCall);
    for (int32 i = 0;; ++i) {
        std::unique_ptr<PMString> item(TBStringUtils::GetItem(text, comma, i));
        if (!item) return;
        codes.push_back(*item);
    }
}

// Tells whether a run can have any effect: 1 at the first definition with the flag that Counts
// tests, 0 if there is none or the project has no definition list.
int16 TBPageLevelFormattingTagProcessor::NeedsToBeProcessed(ITBProject* project)
{
    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    for (int32 i = 0; definitions && i < definitions->Length(); ++i) {
        ITBFieldDefinition* definition = definitions->GetByIndex(static_cast<uint32>(i));
        if (definition && definition->GetUsesPageLevelFormattingRules()) return 1;
    }
    return 0;
}
