// Path comparison and named swatches of the graphics services.

#include "TBGraphicUtils.h"

#include "ITBCommands.h"

#include "base/PMString.h"
#include "base/UnicodeNormalization.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "layout/ISwatchList.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"

#include <cstdio>
#include <optional>
#include <string>

namespace {

std::optional<ISwatch::Color> ParseColor(const PMString& name)
{
    const std::string text = name.GetUTF8String();
    ISwatch::Color color;
    char extra = 0;
    unsigned r = 0, g = 0, b = 0;
    if (text.size() == 7 && std::sscanf(text.c_str(), "#%2x%2x%2x%c", &r, &g, &b, &extra) == 3) {
        color.fModel = ISwatch::kRGB;
        color.fValues[0] = r;
        color.fValues[1] = g;
        color.fValues[2] = b;
        return color;
    }
    PMString lower(name);
    lower.ToLower();
    int c = 0, m = 0, y = 0, k = 0;
    if (std::sscanf(lower.GetUTF8String().c_str(), "c%dm%dy%dk%d%c", &c, &m, &y, &k, &extra) == 4) {
        for (const int value : {c, m, y, k})
            if (value < 0 || value > 100) return std::nullopt;
        color.fModel = ISwatch::kCMYK;
        color.fValues[0] = c;
        color.fValues[1] = m;
        color.fValues[2] = y;
        color.fValues[3] = k;
        return color;
    }
    return std::nullopt;
}

}  // namespace

bool16 TBGraphicUtils::ArePathsEqual(const PMString& a, const PMString& b)
{
    const PMString left(UnicodeNormalization::ToNFC(a.Units()));
    const PMString right(UnicodeNormalization::ToNFC(b.Units()));
    return left.Compare(kFalse, right) == 0 ? kTrue : kFalse;
}

UID TBGraphicUtils::AquireNamedSwatch(IDataBase* db, const PMString& name)
{
    InterfacePtr<ISwatchList> swatches(SwatchUtils::QuerySwatchList(db));
    if (!swatches || name.IsEmpty()) return kInvalidUID;
    if (const UID found = swatches->FindSwatch(name); found.IsValid()) return found;
    const std::optional<ISwatch::Color> color = ParseColor(name);
    if (!color) return kInvalidUID;
    InterfacePtr<ICommand> make(SwatchUtils::CreateNewSwatchCmd(db, name, *color));
    if (!make) return kInvalidUID;
    Utils<ITBCommands> commands;
    const ErrorCode result = commands ? commands->ProcessCommand(make) : CmdUtils::ProcessCommand(make);
    if (result != kSuccess) {
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return kInvalidUID;
    }
    return make->GetItemListReference().GetRef(0).GetUID();
}
