/*
 * Puts field content into a story with its markup turned into formatting, tables and images, and
 * derives the plain text of the same content. Content of the two HTML types EN and ENWS goes to
 * TBHTMLTextFragment as written. Other content goes through RecogniseTags, and the tag instances
 * it leaves drive the later steps. These must run in order: text, formatting, tables, then hidden
 * tag sources, each using positions the step before has kept right. What they add is gathered in
 * fLengthChange, so that the caller learns the full inserted length. Per-insertion state lives in
 * members and is reset before each insertion.
 */
#include "TBTextStyler.h"

#include "ITBClassFactory.h"
#include "ITBFieldDefinition.h"
#include "ITBGraphicUtils.h"
#include "ITBHTMLTable.h"
#include "ITBLogFile.h"
#include "ITBProject.h"
#include "ITBProjectHighLevel.h"
#include "ITBRecord.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTextMarkers.h"
#include "ITBTextOptions.h"
#include "ITBTextTag.h"
#include "ITBTextTagCollection.h"
#include "ITBUtils.h"
#include "TBHTMLEntities.h"
#include "TBHTMLTagTable.h"
#include "TBHTMLTextFragment.h"
#include "TBRefCountedPtr.h"
#include "TBID.h"
#include "TBStringUtils.h"
#include "TBTextUtils.h"

#include "base/PMPoint.h"
#include "base/UnicodeUtils.h"
#include "commands/ErrorUtils.h"
#include "database/IDataBase.h"
#include "layout/DocumentManager.h"
#include "layout/ISwatch.h"
#include "layout/ISwatchList.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "text/AttributeBossList.h"
#include "text/FormattingAttrIDs.h"
#include "text/IAttributeStrand.h"
#include "text/ITextAttrInt16.h"
#include "text/ITextAttrRealNumber.h"
#include "text/ITextAttrString.h"
#include "text/ITextAttrUID.h"
#include "text/ITextModel.h"
#include "text/TextIDs.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <memory>

REGISTER_IMPLEMENTATION(TBTextStyler, kTBTextStylerImpl)

namespace {

// Whether replacing [start, start + length) gives what deleting it and inserting at `start`
// gives: a replacement takes the first replaced character's attributes, an insertion those
// of the character before (a field's start marker), and either loses the marker attribute
// to the text commands' post-process. Text holding markers of its own may widen the edit.
bool StylerReplacementKeepsAttributes(ITextModel* story, int32 start, int32 length)
{
    // An insertion needs a character before it to take attributes from, and the range must end
    // before the story does. A false answer costs nothing but speed: ReplaceText then deletes and
    // inserts.
    if (!story || start <= 0 || length <= 0 || start + length >= story->TotalLength()) return false;
    if (TBTextUtils::RangeContainsTags(story, RangeData(start, start + length))) return false;
    InterfacePtr<IAttributeStrand> strand(
        static_cast<IAttributeStrand*>(story->QueryStrand(kCharAttrStrandBoss, IID_IATTRIBUTESTRAND)));
    const AttributeBossList* before = strand ? strand->PeekLocalOverrides(start - 1) : nullptr;
    const AttributeBossList* first = strand ? strand->PeekLocalOverrides(start) : nullptr;
    if (!before || !first) return false;
    // Compared as copies, since the marker attribute has to be dropped from both lists and the
    // story's own lists must stay as they are.
    AttributeBossList inserted(*before);
    AttributeBossList kept(*first);
    inserted.ClearOverride(kTBTagBoundsAttrBoss);
    kept.ClearOverride(kTBTagBoundsAttrBoss);
    return inserted.IsEqual(kept, ::GetDataBase(story));
}

// Maps one UTF-16 unit at a time, so the length never changes: "ß" stays "ß" and does not become
// "SS".
std::u16string UpperCased(const PMString& text)
{
    std::u16string upper(text.Units());
    for (char16_t& c : upper) c = static_cast<char16_t>(u_toupper(c));
    return upper;
}

bool EqualsIgnoringCase(const PMString& a, const char* b)
{
    const std::u16string& units = a.Units();
    size_t i = 0;
    for (; b[i]; ++i)
        if (i >= units.size() || u_toupper(units[i]) != u_toupper(static_cast<unsigned char>(b[i]))) return false;
    // The loop has matched all of `b`; this turns away a longer `a`, so "styles" does not pass for
    // "style".
    return i == units.size();
}

// Used for a table unless its own tag, or one after it in the same content, names a style.
const char* const kStylerDefaultTableStyle = "Tabrova Table Style";

// Counts the primary thread alone: a table adds its anchor there, while the text in its cells lies
// in other threads. InsertText relies on this when it measures growth.
int32 PrimaryThreadSpan(ITextModel* story)
{
    return story ? story->GetPrimaryStoryThreadSpan() : 0;
}

}  // namespace

TBTextStyler::TBTextStyler(IPMUnknown* boss) : CPMUnknown<ITBTextStyler>(boss) {}

TBTextStyler::~TBTextStyler() = default;

