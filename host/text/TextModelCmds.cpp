/*
 * Builds the commands that change a story's text and hands them to the caller not yet processed.
 * Most methods follow one path: refuse a null pointer they would have to dereference, let Create
 * make the command and aim it at this story, pass the arguments on through Set, and give up the
 * reference with forget(). The edit itself is left to whoever processes the command. A nullptr
 * result means that there is nothing to process.
 */
#include "text/ITextModelCmds.h"

#include "TextCommands.h"
#include "text/AttributeBossList.h"

#include "commands/CmdUtils.h"
#include "objectmodel/Boss.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"

namespace {

class TextModelCmds : public CPMUnknown<ITextModelCmds> {
public:
    explicit TextModelCmds(IPMUnknown* boss) : CPMUnknown<ITextModelCmds>(boss) {}

    // Positions and ranges go to the command as given: neither this method nor the others compare
    // them with the story's length.
    ICommand* InsertCmd(int32 position, const boost::shared_ptr<WideString>& text, const AttributeBossList* overrides,
                        bool16 killOverrides) override
    {
        // Only a missing string is refused, because it is dereferenced below. An empty one still
        // yields a command.
        if (!text) return nullptr;
        auto command = Create<InsertTextCmd>(kInsertTextCmdBoss);
        if (!command) return nullptr;
        command.second->Set(position, *text, killOverrides);
        // Passed on untested, so a caller's null arrives in SetOverrides as null.
        command.second->SetOverrides(overrides);
        // forget() moves the reference to the caller. Returning the bare pointer instead would let
        // the InterfacePtr release the command on the way out.
        return command.first.forget();
    }

    ICommand* DeleteCmd(int32 start, int32 length) override
    {
        auto command = Create<DeleteTextCmd>(kDeleteTextCmdBoss);
        if (command) command.second->Set(start, length);
        // No early return is needed: after a failure in Create the pointer is already empty and
        // forget() gives nullptr.
        return command.first.forget();
    }

    ICommand* ReplaceCmd(int32 start, int32 length, const boost::shared_ptr<WideString>& text,
                         const AttributeBossList* overrides, bool16 keepReplacedAttributes) override
    {
        if (!text) return nullptr;
        auto command = Create<ReplaceTextCmd>(kReplaceTextCmdBoss);
        if (!command) return nullptr;
        command.second->Set(start, length, *text, keepReplacedAttributes);
        command.second->SetOverrides(overrides);
        return command.first.forget();
    }

    // Takes the whole list of replacements into a single command, so they are processed together
    // rather than one by one.
    ICommand* ReplaceCmd(const boost::shared_ptr<ReplacementList>& list, const AttributeBossList* overrides,
                         bool16 keepReplacedAttributes, bool16 notify) override
    {
        if (!list) return nullptr;
        auto command = Create<MultiReplaceTextCmd>(kMultiReplaceTextCmdBoss);
        if (!command) return nullptr;
        command.second->Set(*list, keepReplacedAttributes, notify);
        command.second->SetOverrides(overrides);
        return command.first.forget();
    }

    ICommand* ApplyCmd(int32 start, int32 length, const boost::shared_ptr<AttributeBossList>& list,
                       ClassID strand) override
    {
        if (!list) return nullptr;
        auto command = Create<ApplyTextAttrCmd>(kApplyTextAttrCmdBoss);
        if (command) command.second->Set(start, length, *list, strand);
        return command.first.forget();
    }

    ICommand* ApplyStyleCmd(int32 start, int32 length, UID style, ClassID strand, bool16 clearConflicting,
                            bool16 clearAll, bool16 notify) override
    {
        // The leading :: is needed: inside this class the plain name means the method, not the
        // command class.
        auto command = Create<::ApplyStyleCmd>(kApplyStyleCmdBoss);
        if (command) command.second->Set(start, length, style, strand, clearConflicting, clearAll, notify);
        return command.first.forget();
    }

    ICommand* ClearOverridesCmd(int32 start, int32 length, const boost::shared_ptr<AttributeBossList>& classes) override
    {
        auto command = Create<::ClearOverridesCmd>(kClearOverridesCmdBoss);
        // Unlike the lists of the other methods, a null one is not refused here but reaches the
        // command as null.
        if (command) command.second->Set(start, length, classes.get());
        return command.first.forget();
    }

    ICommand* ClearAttributeCmd(int32 start, int32 length, ClassID cls, ClassID strand) override
    {
        // The list names the class by an attribute of it: the text hooks see what goes.
        InterfacePtr<IPMUnknown> attribute(CreateObject(cls, IID_IBOSS));
        // A class for which no attribute can be created ends here without a command.
        if (!attribute) return nullptr;
        AttributeBossList classes;
        classes.ShareAttribute(attribute.get());
        auto command = Create<::ClearOverridesCmd>(kClearOverridesCmdBoss);
        // The list is a local and dies when this method returns, so Set must take what it needs
        // during the call.
        if (command) command.second->Set(start, length, &classes, strand);
        return command.first.forget();
    }

    ICommand* PasteCmd(int32 position, const boost::shared_ptr<const TextScrap>& scrap) override
    {
        if (!scrap) return nullptr;
        auto command = Create<PasteTextCmd>(kPasteTextCmdBoss);
        // Hands over the shared_ptr itself, so the command can share ownership of the scrap
        // instead of copying its contents.
        if (command) command.second->Set(position, scrap);
        return command.first.forget();
    }

private:
    // Two views of one object: `first` owns the reference, `second` is only borrowed from it and
    // is good as long as somebody holds the command. The truth test looks at `second`, so it also
    // covers a command of an unexpected type.
    template <class Cmd>
    struct Made {
        InterfacePtr<ICommand> first;
        Cmd* second = nullptr;
        explicit operator bool() const { return second != nullptr; }
    };

    // The command aimed at this story, and its implementation for setting it up.
    template <class Cmd>
    Made<Cmd> Create(ClassID cls) const
    {
        Made<Cmd> made;
        made.first.reset(CmdUtils::CreateCommand(cls));
        // The cast of a null pointer is null, so the one test below catches both a command that
        // was not made and one whose implementation is not Cmd.
        made.second = dynamic_cast<Cmd*>(made.first.get());
        if (!made.second) {
            // Without this the callers' forget() would hand out a command that was never set up.
            made.first.reset();
            return made;
        }
        // The item list holds one entry, the story this object belongs to.
        made.first->SetItemList(UIDList(::GetUIDRef(this)));
        return made;
    }
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(TextModelCmds, kTextModelCmdsImpl)
