/*
 * Offers adding, reading and removing keyed byte entries on an item. Reads go straight to the
 * item's entry data, while changes run as a command through Process. A change that would alter
 * nothing succeeds without a command.
 */
#include "layout/IBlackBoxCommands.h"

#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "layout/IBlackBoxData.h"
#include "layout/IBlackBoxEntryCmdData.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

#include <algorithm>
#include <cstring>

namespace {

class BlackBoxCommands : public CPMUnknown<IBlackBoxCommands> {
public:
    explicit BlackBoxCommands(IPMUnknown* boss) : CPMUnknown<IBlackBoxCommands>(boss) {}

    ErrorCode AddEntry(const UIDRef& item, uint32 key, const std::vector<uint8>& bytes) const override
    {
        InterfacePtr<IBlackBoxData> entries(item, IID_IBLACKBOXDATA);
        if (!entries) return kFailure;
        // HasEntry is needed as well, because GetEntry gives empty bytes for a missing key: adding
        // an empty entry under a new key is still a change.
        if (entries->HasEntry(key) && entries->GetEntry(key) == bytes) return kSuccess;
        return Process(item, [&](IBlackBoxEntryCmdData* data) { data->SetAdd(key, bytes); });
    }

    int32 ReadData(const UIDRef& item, uint32 key, void* buffer, int32 size) const override
    {
        InterfacePtr<IBlackBoxData> entries(item, IID_IBLACKBOXDATA);
        if (!entries || !buffer || size <= 0) return 0;
        const std::vector<uint8> bytes = entries->GetEntry(key);
        // Copies what fits and returns that count: a 10-byte entry read into 4 bytes gives its
        // first 4 and returns 4.
        const int32 count = std::min(size, static_cast<int32>(bytes.size()));
        if (count > 0) std::memcpy(buffer, bytes.data(), static_cast<size_t>(count));
        return count;
    }

    ErrorCode RemoveEntry(const UIDRef& item, uint32 key) const override
    {
        InterfacePtr<IBlackBoxData> entries(item, IID_IBLACKBOXDATA);
        if (!entries) return kFailure;
        if (!entries->HasEntry(key)) return kSuccess;
        return Process(item, [&](IBlackBoxEntryCmdData* data) { data->SetRemove(key); });
    }

private:
    template <typename Fill>
    static ErrorCode Process(const UIDRef& item, Fill fill)
    {
        // An error already pending is returned before a command is made, and stays set for whoever
        // raised it.
        if (const ErrorCode pending = ErrorUtils::PMGetGlobalErrorCode(); pending != kSuccess) return pending;
        InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kBlackBoxEntryCmdBoss));
        InterfacePtr<IBlackBoxEntryCmdData> data(command, IID_IBLACKBOXENTRYCMDDATA);
        if (!command || !data) return kFailure;
        fill(data.get());
        command->SetItemList(UIDList(item));
        const ErrorCode result = CmdUtils::ProcessCommand(command);
        // The failure goes back as the result alone. No error was pending at the start, so the one
        // cleared here arose during this command.
        if (result != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return result;
    }
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(BlackBoxCommands, kBlackBoxCommandsImpl)