// ---- Text tags

void TBTextStyler::GetTags(ITBProject* project)
{
    // fTextTags and fUpperTagNames run in parallel by index, so they are emptied, filled and
    // trimmed together.
    fTextTags.EmptyList();
    fUpperTagNames.clear();
    if (!project) return;
    bool16 parentLoaded = kFalse;
    InterfacePtr<ITBProjectHighLevel> highLevel(project, IID_ITBPROJECTHIGHLEVEL);
    InterfacePtr<ITBProject> parent(highLevel ? highLevel->QueryParentProject() : nullptr);
    if (parent) {
        InterfacePtr<ITBTextTagCollection> parentTags(parent, IID_ITBTEXTTAGCOLLECTION);
        if (!parentTags) return;
        AddTags(parentTags, kFalse);
        parentLoaded = kTrue;
    }
    InterfacePtr<ITBTextTagCollection> tags(project, IID_ITBTEXTTAGCOLLECTION);
    // The project's own tags come second and replace parent tags of the same name. Without a
    // parent, replacing is off, and two own tags with one name both stay.
    AddTags(tags, parentLoaded);
}

// Returns the size of the collection, not the number of tags added. A replacing tag moves to the
// end of the list instead of taking the old place.
int32 TBTextStyler::AddTags(ITBTextTagCollection* tags, bool16 replace)
{
    if (!tags) return 0;
    for (int32 i = 0; i < tags->CountTags(); ++i) {
        ITBTextTag* tag = tags->GetNthTag(i);
        if (!tag) continue;
        if (replace) {
            // Names are compared exactly, so "Head" from the parent and "HEAD" from the project
            // both stay in the list.
            const int32 existing = FindTag(tag->GetTagName());
            if (existing >= 0) {
                fTextTags.Remove(static_cast<uint32>(existing));
                fUpperTagNames.erase(fUpperTagNames.begin() + existing);
            }
        }
        fTextTags.Append(tag);
        fUpperTagNames.push_back(UpperCased(tag->GetTagName()));
    }
    return tags->CountTags();
}

int32 TBTextStyler::FindTag(const PMString& name) const
{
    for (int32 i = 0; i < fTextTags.Length(); ++i)
        if (fTextTags.GetAt(static_cast<uint32>(i))->GetTagName() == name) return i;
    return -1;
}

// ---- Inserting

void TBTextStyler::ResetInsertionState()
{
    // Every insertion starts from nothing: state left by an earlier field (an unclosed
    // bold tag, an open character style, a list) must not format this one.
    fBoldDepth = 0;
    fItalicDepth = 0;
    fListItemCounter = 0;
    fLengthChange = 0;
    fListKind = 0;
    fCurrentInstance = 0;
    fTagInstances.clear();
    fOpenCharacterStyles.clear();
}

void TBTextStyler::InsertText(ITBFieldDefinition* definition, ITBRecord* record, ITextModel* story, ITBProject* project,
                              int32 position, const PMString& content, int32& insertedLength, bool16 recogniseHTML,
                              bool16)
{
    fFieldDefinition = definition;
    fRecord = record;
    fProject = project;
    // Without a story `insertedLength` keeps the caller's value. In all later exits it holds what
    // was inserted, or 0.
    if (!story) return;
    insertedLength = 0;
    ResetInsertionState();

    // Field references are replaced in a copy. If nothing remains after that, nothing is inserted
    // on either path, even if `content` itself had characters.
    PMString parsed(content);
    if (record) SearchAndReplaceFieldContent(record, parsed);
    if (parsed.IsEmpty()) return;
    FlushStyleCache();
    GetTags(project);
    if (recogniseHTML && definition) {
        const ITBTextOptions::eHTMLType type = definition->GetTextOptions().GetHTMLType();
        if (type == ITBTextOptions::kHTMLTypeEN || type == ITBTextOptions::kHTMLTypeENWS) {
            // The markup goes to the parser as written: a field reference's value is data,
            // not markup.
            InsertText_V2(definition, story, position, content, insertedLength);
            return;
        }
    }

    RecogniseTags(parsed, recogniseHTML);
    // Recognition counts positions from the start of the content; from here on they are story
    // positions. A tag at 5 in content inserted at 200 moves to 205.
    for (TBTagInstance& instance : fTagInstances) instance.fPosition += position;
    // The length without the tags, which recognition has taken out. It can be 0 for content made
    // of tags alone, and the steps below still run.
    const int32 n = parsed.CharCount();
    if (n > 0) {
        if (!TBTextUtils::InsertText(story, parsed, position)) return;
        // The field's character style goes on first, so that the formatting of single tags is laid
        // over it and not wiped out.
        TBTextUtils::ApplyCharacterStyleSheet(definition, story, position, n);
    }
    ApplyFormattingTags(story, position, n);
    // InsertTables does not report how much it added, so the growth is read off the thread span.
    // This covers a table's anchor as well as the text put in where no table can stand.
    const int32 beforeTables = PrimaryThreadSpan(story);
    InsertTables(story, position, n);
    fLengthChange += PrimaryThreadSpan(story) - beforeTables;
    if (definition && definition->GetTextOptions().GetEmbedTagsInContent()) {
        // The range includes what formatting and tables added, so no inserted character keeps a
        // condition taken over from its surroundings.
        fConditionalText.RemoveAllConditions(story, position, n + fLengthChange);
        const int32 before = PrimaryThreadSpan(story);
        InsertHiddenTags(story, position);
        fLengthChange += PrimaryThreadSpan(story) - before;
    }
    // With 40 characters of text, one table anchor and 12 characters of hidden tag source the
    // caller gets 53.
    insertedLength = n + fLengthChange;
}

