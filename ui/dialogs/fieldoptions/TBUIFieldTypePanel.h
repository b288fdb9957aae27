#pragma once
// The field type tab of the field options dialog: the kind of field (a position of the
// type list) with the settings of each kind: text options, number formats from the example
// format list or a custom mask, hyperlink, imported text, date and time, barcode type.

#include "ITBUIFieldDefinitionPanelDataExchange.h"
#include "base/K2Vector.h"
#include "base/PMString.h"
#include "objectmodel/CPMUnknown.h"
#include "ui/CPanelCreator.h"

#include <memory>

class ITBFieldFormatList;
class ITBRuleData;
class ITBTableController;
class ITBUIUtils;
class TBNumericOptions;
class WideString;

class TBUIFieldFormatPanelCreator : public CPanelCreator {
public:
    explicit TBUIFieldFormatPanelCreator(IPMUnknown* boss) : CPanelCreator(boss) {}

    RsrcID GetPanelRsrcID() const override;
};

class TBUIFieldTypePanelDataExchange : public CPMUnknown<ITBUIFieldDefinitionPanelDataExchange> {
public:
    explicit TBUIFieldTypePanelDataExchange(IPMUnknown* boss)
        : CPMUnknown<ITBUIFieldDefinitionPanelDataExchange>(boss)
    {
    }

    int16 InitializePanelFields(ITBUIFieldFormatDlgData* data) override;
    WidgetID ValidatePanelFields(ITBUIFieldFormatDlgData*) override { return WidgetID(0); }
    // 0, with a message and nothing changed, when a type other than text needs the example
    // format list and there is none.
    int16 ApplyPanelFields(ITBUIFieldFormatDlgData* data) override;

    // What the tab and its observer share.
    // The application workspace's example formats (one reference), or nil.
    static ITBFieldFormatList* QueryExampleFormats();
    struct OptionsDeleter {
        void operator()(TBNumericOptions* options) const;
    };
    using Options = std::unique_ptr<TBNumericOptions, OptionsDeleter>;
    // New numeric options of the model's; none without its class factory.
    static Options NewOptions();
    // `rule` reset, then given the data of the front document's rule `name` (when there is
    // one), the document's rule names appended to `names` when asked; false, after the
    // reset, when the front document has no rules manager.
    static bool LoadFrontDocumentRule(ITBRuleData* rule, const PMString& name, K2Vector<WideString>* names);
    // The tabular widgets' enabled states for a source type, and for an insertion mode other
    // than a table; shared with the tab's observer.
    static void EnableTabularSource(ITBUIUtils* utils, int32 source);
    static void EnableTabularInsertion(ITBUIUtils* utils, bool16 enable);
    // The preview table shows the sample field's formatted content as the held definition's
    // table.
    static void RefreshTabularPreview(ITBUIFieldFormatDlgData* data, ITBUIUtils* utils, ITBTableController* table);

private:
    void InitializeRule(ITBUIFieldFormatDlgData* data);
    void InitializeTabular(ITBUIFieldFormatDlgData* data);
    void ApplyTabular(ITBUIFieldFormatDlgData* data);
    void InitializeTextOptions(ITBUIFieldFormatDlgData* data);
    void InitializeNumberFormats(ITBUIFieldFormatDlgData* data);
    void ApplyNumberFormat(ITBUIFieldFormatDlgData* data, int32 position);
};
