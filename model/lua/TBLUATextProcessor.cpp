/*
 * Runs the Lua code that stands between markers in a story and puts what the script inserts in
 * place of the marked part. ProcessText leads the way: Tokenize turns the marked range into one
 * script, with the plain text between blocks as numbered snip calls, DeconstructWrapper collects
 * the record wrappers, and Execute moves the range into a scratch model and runs the script. The
 * insertion methods measure how much the story grew and move the insertion point by that much.
 * Text, snips and rules also leave entries on a stack, from which HandleKeep decides whether to
 * insert a column break.
 */
#include "TBLUATextProcessor.h"

#include "TBLUACommandProcessor.h"
#include "TBLUATextProcessorTagProcessor.h"
#include "TBPopulateFieldSpecProcessor.h"

#include "ITBDebugUtils.h"
#include "ITBHTMLTable.h"
#include "ITBPaginationUtils.h"
#include "ITBPreferenceManager.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProject.h"
#include "ITBRuleSetFacade.h"
#include "ITBTagUtils.h"
#include "ITBTextUtils.h"
#include "TBError.h"
#include "TBTemporaryTextModel.h"
#include "TBTextUtils.h"
#include "base/RangeData.h"
#include "text/TextTypes.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/IAbortableCmdSeq.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "database/IDataBase.h"
#include "layout/ITextFrameColumn.h"
#include "text/ITextModel.h"

#include <algorithm>
#include <string>

// The markers are shared by all processors and hold these defaults until the first constructor
// call reads the preferences.
WideString TBLUATextProcessor::fTokenKeyStart(std::u16string_view(u"[["));
WideString TBLUATextProcessor::fTokenKeyEnd(std::u16string_view(u"]]"));
int16 TBLUATextProcessor::fTriedForTokens = 0;

namespace {

constexpr char16_t kLuaTextTableAnchor = 0x16;
constexpr char16_t kLuaTextTableContinuation = 0x17;
constexpr char16_t kLuaTextObjectReplacement = 0xFFFC;

// A marker setting of another length than two would make every skip past a marker cut the
// text in the wrong place: it is refused and the marker kept.
void LuaTextReadMarker(ITBPreferenceManager* store, const char* key, WideString& marker)
{
    PMString value;
    // A key that is not set leaves the marker as it is.
    if (!store->GetKeyValue(PMString(key, PMString::kDontTranslateDuringCall), value,
                            PMString("Tabrova", PMString::kDontTranslateDuringCall)))
        return;
    if (value.CharCount() == 2) {
        marker = WideString(value);
        return;
    }
    if (Utils<ITBDebugUtils> log; log)
        log->SuperLog("Lua text marker \"%s\" = \"%s\" refused: markers are two characters long; \"%s\" kept\n", key,
                      value.GetUTF8String().c_str(), PMString(marker.Units()).GetUTF8String().c_str());
}

}  // namespace

// Either pointer may be null; a non-null one is held by a reference until the destructor. The
// first processor constructed also loads the markers.
TBLUATextProcessor::TBLUATextProcessor(ITBProductGroupWrapper* wrapper, ITextModel* model, int32 start, int32 length,
                                       int32 flags)
    : fWrapper(wrapper), fModel(model), fStart(start), fLength(length), fFlags(flags)
{
    if (fWrapper) fWrapper->AddRef();
    if (fModel) fModel->AddRef();
    TryForTokens();
}

TBLUATextProcessor::~TBLUATextProcessor()
{
    SetSelectedWrapper(nullptr);
    if (fWrapper) fWrapper->Release();
    if (fModel) fModel->Release();
}

void TBLUATextProcessor::TryForTokens()
{
    // The flag is set before the store is asked for, so a missing store is not tried again until
    // ResetTokensForRestart clears the flag.
    if (fTriedForTokens) return;
    fTriedForTokens = 1;
    InterfacePtr<ITBPreferenceManager> store(QuerySessionPreferences<ITBPreferenceManager>());
    if (!store) return;
    LuaTextReadMarker(store.get(), "StartMarker", fTokenKeyStart);
    LuaTextReadMarker(store.get(), "EndMarker", fTokenKeyEnd);
}