// Tells whether the content can go in as a single replacement: one of the two HTML types the
// fragment handles, no tag sources to embed, and text the fragment class calls flat. Whether the
// text already in the story allows it is tested separately in ReplaceText.
bool16 TBTextStyler::ReplacesInOneEdit(const ITBFieldDefinition* definition, const PMString& content,
                                       bool16 recogniseHTML) const
{
    if (!recogniseHTML || !definition) return kFalse;
    const ITBTextOptions& options = definition->GetTextOptions();
    const ITBTextOptions::eHTMLType type = options.GetHTMLType();
    return (type == ITBTextOptions::kHTMLTypeEN || type == ITBTextOptions::kHTMLTypeENWS) &&
                   !options.GetEmbedTagsInContent() && TBHTMLTextFragment::IsFlatText(content.Units())
               ? kTrue
               : kFalse;
}

// ENWS is EN with white space kept: it adds one flag to those set in the field's options. Without
// a definition the flags are 0.
int32 TBTextStyler::HTMLFlags(const ITBFieldDefinition* definition)
{
    int32 flags = definition ? definition->GetTextOptions().GetHTMLFlags() : 0;
    if (definition && definition->GetTextOptions().GetHTMLType() == ITBTextOptions::kHTMLTypeENWS)
        flags |= TBHTMLTextFragment::kHTMLPreserveWhitespace;
    return flags;
}

void TBTextStyler::InsertText_V2(ITBFieldDefinition* definition, ITextModel* story, int32 position,
                                 const PMString& content, int32& insertedLength)
{
    const bool16 embed = definition ? definition->GetTextOptions().GetEmbedTagsInContent() : kFalse;
    TBHTMLTextFragment fragment(HTMLFlags(definition));
    fragment.InsertFormattedText(story, position, WideString(content), insertedLength, this, embed);
}

void TBTextStyler::ReplaceText(ITBFieldDefinition* definition, ITBRecord* record, ITextModel* story,
                               ITBProject* project, int32 start, int32 length, const PMString& content,
                               int32& insertedLength, bool16 recogniseHTML)
{
    // Flat HTML content over text alike to what an insertion after it would take goes in as
    // one replacement: the same text and attributes, without the insertion taking the start
    // marker's attribute and giving it back.
    if (story && ReplacesInOneEdit(definition, content, recogniseHTML) &&
        StylerReplacementKeepsAttributes(story, start, length)) {
        // The same preparation as in InsertText, which this path bypasses. Left out, state of an
        // earlier field would reach the fragment through this object.
        fFieldDefinition = definition;
        fRecord = record;
        fProject = project;
        insertedLength = 0;
        ResetInsertionState();
        PMString parsed(content);
        if (record) SearchAndReplaceFieldContent(record, parsed);
        // Empty content falls through to the deletion below. InsertText then adds nothing, which
        // leaves the field empty.
        if (!parsed.IsEmpty()) {
            FlushStyleCache();
            GetTags(project);
            TBHTMLTextFragment fragment(HTMLFlags(definition));
            // The fragment gets the content as written; `parsed` served just to find out whether
            // anything remains. If the replacement fails, the deletion and insertion below take
            // over.
            if (fragment.ReplaceWithFlatText(story, start, length, WideString(content), insertedLength, this) ==
                kSuccess)
                return;
        }
    }
    if (length > 0) TBTextUtils::DeleteText(story, start, length);
    InsertText(definition, record, story, project, start, content, insertedLength, recogniseHTML, kFalse);
}

void TBTextStyler::InsertTables(ITextModel* story, int32 start, int32 length)
{
    InsertTables(story, start, length, PMString(kStylerDefaultTableStyle));
}

