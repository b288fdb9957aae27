#pragma once
// A hook that runs after a story's text command changed the text, inside the command's
// step: what it changes is undone with the command. Every registered post-process
// (providers of kTextCommandPostProcessService, in registration order) is told after the
// command; none runs when the command failed, nor on undo and redo. Plug-ins derive from
// CTextCommandPostProcess, which does what the host does by default (nothing).

#include "base/K2Vector.h"
#include "base/WideString.h"
#include "objectmodel/IPMUnknown.h"
#include "text/ITextModel.h"
#include "text/TextCommandHookIDs.h"

class AttributeBossList;
class ILanguage;
class PasteData;

class ITextCommandPostProcess : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITEXTCOMMANDPOSTPROCESS;
    using ReplacementList = K2Vector<ITextModel::SingleReplacementInfo, K2Allocator<ITextModel::SingleReplacementInfo>>;

    // [position, position + length): the inserted text.
    virtual void InsertPostProcess(ITextModel* model, int32 position, int32 length) = 0;
    // `position`: where the deleted text was.
    virtual void DeletePostProcess(ITextModel* model, int32 position, int32 length) = 0;
    // [start, start + length): the new text.
    virtual void ReplacePostProcess(ITextModel* model, int32 start, int32 length, const WideString* text,
                                    const ILanguage* language) = 0;
    // A multiple replacement: the list as the command was given it (positions of the text before).
    virtual void ReplacePostProcess(ITextModel* model, const ReplacementList& replacements) = 0;
    // `data` tells the length of each pasted piece; `index` the piece at `position`.
    virtual void PastePostProcess(ITextModel* model, int32 position, const PasteData* data, int32 index) = 0;
    virtual void ClearOverridesPostProcess(ITextModel* model, int32 start, int32 length) = 0;
};
