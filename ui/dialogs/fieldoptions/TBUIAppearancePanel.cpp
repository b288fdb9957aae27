/*
 * Lets the user edit the Lua script that draws a field's cell, start it from a preset or a named
 * colour, and see it run on a sample cell. The data exchange moves the script between the field
 * definition and the text box. The observer builds a one-cell table, leaves the script and the
 * project's reference on the table widget and forces a redraw; the row renderer then runs the
 * script and leaves its error on the panel, where the observer picks it up for display. List
 * positions carry meaning, so FillPresets must run before ScriptForPosition is used for colours.
 */
#include "TBUIAppearancePanel.h"

#include "ITBClassFactory.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBLUARuns.h"
#include "ITBProject.h"
#include "ITBRecordList.h"
#include "ITBReports.h"
#include "ITBTableController.h"
#include "ITBUIFieldFormatDlgData.h"
#include "ITBUIInterfaceColors.h"
#include "ITBUITableController.h"
#include "ITBUIUtils.h"
#include "ITBUtils.h"
#include "TBRecordRow.h"
#include "TBRefCountedPtr.h"
#include "TBUIID.h"
#include "TBUIRenderSupport.h"
#include "TBUIUntranslated.h"
#include "base/PMRect.h"
#include "drawing/IDrawingMode.h"
#include "drawing/IGraphicsContext.h"
#include "drawing/IGraphicsPort.h"
#include "drawing/IInterfaceColors.h"
#include "drawing/IInterfaceFonts.h"
#include "drawing/StringUtils.h"
#include "objectmodel/Boss.h"
#include "objectmodel/IStringData.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "session/ISubject.h"
#include "ui/IBooleanControlData.h"
#include "ui/IControlView.h"
#include "ui/IPanelControlData.h"
#include "ui/IStringListControlData.h"
#include "ui/IWidgetParent.h"

#include <cmath>
#include <cstdio>
#include <string>

REGISTER_IMPLEMENTATION(TBUIAppearancePanelCreator, kTBUIAppearancePanelCreatorImpl)
REGISTER_IMPLEMENTATION(TBUIAppearancePanelDataExchange, kTBUIAppearancePanelDataExchangeImpl)
REGISTER_IMPLEMENTATION(TBUIAppearancePanelObserver, kTBUIAppearancePanelObserverImpl)
REGISTER_IMPLEMENTATION(TBUIAppearanceRowRenderer, kTBUIAppearanceRowRendererImpl)