// The style is a copy because the loop changes it as it meets tables that name their own.
void TBTextStyler::InsertTables(ITextModel* story, int32, int32, PMString style)
{
    Utils<ITBClassFactory> factory;
    if (!factory) return;
    // From the last: a table inserted at one position moves none of those still to come.
    for (auto it = fTagInstances.rbegin(); it != fTagInstances.rend(); ++it) {
        if (it->fKind != TBTagInstance::kSimpleTag || it->fHTMLTag.fTagID != kTable) continue;
        TBRefCountedPtr<ITBHTMLTable> table(factory->NewHTMLTable(), kTrue);
        PMString markup("<TABLE>");
        // The block content lacks its outer tags, so they are put back for the table parser.
        markup.Units() += it->fBlockContent.Units();
        markup.Units() += u"</TABLE>";
        if (!table) continue;
        table->PopTable(markup, kTrue);
        // The columns the markup drops when empty are dropped here too, so that the table
        // shows what its plain text says.
        table->RemoveEmptyColumnsIfFlagged();
        if (table->GetRowCount() <= 0 || table->GetColCount() <= 0) continue;
        K2Vector<std::pair<PMString, PMString>> parameters;
        ParseTagsParams(it->fParameters, parameters);
        // A style named on a table stays in force for the tables before it, visited next.
        for (const auto& [key, value] : parameters) {
            PMReal width;
            if (EqualsIgnoringCase(key, "style") || EqualsIgnoringCase(key, "class")) {
                // With tables 1, 2 and 3 and a style on table 2, the walk gives table 3 the
                // default, and tables 2 and 1 that style.
                style = value;
            } else if (EqualsIgnoringCase(key, "width")) {
                // A value that reads as a length sets the table width. Otherwise the keywords AUTO
                // and AUTOMAX, in any case, choose the column sizing, and other values change
                // nothing.
                if (TBStringUtils::ConvertStringToPoints(value, width)) {
                    table->SetTableWidth(width);
                    continue;
                }
                PMString mode(value);
                mode.ToUpper();
                TBStringUtils::StripWhiteSpace(mode);
                if (mode == PMString("AUTO")) table->SetColumnSizing(ITBHTMLTable::kColumnsAuto);
                if (mode == PMString("AUTOMAX")) table->SetColumnSizing(ITBHTMLTable::kColumnsAutoMax);
            }
        }
        table->SetTableStyle(style);
        // Cells keep their markup and entities; the fill styles and decodes them. Where no
        // table can stand (inside a table cell), the cells' text takes its place rather than
        // nothing: cells apart by tabs, rows by returns.
        // The cells are filled with the record the styled content belongs to.
        if (!table->Insert(story, it->fPosition, fProject, fRecord, fFieldDefinition)) {
            PMString text;
            for (int32 row = 0; row < table->GetRowCount(); ++row) {
                if (row > 0) text.Units() += u"\r";
                for (int32 column = 0; column < table->GetColCount(); ++column) {
                    const TBHTMLTableCell& cell = table->GetCell(column, row);
                    if (column > 0) text.Units() += u"\t";
                    // A cell covered by a merged one gives no text, but its tab has been written,
                    // so the columns stay aligned: "A" over two columns followed by "B" gives A,
                    // two tabs, B.
                    if (cell.fColSpan != 0 && cell.fRowSpan != 0) text.Units() += CellMarkupToText(cell.fText).Units();
                }
            }
            TBTextUtils::InsertText(story, text, it->fPosition);
        }
        // Reset after each table, so that one failed insertion does not hold up the tables and
        // steps that follow.
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    }
}

void TBTextStyler::ApplyFormattingTags(ITextModel* story, int32 start, int32 length)
{
    for (size_t i = 0; i < fTagInstances.size(); ++i) {
        fCurrentInstance = static_cast<int32>(i);
        // Read afresh for each tag: a handler before it may have added characters.
        const TBTagInstance& instance = fTagInstances[i];
        // A tag formats from its position to the end of the inserted text, and its closing tag
        // then formats the rest anew. For "a<b>b</b>c" at 100 the text is "abc": bold goes on at
        // 101 for two characters and off at 102 for one.
        int32 span = start + length + fLengthChange - instance.fPosition;
        // A tag past the end is skipped. One exactly at the end gets a span of 1, so that its
        // handler still runs, for instance for an image that closes the content.
        if (span < 0) continue;
        if (span == 0) span = 1;
        ApplyInstanceOfTag(instance, story, instance.fPosition, span);
    }
}

// Text tags and HTML tags get the whole remaining span, an entity just its own content length.
void TBTextStyler::ApplyInstanceOfTag(const TBTagInstance& instance, ITextModel* story, int32 start, int32 span)
{
    switch (instance.fKind) {
        case TBTagInstance::kComplexTag:
            ApplyComplexTagInstance(instance, story, start, span);
            break;
        case TBTagInstance::kSimpleTag:
            ApplySimpleTagInstance(instance, story, start, span);
            break;
        case TBTagInstance::kEntityTag:
            // The one character the reference stands for.
            ApplyFontToEntity(story, start, instance.fContentLength);
            break;
        default:
            break;
    }
}

void TBTextStyler::ApplyComplexTagInstance(const TBTagInstance& instance, ITextModel* story, int32 start, int32 span)
{
    ApplyTextTagStyle(instance.fTextTag, story, start, span);
}

