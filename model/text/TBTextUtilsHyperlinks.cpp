// Hyperlinks, page links and bookmarks made from field content.

#include "TBAbortableCmdSequenceContext.h"
#include "TBTextUtils.h"

#include "ITBCommands.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBRecord.h"
#include "ITBUtils.h"
#include "TBHyperlinkUtils.h"
#include "TBStringUtils.h"

#include "base/PMRect.h"
#include "base/RangeData.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/IAbortableCmdSeq.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/IDocument.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "text/IHyperlinkObject.h"
#include "text/IHyperlinkUtils.h"
#include "text/ITextModel.h"

namespace {

const char16_t kBookmarkPrefix[] = u"BOOKMARK:";
const char16_t kHyperlinkPagePrefix[] = u"TBPAGE://";

// The comparison is case-sensitive. A text shorter than the prefix compares unequal and gives
// false, without reading past its end.
bool StartsWith(const PMString& text, std::u16string_view prefix)
{
    return text.Units().compare(0, prefix.size(), prefix) == 0;
}

// Processes a command made by the hyperlink utility; the new object, or kInvalidUID.
UIDRef Made(ICommand* command)
{
    // held takes over the command's reference, so it is released on each return. A nil command, a
    // missing command service and a failed command all come back as UIDRef::gNull, the one value
    // the callers test.
    InterfacePtr<ICommand> held(command);
    Utils<ITBCommands> commands;
    if (!held || !commands || commands->ProcessCommand(held) != kSuccess) return UIDRef::gNull;
    // The new object is read from the command's item list only after processing has succeeded.
    return held->GetItemListReference().GetRef(0);
}

// One link over [start, start + length); a link already starting there is pointed at the
// new destination instead. 0, else the failure's code.
ErrorCode InsertSingleHyperlink(ITextModel* story, int32 start, int32 length, const PMString& url,
                                K2Vector<IDFileUIDRefPair>& documents)
{
    IDataBase* db = story->GetUIDRef().GetDataBase();
    InterfacePtr<IDocument> document(db, db ? db->GetRootUID() : kInvalidUID, IID_IDOCUMENT);
    Utils<IHyperlinkUtils> hyperlinks;
    Utils<ITBCommands> commands;
    if (!document || !hyperlinks || !commands) return kFailure;
    // Destination, source and link come from separate commands, and the sequence lets them be
    // taken back together. The checks above return before it is opened; from here on every return
    // goes through finish, or the sequence would stay open.
    IAbortableCmdSeq* sequence = CmdUtils::BeginAbortableCmdSeq();
    int32 state = kSuccess;
    // finish reads state by reference, so the returns below rely on the comma operator's order:
    // state is set first, then finish picks abort or end from it. Because state and result are
    // separate, a call can roll back its work and still return kSuccess.
    const auto finish = [&](ErrorCode result) {
        if (state != kSuccess) {
            if (sequence) CmdUtils::AbortCommandSequence(sequence);
        } else if (sequence) {
            CmdUtils::EndCommandSequence(sequence);
        }
        return result;
    };

    UIDRef destination = TBHyperlinkUtils::CreateHyperlinkDestination(document, url, documents, nullptr);
    if (destination == UIDRef::gNull) return state = kFailure, finish(kFailure);
    // A page of another chapter: this document's link goes to a destination of its own that
    // stands for the chapter's.
    destination = TBHyperlinkUtils::DestinationInDocument(db, destination, url);
    if (destination == UIDRef::gNull) return state = kFailure, finish(kFailure);
    // A source that already has a link leads to the re-pointing below. Without a source, or with a
    // source that has no link, a new source and link are made further down.
    const UID existing = hyperlinks->FindSourceAt(story->GetUIDRef(), start);
    const UID link = existing.IsValid() ? hyperlinks->GetHyperlinkOfSource(UIDRef(db, existing)) : kInvalidUID;
    if (link.IsValid()) {
        InterfacePtr<IHyperlinkObject> hyperlink(db, link, IID_IHYPERLINKOBJECT);
        if (!hyperlink) return state = kFailure, finish(kFailure);
        if (hyperlink->GetDestinationUID().IsValid()) {
            // Destinations are compared by name and not by UID, because the steps above can yield
            // a different object that stands for the same target.
            InterfacePtr<IHyperlinkObject> current(db, hyperlink->GetDestinationUID(), IID_IHYPERLINKOBJECT);
            InterfacePtr<IHyperlinkObject> wanted(destination, IID_IHYPERLINKOBJECT);
            if (!current || !wanted) return state = kFailure, finish(kFailure);
            // The same destination already: undo whatever this call made, and succeed.
            if (current->GetName() == wanted->GetName()) return state = 1, finish(kSuccess);
            InterfacePtr<ICommand> point(hyperlinks->SetHyperlinkDestinationCmd(UIDRef(db, link), destination.GetUID()));
            const ErrorCode result = point ? commands->ProcessCommand(point) : kFailure;
            if (result != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
            state = result;
            return finish(result);
        }
    }
    // The source covers a half-open range: with start 100 and length 2 it spans characters 100 and
    // 101 and ends at 102.
    const UIDRef source = Made(hyperlinks->CreateTextSourceCmd(story->GetUIDRef(), start, start + length, url));
    if (source == UIDRef::gNull) return state = kFailure, finish(kFailure);
    if (Made(hyperlinks->CreateHyperlinkCmd(source, destination.GetUID(), url)) == UIDRef::gNull)
        return state = kFailure, finish(kFailure);
    return finish(kSuccess);
}

}  // namespace

// Splits a list of page numbers into one link per number. It applies when url is the page prefix
// plus an address as long as the text range. On kFalse the caller links the whole range with the
// url as it stands.
bool16 TBTextUtils::BuildHyperlinkTextRanges(ITextModel* story, int32 start, int32 length, const PMString& url,
                                             K2Vector<RangeData>& ranges, K2Vector<PMString>& urls)
{
    const std::u16string_view prefix(kHyperlinkPagePrefix);
    // Only the lengths of address and text are compared, not their characters; the digits used
    // below come from the story. An @ behind the prefix rules the split out.
    if (!story || !StartsWith(url, prefix) || url.Units().find(u'@', prefix.size()) != std::u16string::npos ||
        length != url.CharCount() - static_cast<int32>(prefix.size()))
        return kFalse;
    const WideString text = story->GetText(start, length);
    const std::u16string& units = text.Units();
    for (size_t i = 0; i < units.size();) {
        if (units[i] < u'0' || units[i] > u'9') {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < units.size() && units[end] >= u'0' && units[end] <= u'9') ++end;
        ranges.push_back(RangeData(start + static_cast<int32>(i), start + static_cast<int32>(end)));
        PMString link(prefix);
        link.Units().append(units, i, end - i);
        urls.push_back(link);
        i = end;
    }
    return ranges.empty() ? kFalse : kTrue;
}

// length is read but never changed here, although it is passed by reference. kFalse means that no
// link was made, either because the input was unusable or because the work was rolled back.
bool16 TBTextUtils::InsertHyperlink(ITextModel* story, int32 start, int32& length, const PMString& url)
{
    if (!story || url.IsEmpty() || length == 0) return kFalse;
    IDataBase* db = story->GetUIDRef().GetDataBase();
    Utils<IHyperlinkUtils> hyperlinks;
    if (!db || !hyperlinks) return kFalse;
    K2Vector<IDFileUIDRefPair> documents;
    ErrorCode result = kSuccess;
    {
        // The links of all ranges, or none: a throw on the way takes back those made.
        TBAbortableCmdSequenceContext sequence(1);
        // For BOOKMARK:Index the name is "Index". An anchor is set at start and the bookmark is
        // made on that anchor, so the anchor has to exist first.
        if (StartsWith(url, kBookmarkPrefix)) {
            // The stand-in's text anchor takes no character, so the range keeps its length.
            const PMString name(std::u16string_view(url.Units()).substr(std::u16string_view(kBookmarkPrefix).size()));
            const UIDRef anchor = Made(hyperlinks->CreateTextAnchorCmd(story->GetUIDRef(), start, name));
            result = anchor == UIDRef::gNull || Made(hyperlinks->CreateBookmarkCmd(anchor, name)) == UIDRef::gNull
                         ? kFailure
                         : kSuccess;
        } else {
            K2Vector<RangeData> ranges;
            K2Vector<PMString> urls;
            if (BuildHyperlinkTextRanges(story, start, length, url, ranges, urls)) {
                // Each call closes its own inner sequence, so links made before a failing one are
                // already complete; the outer sequence is what takes them back.
                for (size_t i = 0; i < ranges.size() && result == kSuccess; ++i)
                    result = InsertSingleHyperlink(story, ranges[i].Start(), ranges[i].Length(), urls[i], documents);
            } else {
                result = InsertSingleHyperlink(story, start, length, url, documents);
            }
        }
        // The context starts with state 1, which is not kSuccess. A throw skips this line and
        // leaves that value in place.
        sequence.SetState(result);
    }
    if (result != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    // Chapters opened on the way close again whether or not the link was made.
    TBHyperlinkUtils::ScheduleSaveAndCloseDocumentsInBook(documents);
    return result == kSuccess ? kTrue : kFalse;
}

// Fills the pattern's placeholders, runs the commands in the result and reports whether the
// outcome holds markup. Without a field the pattern comes back unchanged and markup is kFalse.
void TBTextUtils::BuildHyperlinkComponent(ITBRecord* record, ITBField* field, const PMString& pattern,
                                          PMString& result, bool16& markup)
{
    markup = kFalse;
    result = pattern;
    if (!field) return;
    // Each replacement works on the result of the one before. {VALUE} goes first, so it stands for
    // this field's content even if the record has a field named VALUE.
    TBStringUtils::ReplaceIgnoreCase(result, PMString("{VALUE}"), field->GetFormattedContent());
    for (int32 i = 0; record && i < record->GetNumberOfFields(); ++i) {
        ITBField* other = record->GetFieldByIndex(static_cast<int16>(i));
        ITBFieldDefinition* definition = other ? other->GetFieldDefinition() : nullptr;
        if (!definition) continue;
        PMString placeholder("{");
        placeholder.Append(definition->GetName());
        placeholder.Append("}");
        TBStringUtils::ReplaceIgnoreCase(result, placeholder, other->GetFormattedContent());
    }
    Utils<ITBUtils> utils;
    if (!utils) return;
    utils->ConvertFromUI(result);
    ITBFieldDefinition* own = field->GetFieldDefinition();
    PMString output;
    PMString error;
    // The executed text is taken over only on success; otherwise result keeps the text with its
    // placeholders filled. The error text is not passed on.
    if (utils->ParseAndExecuteRecordOnlyCommands(nullptr, PMRect(), nullptr, record,
                                                 own ? own->GetName() : field->GetName(), result, output, &error))
        result = output;
    // Markup needs a < with a > somewhere after it: "<b>x" counts, "a < b" and "> <" do not.
    const size_t open = result.Units().find(u'<');
    markup = open != std::u16string::npos && result.Units().find(u'>', open) != std::u16string::npos ? kTrue : kFalse;
}