namespace {

constexpr WidgetID kAppearanceScript{0x146c90};
constexpr WidgetID kAppearanceRedraw{0x146c91};
constexpr WidgetID kAppearancePresets{0x146c92};
constexpr WidgetID kAppearanceLuaReference{0x146c93};
constexpr WidgetID kAppearancePreview{0x8cc02};
constexpr WidgetID kAppearanceError{0x8cce5};
// The layout's own entries before the presets.
constexpr int32 kAppearanceFixedEntries = 2;
// Cell-drawing scripts may use the field, record, table and cell objects.
constexpr int32 kAppearanceAvailability = 198;
constexpr int32 kAppearanceDrawingMode = 3;
// The row is drawn, and the script's "height" set, with this value rather than with the height of
// the rectangle passed in.
constexpr int32 kAppearanceRowHeight = 20;
// The conditional preset compares the field with this same text.
const char* const kAppearanceSample = "123456789";

const struct {
    const char* fKey;
    const char* fScript;
} kAppearancePresets_[] = {
    {"0x53500kTBAppearanceSquare", "setcolor(255,0,0)\rdrawrect(x+8,y+8,5,5)\rx = x + 15"},
    {"0x53500kTBAppearanceRectangle", "setcolor(255,0,0)\rdrawrect(x,y,8,height)\rx = x + 15"},
    {"0x53500kTBAppearanceCircle", "setcolor(255,0,0)\rdrawcircle(x+8,y+10,4)\rx = x + 15\r"},
    {"0x53500kTBAppearanceConditional",
     "if field(XXX) == \"123456789\" then\r  i = 1;\r  while i <= width do\r    setcolor(255-i,0,0)\r"
     "    drawline(x+i,y,x+i,y+height)\r    i = i + 4\r  end\rend\r"},
};

// `text` as a single-quoted Lua string: a name cannot end the string or run code.
std::string AppearanceLuaString(const std::string& text)
{
    // The result includes its quotes, so it fits where a Lua expression is expected: O'Neil
    // becomes 'O\'Neil'. Bytes above 127 pass through unchanged, which keeps UTF-8 names whole.
    std::string quoted = "'";
    for (unsigned char c : text) {
        switch (c) {
            case '\\':
                quoted += "\\\\";
                break;
            case '\'':
                quoted += "\\'";
                break;
            case '\r':
                quoted += "\\r";
                break;
            case '\n':
                quoted += "\\n";
                break;
            case '\0':
                quoted += "\\0";
                break;
            default:
                quoted += static_cast<char>(c);
        }
    }
    return quoted + "'";
}

// The result carries a reference that the caller must release; the callers here hand it straight
// to an InterfacePtr. It is null when the widget has no parent interface or no parent offers the
// dialog data.
ITBUIFieldFormatDlgData* AppearanceQueryDialogData(const IPMUnknown* widget)
{
    InterfacePtr<IWidgetParent> parent(widget, IID_IWIDGETPARENT);
    return parent ? static_cast<ITBUIFieldFormatDlgData*>(parent->QueryParentFor(IID_ITBUIFIELDFORMATDLGDATA))
                  : nullptr;
}

// The tab's last preview error, kept on its panel.
IStringData* AppearanceQueryErrorText(const IPMUnknown* widget)
{
    InterfacePtr<IWidgetParent> parent(widget, IID_IWIDGETPARENT);
    // The panel is recognised by its data exchange interface, since other parents may have string
    // data of their own.
    InterfacePtr<IPMUnknown> panel(parent ? parent->QueryParentFor(IID_ITBUIFIELDDEFINITIONPANELDATAEXCHANGE)
                                          : nullptr);
    // forget() passes the reference on to the caller; without it the local pointer would release
    // the string data on return.
    return panel ? InterfacePtr<IStringData>(panel, IID_ISTRINGDATA).forget() : nullptr;
}

// The variable merely carries the address, so the object behind it must live until the script has
// run.
TBLUARunValues::Variable AppearancePointer(const char* name, void* pointer)
{
    TBLUARunValues::Variable variable;
    variable.fName = PMString(name);
    variable.fType = TBLUARunValues::kVariablePointer;
    variable.fPointer = pointer;
    return variable;
}

int32 AppearanceWhole(const PMReal& value)
{
    // Cuts towards zero, so 12.9 gives 12 and -0.5 gives 0. Script variables and drawing
    // coordinates go through the same rounding and stay comparable.
    return static_cast<int32>(std::trunc(ToDouble(value)));
}

}  // namespace

namespace TBUIAppearanceScripts {

int32 CountPresets()
{
    return static_cast<int32>(std::size(kAppearancePresets_));
}

const char* PresetKey(int32 index)
{
    // An index outside the table gives an empty key, not null.
    return index >= 0 && index < CountPresets() ? kAppearancePresets_[index].fKey : "";
}

PMString PresetScript(int32 index, const PMString& fieldName)
{
    if (index < 0 || index >= CountPresets()) return PMString();
    std::string script = kAppearancePresets_[index].fScript;
    // The quotes come with the name, so for a field called Price the conditional preset begins
    // with if field('Price') ==.
    const std::string name = AppearanceLuaString(fieldName.GetUTF8String());
    // The search goes on behind the inserted name. A field name that itself contains XXX would
    // otherwise be replaced again and again without end.
    for (size_t at = script.find("XXX"); at != std::string::npos; at = script.find("XXX", at + name.size()))
        script.replace(at, 3, name);
    return TBUIUntranslated(PMString(script.c_str()));
}

PMString ColourScript(double red, double green, double blue)
{
    char text[160];
    // Colour parts from 0 to 1 are scaled to 255, so 0.5 is written as 127.5. The same colour
    // gives the same text each time, which SelectMatchingEntry needs to recognise a stored colour
    // script.
    std::snprintf(text, sizeof text, "setopacity(0.2)\rsetcolor(%g,%g,%g)\rdrawrect(x,y,width,height)", red * 255,
                  green * 255, blue * 255);
    return TBUIUntranslated(PMString(text));
}

PMString ShortenLuaError(const PMString& error)
{
    std::string text = error.GetUTF8String();
    const size_t at = text.find("\"]:");
    if (!text.empty() && at != std::string::npos && at > 0)
        return TBUIUntranslated(PMString(("line " + text.substr(at + 3)).c_str()));
    // The Lua processor may have moved the chunk name already: "1: message\n\n<the script's
    // start>"; the script is on the tab.
    const size_t digits = text.find_first_not_of("0123456789");
    // Only a text that starts with digits and a colon is treated as a line number. Anything else,
    // an empty error included, is returned as it came.
    if (digits == 0 || digits == std::string::npos || text[digits] != ':') return error;
    if (const size_t excerpt = text.find("\n\n"); excerpt != std::string::npos) text.erase(excerpt);
    return TBUIUntranslated(PMString(("line " + text).c_str()));
}

}  // namespace TBUIAppearanceScripts

