/*
 * Edits the XSL template of the population data beside a view of its source XML. In population
 * mode the source is generated from the data's view; otherwise it is the boss's string data, which
 * also receives the edited text on OK. Opening saves a copy of the settings, OK writes the
 * template into the data, and cancelling puts the saved copy back.
 */
#include "TBUITableXSLDialogController.h"

#include "ITBDSV.h"
#include "ITBDSVUtils.h"
#include "ITBProductGroupWrapper.h"
#include "ITBTablePopulationData.h"
#include "ITBUIUtils.h"
#include "TBUIID.h"
#include "objectmodel/IBoolData.h"
#include "objectmodel/IStringData.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "user/CAlert.h"

#include <string>

REGISTER_IMPLEMENTATION(TBUITableXSLDialogController, kTBUITableXSLDialogControllerImpl)

namespace {

constexpr WidgetID kXSLDlgTemplate{0x146c45};
constexpr WidgetID kXSLDlgSource{0x146c61};
// Counted in UTF-16 units, not bytes.
constexpr size_t kXSLDlgShownSource = 32000;

// Keeps user text and XML from being treated as translation keys.
PMString XSLDlgLiteral(const std::u16string& text)
{
    PMString literal{std::u16string_view(text)};
    literal.SetTranslatable(kFalse);
    return literal;
}

// Paragraph separators as carriage returns, then each CR LF as one CR; a lone LF stays.
std::u16string XSLDlgLineEnds(std::u16string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i] == u'\u2029' ? u'\r' : text[i];
        // Tests the character after its replacement, so a paragraph separator followed by LF also
        // becomes one CR. For example, CR LF, "a", LF gives CR, "a", LF.
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        out += c;
    }
    return out;
}

}  // namespace

// A boss without the flag counts as being in population mode.
bool16 TBUITableXSLDialogController::IsPopulationMode() const
{
    InterfacePtr<IBoolData> mode(this, IID_IBOOLDATA);
    return !mode || mode->Get();
}

// With messageAsSource set, a failure's message is returned in place of the XML, so it shows in
// the source box; otherwise it is raised as an alert. The result is empty when the view or its
// data source can't be reached.
PMString TBUITableXSLDialogController::BuildSourceXML(bool messageAsSource) const
{
    if (!IsPopulationMode()) {
        InterfacePtr<IStringData> text(this, IID_ISTRINGDATA);
        return text ? text->Get() : PMString();
    }
    InterfacePtr<ITBTablePopulationData> data(this, IID_ITBTABLEPOPULATIONDATA);
    InterfacePtr<IUIDData> reference(this, IID_IUIDDATA);
    const UIDRef view = reference ? reference->Get() : UIDRef();
    if (!data || !view.GetDataBase()) return PMString();
    InterfacePtr<ITBDSV> dsv(view, IID_ITBDSV);
    InterfacePtr<ITBDSVUtils> utils(view, IID_ITBDSVUTILS);
    if (!dsv || !utils) return PMString();
    InterfacePtr<ITBProductGroupWrapper> wrapper(utils->QueryProductGroupWrapper(1));
    PMString xml, message;
    if (data->GetSourceXML(wrapper.get(), xml, message) != 0 && !message.IsEmpty()) {
        message.SetTranslatable(kFalse);
        if (messageAsSource) return message;
        CAlert::ErrorAlert(message);
    }
    return xml;
}

void TBUITableXSLDialogController::InitializeDialogFields(IActiveContext* context)
{
    CDialogController::InitializeDialogFields(context);
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    InterfacePtr<ITBTablePopulationData> data(this, IID_ITBTABLEPOPULATIONDATA);
    if (!utils || !data) return;
    // Taken before any editing, for UserCancelled to restore.
    fOpeningSettings = data->GetHTMLTableSettings();
    utils->SetUntranslatedText(kXSLDlgTemplate, data->GetHTMLTableSettings().fXSL, kFalse);
    // Copied into its own string at once, because the PMString returned is a temporary.
    std::u16string source(BuildSourceXML(true).Units());
    // A source of 32001 units is shown as its first 32000 plus three dots; text from the string
    // data is shown whole.
    if (IsPopulationMode() && source.size() > kXSLDlgShownSource) source = source.substr(0, kXSLDlgShownSource) + u"...";
    utils->SetUntranslatedText(kXSLDlgSource, XSLDlgLiteral(source), kFalse);
}

void TBUITableXSLDialogController::ApplyDialogFields(IActiveContext*, const WidgetID&)
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    InterfacePtr<ITBTablePopulationData> data(this, IID_ITBTABLEPOPULATIONDATA);
    if (!utils || !data) return;
    // Quotes are straightened because XSL attributes need plain ones, and the box's line ends are
    // evened out before storing.
    const PMString xsl = XSLDlgLiteral(XSLDlgLineEnds(utils->GetTextWithStraightQuotes(kXSLDlgTemplate).Units()));
    // The settings come by reference, so this changes the data on the boss directly.
    data->GetHTMLTableSettings().fXSL = xsl;
    if (!IsPopulationMode())
        if (InterfacePtr<IStringData> text(this, IID_ISTRINGDATA); text) text->Set(xsl);
}

void TBUITableXSLDialogController::UserCancelled()
{
    // Restores the whole settings structure, not just the template. The string data needs no such
    // step, as it is written on OK alone.
    if (InterfacePtr<ITBTablePopulationData> data(this, IID_ITBTABLEPOPULATIONDATA); data)
        data->GetHTMLTableSettings() = fOpeningSettings;
}
