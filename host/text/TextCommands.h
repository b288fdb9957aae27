#pragma once
// The commands of the story's command factory and the new-story command. Their
// parameters are set by the factory; the story is the command's item list. Undo and redo
// come from the journal: Do changes the model through PreDirty-ing operations only.

#include "text/AttributeBossList.h"

#include "base/WideString.h"
#include "commands/Command.h"

#include <algorithm>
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
};

class InsertTextCmd : public TextCommand {
public:
    explicit InsertTextCmd(IPMUnknown* boss) : TextCommand(boss) {}
    void Set(int32 position, const WideString& text)
    {
        fPosition = position;
        fText = text;
    }

protected:
    PMString CreateName() override;
    void Do() override;

private:
    int32 fPosition = 0;
    WideString fText;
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
    void Do() override;

private:
    int32 fStart = 0;
    int32 fLength = 0;
};

class ApplyTextAttrCmd : public TextCommand {
public:
    explicit ApplyTextAttrCmd(IPMUnknown* boss) : TextCommand(boss) {}
    // Keeps its own copy of `list`.
    void Set(int32 start, int32 length, const AttributeBossList& list, ClassID strand);

protected:
    PMString CreateName() override;
    void Do() override;

private:
    int32 fStart = 0;
    int32 fLength = 0;
    std::unique_ptr<AttributeBossList> fList;
    ClassID fStrand;
};

// Item list: any object of the document (its root is taken). After Do: the new story.
class NewStoryCmd : public Command {
public:
    explicit NewStoryCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    PMString CreateName() override;
    void Do() override;
};