RsrcID TBUIAppearancePanelCreator::GetPanelRsrcID() const
{
    return kTBUIAppearancePanelRsrcID;
}

int16 TBUIAppearancePanelDataExchange::InitializePanelFields(ITBUIFieldFormatDlgData* data)
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    ITBFieldDefinition* definition = data ? data->GetFieldDefinition() : nullptr;
    if (!utils || !definition) return 1;
    PMString text = definition->GetDrawCommands();
    utils->SetUntranslatedText(kAppearanceScript, text, kTrue);
    Utils<ITBUtils> tb;
    // Encrypted text is shown but locked, and the presets are locked with it because choosing one
    // would overwrite the text. If ITBUtils is not available the script counts as editable.
    const bool16 editable = tb && tb->IsEncryptedData(text) ? kFalse : kTrue;
    utils->EnableWidget(kAppearanceScript, editable);
    utils->EnableWidget(kAppearancePresets, editable);
    utils->ApplySuppressedUIToPanel();
    return 1;
}

int16 TBUIAppearancePanelDataExchange::ApplyPanelFields(ITBUIFieldFormatDlgData* data)
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    ITBFieldDefinition* definition = data ? data->GetFieldDefinition() : nullptr;
    if (!utils || !definition) return 1;
    // The box's text is stored even when the box is disabled, so a locked script has to stay in
    // the box unchanged to survive OK.
    definition->SetDrawCommands(TBUIUntranslated(utils->GetText(kAppearanceScript)));
    return 1;
}

PMString TBUIAppearancePanelObserver::FieldName() const
{
    InterfacePtr<ITBUIFieldFormatDlgData> data(AppearanceQueryDialogData(this));
    ITBFieldDefinition* definition = data ? data->GetFieldDefinition() : nullptr;
    return definition ? definition->GetName() : PMString();
}

// Turns a list position into the script it stands for, or an empty string for the fixed entries,
// the separators and the last entry. With four presets and three colours, 2 to 5 are presets, 6 a
// separator, 7 to 9 colours, 10 a separator and 11 the last entry.
PMString TBUIAppearancePanelObserver::ScriptForPosition(int32 position) const
{
    if (position < kAppearanceFixedEntries) return PMString();
    // Positions outside the colour range are tried as presets. Those behind the colours give a
    // number beyond the preset table and so end up empty: position 10 gives preset 8 of 4.
    if (position < fFirstColour || position >= fEndColour) {
        const int32 preset = position - kAppearanceFixedEntries;
        return preset < TBUIAppearanceScripts::CountPresets() ? TBUIAppearanceScripts::PresetScript(preset, FieldName())
                                                              : PMString();
    }
    InterfacePtr<IInterfaceColors> colours(GetExecutionContextSession(), IID_IINTERFACECOLORS);
    RealAGMColor colour;
    if (!colours || !colours->GetNthNamedColor(position - fFirstColour, colour)) return PMString();
    return TBUIAppearanceScripts::ColourScript(ToDouble(colour.red), ToDouble(colour.green), ToDouble(colour.blue));
}

