#pragma once
// The commands of the story's command factory and the new-story command. Their
// parameters are set by the factory; the story is the command's item list. Undo and redo
// come from the journal: Do changes the model through PreDirty-ing operations only.

#include "text/AttributeBossList.h"
#include "text/ITextModelCmds.h"
#include "text/TextScrap.h"

#include "base/WideString.h"
#include "commands/Command.h"

#include <algorithm>
#include <boost/shared_ptr.hpp>

#include <memory>

class TextModel;

class TextCommand : public Command {
public:
    explicit TextCommand(IPMUnknown* boss) : Command(boss) {}

protected:
    // The story of the item list as our text model, or null.
    TextModel* GetStory() const;
    static void Fail();
    // Observers of the story hear of the change when the outermost command ends.
    void DoNotify() override;
    // The change, then the story's auto-sized frame follows the text it now has.
    void Do() final;
    virtual void DoText() = 0;
};

// Keeps its own copy of the list it is given (or none).
class OverridesHolder {
public:
    void SetOverrides(const AttributeBossList* overrides)
    {
        fOverrides.reset(overrides && overrides->CountBosses() > 0 ? overrides->Duplicate() : nullptr);
    }
    const AttributeBossList* GetOverrides() const { return fOverrides.get(); }

private:
    std::unique_ptr<AttributeBossList> fOverrides;
};

class InsertTextCmd : public TextCommand, public OverridesHolder {
public:
    explicit InsertTextCmd(IPMUnknown* boss) : TextCommand(boss) {}
    void Set(int32 position, const WideString& text, bool16 killOverrides)
    {
        fPosition = position;
        fText = text;
        fKillOverrides = killOverrides != kFalse;
    }

protected:
    PMString CreateName() override;
    void DoText() override;

private:
    int32 fPosition = 0;
    WideString fText;
    bool fKillOverrides = false;
};

class DeleteTextCmd : public TextCommand {
public:
    explicit DeleteTextCmd(IPMUnknown* boss) : TextCommand(boss) {}
    void Set(int32 start, int32 length)
    {
        fStart = start;
        fLength = length;
    }

protected:
    PMString CreateName() override;
    void DoText() override;

private:
    int32 fStart = 0;
    int32 fLength = 0;
};

class ReplaceTextCmd : public TextCommand, public OverridesHolder {
public:
    explicit ReplaceTextCmd(IPMUnknown* boss) : TextCommand(boss) {}
    void Set(int32 start, int32 length, const WideString& text, bool16 keepReplacedAttributes)
    {
        fStart = start;
        fLength = length;
        fText = text;
        fKeep = keepReplacedAttributes != kFalse;
    }

protected:
    PMString CreateName() override;
    void DoText() override;

private:
    int32 fStart = 0;
    int32 fLength = 0;
    WideString fText;
    bool fKeep = true;
};

class MultiReplaceTextCmd : public TextCommand, public OverridesHolder {
public:
    explicit MultiReplaceTextCmd(IPMUnknown* boss) : TextCommand(boss) {}
    void Set(const ITextModelCmds::ReplacementList& list, bool16 keepReplacedAttributes, bool16 notify)
    {
        fList = list;
        fKeep = keepReplacedAttributes != kFalse;
        fNotify = notify != kFalse;
    }

protected:
    PMString CreateName() override;
    void DoText() override;
    void DoNotify() override;

private:
    ITextModelCmds::ReplacementList fList;
    bool fKeep = true;
    bool fNotify = true;
};

class ApplyTextAttrCmd : public TextCommand {
public:
    explicit ApplyTextAttrCmd(IPMUnknown* boss) : TextCommand(boss) {}
    // Keeps its own copy of `list`.
    void Set(int32 start, int32 length, const AttributeBossList& list, ClassID strand);

protected:
    PMString CreateName() override;
    void DoText() override;

private:
    int32 fStart = 0;
    int32 fLength = 0;
    std::unique_ptr<AttributeBossList> fList;
    ClassID fStrand;
};

class ApplyStyleCmd : public TextCommand {
public:
    explicit ApplyStyleCmd(IPMUnknown* boss) : TextCommand(boss) {}
    void Set(int32 start, int32 length, UID style, ClassID strand, bool16 clearConflicting, bool16 clearAll,
             bool16 notify)
    {
        fStart = start;
        fLength = length;
        fStyle = style;
        fStrand = strand;
        fClearConflicting = clearConflicting != kFalse;
        fClearAll = clearAll != kFalse;
        fNotify = notify != kFalse;
    }

protected:
    PMString CreateName() override;
    void DoText() override;
    void DoNotify() override;

private:
    int32 fStart = 0;
    int32 fLength = 0;
    UID fStyle;
    ClassID fStrand;
    bool fClearConflicting = true;
    bool fClearAll = false;
    bool fNotify = true;
};

class ClearOverridesCmd : public TextCommand {
public:
    explicit ClearOverridesCmd(IPMUnknown* boss) : TextCommand(boss) {}
    // Keeps its own copy of `classes` (null: every class). `strand` kInvalidClass clears
    // both strands; a strand class only that one.
    void Set(int32 start, int32 length, const AttributeBossList* classes, ClassID strand = kInvalidClass)
    {
        fStart = start;
        fLength = length;
        fClasses.reset(classes && classes->CountBosses() > 0 ? new AttributeBossList(*classes) : nullptr);
        fStrand = strand;
    }

protected:
    PMString CreateName() override;
    void DoText() override;

private:
    int32 fStart = 0;
    int32 fLength = 0;
    std::unique_ptr<AttributeBossList> fClasses;
    ClassID fStrand = kInvalidClass;
};

class PasteTextCmd : public TextCommand {
public:
    explicit PasteTextCmd(IPMUnknown* boss) : TextCommand(boss) {}
    void Set(int32 position, const boost::shared_ptr<const TextScrap>& scrap)
    {
        fPosition = position;
        fScrap = scrap;
    }

protected:
    PMString CreateName() override;
    void DoText() override;

private:
    int32 fPosition = 0;
    boost::shared_ptr<const TextScrap> fScrap;
};

// Item list: any object of the document (its root is taken). After Do: the new story.
class NewStoryCmd : public Command {
public:
    explicit NewStoryCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    PMString CreateName() override;
    void Do() override;
};
