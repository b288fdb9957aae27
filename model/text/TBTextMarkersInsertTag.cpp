// Placing one field's whole content: every field type, tabular fields as tables or
// through formatting rules, imported text through the host's text import.

#include "TBTextMarkers.h"

#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBTabularData.h"
#include "ITBTagUtils.h"
#include "ITBTextOptions.h"
#include "ITBTextStyler.h"
#include "ITBTextUtils.h"
#include "TBError.h"
#include "TBStringUtils.h"
#include "TBTextUtils.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "base/WideString.h"
#include "commands/ErrorUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "tables/ITableModel.h"
#include "text/ITextModel.h"
#include "text/TextRange.h"
#include "text/TextTypes.h"

#include <boost/shared_ptr.hpp>

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Must stay the same value as the marker character in TBTextMarkersInsert.cpp: pairs placed here
// and there are meant to be alike, and each constant is private to its own file.
constexpr textchar kTagMarkerChar = 0xFEFF;

boost::shared_ptr<WideString> MarkerPair()
{
    // Built once and shared by all callers, who therefore must not change the text they are given.
    static const boost::shared_ptr<WideString> pair = [] {
        auto text = boost::shared_ptr<WideString>(new WideString);
        text->Append(kTagMarkerChar);
        text->Append(kTagMarkerChar);
        return text;
    }();
    return pair;
}

// Operations of families not in this build raise TBError; here that is a failed placement
// whose reason reaches the caller.
template <class F>
bool16 Guarded(PMString* error, F&& operation)
{
    // Only TBError is turned into a result; any other exception passes through to the caller.
    // `error` may be null, and is left alone when the operation simply answers kFalse.
    try {
        return operation();
    } catch (const TBError& failure) {
        if (error) *error = failure.GetErrorText();
        return kFalse;
    }
}

// Styled content goes through the text styler; it sets `length` to what it added.
bool16 InsertStyled(ITBFieldDefinition* definition, ITBRecord* record, ITextModel* story, ITBProject* project,
                    int32 position, const PMString& content, int32& length, bool16 recogniseHTML)
{
    Utils<ITBTextStyler> styler;
    if (!styler) return kFalse;
    // kFalse from here means there was no styler. How much text went in is told by `length`, which
    // the caller needs for every later position.
    styler->InsertText(definition, record, story, project, position, content, length, recogniseHTML, kFalse);
    return kTrue;
}

int32 ThreadSpan(ITextModel* story, int32 position)
{
    return story->GetStoryThreadSpan(position);
}

bool HasLanguage(ITBFieldDefinition* definition)
{
    return definition && !definition->GetDocumentLanguage().IsEmpty();
}

int32 IndexOf(const PMString& text, const char* what)
{
    // Answers -1 when the text is absent and 0 when it stands first, so callers test >= 0 for
    // "found" and > 0 for "found after something else".
    const std::string utf8 = text.GetUTF8String();
    const std::string::size_type at = utf8.find(what);
    if (at == std::string::npos) return -1;
    // The markers searched for are ASCII and stand near the start: a byte index before
    // them equals the unit index as long as the text before is ASCII too.
    return PMString(utf8.substr(0, at)).CharCount();
}

// The temporary tagged-text file of one import: a file of its own in the application's
// roaming folder, removed when the import is done, so that no two imports share one and
// nothing of the content stays behind.
class TemporaryTaggedTextFile {
public:
    // Each early return leaves `fWritten` false, and the importing code takes that as "no file".
    explicit TemporaryTaggedTextFile(const PMString& content)
    {
        IDFile folder;
        if (!FileUtils::GetAppRoamingDataFolder(folder)) return;
        const int32 ascii = IndexOf(content, "<ASCII-");
        // A few characters may stand before the tag, up to index 9, and the version tag has to
        // come later than the very start. Only then does the file get the ".tag" ending.
        const bool asciiTagged = ascii >= 0 && ascii <= 9 && IndexOf(content, "<Version:") > 0;
        const std::string suffix = asciiTagged ? ".tag" : "";
        std::string pattern = (folder.GetPath() / "TB temp data file XXXXXX").string() + suffix;
        // mkstemps writes the chosen name back into the pattern, so it needs a writable buffer
        // with a closing null.
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        // The second argument says how many characters after the X's belong to the suffix: 4 for
        // ".tag", 0 for none. The call creates the file itself, so the name can't be taken by
        // another import in between.
        const int descriptor = ::mkstemps(name.data(), static_cast<int>(suffix.size()));
        if (descriptor < 0) return;
        ::close(descriptor);
        // Set only once the file exists, so the destructor has nothing to remove when creation
        // failed.
        fPath = std::filesystem::path(name.data());
        fWritten = Write(content);
    }
    ~TemporaryTaggedTextFile()
    {
        // The error_code form of remove doesn't throw, which matters in a destructor; a file that
        // is already gone is no trouble.
        std::error_code ignored;
        if (!fPath.empty()) std::filesystem::remove(fPath, ignored);
    }
    // A copy would remove the file while the other object still relies on it.
    TemporaryTaggedTextFile(const TemporaryTaggedTextFile&) = delete;
    TemporaryTaggedTextFile& operator=(const TemporaryTaggedTextFile&) = delete;