void TBUIAppearancePanelObserver::FillPresets(ITBUIUtils* utils)
{
    // The panel can be attached more than once, so what an earlier filling added is dropped first.
    utils->TruncateList(kAppearancePresets, kAppearanceFixedEntries);
    int32 first = kAppearanceFixedEntries;
    for (int32 i = 0; i < TBUIAppearanceScripts::CountPresets(); ++i, ++first)
        utils->AddString(kAppearancePresets, PMString(TBUIAppearanceScripts::PresetKey(i)), kFalse, kFalse);
    utils->AddString(kAppearancePresets, TBUIUntranslated(PMString("-")), kFalse, kFalse);
    // One position is skipped for the separator just added: four presets end at 5, the separator
    // is 6 and the first colour 7.
    fFirstColour = first + 1;
    // The end is exclusive and grows with each colour added. Without the colour interface both
    // bounds stay equal and the range is empty.
    fEndColour = fFirstColour;
    InterfacePtr<IInterfaceColors> colours(GetExecutionContextSession(), IID_IINTERFACECOLORS);
    for (int32 i = 0; colours && i < colours->CountNamedColors(); ++i, ++fEndColour)
        utils->AddString(kAppearancePresets, colours->GetNthNamedColorName(i), kFalse, kFalse);
    utils->AddString(kAppearancePresets, TBUIUntranslated(PMString("-")), kFalse, kFalse);
    utils->AddString(kAppearancePresets, PMString("0x53500kTBUIOtherDriven"), kFalse, kFalse);
}

// Finds the entry for the text in the script box by generating the script of each position and
// comparing it exactly. One changed character is enough to fall through to the last entry.
void TBUIAppearancePanelObserver::SelectMatchingEntry(ITBUIUtils* utils) const
{
    const PMString text = utils->GetText(kAppearanceScript);
    // Empty text has to be handled before the search, since separators also yield an empty script
    // and the first of them would match.
    if (text.IsEmpty()) {
        utils->SelectIndex(kAppearancePresets, 0, kTrue, kFalse);
        return;
    }
    const int32 last = utils->GetListLength(kAppearancePresets) - 1;
    for (int32 p = kAppearanceFixedEntries; p <= last; ++p)
        if (ScriptForPosition(p) == text) {
            utils->SelectIndex(kAppearancePresets, p, kTrue, kFalse);
            return;
        }
    utils->SelectIndex(kAppearancePresets, last, kTrue, kFalse);
}

// Rebuilds the preview table from the current dialog contents, not from the stored definition, so
// edits show before OK. The widget data that the renderer reads must be in place before the redraw
// is forced.
void TBUIAppearancePanelObserver::RefreshPreview(ITBUIUtils* utils) const
{
    InterfacePtr<IControlView> table(utils->QueryWidget(kAppearancePreview));
    InterfacePtr<ITBTableController> model(table, IID_ITBTABLECONTROLLER);
    InterfacePtr<ITBUIFieldFormatDlgData> data(AppearanceQueryDialogData(this));
    ITBFieldDefinition* definition = data ? data->GetFieldDefinition() : nullptr;
    Utils<ITBClassFactory> factory;
    if (!model || !definition || !factory) return;
    const int32 width = AppearanceWhole(table->GetFrame().Width());
    model->Create(1, 1);
    model->SetColumn(definition->GetName(), width, 0);
    model->SetColumnEnabled(0, 1);
    model->SetKey(0, 0);
    // The row has no record behind it; the renderer takes its record from the project's list
    // instead.
    model->SetRow(0, factory->NewRecordRow(nullptr));
    model->SetSelectionMode(2);
    model->SelectColumn(-1, 0);
    model->SelectRow(-1, 0);
    model->SetVScrollPosition(0);
    model->SetHScrollPosition(0);
    InterfacePtr<ITBUITableController> controller(table, IID_ITBUITABLECONTROLLER);
    InterfacePtr<IStringData> script(table, IID_ISTRINGDATA);
    if (!controller || !script) return;
    // This string data belongs to the table and holds the script, while the string data on the
    // observer's own panel holds the error.
    script->Set(TBUIUntranslated(utils->GetText(kAppearanceScript)));
    InterfacePtr<IUIDData> project(table, IID_IUIDDATA);
    if (!project) return;
    // A reference is passed instead of a pointer, and the renderer looks up the record list
    // through it at each draw.
    project->Set(::GetUIDRef(data->GetProject()));
    controller->ForceRedraw(nullptr, 1);
}

