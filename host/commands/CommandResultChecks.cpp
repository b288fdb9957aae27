#include "commands/CommandResultChecks.h"

#include <algorithm>

namespace {

std::vector<CommandResultChecks::Check>& Checks()
{
    static std::vector<CommandResultChecks::Check> checks;
    return checks;
}

}  // namespace

namespace CommandResultChecks {

void Add(Check check)
{
    auto& checks = Checks();
    if (check && std::find(checks.begin(), checks.end(), check) == checks.end()) checks.push_back(check);
}

ErrorCode Run(const std::vector<UIDRef>& changed)
{
    if (changed.empty()) return kSuccess;
    for (Check check : Checks()) {
        const ErrorCode result = check(changed);
        if (result != kSuccess) return result;
    }
    return kSuccess;
}

}  // namespace CommandResultChecks