    // False when the file could not be made or written: nothing is imported then.
    bool IsWritten() const { return fWritten; }
    // The file lasts only as long as this object, so the object must be kept until the import has
    // returned.
    IDFile GetFile() const { return IDFile(fPath); }

private:
    bool Write(const PMString& content) const
    {
        std::ofstream out(fPath, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        const int32 unicode = IndexOf(content, "<UNICODE-WIN:");
        if (unicode >= 0 && unicode <= 9) {
            // FF FE is the byte order mark of little-endian UTF-16, and the units follow low byte
            // first: "A", 0x0041, is written as 41 00.
            out.put(static_cast<char>(0xFF)).put(static_cast<char>(0xFE));
            const auto put = [&out](textchar unit) {
                out.put(static_cast<char>(unit & 0xFF)).put(static_cast<char>(unit >> 8));
            };
            for (const textchar unit : content.Units()) {
                put(unit);
                // A lone carriage return becomes a carriage return and line feed pair, as Windows
                // text has it. The UTF-8 branch below writes line ends unchanged.
                if (unit == u'\r') put(u'\n');
            }
        } else {
            // The buffer belongs to this method once returned and is an array, hence delete[]
            // below.
            char* utf8 = TBStringUtils::ConvertStringToUTF8(content);
            if (!utf8) return false;
            out << utf8;
            delete[] utf8;
        }
        // Buffered bytes may fail only when they reach the disk; flushing first lets the stream's
        // state show that before it is turned into the result.
        out.flush();
        return static_cast<bool>(out);
    }

    std::filesystem::path fPath;
    bool fWritten = false;
};

// Content placed as it stands: not a table, rule, link or imported text, and without
// style codes for the text styler.
bool IsPlainContent(ITBFieldDefinition* definition, int32 type)
{
    // Style codes count for alpha fields alone. Without a definition the type passed in is alpha,
    // and the content is then plain.
    switch (type) {
        case ITBFieldDefinition::kTabular:
        case ITBFieldDefinition::kFormattingRule:
        case ITBFieldDefinition::kHyperlink:
        case ITBFieldDefinition::kImportedText:
            return false;
        default:
            return !(type == ITBFieldDefinition::kAlpha && definition &&
                     definition->GetTextOptions().GetContentHasStyleTags());
    }
}

// `content` between two marker characters at `position`.
bool16 InsertMarkedText(ITextModel* story, const PMString& content, int32 position)
{
    // The story changes once for both markers and the content; the caller finds the end marker at
    // `position` + content length + 1.
    std::u16string text;
    text.reserve(content.Units().size() + 2);
    text.push_back(static_cast<char16_t>(kTagMarkerChar));
    text.append(content.Units());
    text.push_back(static_cast<char16_t>(kTagMarkerChar));
    if (TBTextUtils::InsertText(story, reinterpret_cast<const textchar*>(text.data()),
                                static_cast<int32>(text.size()), position))
        return kTrue;
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return kFalse;
}

}  // namespace