void TBTextStyler::ApplySimpleTagInstance(const TBTagInstance& instance, ITextModel* story, int32 start, int32 span)
{
    // A style matched by name takes the place of the built-in formatting. The return also skips
    // the bold and italic counts, so such a tag leaves the depths as they were.
    if (FuzzyMatchOnStyleNames(instance, story, start, span)) return;
    switch (instance.fHTMLTag.fTagID) {
        case kBoldOn:
        case kBoldOff:
            // Has to come before ApplyBold, which picks among the face names this sets.
            HandleBoldItalicParams(instance);
            ApplyBold(story, start, span, instance.fHTMLTag.fTagID == kBoldOn);
            break;
        case kItalicOn:
        case kItalicOff:
            HandleBoldItalicParams(instance);
            ApplyItalic(story, start, span, instance.fHTMLTag.fTagID == kItalicOn);
            break;
        case kUnderlineOn:
        case kUnderlineOff:
            // No depth is kept for underline and the kinds below it: a closing tag switches the
            // format off for the rest of the text, even where two were open.
            TBTextUtils::ApplyUnderline(story, start, span, instance.fHTMLTag.fTagID == kUnderlineOn);
            break;
        case kSuperScriptOn:
        case kSuperScriptOff:
            TBTextUtils::ApplySuperScript(story, start, span, instance.fHTMLTag.fTagID == kSuperScriptOn);
            break;
        case kSubScriptOn:
        case kSubScriptOff:
            TBTextUtils::ApplySubScript(story, start, span, instance.fHTMLTag.fTagID == kSubScriptOn);
            break;
        case kStrikeThroughOn:
        case kStrikeThroughOff:
            TBTextUtils::ApplyStrikeThrough(story, start, span, instance.fHTMLTag.fTagID == kStrikeThroughOn);
            break;
        case kSmallOn:
        case kSmallOff:
            TBTextUtils::ApplySmall(story, start, span, instance.fHTMLTag.fTagID == kSmallOn);
            break;
        case kFontOn:
            HandleFontTag(instance, story, start, span);
            break;
        case kParagraphOn:
            HandleParagraphTag(instance, story, start, span);
            break;
        case kLineItemOn:
            HandleLineItemOnTag(instance, story, start, span);
            break;
        case kImage:
            HandleImageTag(instance, story, start, span);
            break;
        case kHyperlinkStart:
            ApplyHyperlinkStart(instance, story, start, span);
            break;
        default:
            // Lists and breaks: their visible text came with recognition. Closing codes are
            // found by the codes they close.
            break;
    }
}

void TBTextStyler::BumpSubsequentInstanceTagPositions(int32 delta)
{
    // For handlers that add or remove characters while formatting. If the current tag adds one
    // character, a later tag at 108 moves to 109. Earlier tags are left alone, as their positions
    // lie at or before the change. It relies on fCurrentInstance, which ApplyFormattingTags sets
    // for each tag.
    for (size_t i = static_cast<size_t>(fCurrentInstance) + 1; i < fTagInstances.size(); ++i)
        fTagInstances[i].fPosition += delta;
    // Counted here as well, so that the spans of the following tags and the final inserted length
    // include the change.
    fLengthChange += delta;
}

void TBTextStyler::InsertHiddenTags(ITextModel* story, int32)
{
    // From the last tag: inserting one moves every later position.
    for (auto it = fTagInstances.rbegin(); it != fTagInstances.rend(); ++it) {
        const TBTagInstance& instance = *it;
        // Has to happen before the source text goes in: that text is inserted at the same position
        // and pushes the content along.
        if (instance.fContentLength > 0)
            fConditionalText.ApplyVisibleCondition(story, instance.fPosition, instance.fContentLength);
        if (instance.fSourceText.IsEmpty()) continue;
        // A failed insertion ends the work, and the tags before this one stay without their hidden
        // source.
        if (!TBTextUtils::InsertText(story, instance.fSourceText, instance.fPosition)) return;
        const int32 length = instance.fSourceText.CharCount();
        // Inserted text takes over attributes of its neighbours, possibly a condition, so it is
        // cleared before the invisible one is set.
        fConditionalText.RemoveAllConditions(story, instance.fPosition, length);
        fConditionalText.ApplyInvisibleCondition(story, instance.fPosition, length);
    }
}

// ---- Bold and italic

void TBTextStyler::HandleBoldItalicParams(const TBTagInstance& instance)
{
    // Each bold or italic tag starts again from these names. A face named on one tag does not
    // carry over to the next, not even to its own closing tag.
    fRegularFace = PMString("Regular");
    fBoldFace = PMString("Bold");
    fItalicFace = PMString("Italic");
    fBoldItalicFace = PMString("Bold Italic");
    K2Vector<std::pair<PMString, PMString>> parameters;
    ParseTagsParams(instance.fParameters, parameters);
    for (const auto& [name, value] : parameters) {
        if (EqualsIgnoringCase(name, "plainface"))
            fRegularFace = value;
        else if (EqualsIgnoringCase(name, "boldface"))
            fBoldFace = value;
        else if (EqualsIgnoringCase(name, "italicface"))
            fItalicFace = value;
        else if (EqualsIgnoringCase(name, "bolditalicface"))
            fBoldItalicFace = value;
    }
}

