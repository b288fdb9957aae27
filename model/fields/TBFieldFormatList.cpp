/*
 * Two parallel vectors hold the catalogue: the formats, and for each a flag that tells
 * user-defined from built-in. The constructor puts the built-ins in first, so entries added by
 * Append or by a read come after them, and the searches, which return the first hit, prefer
 * built-ins. The defaults per category sit in a vector of their own that the searches do not see.
 * A new example mask travels through a command, which calls back into Append. References to
 * entries point into the vectors, so they must not be kept across a change to the list.
 */
#include "TBFieldFormatList.h"

#include "TBStringUtils.h"

#include "base/IPMStream.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/Boss.h"
#include "objectmodel/IStringData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"
#include "session/IWorkspace.h"

namespace {

constexpr int16 kFormatListStreamVersion = 1;

const char kDollarMask[] = "$###,###.##;-$###,###.##";
const char kYenMask[] = "X###,###.##;-X###,###.##";
const char kDollarName[] = "0x53500kTBDollarNumberFormatStringKey";

using Category = TBNumericOptions::eFormatCategory;

// A mask is a pattern, not a string key, so it is marked to stay out of translation.
PMString Mask(const char* mask)
{
    return PMString(mask, PMString::kDontTranslateDuringCall);
}

// A mask kept in the string table: its text for this language.
PMString TranslatedMask(const char* key)
{
    PMString mask(key);
    mask.Translate();
    mask.SetTranslatable(kFalse);
    return mask;
}

// The dollar mask with a currency sign in place of each `placeholder`.
PMString CurrencyMask(const char* mask, const char* placeholder, const char* sign)
{
    // The mask has a positive and a negative half, so "$###,###.##;-$###,###.##" needs the sign
    // replaced twice.
    PMString text = Mask(mask);
    TBStringUtils::Replace(text, placeholder, sign);
    return text;
}

// The whole-number format handed out when a category has no n-th entry.
const TBNumericOptions& WholeNumberFallback()
{
    // Static because callers receive a reference; a local would be gone on return.
    static const TBNumericOptions wholeNumber;
    return wholeNumber;
}

}  // namespace

REGISTER_PERSISTENT_IMPLEMENTATION(TBFieldFormatList, kTBFieldFormatListImpl)

TBFieldFormatList::TBFieldFormatList(IPMUnknown* boss) : CPMUnknown<ITBFieldFormatList>(boss)
{
    AddBuiltInFormats();
    // Currency goes first because GetDefaultForThisCategory falls back to the front entry for a
    // category without a default here, such as percentage.
    fCategoryDefaults.emplace_back(PMString(kDollarName), Mask(kDollarMask), TBNumericOptions::kFormatCategoryCurrency);
    fCategoryDefaults.emplace_back(PMString("0x53500kTBWholeNumberFormatStringKey"), Mask("#.;-#."),
                                   TBNumericOptions::kFormatCategoryNumber);
    // This mask does not start with "[", so despite its custom category the format is applied as a
    // plain mask.
    fCategoryDefaults.emplace_back(PMString("0x53500kTBCustomPanelTitleKey"), Mask(kDollarMask),
                                   TBNumericOptions::kFormatCategoryCustom);
}