WideString TBLUATextProcessor::GetTokenKeyStart()
{
    // The probe holds nothing; it is built for its constructor, which loads the markers if no
    // processor has done so yet. Without it the default could be returned in place of the setting.
    TBLUATextProcessor probe(nullptr, nullptr, 0, 0, 0);
    return fTokenKeyStart;
}

WideString TBLUATextProcessor::GetTokenKeyEnd()
{
    TBLUATextProcessor probe(nullptr, nullptr, 0, 0, 0);
    return fTokenKeyEnd;
}

// The markers go back to their defaults as well as the flag, because a key that is no longer set
// would otherwise leave the previous marker in force.
void TBLUATextProcessor::ResetTokensForRestart()
{
    fTriedForTokens = 0;
    fTokenKeyStart = WideString(std::u16string_view(u"[["));
    fTokenKeyEnd = WideString(std::u16string_view(u"]]"));
}

void TBLUATextProcessor::SetSelectedWrapper(ITBProductGroupWrapper* wrapper)
{
    // The cell text belongs to the row selected before; left in place, it would make InsertSnip
    // fill the new selection's fields with it.
    fCellText.clear();
    // The new reference is taken before the old one is dropped, so that selecting the same wrapper
    // again cannot destroy it in between.
    if (wrapper) wrapper->AddRef();
    if (fSelected) fSelected->Release();
    fSelected = wrapper;
}

// Narrows the range to the marked part and builds the script from it. For "ab[[x]]cd[[y]]ef" the
// first start marker is at 2 and the last end marker at 12, so fStart moves on by 2 and fLength
// becomes 12; "ab" and "ef" stay untouched in the story. Returns false, with the range unchanged,
// when there is no marked part.
bool16 TBLUATextProcessor::Tokenize()
{
    if (!fModel || fLength <= 0) return kFalse;
    std::u16string text = fModel->GetText(fStart, fLength).Units();
    const std::u16string& open = fTokenKeyStart.Units();
    const std::u16string& close = fTokenKeyEnd.Units();
    const size_t first = text.find(open);
    if (first == std::u16string::npos) return kFalse;
    // The last end marker after the first start marker bounds the marked part.
    size_t last = std::u16string::npos;
    for (size_t at = text.find(close, first + 2); at != std::u16string::npos; at = text.find(close, at + 2)) last = at;
    if (last == std::u16string::npos || first >= last) return kFalse;
    text = text.substr(first, last + 2 - first);
    fStart += static_cast<int32>(first);
    fLength = static_cast<int32>(text.size());
    fScript.clear();
    fSnips.clear();
    size_t position = 0;
    while (ProcessNextToken(text, position)) {
    }
    // Text can remain when an end marker has no start marker of its own: in "[[a]] b ]]" the block
    // ends at the first end marker, and the five characters after it become a snip.
    if (position < text.size())
        CreateNewSnip(static_cast<int32>(position), static_cast<int32>(text.size() - position));
    return kTrue;
}

// Handles one block: the text in front of it becomes a snip, its inside is appended to the script,
// and position moves behind its end marker. On false, position is unchanged, so Tokenize knows
// where the rest begins.
bool16 TBLUATextProcessor::ProcessNextToken(const std::u16string& text, size_t& position)
{
    const size_t a = text.find(fTokenKeyStart.Units(), position);
    if (a == std::u16string::npos) return kFalse;
    const size_t b = text.find(fTokenKeyEnd.Units(), a + 2);
    if (b == std::u16string::npos) return kFalse;
    CreateNewSnip(static_cast<int32>(position), static_cast<int32>(a - position));
    std::u16string& script = fScript.Units();
    for (size_t i = a + 2; i < b; ++i) {
        const char16_t c = text[i];
        if (c == kLuaTextTableContinuation) continue;
        if (c == kLuaTextObjectReplacement) {
            // The offset counts from the start of the marked part, which is also where the scratch
            // copy made in Execute starts, so it remains valid after the text is deleted from the
            // story.
            script += PMString("CONTENT.new(" + std::to_string(i) + ",1)").Units();
        } else if (c == kLuaTextTableAnchor) {
            // An anchor and the continuations behind it become one object: an anchor at 4 with two
            // continuations gives CONTENT.new(4,3). The index is left on 6, and the loop's own
            // step goes on to 7.
            size_t n = 1;
            while (i + n < b && text[i + n] == kLuaTextTableContinuation) ++n;
            script += PMString("CONTENT.new(" + std::to_string(i) + "," + std::to_string(n) + ")").Units();
            i += n - 1;
        } else {
            script += c;
        }
    }
    position = b + 2;
    return kTrue;
}