void TBTextStyler::ApplyBold(ITextModel* story, int32 start, int32 length, bool16 on)
{
    // Counting keeps nested tags right: in "<b>x<b>y</b>z</b>" the depth runs 1, 2, 1, 0, so "z"
    // is still bold. The floor of 0 keeps a stray closing tag from cancelling a later opening one.
    fBoldDepth = on ? fBoldDepth + 1 : std::max(fBoldDepth - 1, 0);
    ApplyBoldItalic(story, start, length, fBoldDepth > 0, fItalicDepth > 0);
}

void TBTextStyler::ApplyItalic(ITextModel* story, int32 start, int32 length, bool16 on)
{
    fItalicDepth = on ? fItalicDepth + 1 : std::max(fItalicDepth - 1, 0);
    ApplyBoldItalic(story, start, length, fBoldDepth > 0, fItalicDepth > 0);
}

void TBTextStyler::ApplyBoldItalic(ITextModel* story, int32 start, int32 length, bool bold, bool italic)
{
    // Font style is a single attribute, so bold and italic cannot be laid over each other. Both
    // depths together select one of four face names, and closing bold inside italic gives the
    // italic face again.
    const PMString& face = bold && italic ? fBoldItalicFace : bold ? fBoldFace : italic ? fItalicFace : fRegularFace;
    ApplyFace(story, start, length, face);
}

void TBTextStyler::ApplyFace(ITextModel* story, int32 start, int32 length, const PMString& face)
{
    // The face goes on as a character override of the font style alone; the font family is not
    // touched.
    InterfacePtr<ITextAttrString> attribute(
        static_cast<ITextAttrString*>(CreateObject(kTextAttrFontStyleBoss, IID_ITEXTATTRSTRING)));
    if (!attribute) return;
    attribute->Set(face);
    auto list = boost::shared_ptr<AttributeBossList>(new AttributeBossList);
    list->ApplyAttribute(attribute);
    ApplyOverrides(story, start, length, list, kCharAttrStrandBoss);
}

// ---- Removing codes

bool16 TBTextStyler::ReportHTMLTags(bool16 open) const
{
    Utils<ITBClassFactory> factory;
    if (!factory) return kFalse;
    const std::unique_ptr<ITBLogFile> report(factory->NewLogFile(PMString("Supported HTML Tags")));
    // A string_view need not end in a zero, so it is copied into a std::string before being read
    // as a C string. Untranslatable, the names reach the report unchanged.
    const auto text = [](std::string_view value) {
        PMString converted(std::string(value).c_str());
        converted.SetTranslatable(kFalse);
        return converted;
    };
    for (const TBHTMLEntity& entity : kTBHTMLEntities) {
        ITBXMLNode* entry = report->NewEntry(nullptr);
        report->SetAttribute(text("Tag"), text(entity.fName), entry);
        report->SetAttribute(text("Unicode"), text(entity.fUnicode), entry);
    }
    for (const TBHTMLTagEntry& tag : gHTMLTagTable) {
        // The first entry without text ends the table, so a new tag must be added before it to be
        // listed.
        if (tag.fTagText.empty()) break;
        ITBXMLNode* entry = report->NewEntry(nullptr);
        PMString tagText(std::u16string(tag.fTagText));
        tagText.SetTranslatable(kFalse);
        report->SetAttribute(text("Tag"), tagText, entry);
    }
    // The report is opened after a successful write; a failed write gives kFalse and opens
    // nothing.
    if (!report->WriteToWorkspaceReportsFolder(text("Supported HTML Tags.xml"))) return kFalse;
    if (open) report->OpenInBrowser();
    return kTrue;
}

void TBTextStyler::RemoveStyleCodes(ITBFieldDefinition* definition, ITBRecord* record, ITBProject* project,
                                    const PMString& content, PMString& plain, bool16 recogniseHTML,
                                    bool16& containsTable)
{
    // The same choice of path as in InsertText, so the plain text comes from the same parser as
    // the inserted text.
    if (recogniseHTML && definition) {
        const ITBTextOptions& options = definition->GetTextOptions();
        if (options.GetHTMLType() == ITBTextOptions::kHTMLTypeEN ||
            options.GetHTMLType() == ITBTextOptions::kHTMLTypeENWS) {
            RemoveStyleCodes_v2(record, project, content, plain, recogniseHTML, containsTable, options.GetHTMLFlags());
            return;
        }
    }
    // A project only brings its text tags: without one the plain text is still wanted.
    GetTags(project);
    plain = content;
    containsTable = kFalse;
    // Each removal numbers its own lists, so the same content gives the same text every time.
    fListKind = 0;
    fListItemCounter = 0;
    if (record) SearchAndReplaceFieldContent(record, plain);
    RecogniseTags(plain, recogniseHTML);
    // An image leaves one object replacement character; from the last, so that the earlier
    // positions hold. A table's cell texts follow the text.
    PMString cells;
    for (auto it = fTagInstances.rbegin(); it != fTagInstances.rend(); ++it) {
        if (it->fKind != TBTagInstance::kSimpleTag) continue;
        // Stands for the one character an image takes up in the text. Without it, the plain text
        // of content with an image would come out shorter.
        if (it->fHTMLTag.fTagID == kImage) plain.Units().insert(static_cast<size_t>(it->fPosition), 1, u'\uFFFC');
        if (it->fHTMLTag.fTagID != kTable) continue;
        containsTable = kTrue;
        PMString tableCells;
        AppendTableCellContents(*it, tableCells);
        // Put in front because the walk runs backwards; this way the cell texts end up in the
        // order of the tables.
        cells.Units().insert(0, tableCells.Units());
    }
    plain.Units() += cells.Units();
}

