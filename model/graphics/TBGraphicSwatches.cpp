// Path comparison and named swatches of the graphics services.

#include "TBGraphicUtils.h"

#include "ITBCommands.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "base/PMString.h"
#include "base/UnicodeNormalization.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "layout/ISwatch.h"
#include "layout/ISwatchList.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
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

bool16 TBGraphicUtils::ArePathsEqual(const IDFile& a, const IDFile& b)
{
    std::error_code error;
    if (std::filesystem::equivalent(a.GetPath(), b.GetPath(), error)) return kTrue;
    return ArePathsEqual(FileUtils::SysFileToPMString(a), FileUtils::SysFileToPMString(b));
}

UIDRef TBGraphicUtils::CreateNewSwatch(const UIDRef& document, const PMString& name, const PMReal& red,
                                       const PMReal& green, const PMReal& blue)
{
    IDataBase* db = document.GetDataBase();
    UIDRef result(db, kInvalidUID);
    InterfacePtr<ISwatchList> swatches(SwatchUtils::QuerySwatchList(db));
    if (!swatches) return result;
    ISwatch::Color color;
    color.fModel = ISwatch::kRGB;
    const PMReal components[3] = {red, green, blue};
    for (int32 i = 0; i < 3; ++i) color.fValues[i] = std::round(components[i].GetValue() * 255.0);
    // A swatch of that colour serves: no second one is made and the name is not applied.
    for (int32 i = 0; i < swatches->GetSwatchCount(); ++i) {
        InterfacePtr<ISwatch> swatch(db, swatches->GetNthSwatchUID(i), IID_ISWATCH);
        if (swatch && swatch->GetColor() == color) return UIDRef(db, swatches->GetNthSwatchUID(i));
    }
    PMString named(name);
    if (named.IsEmpty()) {
        char text[48];
        std::snprintf(text, sizeof text, "R=%d G=%d B=%d", int(color.fValues[0]), int(color.fValues[1]),
                      int(color.fValues[2]));
        named = PMString(text, PMString::kDontTranslateDuringCall);
    }
    InterfacePtr<ICommand> make(SwatchUtils::CreateNewSwatchCmd(db, named, color));
    if (!make || CmdUtils::ProcessCommand(make) != kSuccess) {
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return result;
    }
    return make->GetItemListReference().GetRef(0);
}

UID TBGraphicUtils::GetSwatchUID(IDataBase* db, const PMString& name)
{
    InterfacePtr<ISwatchList> swatches(SwatchUtils::QuerySwatchList(db));
    return swatches ? swatches->FindSwatch(name) : kInvalidUID;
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