// Works in three stages: make room, which leaves `position` where the content starts; place the
// content by type, which sets `length`; then take out helper characters, using both values. A new
// field type must keep `length` exact, or the last stage deletes the wrong characters.
bool16 TBTextMarkers::InsertTag(ITBProject* project, ITBRecord* record, ITBField* field, ITextModel* story,
                                const RangeData& range, int16 tagged, int16* stillToCount, PMString* error)
{
    if (!field || !story) return kFalse;
    bool16 result = kTrue;
    ITBFieldDefinition* definition = field->GetFieldDefinition();
    // A field without a definition is handled as alpha. This also makes the `definition` access in
    // `tableMode` valid, since the tabular type can only come from a definition.
    const int32 type = definition ? definition->GetType() : ITBFieldDefinition::kAlpha;
    const bool tableMode = type == ITBFieldDefinition::kTabular &&
                           definition->GetTabularFieldOptions().GetInsertion() == TBTabularFieldOptions::kInsertTable;
    const int16 callersTagged = tagged;
    // A table stands without markers, so from here on it takes the untagged path whatever the
    // caller asked for.
    if (tableMode) tagged = 0;

    if (type == ITBFieldDefinition::kImportedText) {
        // The status is not passed on: a failed import shows in the field's document state and in
        // the markers' error flag, and the field still counts as placed. This comes before the
        // helper space, which the import doesn't use.
        InsertTag_ImportedText(project, record, field, story, range, tagged);
        return kTrue;
    }

    int32 position = range.Start();
    const bool addedSpace = position == story->TotalLength() - 1;
    if (addedSpace && !InsertText(story, PMString(" "), position)) return kFalse;
    const bool notTagged = tagged != 1;
    // Without both project and record the field can't be identified, and specifier markers with
    // the field's name alone take the place of field markers.
    const bool named = project && record;
    bool temporaryPair = false;

    if (!range.IsEmpty()) {
        int32 end = range.End();
        int32 markerStart = position;
        int32 length = end - position;
        // The old content is exchanged for a marker pair in one step. A range from 30 to 35 leaves
        // markers at 30 and 31, and `position` becomes 31, between them.
        if (!TBTextUtils::BetterReplaceText(story, MarkerPair(), markerStart, length)) return kFalse;
        if (!ClearAttribute(story, markerStart, 2)) return kFalse;
        if (notTagged) {
            // Without tagging the pair only holds the place while the content goes in, and is
            // deleted in the last stage.
            temporaryPair = true;
        } else {
            InterfacePtr<ITBTagBoundsAttrData> first(
                named ? QueryAttribute(ITBTagBoundsAttrData::eFieldStart, project->GetProjectName(),
                                       record->GetUniqueIdentifier(), field->GetName(), 0)
                      : QueryAttribute(ITBTagBoundsAttrData::eSpecifierStart, field->GetName()));
            InterfacePtr<ITBTagBoundsAttrData> last(
                named ? QueryAttribute(ITBTagBoundsAttrData::eFieldEnd, project->GetProjectName(),
                                       record->GetUniqueIdentifier(), field->GetName(), 0)
                      : QueryAttribute(ITBTagBoundsAttrData::eSpecifierEnd, field->GetName()));
            if (!first || !last || !ApplyCharAttribute(story, markerStart, first.get(), 1) ||
                !ApplyCharAttribute(story, markerStart + 1, last.get(), 1))
                return kFalse;
        }
        position = markerStart + 1;
        // The language goes on the pair before any content exists, so that text inserted between
        // the markers takes it over.
        if (HasLanguage(definition)) TBTextUtils::ApplyLanguage(definition, story, markerStart, 2, nullptr);
    } else if (notTagged) {
        // Untagged content without a language needs no pair at all and goes in directly at
        // `position`.
        if (HasLanguage(definition)) {
            // The content takes the pair's language; the pair goes again afterwards.
            if (!TBTextUtils::InsertText(story, MarkerPair(), position)) return kFalse;
            if (TBTextUtils::ApplyLanguage(definition, story, position, 2, nullptr) != kSuccess) return kFalse;
            position += 1;
            temporaryPair = true;
        }
    } else if (named && IsPlainContent(definition, type) && !field->GetFormattedContent().IsEmpty() &&
               !HasLanguage(definition)) {
        // Both markers and the content go in as one text, the markers then take their data:
        // the same field as placing the pair first and the content between, in fewer steps.
        const PMString& content = field->GetFormattedContent();
        const int32 length = content.CharCount();
        if (!InsertMarkedText(story, content, position)) return kFalse;
        const int16 markerError = (field->IsErroneous() ? 1 : 0);
        // The attributes come after the content is already in place, so it can't pick up the start
        // marker's data and needs no clearing. For 5 characters at 40 the start marker is at 40,
        // the content at 41 to 45 and the end marker at 46.
        if (!ApplyCharAttribute(story, position, ITBTagBoundsAttrData::eFieldStart, project, record, field,
                                markerError, 1) ||
            !ApplyCharAttribute(story, position + length + 1, ITBTagBoundsAttrData::eFieldEnd, project, record, field,
                                markerError, 1) ||
            !ApplyCharacterStyleSheet(definition, story, position, length + 2))
            return kFalse;
        position += 1;
        // `position` has just moved to the content, so in the same example the helper space is at
        // 41 + 5 + 1 = 47.
        if (addedSpace && !DeleteText(story, position + length + 1, 1)) return kFalse;
        return result;
    } else {
        const int16 markerError = (field->IsErroneous() ? 1 : 0);
        if (named) {
            if (!InsertStartEndFieldMarkerPair(story, position, project, record, field, markerError)) return kFalse;
        } else if (!InsertFieldMarker(story, position, ITBTagBoundsAttrData::eSpecifierStart, field->GetName()) ||
                   !InsertFieldMarker(story, position + 1, ITBTagBoundsAttrData::eSpecifierEnd, field->GetName())) {
            return kFalse;
        }
        position += 1;
        if (HasLanguage(definition)) TBTextUtils::ApplyLanguage(definition, story, position - 1, 2, nullptr);
    }

    int32 length = 0;
    PMString localError;
    // The branches below write to `*errorText` without a test, so a null `error` is swapped for a
    // local string.
    PMString* errorText = error ? error : &localError;
    switch (type) {
        case ITBFieldDefinition::kTabular: {
            // The old range is already gone, so an empty one is passed; the original would make
            // the tabular method delete text a second time.
            result = InsertTag_TabularField(project, record, field, story, RangeData(position, position), callersTagged,
                                            length, *errorText, nullptr);
            if (tableMode && stillToCount) *stillToCount = 0;
            // Not reached for tables, which count as untagged. `position` - 1 is the start marker.
            if (result && !notTagged) {
                result = Guarded(errorText, [&] {
                    return Utils<ITBTagUtils>()->InsertFormattingRuleTabularFieldMarkerData(
                        InDesign::TextRange(story, position - 1, 0), project, record, field, *errorText);
                });
            }
            break;
        }
        case ITBFieldDefinition::kFormattingRule: {
            const InDesign::TextRange at(story, position, 0);
            // A failure is kept in `result` instead of returning at once, so that the helper
            // characters are still removed below.
            result = Guarded(errorText, [&] {
                return Utils<ITBTagUtils>()->InsertFormattingRuleField(at, project, definition, record, length,
                                                                       *errorText);
            });
            if (result && !notTagged)
                Guarded(errorText, [&] {
                    return Utils<ITBTagUtils>()->InsertFormattingRuleFieldMarkerData(at, definition, project, record,
                                                                                     field, nullptr);
                });
            break;
        }
        case ITBFieldDefinition::kHyperlink: {
            Utils<ITBTextUtils> textUtils;
            if (!textUtils) return kFalse;
            PMString text;
            bool16 isHTML = kFalse;
            textUtils->BuildHyperlinkComponent(
                record, field, definition ? definition->GetHyperlinkLegend() : PMString(), text, isHTML);
            length = text.CharCount();
            // An empty legend gives no text to link, so only the markers stay.
            if (length == 0) break;
            if (isHTML) {
                if (!InsertStyled(definition, record, story, project, position, text, length, kTrue)) return kFalse;
            } else if (!InsertText(story, text, position)) {
                return kFalse;
            }
            // Text inserted right behind the start marker takes over its attribute; without
            // clearing, the whole legend would look like markers.
            if (!ClearAttribute(story, position, length) ||
                !ApplyCharacterStyleSheet(definition, story, position - 1, length + 2))
                return kFalse;
            PMString url;
            textUtils->BuildHyperlinkComponent(
                record, field, definition ? definition->GetHyperlinkDestination() : PMString(), url, isHTML);
            // The call gets a copy, so `length` remains the size of the legend for the deletion
            // and the last stage.
            int32 linked = length;
            if (!textUtils->InsertHyperlink(story, position, linked, url)) {
                // The field stays placed, empty and flagged, to be mended by a later update.
                ErrorUtils::PMSetGlobalErrorCode(kSuccess);
                DeleteText(story, position, length);
                length = 0;
                field->SetDocState(ITBField::kDocStateContentDiffers);
                if (!notTagged) {
                    // With the legend deleted, the end marker has moved up to `position`. Both
                    // markers are written again, now with the error flag set to 1.
                    ApplyCharAttribute(story, position - 1, ITBTagBoundsAttrData::eFieldStart, project, record, field,
                                       1, 1);
                    ApplyCharAttribute(story, position, ITBTagBoundsAttrData::eFieldEnd, project, record, field, 1, 1);
                }
            }
            break;
        }
        default: {
            const PMString& content = field->GetFormattedContent();
            length = content.CharCount();
            // A field with no content is still a success; its markers keep the place for a later
            // update.
            if (length == 0) break;
            if (type == ITBFieldDefinition::kAlpha && definition &&
                definition->GetTextOptions().GetContentHasStyleTags()) {
                if (!InsertStyled(definition, record, story, project, position, content, length,
                                  definition->GetTextOptions().GetContentHasHTMLTags()) ||
                    !ApplyCharacterStyleSheet(definition, story, position - 1, length + 2) ||
                    !ClearAttribute(story, position, length) ||
                    !ApplyCharacterStyleSheet(definition, story, position - 1, length + 2))
                    return kFalse;
                break;
            }
            // Clearing comes after the insertion for the same reason as with the hyperlink legend:
            // the content would otherwise carry the start marker's attribute.
            if (!InsertText(story, content, position) || !ClearAttribute(story, position, length) ||
                !ApplyCharacterStyleSheet(definition, story, position - 1, length + 2))
                return kFalse;
            break;
        }
    }

    if (temporaryPair) {
        // The end marker goes first, because deleting the start marker would shift it. With
        // `position` 31 and `length` 5 these are 36 and then 30, after which the content starts at
        // 30.
        if (!DeleteText(story, position + length, 1) || !DeleteText(story, position - 1, 1)) return kFalse;
        position -= 1;
    }
    // Tagged content has its end marker before the space, hence the extra 1: content at 31 to 35,
    // marker at 36, space at 37. Untagged content at 30 to 34 has the space at 35.
    if (addedSpace && !DeleteText(story, notTagged ? position + length : position + length + 1, 1)) return kFalse;
    return result;
}