void TBLUATextProcessor::CreateNewSnip(int32 start, int32 length)
{
    // Two blocks that touch, or a block at the very start, have no text between them and get no
    // snip.
    if (length < 1) return;
    fSnips.push_back({start, length});
    // The size is taken after the push, so the numbers in the script start at 1, while InsertSnip
    // takes an index that starts at 0.
    fScript.Units() += PMString("snip(" + std::to_string(fSnips.size()) + ")").Units();
}

void TBLUATextProcessor::DeconstructWrapper()
{
    if (fWrapper) PrepareGroupOrRecordList(fWrapper, 0);
}

void TBLUATextProcessor::PrepareGroupOrRecordList(ITBProductGroupWrapper* wrapper, int32 level)
{
    const int32 kind = wrapper->GetType();
    // The children of a type 2 wrapper are all taken as records, whatever their type, and the walk
    // goes no deeper there.
    if (kind == 2) {
        for (ITBProductGroupWrapper* child : *wrapper) {
            fRecords.push_back(child);
            if (!fSelected) SetSelectedWrapper(child);
        }
        return;
    }
    // A root that is itself of type 0 or 3 becomes the selection but is not added to fRecords;
    // otherwise the first record found is selected.
    if (level == 0 && (kind == 0 || kind == 3)) SetSelectedWrapper(wrapper);
    for (ITBProductGroupWrapper* child : *wrapper) {
        const int32 childKind = child->GetType();
        if (childKind == 0 || childKind == 3) {
            fRecords.push_back(child);
            if (!fSelected) SetSelectedWrapper(child);
        }
        PrepareGroupOrRecordList(child, level + 1);
    }
}

int32 TBLUATextProcessor::ProcessText(int32& delta, PMString& error)
{
    delta = 0;
    fProcessed = 0;
    // A range without a marked part is a success with delta 0 and fProcessed 0; the story is not
    // touched.
    if (!Tokenize()) return 0;
    fProcessed = 1;
    // Kept because Execute sets fLength to 0 and the insertions build it up again. A marked part
    // of 12 characters replaced by 30 gives a delta of 18.
    const int32 tokenized = fLength;
    DeconstructWrapper();
    // The run is one step: a failing script takes back the removal and what it inserted.
    IAbortableCmdSeq* sequence = CmdUtils::BeginAbortableCmdSeq();
    const int32 result = Execute(error);
    if (result != 0) {
        CmdUtils::AbortCommandSequence(sequence);
        delta = 0;
        return result;
    }
    CmdUtils::EndCommandSequence(sequence);
    delta = fLength - tokenized;
    return 0;
}

