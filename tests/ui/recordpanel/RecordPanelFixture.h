/*
 * Reads the record panel through its widgets and interfaces and turns what it finds into plain
 * strings and numbers that a test can compare. There are no fields here: each helper starts again
 * from the panel manager and looks up what it needs, so nothing goes stale between calls. A test
 * makes its data source, calls Show, acts through Mode, Search or SetHitBar, then reads Hits, Rows
 * or HitBar. Hits comes from the search results object and Rows from the table's model, so the two
 * can be checked against each other.
 */
#pragma once
// A running host with the record panel shown over a File data source made from CSV text,
// and the means to read what the panel shows: the drop-down, the search box, its rows.

#include "FileSource.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBTableController.h"
#include "ITBTableControllerAccess.h"
#include "ITBUIRecordPanelSearchResults.h"
#include "ITBUIRecordPanelSearchResultsHolder.h"
#include "ITBUIUtils.h"
#include "TBUIID.h"
#include "TBUIRecordPanelFieldRow.h"
#include "TBUIRecordPanelImageRow.h"
#include "TBUIRecordPanelObserver.h"
#include "UIHostTest.h"
#include "objectmodel/InterfacePtr.h"
#include "session/IApplication.h"
#include "session/IObserver.h"
#include "session/ISession.h"
#include "ui/IControlView.h"
#include "ui/ICounterControlData.h"
#include "ui/IPanelControlData.h"
#include "ui/IPanelMgr.h"
#include "ui/ITriStateControlData.h"

#include <string>
#include <vector>