void TBUIAppearancePanelObserver::AutoAttach()
{
    AbstractDialogObserver::AutoAttach();
    IPanelControlData* panel = GetOwnPanel();
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!panel || !utils) return;
    AttachToWidget(kAppearanceRedraw, IID_IBOOLEANCONTROLDATA, panel);
    AttachToWidget(kAppearancePresets, IID_ISTRINGLISTCONTROLDATA, panel);
    AttachToWidget(kAppearanceLuaReference, IID_IBOOLEANCONTROLDATA, panel);
    InterfacePtr<IStringData> error(this, IID_ISTRINGDATA);
    // The error of an earlier showing is removed before the preview runs, so the text read at the
    // end cannot be a stale one.
    if (error) error->Set(PMString());
    RefreshPreview(utils);
    FillPresets(utils);
    // This needs the list and the colour bounds that FillPresets has just set; run earlier, it
    // would search the old list.
    SelectMatchingEntry(utils);
    utils->SetUntranslatedText(kAppearanceError, error ? error->Get() : PMString(), kTrue);
}

void TBUIAppearancePanelObserver::AutoDetach()
{
    AbstractDialogObserver::AutoDetach();
    IPanelControlData* panel = GetOwnPanel();
    if (!panel) return;
    DetachFromWidget(kAppearanceRedraw, IID_IBOOLEANCONTROLDATA, panel);
    DetachFromWidget(kAppearancePresets, IID_ISTRINGLISTCONTROLDATA, panel);
    DetachFromWidget(kAppearanceLuaReference, IID_IBOOLEANCONTROLDATA, panel);
}

void TBUIAppearancePanelObserver::Update(MessageID message, ISubject* subject, PMIID protocol, void* changedBy)
{
    AbstractDialogObserver::Update(message, subject, protocol, changedBy);
    InterfacePtr<IControlView> view(subject, IID_ICONTROLVIEW);
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!view || !utils) return;
    const WidgetID id = view->GetWidgetID();
    if (id == kAppearanceRedraw) {
        // The script box may have been edited by hand since the last redraw, so the preset list is
        // matched again after the preview.
        RefreshPreview(utils);
        SelectMatchingEntry(utils);
    } else if (id == kAppearancePresets) {
        // The chosen entry replaces the whole script. An entry that stands for no script leaves
        // the box empty.
        utils->SetUntranslatedText(kAppearanceScript, ScriptForPosition(utils->GetSelectedIndex(kAppearancePresets)),
                                   kTrue);
        // The preview reads the script from the box, so it has to follow the change of text.
        RefreshPreview(utils);
    } else if (id == kAppearanceLuaReference && message == kTrueStateMessage) {
        if (Utils<ITBReports> reports; reports) reports->ReportLUACommands();
    }
    InterfacePtr<IStringData> error(this, IID_ISTRINGDATA);
    // The error line is refreshed after every message, whichever widget sent it, and after a
    // possible preview has had its chance to store a new error.
    utils->SetUntranslatedText(kAppearanceError, error ? error->Get() : PMString(), kTrue);
}