int32 TBLUATextProcessor::Execute(PMString& error)
{
    try {
        if (!fModel) throw TBError(__FILE__, __LINE__);
        TBTemporaryTextModel scratch(fModel->GetUIDRef().GetDataBase());
        // The copy has to be made before the deletion: snips and CONTENT objects are positions in
        // it.
        scratch.CopyInto(fModel, fStart, fLength);
        Utils<ITBTextUtils> text;
        if (!text) throw TBError(__FILE__, __LINE__);
        PMString deleteError;
        if (!text->DeleteText(fModel, fStart, fLength, &deleteError)) throw TBError(1, deleteError, kTrue);
        // Points to a local object, as fCommandProcessor does further down, so each way out of
        // this function has to clear both before that object is gone.
        fScratch = &scratch;
        fOffset = 0;
        fLength = 0;
        TBLUACommandProcessor processor(TBLUACommandProcessor::kAllCommands);
        processor.SetLibraryProfile(TBLUACommandProcessor::kTextBlockLibraries);
        processor.SetConfined(kTrue);
        processor.SetTextProcessor(this);
        fCommandProcessor = &processor;
        K2Vector<TBLUACommandProcessor::Variable> variables;
        TBLUACommandProcessor::Variable context;
        context.fName = PMString("tpcontext", PMString::kDontTranslateDuringCall);
        context.fType = TBLUACommandProcessor::kVariablePointer;
        context.fPointer = this;
        variables.push_back(context);
        if (fWrapper) processor.SetProject(fWrapper->GetRootProject());
        // The script starts with the record of the wrapper that DeconstructWrapper selected;
        // without one no record is set.
        if (fSelected) processor.SetRecord(fSelected->GetRecordForFieldByIndex(0));
        PMString output;
        const int16 ran = processor.RunCommand(PMString(fScript.Units()), variables, &output);
        fScratch = nullptr;
        fCommandProcessor = nullptr;
        // What the script returns is not used: its output is what it inserted.
        if (!ran) throw TBError(1, output, kTrue);
        return 0;
    } catch (const TBError& failure) {
        fScratch = nullptr;
        fCommandProcessor = nullptr;
        error = failure.GetErrorText();
        // A code of 0 would read as success in ProcessText and keep the half-finished run, so it
        // is replaced by 1.
        return failure.GetErrorCode() ? failure.GetErrorCode() : 1;
    } catch (...) {
        fScratch = nullptr;
        fCommandProcessor = nullptr;
        // For other exceptions there is no text to pass on: `error` stays as the caller gave it.
        return 1;
    }
}

// Appends "tpcontext" to the caller's own list of variables. A failed script is reported by an
// exception as well as in `error`, so a return value is only seen on success, and it is 0.
int32 TBLUATextProcessor::ProcessLUA(const PMString& script, PMString& error,
                                     K2Vector<TBLUACommandProcessor::Variable>& variables)
{
    // The user's own script (a relink adoption): every library.
    TBLUACommandProcessor lua(TBLUACommandProcessor::kAllCommands);
    lua.SetTextProcessor(this);
    TBLUACommandProcessor::Variable context;
    context.fName = PMString("tpcontext", PMString::kDontTranslateDuringCall);
    context.fType = TBLUACommandProcessor::kVariablePointer;
    context.fPointer = this;
    variables.push_back(context);
    if (fWrapper) {
        lua.SetProject(fWrapper->GetRootProject());
        lua.SetRecord(fWrapper->GetRecordForFieldByIndex(0));
    }
    PMString result;
    if (!lua.RunCommand(script, variables, &result)) {
        error = result;
        throw TBError(1, result);
    }
    return 0;
}

// ---- Insertions

int32 TBLUATextProcessor::StorySpan() const
{
    // Taken before and after an insertion; the difference is what was really added, whatever the
    // inserted object consists of.
    return fModel ? fModel->GetStoryThreadSpan(GetInsertionIndex()) : 0;
}

// The insertion point and the length of the run move together; an insertion that skipped this
// would put the next one in front of it and make ProcessText's delta wrong.
void TBLUATextProcessor::Advance(int32 count)
{
    fOffset += count;
    fLength += count;
}

void TBLUATextProcessor::InsertText(const PMString& text, const PMString& characterStyle)
{
    if (!fModel || text.IsEmpty()) return;
    const int32 at = GetInsertionIndex();
    const int32 before = StorySpan();
    TBTextUtils::InsertText(fModel, text, at);
    const int32 growth = StorySpan() - before;
    if (!characterStyle.IsEmpty())
        if (Utils<ITBTextUtils> utils; utils)
            utils->ApplyCharacterStyle(fModel, WideString(characterStyle), at, text.CharCount());
    // Pushed before Advance, so that the entry holds the offset where the text begins. The keep
    // count of 1 ties the text to the next entry on the stack.
    Push(fOffset, 2, 1);
    Advance(growth);
}

