#include "text/ITextModelCmds.h"

#include "TextCommands.h"

#include "commands/CmdUtils.h"
#include "objectmodel/Boss.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

namespace {

class TextModelCmds : public CPMUnknown<ITextModelCmds> {
public:
    explicit TextModelCmds(IPMUnknown* boss) : CPMUnknown<ITextModelCmds>(boss) {}

    ICommand* InsertCmd(int32 position, const boost::shared_ptr<WideString>& text) override
    {
        if (!text) return nullptr;
        auto command = Create<InsertTextCmd>(kInsertTextCmdBoss);
        if (command) command.second->Set(position, *text);
        return command.first.forget();
    }

    ICommand* DeleteCmd(int32 start, int32 length) override
    {
        auto command = Create<DeleteTextCmd>(kDeleteTextCmdBoss);
        if (command) command.second->Set(start, length);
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

private:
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
        made.second = dynamic_cast<Cmd*>(made.first.get());
        if (!made.second) {
            made.first.reset();
            return made;
        }
        made.first->SetItemList(UIDList(::GetUIDRef(this)));
        return made;
    }
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(TextModelCmds, kTextModelCmdsImpl)