// The order matters: the position within a category is the n of GetNthOneOfThisCategory. Number
// and percentage entries share their names, so a name identifies an entry only together with its
// category.
void TBFieldFormatList::AddBuiltInFormats()
{
    struct BuiltIn {
        const char* fName;
        PMString fMask;
        Category fCategory;
    };
    const Category currency = TBNumericOptions::kFormatCategoryCurrency;
    const Category number = TBNumericOptions::kFormatCategoryNumber;
    const Category percentage = TBNumericOptions::kFormatCategoryPercentage;
    const PMString yen = CurrencyMask(kYenMask, "X", "\u00A5");
    const BuiltIn formats[] = {
        {kDollarName, Mask(kDollarMask), currency},
        {"0x53500kTBPoundNumberFormatStringKey", CurrencyMask(kDollarMask, "$", "\u00A3"), currency},
        {"0x53500kTBEuroPrefixNumberFormatStringKey",
         TranslatedMask("0x53500kTBEuroPrefixNumericFormattingNoTranslateKey"), currency},
        {"0x53500kTBEuroSuffixNumberFormatStringKey",
         TranslatedMask("0x53500kTBEuroSuffixNumericFormattingNoTranslateKey"), currency},
        // The yuan entry carries the same prefix mask as the yen entry, whatever its key says.
        {"0x53500kTBYuanSuffixNumberFormatStringKey", yen, currency},
        {"0x53500kTBJaYenNumberFormatStringKey", yen, currency},
        {"0x53500kTBWholeNumberFormatStringKey", Mask("#.;-#."), number},
        {"0x53500kTBOneDPNumberFormatStringKey", Mask("#.#;-#.#"), number},
        {"0x53500kTBTwoDPNumberFormatStringKey", Mask("#.##;-#.##"), number},
        {"0x53500kTBThreeDPNumberFormatStringKey", Mask("#.###;-#.###"), number},
        {"0x53500kTBFourDPNumberFormatStringKey", Mask("#.####;-#.####"), number},
        {"0x53500kTBFiveDPNumberFormatStringKey", Mask("#.#####;-#.#####"), number},
        {"0x53500kTBSixDPNumberFormatStringKey", Mask("#.######;-#.######"), number},
        {"0x53500kTBWholeNumberFormatStringKey", Mask("#%;-#%"), percentage},
        {"0x53500kTBOneDPNumberFormatStringKey", Mask("#.#%;-#.#%"), percentage},
        {"0x53500kTBTwoDPNumberFormatStringKey", Mask("#.##%;-#.##%"), percentage},
        {"0x53500kTBThreeDPNumberFormatStringKey", Mask("#.###%;-#.###%"), percentage},
        {"0x53500kTBFourDPNumberFormatStringKey", Mask("#.####%;-#.####%"), percentage},
        {"0x53500kTBFiveDPNumberFormatStringKey", Mask("#.#####%;-#.#####%"), percentage},
        {"0x53500kTBSixDPNumberFormatStringKey", Mask("#.######%;-#.######%"), percentage},
    };
    for (const BuiltIn& format : formats)
        Append(TBNumericOptions(PMString(format.fName), format.fMask, format.fCategory), kFalse);
}

void TBFieldFormatList::Append(const TBNumericOptions& options, bool16 isUserDefined)
{
    // Built-ins are rebuilt by the constructor and not streamed, so only a user-defined entry
    // marks the list as changed, and it does so before the vectors change.
    if (isUserDefined) PreDirty();
    // Both vectors must grow together, since fUserDefined[i] describes fFormats[i] when entries
    // are purged or written.
    fFormats.push_back(options);
    fUserDefined.push_back(isUserDefined ? 1 : 0);
}

const TBNumericOptions& TBFieldFormatList::GetByIndex(int32 index) const
{
    // An index past the end makes at() throw std::out_of_range; a negative one turns into a huge
    // size_t and throws as well.
    return fFormats.at(static_cast<size_t>(index));
}

// Counts from zero within the category: n = 0 for percentage skips the thirteen currency and
// number built-ins and gives "#%;-#%". A negative n, or one past the last match, gives the
// whole-number fallback, which is not an entry of the list.
const TBNumericOptions& TBFieldFormatList::GetNthOneOfThisCategory(int32 n, const Category& category) const
{
    int32 seen = 0;
    for (const TBNumericOptions& format : fFormats) {
        if (format.GetCategory() != category) continue;
        if (seen++ == n) return format;
    }
    return WholeNumberFallback();
}

const TBNumericOptions& TBFieldFormatList::GetDefaultForThisCategory(const Category& category) const
{
    for (const TBNumericOptions& format : fCategoryDefaults)
        if (format.GetCategory() == category) return format;
    return fCategoryDefaults.front();
}

// Name, mask and category must all be equal. On kFalse `out` keeps what it held, as in the two
// searches below.
bool16 TBFieldFormatList::FindMatch(const TBNumericOptions& options, TBNumericOptions& out) const
{
    for (const TBNumericOptions& format : fFormats) {
        if (!(format == options)) continue;
        out = format;
        return kTrue;
    }
    return kFalse;
}

