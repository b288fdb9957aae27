// The styler's work with the document's named styles: finding them by name or by a tag's
// name, applying them, and taking them apart into overrides added to or taken off a range.

#include "TBTextStyler.h"

#include "ITBTextTag.h"
#include "ITBUtils.h"
#include "TBTextUtils.h"

#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "text/AttributeBossList.h"
#include "text/IAttrReport.h"
#include "text/IAttributeStrand.h"
#include "text/IStyleGroupHierarchy.h"
#include "text/IStyleGroupManager.h"
#include "text/IStyleInfo.h"
#include "text/ITextAttributes.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"
#include "text/StyleUtils.h"
#include "text/TextIDs.h"

#include <unicode/uchar.h>

#include <algorithm>

namespace {

// Upper-cases one UTF-16 unit at a time, so the result has as many units as the text. Both the
// cached style names and the names looked up must go through here, since the lookups compare the
// finished keys with a plain ==.
std::u16string StyleKeyUpperCased(const PMString& text)
{
    std::u16string upper(text.Units());
    for (char16_t& c : upper) c = static_cast<char16_t>(u_toupper(c));
    return upper;
}

bool IsStyleStrand(ClassID strand)
{
    return strand == kCharAttrStrandBoss || strand == kParaAttrStrandBoss;
}

// The caller's sequence goes on after a failed style command: no error may stay behind.
ErrorCode ProcessStyleCommand(ICommand* command)
{
    // A null command counts as a failure and leaves the global error state as it was. For a
    // command that ran and failed, the caller still gets the error code, though the global one has
    // been reset.
    if (!command) return kFailure;
    const ErrorCode result = CmdUtils::ProcessCommand(command);
    if (result != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return result;
}

}  // namespace

// ---- Styles by exact name

UID TBTextStyler::FindStyle(ITextModel* story, const PMString& name, ClassID strand) const
{
    // Only the character strand selects the character styles; with another strand the name is
    // looked up among the paragraph styles. A null story, an empty name or a missing style manager
    // gives kInvalidUID.
    IDataBase* db = story ? story->GetUIDRef().GetDataBase() : nullptr;
    if (!db || name.IsEmpty()) return kInvalidUID;
    InterfacePtr<IStyleGroupManager> manager(StyleUtils::QueryStyleGroupManager(
        db, strand == kCharAttrStrandBoss ? IStyleInfo::kCharacterStyle : IStyleInfo::kParagraphStyle));
    Utils<ITBUtils> utils;
    if (!manager || !utils) return kInvalidUID;
    // The name comes from the document and has to be compared as written, so a copy is marked as
    // not translatable and the caller's string stays unchanged.
    PMString lookup(name);
    lookup.SetTranslatable(kFalse);
    return utils->FindStyleByName(manager, lookup);
}

// An unknown name needs no check here: FindStyle then gives kInvalidUID, which ApplyStyleSheet2
// turns into kFalse before a command is built.
bool16 TBTextStyler::ApplyStyleSheet(const PMString& name, ClassID strand, ITextModel* story, int32 start, int32 length)
{
    return ApplyStyleSheet2(FindStyle(story, name, strand), strand, story, start, length);
}

bool16 TBTextStyler::ApplyStyleSheet2(UID style, ClassID strand, ITextModel* story, int32 start, int32 length)
{
    if (!style.IsValid()) return kFalse;
    return CallApplyStyleSheetCommand(style, strand, story, start, length);
}

// Does not check the UID itself, so callers come with one that was found or go through
// ApplyStyleSheet2. A negative start or length is refused, which also catches a length worked out
// from a closing code that lies before the start. A length of 0 is passed on to the command.
bool16 TBTextStyler::CallApplyStyleSheetCommand(UID style, ClassID strand, ITextModel* story, int32 start, int32 length)
{
    if (start < 0 || length < 0) return kFalse;
    InterfacePtr<ITextModelCmds> commands(story, IID_ITEXTMODELCMDS);
    if (!commands) return kFalse;
    InterfacePtr<ICommand> apply(commands->ApplyStyleCmd(start, length, style, strand, kTrue, kFalse, kFalse));
    return ProcessStyleCommand(apply) == kSuccess ? kTrue : kFalse;
}

// ---- Styles taken apart

void TBTextStyler::DeconstructStyle(ClassID strand, UID style, ITextModel* story, AttributeBossList* characterList,
                                    AttributeBossList* paragraphList) const
{
    if (!story || !characterList || !paragraphList || !IsStyleStrand(strand)) return;
    // Emptied only after the arguments have passed, so a bad strand leaves the lists as they were,
    // whereas a style that cannot be read leaves them empty. Callers can therefore reuse lists
    // between styles without mixing their attributes.
    characterList->ClearAllOverrides();
    paragraphList->ClearAllOverrides();
    IDataBase* db = story->GetUIDRef().GetDataBase();
    InterfacePtr<IStyleInfo> info(db, style, IID_ISTYLEINFO);
    InterfacePtr<ITextAttributes> attributes(db, style, IID_ITEXTATTRIBUTES);
    if (!info || !attributes) return;
    const AttributeBossList& list = attributes->GetAttributes();
    for (int32 n = 0; n < list.CountBosses(); ++n) {
        // QueryBossN hands over a reference, which the InterfacePtr releases at the end of each
        // turn of the loop.
        InterfacePtr<IAttrReport> report(static_cast<IAttrReport*>(list.QueryBossN(n, IID_IATTRREPORT)));
        if (!report) continue;
        // The attribute's own kind picks the list, not the strand of the style: a paragraph style
        // that sets both an indent and a point size puts the first in the paragraph list and the
        // second in the character list.
        const bool paragraph = report->IsParagraphAttribute();
        // A character style cannot carry paragraph formatting into a range.
        if (strand == kCharAttrStrandBoss && paragraph) continue;
        (paragraph ? paragraphList : characterList)->ApplyAttribute(report);
    }
}

// Gives 2 when no style has the name, and the lists are then not touched. 0 says that the name was
// found, not that either list holds anything.
int32 TBTextStyler::DeconstructStyle(ClassID strand, const PMString& name, ITextModel* story,
                                     AttributeBossList* characterList, AttributeBossList* paragraphList) const
{
    const UID style = FindStyle(story, name, strand);
    if (!style.IsValid()) return 2;
    DeconstructStyle(strand, style, story, characterList, paragraphList);
    return 0;
}

// Gives 2 when the list, the story's commands or the strand cannot be had, 1 when no command could
// be made, and 0 once the command has been processed, whatever its outcome.
int32 TBTextStyler::AddOverrides(ClassID strand, const AttributeBossList* list, ITextModel* story, int32 start,
                                 int32 length)
{
    InterfacePtr<ITextModelCmds> commands(story, IID_ITEXTMODELCMDS);
    InterfacePtr<IAttributeStrand> runs(
        story ? static_cast<IAttributeStrand*>(story->QueryStrand(strand, IID_IATTRIBUTESTRAND)) : nullptr);
    if (!list || !commands || !runs) return 2;
    // The merge below adds to this list, so it works on a duplicate and the caller's const list
    // stays as it was. The command shares ownership of the duplicate.
    auto added = boost::shared_ptr<AttributeBossList>(list->Duplicate());
    // The range takes on what its first character already overrides, unless the new list
    // sets that class itself.
    if (const auto present = runs->GetLocalOverrides(start); present && present->CountBosses() > 0) {
        // The order matters: classes the new list sets are first taken out of the present ones,
        // and only the rest is merged in. If the new list sets size 12 and the first character
        // overrides size 9 and tracking, size 9 is dropped and the whole range gets size 12 with
        // that tracking.
        present->ClearOverrides(added.get());
        added->ApplyAttributes(present.get());
    }
    InterfacePtr<ICommand> apply(commands->ApplyCmd(start, length, added, strand));
    if (!apply) return 1;
    CmdUtils::ProcessCommand(apply);
    // Reset whether or not the command succeeded, so that the character and paragraph halves of a
    // style do not depend on each other.
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return 0;
}

// The strand goes unused; it is in the signature so that calls look like those of AddOverrides.
// The command gets its own duplicate of the list, so the caller's may go out of scope.
void TBTextStyler::RemoveOverrides(ClassID, const AttributeBossList* list, ITextModel* story, int32 start, int32 length)
{
    InterfacePtr<ITextModelCmds> commands(story, IID_ITEXTMODELCMDS);
    if (!list || !commands) return;
    // The host's clear takes each class off the strand that holds it.
    InterfacePtr<ICommand> clear(
        commands->ClearOverridesCmd(start, length, boost::shared_ptr<AttributeBossList>(list->Duplicate())));
    if (clear) CmdUtils::ProcessCommand(clear);
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}

void TBTextStyler::ApplyTakenApartStyle(ITextModel* story, const AttributeBossList& characterList,
                                        const AttributeBossList& paragraphList, bool remove, int32 start, int32 span)
{
    const auto change = [&](ClassID strand, const AttributeBossList& list) {
        // More than a shortcut: given an empty list, AddOverrides would still spread the overrides
        // of the first character over the whole range.
        if (list.CountBosses() <= 0) return;
        if (remove)
            RemoveOverrides(strand, &list, story, start, span);
        else
            AddOverrides(strand, &list, story, start, span);
    };
    // A paragraph style can fill both lists, so both strands are served whatever kind of style was
    // taken apart.
    change(kCharAttrStrandBoss, characterList);
    change(kParaAttrStrandBoss, paragraphList);
}

// ---- Styles named after tags

void TBTextStyler::FlushStyleCache()
{
    fParagraphStyleCache.clear();
    fCharacterStyleCache.clear();
    fStyleCacheBuilt = false;
    fStyleCacheDataBase = nullptr;
}

void TBTextStyler::CacheStylesIfNeeded(ITextModel* story)
{
    IDataBase* db = story ? story->GetUIDRef().GetDataBase() : nullptr;
    // The styler serves every document: UIDs of another document's styles name nothing here.
    if (fStyleCacheBuilt && db == fStyleCacheDataBase) return;
    FlushStyleCache();
    // Set before anything is read, so a document without styles, or a null story, is not walked
    // again at each lookup; the lookups then simply find nothing.
    fStyleCacheBuilt = true;
    fStyleCacheDataBase = db;
    if (!db) return;
    for (const IStyleInfo::StyleKind kind : {IStyleInfo::kCharacterStyle, IStyleInfo::kParagraphStyle}) {
        auto& cache = kind == IStyleInfo::kCharacterStyle ? fCharacterStyleCache : fParagraphStyleCache;
        InterfacePtr<IStyleGroupManager> manager(StyleUtils::QueryStyleGroupManager(db, kind));
        InterfacePtr<IStyleGroupHierarchy> root(manager ? manager->QueryRootHierarchy() : nullptr);
        if (!root) continue;
        UIDList nodes(db);
        root->GetDescendents(&nodes);
        for (int32 i = 0; i < nodes.Length(); ++i) {
            InterfacePtr<IStyleInfo> info(nodes.GetRef(i), IID_ISTYLEINFO);
            InterfacePtr<IStyleGroupHierarchy> node(nodes.GetRef(i), IID_ISTYLEGROUPHIERARCHY);
            // Nodes that lack either interface have no name or no path to be found by, and are
            // passed over.
            if (!info || !node) continue;
            std::u16string path = StyleKeyUpperCased(node->GetFullPath());
            // Group separators become colons in the key, so a tag names a style within a group
            // with ":" between the parts.
            std::replace(path.begin(), path.end(), static_cast<char16_t>(kStyleGroupSeparator), u':');
            // Each style is entered twice, by path and by bare name. Where styles in different
            // groups share a bare name, the lookup takes the one the hierarchy lists first; the
            // path tells them apart.
            cache.emplace_back(std::move(path), nodes[i]);
            cache.emplace_back(StyleKeyUpperCased(info->GetName()), nodes[i]);
        }
    }
}

// Ignores case and tries character styles before paragraph styles, so a name used for both kinds
// gives the character style. On a miss style and strand are not written, and callers that leave
// them uninitialised must not read them.
bool TBTextStyler::FindNamedStyle(ITextModel* story, const PMString& name, UID& style, ClassID& strand)
{
    CacheStylesIfNeeded(story);
    const std::u16string key = StyleKeyUpperCased(name);
    for (const auto& [cacheKey, uid] : fCharacterStyleCache) {
        if (cacheKey != key) continue;
        style = uid;
        strand = kCharAttrStrandBoss;
        return true;
    }
    for (const auto& [cacheKey, uid] : fParagraphStyleCache) {
        if (cacheKey != key) continue;
        style = uid;
        strand = kParaAttrStrandBoss;
        return true;
    }
    return false;
}

// Settles which style a tag means and what to do with it: 0 applies the style, 1 adds its
// attributes as overrides, 2 takes them off. The name is tried as it stands, then with "+", then
// with "-", so for "<Beta>" a style "<Beta>" wins over "<Beta>+", and that one over "<Beta>-".
bool TBTextStyler::FindOutWhatToDoWithTag(ITextModel* story, PMString& name, UID& style, ClassID& strand, int32& action,
                                          bool& isClose)
{
    isClose = false;
    if (FindNamedStyle(story, name, style, strand)) {
        action = 0;
        return true;
    }
    if (FindNamedStyle(story, name + PMString("+"), style, strand)) {
        action = 1;
        return true;
    }
    if (FindNamedStyle(story, name + PMString("-"), style, strand)) {
        action = 2;
        return true;
    }
    PMString restore;
    // Reached only when no style bears the closing tag's own name, so a document can give
    // "</Beta>" a style that takes precedence over restoring the earlier one.
    if (name.Units().rfind(u"</", 0) != 0 || !ShouldHandleCloseTag(name, restore)) return false;
    // The caller's text changes from the closing tag to the name of the style being restored, and
    // stays changed even if that style is not found below.
    name = restore;
    action = 0;
    strand = kCharAttrStrandBoss;
    isClose = FindNamedStyle(story, restore, style, strand);
    return isClose;
}

// Finds the style to go back to. With Alpha and then Beta opened, "</Beta>" is 7 units long, the 4
// units from index 2 give "Beta", found at index 1, and the entry before it, Alpha, is restored.
// Expects the caller to have checked for the leading "</".
bool TBTextStyler::ShouldHandleCloseTag(const PMString& closeTag, PMString& restore) const
{
    const std::u16string& units = closeTag.Units();
    if (units.size() < 3) return false;
    const int32 index = FindIndexOfLastOpenTag(PMString(units.substr(2, units.size() - 3)));
    // Closing the first style opened restores nothing.
    if (index <= 0) return false;
    restore = fOpenCharacterStyles[static_cast<size_t>(index) - 1];
    return true;
}

int32 TBTextStyler::FindIndexOfLastOpenTag(const PMString& name) const
{
    // Searches from the end, so the latest opening counts when a name was opened twice. The test
    // comes before the decrement, which lets the unsigned index reach 0 and an empty list give -1.
    for (size_t i = fOpenCharacterStyles.size(); i-- > 0;)
        if (fOpenCharacterStyles[i] == name) return static_cast<int32>(i);
    return -1;
}

bool TBTextStyler::FuzzyMatchOnStyleNames(const TBTagInstance& instance, ITextModel* story, int32 start, int32 span)
{
    PMString name;
    PMString tagText;
    // A tag outside the known set carries its name in the parameters and has its brackets put
    // back; a known one carries its full text and has them cut off, "<b>" giving "b". Both forms
    // are needed because styles may be named either way.
    if (instance.fHTMLTag.fTagID == kOtherTag) {
        name = instance.fParameters;
        tagText = PMString("<") + name + PMString(">");
    } else {
        tagText = instance.fHTMLTag.fTagText;
        const std::u16string& units = tagText.Units();
        name = units.size() > 2 ? PMString(units.substr(1, units.size() - 2)) : tagText;
    }
    return FuzzyApplyNamedStyle(name, tagText, story, start, span);
}

// True means that a style matched the tag, not that the formatting succeeded. The tag's text is
// taken by value because the lookup may rewrite it.
bool TBTextStyler::FuzzyApplyNamedStyle(const PMString& name, PMString tagText, ITextModel* story, int32 start,
                                        int32 span)
{
    UID style;
    ClassID strand;
    int32 action = -1;
    bool isClose = false;
    if (!FindOutWhatToDoWithTag(story, tagText, style, strand, action, isClose)) {
        // The bare name is tried last and can only apply a style outright; the "+" and "-" forms
        // are looked up for the tag's text alone.
        if (name.IsEmpty() || !FindNamedStyle(story, name, style, strand)) return false;
        action = 0;
        tagText = name;
    }
    switch (action) {
        case 0: {
            CallApplyStyleSheetCommand(style, strand, story, start, span);
            // Kept by the name a closing tag gives ("Beta" of "</Beta>").
            if (strand == kCharAttrStrandBoss && !isClose) {
                const std::u16string& units = tagText.Units();
                fOpenCharacterStyles.push_back(units.size() > 2 && units.front() == u'<' && units.back() == u'>'
                                                   ? PMString(units.substr(1, units.size() - 2))
                                                   : tagText);
            }
            return true;
        }
        // Overrides are not recorded as an open style, so a closing tag finds nothing to restore
        // for them.
        case 1:
        case 2: {
            AttributeBossList characterList;
            AttributeBossList paragraphList;
            DeconstructStyle(strand, style, story, &characterList, &paragraphList);
            ApplyTakenApartStyle(story, characterList, paragraphList, action == 2, start, span);
            return true;
        }
        default:
            return false;
    }
}

ErrorCode TBTextStyler::ApplyOverrides(ITextModel* story, int32 start, int32 length,
                                       boost::shared_ptr<AttributeBossList> overrides, ClassID styleClass)
{
    return TBTextUtils::ApplyOverrides(story, start, length, overrides, styleClass);
}

// kTrue means that the tag's action is one handled here, even if its style is not in the document;
// kFalse lets ApplyStyleSheetToTextRange go on to the next tag of that name.
bool16 TBTextStyler::ApplyTextTagStyle(const ITBTextTag& tag, ITextModel* story, int32 start, int32 span)
{
    const ClassID strand =
        tag.GetAffects() == ITBTextTag::kParagraphAttributes ? kParaAttrStrandBoss : kCharAttrStrandBoss;
    switch (tag.GetAction()) {
        case ITBTextTag::kApplyStylesheet:
            ApplyStyleSheet(tag.GetStylesheetName(), strand, story, start, span);
            return kTrue;
        case ITBTextTag::kApplyStyleOverrides:
        case ITBTextTag::kClearStyleOverrides: {
            AttributeBossList characterList;
            AttributeBossList paragraphList;
            // The result can be ignored: an unknown name leaves both new lists empty, and
            // ApplyTakenApartStyle skips empty lists.
            DeconstructStyle(strand, tag.GetStylesheetName(), story, &characterList, &paragraphList);
            ApplyTakenApartStyle(story, characterList, paragraphList,
                                 tag.GetAction() == ITBTextTag::kClearStyleOverrides, start, span);
            return kTrue;
        }
        default:
            return kFalse;
    }
}

bool16 TBTextStyler::ApplyStyleSheetToTextRange(WideString& styleName, ITextModel* story, int32 start, int32 length)
{
    const PMString name(styleName.Units());
    UID style;
    ClassID strand;
    // The first style found ends the search, and the result is then that of applying it; a failed
    // command does not lead on to the later attempts.
    if (FindNamedStyle(story, name, style, strand)) return ApplyStyleSheet2(style, strand, story, start, length);
    // Class names cannot hold spaces: "table-heading" stands for the style Table Heading.
    PMString spaced(name);
    // All hyphens are replaced at once: "pre-title-big" is tried as written and as "pre title
    // big", never as "pre-title big".
    std::replace(spaced.Units().begin(), spaced.Units().end(), u'-', u' ');
    if (FindNamedStyle(story, spaced, style, strand)) return ApplyStyleSheet2(style, strand, story, start, length);
    const std::u16string upper = StyleKeyUpperCased(name);
    for (size_t i = 0; i < fUpperTagNames.size(); ++i) {
        // The upper-cased names run parallel to fTextTags, so index i must mean the same tag in
        // both.
        if (fUpperTagNames[i] != upper) continue;
        if (ApplyTextTagStyle(*fTextTags.GetAt(static_cast<uint32>(i)), story, start, length)) return kTrue;
    }
    return kFalse;
}