void TBLUATextProcessor::InsertField(ITBProject* project, ITBRecord* record, ITBField* field)
{
    Utils<ITBTagUtils> tags;
    if (!fModel || !tags) return;
    const int32 at = GetInsertionIndex();
    const int32 before = StorySpan();
    // The range is empty, so the field is inserted and replaces nothing.
    tags->InsertField(fModel, RangeData(at, at), project, record, field, nullptr);
    Advance(StorySpan() - before);
}

void TBLUATextProcessor::InsertHyperlink(const PMString& text, const PMString& destination)
{
    if (!fModel || text.IsEmpty()) return;
    const int32 at = GetInsertionIndex();
    const int32 before = StorySpan();
    TBTextUtils::InsertText(fModel, text, at);
    int32 length = StorySpan() - before;
    // The text and the link are counted in two steps, because making the link can change the span
    // again. If there are no text utilities, the text stays in the story as plain text.
    Advance(length);
    if (length <= 0) return;
    Utils<ITBTextUtils> utils;
    if (!utils) return;
    const int32 beforeLink = StorySpan();
    utils->InsertHyperlink(fModel, at, length, destination);
    Advance(StorySpan() - beforeLink);
}

void TBLUATextProcessor::InsertBreakChar(int32 location)
{
    Utils<ITBTextUtils> utils;
    if (!fModel || !utils) return;
    utils->InsertBreakChar(fModel, GetInsertionIndex(), static_cast<Text::StartBreakLocation>(location), nullptr);
    Advance(1);
}

int32 TBLUATextProcessor::InsertSnip(int32 index)
{
    // Here 2 reports failure and 0 success, the reverse of InsertContentCopy, where 1 means that
    // something was copied.
    if (!fScratch || !fModel || index < 0 || index >= GetSnipCount()) return 2;
    int32 scratchLength = 0;
    InterfacePtr<ITextModel> scratch(fScratch->QueryTextModelAndLength(&scratchLength));
    if (!scratch) return 2;
    const Snip& snip = fSnips[static_cast<size_t>(index)];
    const int32 before = StorySpan();
    try {
        TBTemporaryTextModel::CopyText(scratch, snip.fStart, snip.fLength, fModel, GetInsertionIndex());
    } catch (const TBError&) {
        return 2;
    }
    const int32 at = GetInsertionIndex();
    const int32 pasted = StorySpan() - before;
    // The blocks in the rule field data of the snip's markers and frames run in this state.
    TBLUATextProcessorTagProcessor blocks(fWrapper, fCommandProcessor);
    TBTextUtils::ProcessTextModelRange(fModel, at, at + pasted, &blocks, 31);
    if (fSelected && !fCellText.IsEmpty()) {
        // After TABLE:select the snip's field specifiers are filled from the chosen row.
        TBPopulateFieldSpecProcessor populate(fSelected, fCellText, 1);
        // The span is measured again, because the blocks run just before may have changed the
        // length of the pasted text.
        TBTextUtils::ProcessTextModelRange(fModel, at, at + (StorySpan() - before), &populate, 7);
    }
    Push(fOffset, 1, 1);
    Advance(StorySpan() - before);
    return 0;
}

int32 TBLUATextProcessor::InsertTable(ITBHTMLTable* table)
{
    if (!fModel || !table) return 0;
    const int32 before = StorySpan();
    table->Insert(fModel, GetInsertionIndex(), nullptr, nullptr, nullptr);
    Advance(StorySpan() - before);
    return 0;
}

int32 TBLUATextProcessor::InsertContentCopy(ITextModel*, int32 start, int32 length)
{
    if (!fScratch || !fModel || length <= 0) return 0;
    int32 scratchLength = 0;
    InterfacePtr<ITextModel> scratch(fScratch->QueryTextModelAndLength(&scratchLength));
    if (!scratch) return 0;
    const int32 before = StorySpan();
    try {
        TBTemporaryTextModel::CopyText(scratch, start, length, fModel, GetInsertionIndex());
    } catch (const TBError&) {
        return 0;
    }
    Advance(StorySpan() - before);
    return 1;
}