// Draws the cell's ground, runs the script over it and then draws the sample text in the room the
// script left. Row and column numbers are ignored, since the preview has a single cell.
void TBUIAppearanceRowRenderer::DrawRow(TBTableRow*, ITBTableController* model, int32, int32, int32, PMRect* rowRect,
                                        IGraphicsPort* port, IGraphicsContext* context, const RectRegion*)
{
    if (!model || !rowRect || !port) return;
    int32 x = AppearanceWhole(rowRect->Left());
    const int32 y = AppearanceWhole(rowRect->Top());
    // The width comes from the column that RefreshPreview set, not from the row's rectangle.
    int32 width = model->GetColumnWidth(0);
    const int32 height = kAppearanceRowHeight;
    InterfacePtr<ITBUIInterfaceColors> palette = TBUIRenderSupport::QueryPalette(this);
    if (palette) {
        const RealAGMColor& ground = palette->GetColor(ITBUIInterfaceColors::kNormalBackground);
        port->setrgbcolor(ground.red, ground.green, ground.blue);
    }
    port->fillrect(x, y + 1, width, height - 1);
    InterfacePtr<IInterfaceFonts> fonts(GetExecutionContextSession(), IID_IINTERFACEFONTS);

    ITBUtils::Variables variables;
    // "x" must stay the first variable, because its value is read back by index after the run.
    variables.push_back({PMString("x"), PMReal(x)});
    variables.push_back({PMString("y"), PMReal(y)});
    variables.push_back({PMString("width"), PMReal(width)});
    variables.push_back({PMString("height"), PMReal(height)});
    variables.push_back(AppearancePointer("port", port));
    variables.push_back(AppearancePointer("context", context));

    InterfacePtr<IStringData> script(this, IID_ISTRINGDATA);
    InterfacePtr<IUIDData> reference(this, IID_IUIDDATA);
    InterfacePtr<ITBRecordList> records(reference ? reference->Get() : UIDRef(), IID_ITBRECORDLIST);
    // Without a script holder or record list the cell shows just its ground: no script and no
    // sample text.
    if (!script || !records) return;
    InterfacePtr<ITBProject> project(records, IID_ITBPROJECT);
    // The project's first record serves as the example. With an empty list the script runs with a
    // null record.
    ITBRecord* record = records->Length() > 0 ? records->GetAt(0) : nullptr;

    InterfacePtr<IDrawingMode> mode(port, IID_IDRAWINGMODE);
    int32 drawingMode = kAppearanceDrawingMode;
    // The call swaps modes through the variable, which holds the previous mode afterwards; the
    // second call below uses it to restore the port.
    if (mode) mode->ExchangeDrawingMode(drawingMode);
    port->gsave();
    port->newpath();
    // The clip keeps the script's drawing inside the cell, one unit in from its left and top
    // edges. It ends with grestore, so nothing between gsave and grestore may return early.
    port->rectpath(x + 1, y + 1, width - 1, height - 1);
    port->clip();
    InterfacePtr<ITBUIFieldFormatDlgData> data(AppearanceQueryDialogData(this));
    Utils<ITBClassFactory> factory;
    Utils<ITBLUARuns> lua;
    if (data && factory && lua) {
        // A new field has no reference yet: the holder takes the first, and its end frees it.
        TBRefCountedPtr<ITBField> field(factory->NewField(), kTrue);
        // The field takes the definition being edited in the dialog and the sample as its content,
        // so the script sees the field's settings without needing a real value.
        field->SetFieldDefinition(data->GetFieldDefinition());
        field->SetContent(PMString(kAppearanceSample), ITBField::kContentSourceDefault, nullptr);
        PMString error;
        // The field's script runs confined, as at every paint of the panel.
        lua->RunCommand(script->Get(), variables, project, record, field.get(), nullptr, &error,
                        static_cast<ITBLUARuns::Availability>(kAppearanceAvailability),
                        ITBLUARuns::kWithoutSystemAccess);
        InterfacePtr<IStringData> kept(AppearanceQueryErrorText(this));
        // The error is stored even when it is empty, which clears the message of an earlier failed
        // run.
        if (kept) kept->Set(TBUIAppearanceScripts::ShortenLuaError(error));
    }
    if (mode) mode->ExchangeDrawingMode(drawingMode);
    // Colour, opacity and clip set by the script end here, so they do not affect the sample text.
    port->grestore();
    if (!data || !fonts || !palette) return;

    // The script claims room at the cell's start by moving "x".
    const int32 moved = AppearanceWhole(variables[0].fReal);
    // A script that moves x from 10 to 25 in a cell 100 wide leaves 85 for the text, which then
    // starts at 29 and is shortened to 77. A script that leaves x alone keeps the full width.
    width -= moved - x;
    x = moved;
    const InterfaceFontInfo& font = fonts->GetFontInfo(kInterfaceFontSmall);
    PMString text = TBUIUntranslated(PMString(kAppearanceSample));
    // The limit leaves out four units on each side of the text, matching the offset used when it
    // is drawn.
    StringUtils::PMEllipsizeString(context, width - 8, text, font);
    StringUtils::PMDrawString(context, PMPoint(x + 4, y + height - 6), text, font, palette->GetTextColorID());
}
