#pragma once
// Runs the Lua code written into a range of a story between the start marker ("[[", the
// setting "StartMarker" of scope "Tabrova") and the end marker ("]]", "EndMarker"): each
// block, markers included, is replaced by what its code returns, for the record of a
// product/group wrapper. The text comes with the data, so the code runs without the
// libraries that reach outside its state, loads text chunks only and is stopped at its
// limits of instructions and memory.

#include "TBLUACommandProcessor.h"

#include "base/BaseTypes.h"
#include "base/K2Vector.h"
#include "base/PMString.h"

class ITBHTMLTable;
class ITBProductGroupWrapper;
class ITextModel;

class TBLUATextProcessor {
public:
    // Holds a reference on the wrapper (nil accepted) and the story for its lifetime. `flags`
    // is kept for its owner.
    TBLUATextProcessor(ITBProductGroupWrapper* wrapper, ITextModel* model, int32 start, int32 length, int32 flags);
    ~TBLUATextProcessor();
    TBLUATextProcessor(const TBLUATextProcessor&) = delete;
    TBLUATextProcessor& operator=(const TBLUATextProcessor&) = delete;

    // Runs every block of the range in order. `delta` becomes the range's new length minus
    // its old one. 0 on success (also when the range holds no block); otherwise nonzero with
    // `error` saying why, and the story as it was before the call.
    int32 ProcessText(int32& delta, PMString& error);
    // Runs `script` once with `variables` as its globals, read back afterwards (text and
    // numbers): 0. A script that fails raises TBError (code 1) with the script's message.
    // The range's text processor and frame are not handed to scripts in this build.
    int32 ProcessLUA(const PMString& script, PMString& error, K2Vector<TBLUACommandProcessor::Variable>& variables);
    // Whether the last ProcessText found and ran Lua code.
    int16 GetProcessed() const { return fProcessed; }
    ITextModel* GetModel() const { return fModel; }

    // What scripts of a run place into the story: not built yet. Each throws TBError
    // "TBLUATextProcessor::<operation> is not available yet".
    int32 InsertTable(ITBHTMLTable* table);
    int32 InsertContentCopy(ITextModel* model, int32 start, int32 length);
    void SetCurrentWrapper(ITBProductGroupWrapper* wrapper);
    void SetCellIdentifier(const PMString& identifier);

private:
    int32 RunBlocks(int32& delta, PMString& error);

    ITBProductGroupWrapper* fWrapper = nullptr;
    ITextModel* fModel = nullptr;
    int32 fStart = 0;
    int32 fLength = 0;
    int32 fFlags = 0;
    int16 fProcessed = 0;
};