// ---- Rules and the keep stack

void TBLUATextProcessor::Push(int32 offset, int32 kind, int32 keepCount)
{
    StackEntry entry;
    entry.fOffset = offset;
    entry.fKind = kind;
    entry.fKeepCount = keepCount;
    fStack.push_back(entry);
}

int32 TBLUATextProcessor::InsertFormattingRule(ITBProductGroupWrapper* wrapper, const WideString& ruleName,
                                               int32 keepCount, PMString& errorText)
{
    InterfacePtr<ITBRuleSetFacade> facade(fModel, IID_ITBRULESETFACADE);
    if (!fModel || !facade) return 1;
    const int32 offset = fOffset;
    const int32 at = GetInsertionIndex();
    const int32 before = StorySpan();
    IDataBase* db = fModel->GetUIDRef().GetDataBase();
    const UIDRef document(db, db ? db->GetRootUID() : kInvalidUID);
    const int32 result =
        facade->Lua_InsertFormattingRule(ruleName, wrapper, document, fModel, RangeData(at, at), errorText);
    // The entry is pushed and the growth counted even when the rule failed, so that the offsets
    // keep matching what is in the story.
    Push(offset, 3, keepCount);
    Advance(StorySpan() - before);
    return result;
}

int32 TBLUATextProcessor::InsertFormattingRuleSet(ITBProductGroupWrapper* wrapper, ITBProject* project,
                                                  const WideString& ruleSetName, PMString& errorText)
{
    Utils<ITBPaginationUtils> module;
    if (!fModel || !module) return 1;
    const int32 before = StorySpan();
    const int32 result =
        module->InsertFormattingRuleSet(fModel, GetInsertionIndex(), project, wrapper, PMString(ruleSetName), errorText);
    // Nothing is pushed for a rule set, so HandleKeep does not see it as a piece of its own.
    Advance(StorySpan() - before);
    return result;
}

// Marks the entries that must stay with the next one, then goes back from the last entry but one
// to where the unbroken chain begins. Keep counts 0, 1, 0 mark only the middle entry and give 1;
// counts 2, 0, 0 mark the first two and give 0. With fewer than two entries, or no mark on the
// last but one, the result is -1.
int32 TBLUATextProcessor::GetKeepStartStackIndex()
{
    int32 ahead = 0;
    for (StackEntry& entry : fStack) {
        ahead = std::max(ahead, entry.fKeepCount);
        entry.fKeepWithNext = ahead > 0;
        if (ahead > 0) --ahead;
    }
    int32 result = -1;
    for (int32 k = static_cast<int32>(fStack.size()) - 2; k >= 0; --k) {
        if (!fStack[static_cast<size_t>(k)].fKeepWithNext) break;
        result = k;
    }
    return result;
}

void TBLUATextProcessor::HandleKeep()
{
    const int32 k = GetKeepStartStackIndex();
    if (k < 0 || !fModel) return;
    const int32 from = fStack[static_cast<size_t>(k)].fOffset;
    InterfacePtr<ITextFrameColumn> first(TBTextUtils::QueryParcelContaining(fModel, fStart + from));
    InterfacePtr<ITextFrameColumn> last(TBTextUtils::QueryParcelContaining(fModel, fStart + fLength));
    // Nothing to do when the chain and the end of the run share a frame column, or when either
    // position lies in none.
    if (!first || !last || first.get() == last.get()) return;
    Utils<ITBTextUtils> utils;
    if (!utils) return;
    // A column break in front of the run moves it as it stands: fields, hyperlinks, tables,
    // anchored items and styles stay where they are in it, and the break joins the
    // paragraph the run begins with, which keeps its formatting.
    if (!utils->InsertBreakChar(fModel, fStart + from, Text::kInNextColumn, nullptr)) return;
    Advance(1);
    // The break stands in front of entry k, so that entry and the ones after it move by one
    // character: with k = 1, offsets 0, 10, 25 become 0, 11, 26.
    for (size_t i = static_cast<size_t>(k); i < fStack.size(); ++i) fStack[i].fOffset += 1;
}