// Goes through the table row by row and closes each cell's text with a separator, the last one
// included: a row with "A" and "B" gives "A|||B|||".
void TBTextStyler::AppendTableCellContents(const TBTagInstance& instance, PMString& text) const
{
    Utils<ITBClassFactory> factory;
    TBRefCountedPtr<ITBHTMLTable> table(factory ? factory->NewHTMLTable() : nullptr, kTrue);
    if (!table) return;
    PMString markup("<TABLE>");
    markup.Units() += instance.fBlockContent.Units();
    markup.Units() += u"</TABLE>";
    table->PopTable(markup, kTrue);
    // Done in InsertTables too, so that the plain text has the same columns as the table placed in
    // the story.
    table->RemoveEmptyColumnsIfFlagged();
    const int32 columns = table->GetColCount();
    for (int32 row = 0; row < table->GetRowCount(); ++row) {
        for (int32 column = 0; column < columns; ++column) {
            TBHTMLTableCell& cell = table->GetCell(column, row);
            // A covered cell leaves no separator here, unlike the tabs in InsertTables, so the
            // separators count visible cells and not grid columns.
            if (cell.fColSpan == 0 || cell.fRowSpan == 0) continue;
            text.Units() += CellMarkupToText(cell.fText).Units();
            text.Units() += u"|||";
        }
    }
}

// Parses without touching a story. The record is not used: field references in the content reach
// the parser as written, just as in InsertText_V2.
void TBTextStyler::RemoveStyleCodes_v2(ITBRecord*, ITBProject*, const PMString& content, PMString& plain, bool16,
                                       bool16& containsTable, int32 htmlFlags)
{
    containsTable = kFalse;
    TBHTMLTextFragment fragment(htmlFlags);
    fragment.ParseForComparison(WideString(content), kFalse);
    plain = PMString(fragment.GetText());
    plain.SetTranslatable(kFalse);
    containsTable = fragment.ContainsTable();
}

bool16 TBTextStyler::ValidateTags(ITBTextTagCollection* tags, K2Vector<PMString>& paragraphSheets,
                                  K2Vector<PMString>& characterSheets) const
{
    paragraphSheets.clear();
    characterSheets.clear();
    // Style sheets are checked against the front document. Without one the answer is kFalse with
    // both lists empty, which tells this case apart from missing sheets.
    if (!tags || !DocumentManager::Get().GetFrontDocument().GetDataBase()) return kFalse;
    for (int32 i = 0; i < tags->CountTags(); ++i) {
        const ITBTextTag* tag = tags->GetNthTag(i);
        if (!tag || tag->ValidateStylesheet()) continue;
        // Tags that do not affect character attributes are all counted as paragraph tags.
        K2Vector<PMString>& missing =
            tag->GetAffects() == ITBTextTag::kCharacterAttributes ? characterSheets : paragraphSheets;
        // Several tags may share a sheet, and its name is listed once.
        if (std::find(missing.begin(), missing.end(), tag->GetStylesheetName()) == missing.end())
            missing.push_back(tag->GetStylesheetName());
    }
    return paragraphSheets.empty() && characterSheets.empty() ? kTrue : kFalse;
}

// Shows no message of its own. It returns what ValidateTags found, so kTrue means no sheet is
// missing, and the lists of names are dropped.
bool16 TBTextStyler::WarnIfSheetsAreMissing(ITBTextTagCollection* tags)
{
    K2Vector<PMString> paragraphSheets;
    K2Vector<PMString> characterSheets;
    return ValidateTags(tags, paragraphSheets, characterSheets);
}

// ---- Font handlers: no effect of their own yet

void TBTextStyler::ApplyJustifyParagraphTag(ITextModel* story, int32 start, int32 length, const PMString& value)
{
    if (value.IsEmpty()) return;
    // Only the first letter counts: "center", "Centre" and "c" all centre.
    const char16_t first = static_cast<char16_t>(u_toupper(value.Units().front()));
    // "right" gives 2 and "justify" gives 4. Other first letters, such as that of "left", give 0.
    const int16 alignment = first == u'C' ? 1 : first == u'R' ? 2 : first == u'J' ? 4 : 0;
    InterfacePtr<ITextAttrInt16> attribute(
        static_cast<ITextAttrInt16*>(CreateObject(kTextAttrAlignmentBoss, IID_ITEXTATTRALIGNMENT)));
    if (!attribute) return;
    attribute->Set(alignment);
    auto list = boost::shared_ptr<AttributeBossList>(new AttributeBossList);
    list->ApplyAttribute(attribute);
    // Goes to the paragraph strand, so it acts on whole paragraphs, even if the range covers just
    // part of one.
    ApplyOverrides(story, start, length, list, kParaAttrStrandBoss);
}