bool16 TBTextMarkers::InsertTag_TabularField(ITBProject* project, ITBRecord* record, ITBField* field, ITextModel* story,
                                             const RangeData& range, int16, int32& inserted, PMString& error,
                                             TBUpdateDocumentStats* statistics)
{
    // Set before any exit, so a caller that goes on after a failure doesn't reckon with a stale
    // length.
    inserted = 0;
    if (!story) return kFalse;
    if (!range.IsEmpty()) TBTextUtils::DeleteText(story, range.Start(), range.Length());
    if (!field) return kFalse;
    int32 status = 0;
    InterfacePtr<ITBTabularData> table(field->QueryTabularData(project, record, status, error, 1));
    if (status != 0 || !table) return kFalse;
    ITBFieldDefinition* definition = field->GetFieldDefinition();
    if (!definition) return kFalse;

    if (definition->GetTabularFieldOptions().GetInsertion() != TBTabularFieldOptions::kInsertTable) {
        // A formatting rule that places the same tabular field inside itself would never end.
        static std::vector<ITBField*> underWay;
        // The list outlives the call: when a rule leads back to this method for a field still
        // being placed, the inner call finds it here and stops with a message. Different tabular
        // fields may nest.
        for (ITBField* placing : underWay) {
            if (placing != field) continue;
            PMString message("0x53500kTBFormattingRuleCannotInsertItself");
            message.Translate();
            std::u16string text(message.Units());
            // Only the first "~1" of the translated message is replaced by the field's name; a
            // translation without it is used as it is.
            if (const auto at = text.find(u"~1"); at != std::u16string::npos)
                text.replace(at, 2, field->GetName().Units());
            error = PMString(WideString(text));
            return kFalse;
        }
        underWay.push_back(field);
        const bool16 placed = Guarded(&error, [&] {
            return Utils<ITBTagUtils>()->InsertTabularFieldUsingFormattingRule(
                InDesign::TextRange(story, range.Start(), 0), project, definition, record, inserted, error, statistics);
        });
        // Reached after a TBError too, because Guarded turns it into kFalse. If the field stayed
        // in the list, every later placement of it would be refused.
        std::erase(underWay, field);
        return placed;
    }

    // Measured before the table is made, so that the difference further down is what the table
    // added to the primary thread: a span of 100 that grows to 103 gives 3.
    const int32 before = story->GetPrimaryStoryThreadSpan();
    int32 header = 0, body = 0, footer = 0;
    table->GetHeaderBodyFooterCount(header, body, footer);
    // No body rows means no table, even if there are header or footer rows, and counts as success
    // with nothing inserted.
    if (body == 0) return kTrue;
    InterfacePtr<ITableModel> newTable(table->QueryNewTable(story, range.Start()));
    if (!newTable) return kFalse;
    int32 populated = 0;
    table->PopulateTable(newTable.get(), nullptr, 1, populated);
    inserted = story->GetPrimaryStoryThreadSpan() - before;
    return kTrue;
}

