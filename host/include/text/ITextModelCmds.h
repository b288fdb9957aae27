#pragma once
// The story's command factory. Each answer is a command with one reference for the
// caller, to be processed with CmdUtils::ProcessCommand; null when the arguments cannot
// make a command. Positions are checked when the command runs: a range outside the
// story, one reaching across threads, or one that would remove a thread's terminator
// (the final paragraph mark of the primary thread) fails the command.
//
// New text takes the attributes of the character before it (at 0: of the first character)
// in the character strand, and those of the paragraph it lands in in the paragraph strand.

#include "base/K2Vector.h"
#include "base/UID.h"
#include "base/WideString.h"
#include "objectmodel/IPMUnknown.h"
#include "text/ITextModel.h"
#include "text/TextIDs.h"

#include <boost/shared_ptr.hpp>

class AttributeBossList;
class ICommand;
struct TextScrap;

class ITextModelCmds : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITEXTMODELCMDS;

    using ReplacementList = K2Vector<ITextModel::SingleReplacementInfo, K2Allocator<ITextModel::SingleReplacementInfo>>;

    // Inserts `text` at `position` (0 to TotalLength - 1). `overrides` (copied), when given,
    // are then applied to the new text; with `killOverrides` the new text first drops the
    // local overrides it would take from its neighbour (its style stays).
    virtual ICommand* InsertCmd(int32 position, const boost::shared_ptr<WideString>& text,
                                const AttributeBossList* overrides = nullptr, bool16 killOverrides = kFalse) = 0;
    // Deletes [start, start + length).
    virtual ICommand* DeleteCmd(int32 start, int32 length) = 0;
    // Replaces [start, start + length) by `text`. With `keepReplacedAttributes` the new text
    // takes the character attributes of the first replaced character (of the character
    // before when nothing is replaced); otherwise it is inserted like InsertCmd's text.
    // `overrides` (copied), when given, are then applied to the new text.
    virtual ICommand* ReplaceCmd(int32 start, int32 length, const boost::shared_ptr<WideString>& text,
                                 const AttributeBossList* overrides = nullptr,
                                 bool16 keepReplacedAttributes = kTrue) = 0;
    // Every entry of `list` at once: positions and lengths name the text as it is before
    // the command, entries may come in any order but may not overlap (two insertions at
    // one position are applied in list order). An entry without text deletes. Fails, and
    // changes nothing, when any entry is out of range. With `notify` false, observers of
    // the story do not hear of the change.
    virtual ICommand* ReplaceCmd(const boost::shared_ptr<ReplacementList>& list,
                                 const AttributeBossList* overrides = nullptr, bool16 keepReplacedAttributes = kTrue,
                                 bool16 notify = kTrue) = 0;
    // Applies the attributes of `list` to [start, start + length) of strand `strand`
    // (kCharAttrStrandBoss, or kParaAttrStrandBoss: every paragraph the range touches, a
    // length of 0 meaning the paragraph holding `start`): each replaces the local
    // override of its class.
    virtual ICommand* ApplyCmd(int32 start, int32 length, const boost::shared_ptr<AttributeBossList>& list,
                               ClassID strand) = 0;
    // Applies style `style` (a style of the story's document, of the kind `strand` holds:
    // kParaAttrStrandBoss for paragraph styles, whole paragraphs as ApplyCmd; kCharAttrStrandBoss
    // for character styles). The root style removes the style reference.
    //   clearConflicting: local overrides of the classes the style shows (its resolved
    //     attributes) are removed over the range, so the style's values show.
    //   clearAll: every local override of the range is removed (styles stay).
    //   notify: observers of the story hear of the change.
    virtual ICommand* ApplyStyleCmd(int32 start, int32 length, UID style, ClassID strand,
                                    bool16 clearConflicting = kTrue, bool16 clearAll = kFalse,
                                    bool16 notify = kTrue) = 0;
    // Removes local overrides from [start, start + length) in the character strand and
    // from the paragraphs the range touches in the paragraph strand: of the classes
    // `classes` holds, or all when it is null or empty. Style references and note anchors stay.
    virtual ICommand* ClearOverridesCmd(int32 start, int32 length,
                                        const boost::shared_ptr<AttributeBossList>& classes = {}) = 0;
    // Removes the attribute of class `cls` from [start, start + length) of one strand
    // (kCharAttrStrandBoss or kParaAttrStrandBoss), whatever its value; null when no
    // attribute of that class can be made.
    virtual ICommand* ClearAttributeCmd(int32 start, int32 length, ClassID cls, ClassID strand) = 0;
    // Inserts the scrap's text at `position` with the character overrides it was copied
    // with; each paragraph the scrap's text ends takes the paragraph overrides it had, and
    // each anchor character a copy of the page item anchored there (fails when one is gone).
    virtual ICommand* PasteCmd(int32 position, const boost::shared_ptr<const TextScrap>& scrap) = 0;
};
