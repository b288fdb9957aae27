/*
 * Collects what the text boxes hold into a bracketed format text and leaves it in the dialog's
 * string data. InitializeDialogFields empties that string and fills blank separator and precision
 * boxes; ApplyDialogFields then overwrites it with what BuildFormat makes of the widgets. A table
 * pairs each text box with its keyword, and its order decides the order of the entries, while the
 * strip zeros box is handled apart because it is a check box without text.
 */
#include "TBUINewAdvancedFormatDialogController.h"

#include "ITBUIUtils.h"
#include "TBUIID.h"
#include "TBUIUntranslated.h"
#include "objectmodel/IStringData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModelIDs.h"
#include "session/ISession.h"
#include "session/ISessionEnvironment.h"

REGISTER_IMPLEMENTATION(TBUINewAdvancedFormatDialogController, kTBUINewAdvancedFormatDialogControllerImpl)

namespace {

// The first three ids occur again as plain numbers in the table below, so a changed widget id has
// to be changed in both places.
constexpr WidgetID kAdvancedFormatDecimal{0x146c72};
constexpr WidgetID kAdvancedFormatThousands{0x146c73};
constexpr WidgetID kAdvancedFormatPrecision{0x146c74};
constexpr WidgetID kAdvancedFormatStripZeros{0x146c78};

// The text boxes with their keywords, in the order the format lists them.
struct AdvancedFormatPart {
    uint32 fWidget;
    const char* fKeyword;
};
// A further text box needs only a row here: BuildFormat walks the table and spells out no keyword
// of its own but the strip zeros one.
constexpr AdvancedFormatPart kAdvancedFormatParts[] = {
    {0x146c72, "DECIMAL"}, {0x146c73, "THOUSANDS"}, {0x146c74, "PRECISION"},
    {0x146c75, "PREFIX"},  {0x146c76, "SUFFIX"},    {0x146c77, "REMOVE"},
};

// Puts the line break before an entry, and only when something precedes it, so the format neither
// starts nor ends with an empty line.
void AdvancedFormatAppend(PMString& format, const PMString& entry)
{
    if (!format.IsEmpty()) format.Append(PMString("\n", PMString::kDontTranslateDuringCall));
    format.Append(entry);
}

}  // namespace

void TBUINewAdvancedFormatDialogController::InitializeDialogFields(IActiveContext* context)
{
    CDialogController::InitializeDialogFields(context);
    ISession* session = GetExecutionContextSession();
    InterfacePtr<ISessionEnvironment> environment(session, IID_ISESSIONENVIRONMENT);
    if (!environment) return;
    InterfacePtr<IStringData> result(this, IID_ISTRINGDATA);
    if (!result) return;
    result->Set(PMString());
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!utils) return;
    // Only empty boxes take a default: what the dialog was given stays.
    if (utils->GetText(kAdvancedFormatThousands).IsEmpty())
        utils->SetText(kAdvancedFormatThousands, TBUIUntranslated(environment->GetThousandsSeparator()), kTrue);
    if (utils->GetText(kAdvancedFormatDecimal).IsEmpty())
        utils->SetText(kAdvancedFormatDecimal, TBUIUntranslated(environment->GetDecimalSeparator()), kTrue);
    if (utils->GetText(kAdvancedFormatPrecision).IsEmpty())
        utils->SetUntranslatedText(kAdvancedFormatPrecision, PMString("2", PMString::kDontTranslateDuringCall), kTrue);
}

WidgetID TBUINewAdvancedFormatDialogController::ValidateDialogFields(IActiveContext*)
{
    return kInvalidWidgetID;
}

void TBUINewAdvancedFormatDialogController::ApplyDialogFields(IActiveContext*, const WidgetID&)
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!utils) return;
    const PMString format = BuildFormat(utils);
    InterfacePtr<IStringData> result(this, IID_ISTRINGDATA);
    if (result) result->Set(format);
}

// Uses the utilities without a null test, so the caller has to check them as ApplyDialogFields
// does. With "," for decimal, "." for thousands, "2" for precision, the other boxes empty and the
// strip box ticked, the result has four lines: [DECIMAL=,] then [THOUSANDS=.] then [PRECISION=2]
// then [STRIPTRAILINGZEROS=YES].
PMString TBUINewAdvancedFormatDialogController::BuildFormat(const ITBUIUtils* utils)
{
    PMString format;
    format.SetTranslatable(kFalse);
    for (const AdvancedFormatPart& part : kAdvancedFormatParts) {
        const PMString value = utils->GetText(WidgetID(part.fWidget));
        // An empty box gives no entry at all, rather than a keyword with an empty value.
        if (value.IsEmpty()) continue;
        PMString entry("[", PMString::kDontTranslateDuringCall);
        entry.Append(PMString(part.fKeyword, PMString::kDontTranslateDuringCall));
        entry.Append(PMString("=", PMString::kDontTranslateDuringCall));
        entry.Append(value);
        entry.Append(PMString("]", PMString::kDontTranslateDuringCall));
        AdvancedFormatAppend(format, entry);
    }
    if (utils->IsChecked(kAdvancedFormatStripZeros))
        AdvancedFormatAppend(format, PMString("[STRIPTRAILINGZEROS=YES]", PMString::kDontTranslateDuringCall));
    format.SetTranslatable(kFalse);
    return format;
}
