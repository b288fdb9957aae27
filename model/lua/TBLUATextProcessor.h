#pragma once
// Runs the Lua code written into a range of a story between the start marker ("[[", the
// setting "StartMarker" of scope "Tabrova") and the end marker ("]]", "EndMarker"). The part
// from the first start marker to the last end marker becomes one script: each stretch of
// literal text between blocks is a snip, called as `snip(N)`, and each table or anchored item
// inside the code a `CONTENT.new(i,n)`. The part is copied into a scratch story and removed;
// the script rebuilds it through the insertions below (snips, TEXT, tables), which the Lua
// objects find through the global "tpcontext". The text comes with the data, so the code runs
// with the text content libraries, and a failing script takes the whole run back.

#include "TBLUACommandProcessor.h"

#include "base/BaseTypes.h"
#include "base/K2Vector.h"
#include "base/PMString.h"
#include "base/WideString.h"

#include <vector>

class ITBField;
class ITBHTMLTable;
class ITBProductGroupWrapper;
class ITBProject;
class ITBRecord;
class ITextModel;
class TBTemporaryTextModel;

class TBLUATextProcessor {
public:
    struct Snip {
        int32 fStart = 0;
        int32 fLength = 0;
    };

    // Holds a reference on the wrapper (nil accepted) and the story for its lifetime. `flags`
    // is kept for its owner.
    TBLUATextProcessor(ITBProductGroupWrapper* wrapper, ITextModel* model, int32 start, int32 length, int32 flags);
    ~TBLUATextProcessor();
    TBLUATextProcessor(const TBLUATextProcessor&) = delete;
    TBLUATextProcessor& operator=(const TBLUATextProcessor&) = delete;

    // Tokenizes and runs the range. `delta` becomes the range's new length minus its old one.
    // 0 on success (also when the range holds no block); otherwise nonzero with `error`
    // saying why, and the story as it was before the call.
    int32 ProcessText(int32& delta, PMString& error);
    // Runs `script` once with `variables` as its globals, "tpcontext" appended, read back
    // afterwards: 0. A script that fails raises TBError (code 1) with the script's message.
    int32 ProcessLUA(const PMString& script, PMString& error, K2Vector<TBLUACommandProcessor::Variable>& variables);
    // Whether the last ProcessText found and ran Lua code.
    int16 GetProcessed() const { return fProcessed; }
    int16 GetProcessedFlag() const { return fProcessed; }
    ITextModel* GetModel() const { return fModel; }
    ITextModel* GetTextModel() const { return fModel; }

    // The markers, read from the settings once per start of the host. Markers are two
    // characters long: a setting of another length is refused (logged) and the default kept.
    static WideString GetTokenKeyStart();
    static WideString GetTokenKeyEnd();
    // Forgets the markers read, as a new start of the host does.
    static void ResetTokensForRestart();

    // The script Tokenize built, and its snips (counted from the range start).
    const WideString& GetScript() const { return fScript; }
    const std::vector<Snip>& GetSnips() const { return fSnips; }
    int32 GetSnipCount() const { return static_cast<int32>(fSnips.size()); }
    // Builds the script of the range: false (nothing changed) when it holds no block.
    bool16 Tokenize();

    int32 GetInsertionIndex() const { return fStart + fOffset; }
    int32 GetLength() const { return fLength; }
    ITBProductGroupWrapper* GetWrapper() const { return fWrapper; }
    // The record that TEXT and SELECTION work on; may be nil.
    ITBProductGroupWrapper* GetSelectedWrapper() const { return fSelected; }
    ITBProductGroupWrapper* GetCurrentWrapper() const { return fSelected; }
    // Records of the wrapper tree, depth first (products and relational records).
    const std::vector<ITBProductGroupWrapper*>& GetRecordList() const { return fRecords; }
    void SetSelectedWrapper(ITBProductGroupWrapper* wrapper);
    void SetSelectedCellText(const PMString& text) { fCellText = text; }
    void SetCurrentWrapper(ITBProductGroupWrapper* wrapper) { SetSelectedWrapper(wrapper); }
    void SetCellIdentifier(const PMString& identifier) { SetSelectedCellText(identifier); }

    // Insertions at the insertion index; each moves the insertion point behind what it put in.
    void InsertText(const PMString& text, const PMString& characterStyle);
    void InsertField(ITBProject* project, ITBRecord* record, ITBField* field);
    void InsertHyperlink(const PMString& text, const PMString& destination);
    void InsertBreakChar(int32 location);
    // 0 pasted, 2 failed.
    int32 InsertSnip(int32 index);
    int32 InsertTable(ITBHTMLTable* table);
    // Copies a range of the scratch story (a CONTENT object's): 1 copied, 0 failed.
    int32 InsertContentCopy(ITextModel* model, int32 start, int32 length);
    // Inserts the named rule for the wrapper through the story's rule-set facade: 0, else the
    // failure code (1 without a facade) with `errorText`. Recorded for the keep whatever the result.
    int32 InsertFormattingRule(ITBProductGroupWrapper* wrapper, const WideString& ruleName, int32 keepCount,
                               PMString& errorText);
    // Inserts the named rule set for the project and the wrapper through the companion
    // pagination module: 0, else the module's failure code with `errorText`; 1, nothing
    // inserted, without the module. Not recorded for the keep.
    int32 InsertFormattingRuleSet(ITBProductGroupWrapper* wrapper, ITBProject* project, const WideString& ruleSetName,
                                  PMString& errorText);
    // After a rule: when the texts and snips inserted directly before it and the rule do not
    // end in the frame column they began in, the whole run, with everything inside it, moves
    // behind a column break.
    void HandleKeep();

private:
    struct StackEntry {
        int32 fOffset = 0;
        int32 fKind = 0;  // 1 snip, 2 text, 3 formatting rule
        int32 fKeepCount = 0;
        bool fKeepWithNext = false;
    };
    void Push(int32 offset, int32 kind, int32 keepCount);
    int32 GetKeepStartStackIndex();
    void TryForTokens();
    bool16 ProcessNextToken(const std::u16string& text, size_t& position);
    void CreateNewSnip(int32 start, int32 length);
    void DeconstructWrapper();
    void PrepareGroupOrRecordList(ITBProductGroupWrapper* wrapper, int32 level);
    int32 Execute(PMString& error);
    int32 StorySpan() const;
    void Advance(int32 count);

    ITBProductGroupWrapper* fWrapper = nullptr;
    ITextModel* fModel = nullptr;
    int32 fStart = 0;
    int32 fLength = 0;
    int32 fOffset = 0;
    int32 fFlags = 0;
    int16 fProcessed = 0;
    WideString fScript;
    std::vector<Snip> fSnips;
    TBTemporaryTextModel* fScratch = nullptr;
    std::vector<ITBProductGroupWrapper*> fRecords;
    ITBProductGroupWrapper* fSelected = nullptr;
    PMString fCellText;
    std::vector<StackEntry> fStack;
    // The command processor of the script that runs, while it runs.
    TBLUACommandProcessor* fCommandProcessor = nullptr;

    static WideString fTokenKeyStart;
    static WideString fTokenKeyEnd;
    static int16 fTriedForTokens;
};