class RecordPanelTest : public UIHostTest {
protected:
    IPanelMgr* Panels() const
    {
        InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
        InterfacePtr<IPanelMgr> panels(application, IID_IPANELMGR);
        return panels.get();
    }
    IControlView* Panel() const { return Panels()->GetPanelFromWidgetID(kTBUIRecordPanelWidgetID); }
    // A failed ASSERT returns only from this method, so callers that must stop wrap the call in
    // ASSERT_NO_FATAL_FAILURE.
    void Show() const { ASSERT_EQ(Panels()->ShowPanelByWidgetID(kTBUIRecordPanelWidgetID, kFalse), kSuccess); }
    // The cast is unchecked: it holds as long as the panel's IID_IOBSERVER is implemented by
    // TBUIRecordPanelObserver.
    TBUIRecordPanelObserver* Observer() const
    {
        InterfacePtr<IObserver> observer(Panel(), IID_IOBSERVER);
        return static_cast<TBUIRecordPanelObserver*>(observer.get());
    }
    IControlView* Widget(const WidgetID& id) const
    {
        InterfacePtr<IPanelControlData> widgets(Panel(), IID_IPANELCONTROLDATA);
        return widgets ? widgets->FindWidget(id) : nullptr;
    }
    InterfacePtr<ITBUIUtils> PanelUtils() const { return InterfacePtr<ITBUIUtils>(Panel(), IID_ITBUIUTILS); }
    // Empty when the table widget gives no access interface; Rows then returns an empty list.
    InterfacePtr<ITBTableController> Model() const
    {
        InterfacePtr<ITBTableControllerAccess> access(Widget(kTBUIRecordPanelTableWidgetID),
                                                      IID_ITBTABLECONTROLLERACCESS);
        return InterfacePtr<ITBTableController>(access ? access->QueryTableController() : nullptr);
    }
    InterfacePtr<ITBUIRecordPanelSearchResults> Results() const
    {
        InterfacePtr<ITBUIRecordPanelSearchResultsHolder> holder(Panel(), IID_ITBUIRECORDPANELSEARCHRESULTSHOLDER);
        return InterfacePtr<ITBUIRecordPanelSearchResults>(holder ? holder->QuerySearchResults() : nullptr);
    }
    // The mode button clicked, as the user selects a mode: the others let go first.
    void Mode(const WidgetID& mode) const
    {
        // Only the buttons listed here are let go, so a new mode button has to be added to this
        // list.
        for (const WidgetID& other : {kTBUIRecordPanelSearchKeyFieldsWidgetID, kTBUIRecordPanelSearchAllWidgetID,
                                      kTBUIRecordPanelSearchRegExWidgetID, kTBUIRecordPanelRecordNumbersWidgetID,
                                      kTBUIRecordPanelSelectionWidgetID}) {
            InterfacePtr<ITriStateControlData> state(Widget(other), IID_ITRISTATECONTROLDATA);
            // Checked for the chosen mode's own button too, which is why the Select below needs no
            // check of its own as long as mode is one of the five.
            ASSERT_TRUE(state);
            // The last argument is kFalse here and kTrue in the Select below, so observers are
            // told of the selection but not of each release.
            if (other != mode) state->SetState(ITriStateControlData::kUnselected, kTrue, kFalse);
        }
        InterfacePtr<ITriStateControlData> state(Widget(mode), IID_ITRISTATECONTROLDATA);
        state->Select(kTrue, kTrue);
    }
    // The search box's text set, as typing it leaves it.
    void Search(const char* text) const
    {
        // Marked as not to be translated, so the term is searched for literally even if it equals
        // a string key.
        PanelUtils()->SetText(kTBUIRecordPanelSearchWidgetID, PMString(text, PMString::kDontTranslateDuringCall),
                              kTrue);
    }
    // Gives -1 when there is no counter, which keeps a missing bar apart from one standing at 0.
    int32 HitBar() const
    {
        InterfacePtr<ICounterControlData> bar(Widget(kTBUIRecordPanelHitScrollBarWidgetID), IID_ICOUNTERCONTROLDATA);
        return bar ? bar->GetValue() : -1;
    }
    // The bar has to exist. The change is announced, so the panel can react as it does to the
    // user's scrolling.
    void SetHitBar(int32 value) const
    {
        InterfacePtr<ICounterControlData> bar(Widget(kTBUIRecordPanelHitScrollBarWidgetID), IID_ICOUNTERCONTROLDATA);
        bar->SetValue(value, kTrue, kTrue);
    }
    // The hits as "KEY.FIELD@start+length", a whole record as "KEY".
    std::vector<std::string> Hits() const
    {
        std::vector<std::string> hits;
        InterfacePtr<ITBUIRecordPanelSearchResults> results = Results();
        // A missing results object ends the loop at once, so an empty list means either no results
        // object or no hits.
        for (int32 i = 0; results && i < results->CountHits(); ++i) {
            const TBUIRecordSearchHit& hit = results->GetHit(i);
            std::string text = hit.GetRecord()->GetUniqueIdentifier().GetUTF8String();
            // A hit of length 3 at position 4 in the Name of record TB-100 reads
            // "TB-100.Name@4+3".
            if (hit.GetField())
                text += "." + hit.GetField()->GetName().GetUTF8String() + "@" + std::to_string(hit.GetStart()) + "+" +
                        std::to_string(hit.GetLength());
            hits.push_back(text);
        }
        return hits;
    }
    // The rows: a field row as "NAME=VALUE" ("NAME" without a record, "*" selected, "[s,l]"
    // its hit), an image row as "image N", a component row as "component".
    std::vector<std::string> Rows() const
    {
        std::vector<std::string> rows;
        InterfacePtr<ITBTableController> model = Model();
        for (int32 i = 0; model && i < model->GetNumberOfRows(); ++i) {
            TBTableRow* row = model->GetRow(i);
            // From doubles as the type test: a null result passes the row on to the next branch.
            if (auto* field = TBUIRecordPanelFieldRow::From(row)) {
                std::string text = field->GetFieldDefinition()->GetName().GetUTF8String();
                // A field with empty content still gets its "=", so "Notes=" and "Notes" tell an
                // empty value from a row without a record.
                if (field->GetField()) text += "=" + field->GetField()->GetFormattedContent().GetUTF8String();
                // A start of -1 means the row has no hit. A selected row with "Desk" found reads
                // "Name=Oak Desk Lamp[4,4]*".
                if (field->GetHitStart() != -1)
                    text +=
                        "[" + std::to_string(field->GetHitStart()) + "," + std::to_string(field->GetHitLength()) + "]";
                if (row->IsSelected()) text += "*";
                rows.push_back(text);
            } else if (auto* image = TBUIRecordPanelImageRow::From(row)) {
                rows.push_back("image " + std::to_string(image->GetLineIndex()));
            } else {
                // Not tested for: whatever is neither a field row nor an image row ends up here.
                rows.push_back("component");
            }
        }
        return rows;
    }
};