void TBTextStyler::ApplyFontColor(ITextModel* story, int32 start, int32 length, const PMString& value)
{
    if (!story) return;
    const UID swatch = ResolveSwatch(story->GetUIDRef().GetDataBase(), value);
    // An unknown colour leaves the text as it is; it does not fall back to a default.
    if (!swatch.IsValid()) return;
    // The colour covers the markers of a field whose content it colours.
    Utils<ITBTextMarkers> markers;
    const auto markerAt = [&](int32 at, bool end) {
        // The character is tested first, which saves the marker query for ordinary text. The query
        // is still needed, because the character alone does not tell a start marker from an end
        // marker.
        if (!markers || at < 0 || story->GetChar(at) != 0xFEFF) return false;
        InterfacePtr<ITBTagBoundsAttrData> data(markers->QueryMarkerDataAt(story, at));
        return data && (end ? data->IsEndMarker() : data->IsStartMarker());
    };
    // The end is looked at before the start moves. With text at 101 for five characters and
    // markers at 100 and 106, the length becomes 6, then start 100 and length 7 cover 100 to 106.
    // The bound keeps the look-ahead inside the primary thread.
    if (start + length < story->GetPrimaryStoryThreadSpan() && markerAt(start + length, true)) ++length;
    if (start > 0 && markerAt(start - 1, false)) {
        --start;
        ++length;
    }
    InterfacePtr<ITextAttrUID> attribute(
        static_cast<ITextAttrUID*>(CreateObject(kTextAttrColorBoss, IID_ITEXTATTRUID)));
    if (!attribute) return;
    attribute->Set(swatch);
    auto list = boost::shared_ptr<AttributeBossList>(new AttributeBossList);
    list->ApplyAttribute(attribute);
    ApplyOverrides(story, start, length, list, kCharAttrStrandBoss);
}

UID TBTextStyler::ResolveSwatch(IDataBase* db, const PMString& value)
{
    PMString name(value);
    TBStringUtils::StripWhiteSpace(name);
    const std::u16string& units = name.Units();
    InterfacePtr<ISwatchList> swatches(SwatchUtils::QuerySwatchList(db));
    if (!swatches || units.empty()) return kInvalidUID;
    const std::u16string upper = UpperCased(name);
    // Existing swatches come first and match in any case, so "red" finds a swatch named "Red".
    // This also lets a name in capitals work, as long as the document has it.
    for (int32 n = 0; n < swatches->GetSwatchCount(); ++n) {
        const UID uid = swatches->GetNthSwatchUID(n);
        InterfacePtr<ISwatch> swatch(db, uid, IID_ISWATCH);
        if (swatch && UpperCased(swatch->GetName()) == upper) return uid;
    }
    // A colour written in capitals ("C0M100Y100K0") makes none: only "#rrggbb" and the
    // lower-case CMYK form do.
    if (units.front() != u'#' && units.front() != u'c') return kInvalidUID;
    Utils<ITBGraphicUtils> graphics;
    if (!graphics) return kInvalidUID;
    if (units.front() == u'#') return graphics->AquireNamedSwatch(db, name);
    // Lower-cased as a whole, so "c0M100y100K0" and "c0m100y100k0" ask for the same swatch. A "#"
    // value is passed on as written.
    PMString lowered(name);
    lowered.ToLower();
    return graphics->AquireNamedSwatch(db, lowered);
}

void TBTextStyler::ApplyFontSize(ITextModel* story, int32 start, int32 length, const PMString& value)
{
    PMString size(value);
    TBStringUtils::StripWhiteSpace(size);
    // The seven HTML sizes, 11 to 17 points; anything else is no HTML size.
    const std::u16string& units = size.Units();
    // Relative and longer values such as "+1" or "10" have two characters and are ignored, which
    // leaves the size unchanged.
    if (units.size() != 1 || units[0] < u'1' || units[0] > u'7') return;
    InterfacePtr<ITextAttrRealNumber> attribute(
        static_cast<ITextAttrRealNumber*>(CreateObject(kTextAttrPointSizeBoss, IID_ITEXTATTRREALNUMBER)));
    if (!attribute) return;
    // The size is absolute and does not depend on the surrounding text: "3" gives 13 points.
    attribute->Set(PMReal(10 + (units[0] - u'0')));
    auto list = boost::shared_ptr<AttributeBossList>(new AttributeBossList);
    list->ApplyAttribute(attribute);
    ApplyOverrides(story, start, length, list, kCharAttrStrandBoss);
}