int16 TBTextMarkers::InsertTag_ImportedText(ITBProject* project, ITBRecord* record, ITBField* field, ITextModel* story,
                                            const RangeData& range, int16 tagged)
{
    if (!story || !field) return 2;
    // Starts as failed; only empty field content or a successful import clears it, so every other
    // way through ends in status 2.
    bool failed = true;
    const int32 caret = range.Start();
    // The span as it will be once the old range is deleted: 50 with a range of 8 gives 42. If the
    // thread measures 62 after the import, 20 characters came in.
    const int32 before = ThreadSpan(story, caret) - range.Length();
    if (!range.IsEmpty()) TBTextUtils::DeleteText(story, caret, range.Length());
    ITBFieldDefinition* definition = field->GetFieldDefinition();

    std::unique_ptr<TemporaryTaggedTextFile> temporary;
    IDFile file;
    bool haveFile = false;
    if (definition && definition->GetImportTextFromField()) {
        const PMString& content = field->GetFormattedContent();
        if (content.IsEmpty()) {
            // Nothing to import is not an error: the field gets an empty marker pair below and
            // keeps its state.
            failed = false;
        } else {
            temporary = std::make_unique<TemporaryTaggedTextFile>(content);
            // A file that could not be written is never imported: it would bring in
            // whatever an earlier import left there.
            if (temporary->IsWritten()) {
                file = temporary->GetFile();
                haveFile = true;
            }
        }
    } else if (field->GetImportedTextPath(record, file) == 1) {
        haveFile = true;
    }

    if (haveFile) {
        Utils<ITBTextUtils> textUtils;
        if (textUtils &&
            textUtils->ImportTextFile(story->GetUIDRef(), Text::StoryRange(caret, caret), file, tagged) == kSuccess)
            failed = false;
        else
            ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        // The style name is built from the trimmed field name, so a field "Notes " uses "Notes
        // Imported Text".
        PMString styleName(field->GetName());
        styleName.StripWhiteSpace(PMString::kLeadingAndTrailingWhiteSpace);
        styleName.Append(" Imported Text");
        TBTextUtils::ApplyParagraphStyle(story, caret, WideString(styleName), 1, 0, 0);
    }
    // Without imported text a bare pair is put in, which makes `inserted` 2 and gives the start
    // and end attributes a character each. The same holds for empty content.
    if (!haveFile || failed) TBTextUtils::ReplaceText(story, MarkerPair(), caret, 0);
    // The import is over, so the temporary file is removed here and not only at the end of the
    // method.
    temporary.reset();

    const int32 inserted = ThreadSpan(story, caret) - before;
    int16 status = 1;
    if (failed) {
        field->SetDocState(ITBField::kDocStateContentDiffers);
        // A field that is erroneous in itself reports 2 even after a good import, but its document
        // state is not touched and its markers are not flagged.
        status = 2;
    } else if (field->IsErroneous()) {
        status = 2;
    }
    if (tagged == 1) {
        ApplyCharAttribute(story, caret, ITBTagBoundsAttrData::eFieldStart, project, record, field, failed ? 1 : 0, 1);
        // The first and last inserted characters carry the attributes. With the caret at 10 and 20
        // characters inserted, the end marker is at 29.
        ApplyCharAttribute(story, caret + inserted - 1, ITBTagBoundsAttrData::eFieldEnd, project, record, field,
                           failed ? 1 : 0, 1);
    }
    return status;
}
