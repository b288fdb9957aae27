#pragma once
// A hook that runs before a story's text command changes anything. Every registered
// pre-process (providers of kTextCommandPreProcessService, in registration order) is asked
// before the command runs; ranges come by reference, so a hook may move or shrink the range
// the command will work on. An answer other than kSuccess fails the command, which then
// changes nothing. Undo and redo run no hooks: they replay what the command did.
// Plug-ins derive from CTextCommandPreProcess, which answers what the host does by default.

#include "base/K2Vector.h"
#include "base/WideString.h"
#include "objectmodel/IPMUnknown.h"
#include "text/TextCommandHookIDs.h"
#include "text/TextTypes.h"

class AttributeBossList;
class ILanguage;
class ITextModel;
struct TextScrap;

class ITextCommandPreProcess : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITEXTCOMMANDPREPROCESS;

    virtual ErrorCode InsertPreProcess(ITextModel* model, int32& position, const WideString* text) = 0;
    virtual ErrorCode DeletePreProcess(ITextModel* model, int32& start, int32& length) = 0;
    // Also once per entry of a multiple replacement.
    virtual ErrorCode ReplacePreProcess(ITextModel* model, int32& start, int32& length, const WideString* text,
                                        const ILanguage* language) = 0;
    virtual ErrorCode PastePreProcess(ITextModel* model, int32& position, const TextScrap* scrap) = 0;
    // `overrides`: the classes the command removes (null: every formatting class). Answers a
    // list the command uses instead, which the caller takes over, or null to keep `overrides`.
    virtual AttributeBossList* ClearOverridesPreProcess(ITextModel* model, int32& start, int32& length,
                                                        const AttributeBossList* overrides, ClassID& strand) = 0;
    // A part of the story is about to be taken out of it (copied into a scrap): the hook may
    // shrink [start, start + length). `ranges` lists the whole ranges asked for.
    virtual ErrorCode GetSubRangePreProcess(ITextModel* model, int32& start, int32& length,
                                            const K2Vector<Text::StoryRange>& ranges, int32 flags) = 0;
};
