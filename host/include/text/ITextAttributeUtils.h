#pragma once
// Text attributes and the commands that apply them, as a utility on the utility boss.

#include "objectmodel/IPMUnknown.h"
#include "text/TextIDs.h"

class AttributeBossList;
class ICommand;
class ITextModel;

class ITextAttributeUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITEXTATTRIBUTEUTILS;

    // A new attribute of class `cls` answering `iid` (one reference), or null.
    virtual IPMUnknown* CreateTextAttribute(ClassID cls, PMIID iid) const = 0;
    // The story's apply command for `list` over [start, start + length) of `strand`
    // (one reference), or null.
    virtual ICommand* QueryApplyAttributesCmd(ITextModel* story, int32 start, int32 length,
                                              const AttributeBossList& list, ClassID strand) const = 0;
    // The same for one attribute, in the strand its IAttrReport names (paragraph
    // attributes the paragraph strand, the others the character strand).
    virtual ICommand* QueryApplyAttributeCmd(ITextModel* story, int32 start, int32 length,
                                             const IPMUnknown* attribute) const = 0;
    // The story's clear-overrides command (ITextModelCmds::ClearOverridesCmd).
    virtual ICommand* QueryClearOverridesCmd(ITextModel* story, int32 start, int32 length,
                                             const AttributeBossList* classes = nullptr) const = 0;
    // The story's command that removes the attribute of class `cls` from [start, start +
    // length) of `strand` (ITextModelCmds::ClearAttributeCmd; one reference), or null.
    virtual ICommand* QueryClearAttributeCmd(ITextModel* story, int32 start, int32 length, ClassID cls,
                                             ClassID strand) const = 0;
};