// Name and category are ignored, so a mask held twice gives the earlier entry: the yen mask yields
// the yuan entry, which stands before the yen one.
bool16 TBFieldFormatList::FindByMask(const TBNumericOptions& options, TBNumericOptions& out) const
{
    for (const TBNumericOptions& format : fFormats) {
        if (format.GetMask() != options.GetMask()) continue;
        out = format;
        return kTrue;
    }
    return kFalse;
}

bool16 TBFieldFormatList::FindMatch(const PMString& text, TBNumericOptions& out) const
{
    // Refused up front, so the result does not hang on whether an empty text counts as contained
    // in a mask.
    if (text.IsEmpty()) return kFalse;
    for (const TBNumericOptions& format : fFormats) {
        if (!format.GetMask().Contains(text)) continue;
        out = format;
        return kTrue;
    }
    return kFalse;
}

// The result is an n for GetNthOneOfThisCategory, not an index for GetByIndex: the two-decimal
// percentage built-in gives 2, though it stands at index 15. No match gives -1.
int32 TBFieldFormatList::FindIndexByNameAndCategory(const PMString& name, const Category& category) const
{
    int32 position = 0;
    for (const TBNumericOptions& format : fFormats) {
        if (format.GetCategory() != category) continue;
        if (format.GetName() == name) return position;
        ++position;
    }
    return -1;
}

void TBFieldFormatList::ApplyDefaults(TBNumericOptions& options) const
{
    options = GetDefaultForThisCategory(TBNumericOptions::kFormatCategoryCurrency);
}

void TBFieldFormatList::ProcessAddExampleCmd(const PMString& mask)
{
    // The list is not changed here: the mask goes into the command's string data, where
    // TBNewExampleFormatCmd::Do picks it up.
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kTBNewExampleFormatCmdBoss));
    InterfacePtr<IStringData> maskData(command, IID_ISTRINGDATA);
    if (!command || !maskData) return;
    maskData->Set(mask);
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IWorkspace> workspace(session ? session->QueryWorkspace() : nullptr);
    // Without a workspace the item list is left unset, yet the command is still processed, and Do
    // makes its own check for the format list.
    if (workspace) command->SetItemList(UIDList(::GetUIDRef(workspace)));
    CmdUtils::ProcessCommand(command);
}

int32 TBFieldFormatList::CountUserDefined() const
{
    int32 count = 0;
    for (int16 flag : fUserDefined)
        if (flag) ++count;
    return count;
}

void TBFieldFormatList::PurgeUserDefined()
{
    // Going backwards, an erase moves only entries already visited, so the lower indices still to
    // come stay valid. The unsigned counter is tested before it is decremented, so the loop ends
    // before a wrapped value is used.
    for (size_t i = fFormats.size(); i-- > 0;) {
        if (!fUserDefined[i]) continue;
        fFormats.erase(fFormats.begin() + static_cast<std::ptrdiff_t>(i));
        fUserDefined.erase(fUserDefined.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void TBFieldFormatList::ReadWrite(IPMStream* stream, ImplementationID)
{
    int16 version = kFormatListStreamVersion;
    stream->XferInt16(version);
    if (stream->IsReading()) {
        // Clearing first keeps a second read from doubling entries: with 20 built-ins, 3
        // user-defined held and 2 in the stream, 22 remain.
        PurgeUserDefined();
        int32 count = 0;
        stream->XferInt32(count);
        // A damaged stream ends the list instead of filling it with empty formats.
        for (int32 i = 0; i < count; ++i) {
            TBNumericOptions format;
            format.ReadWrite(stream);
            if (stream->GetStreamState() != IPMStream::kStreamStateGood) break;
            // Pushed directly, since Append would call PreDirty and mark the list as changed
            // merely for being read.
            fFormats.push_back(format);
            fUserDefined.push_back(1);
        }
    } else {
        // The reader learns from this count how many formats follow, so it must rest on the same
        // flags as the loop below.
        int32 count = CountUserDefined();
        stream->XferInt32(count);
        for (size_t i = 0; i < fFormats.size(); ++i)
            if (fUserDefined[i]) fFormats[i].ReadWrite(stream);
    }
    ConsistencyCheck();
}
