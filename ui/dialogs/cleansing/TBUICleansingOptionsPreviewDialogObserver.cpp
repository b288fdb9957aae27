#include "TBUICleansingOptionsPreviewDialogObserver.h"

#include "ITBClassFactory.h"
#include "ITBTableController.h"
#include "ITBTextOptions.h"
#include "ITBUITableController.h"
#include "ITBUIUtils.h"
#include "ITBUtils.h"
#include "TBID.h"
#include "TBUICleansingListText.h"
#include "TBUICleansingOptionsPreviewRow.h"
#include "TBUIID.h"
#include "TBUIStringWrapper.h"
#include "TBUIUntranslated.h"
#include "drawing/IInterfaceFonts.h"
#include "objectmodel/IStringListData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "ui/IControlView.h"
#include "ui/IPanelControlData.h"

#include <algorithm>
#include <cmath>
#include <memory>

REGISTER_IMPLEMENTATION(TBUICleansingOptionsPreviewDialogObserver, kTBUICleansingOptionsPreviewDialogObserverImpl)

namespace {

constexpr WidgetID kPreviewTable{0x8cc02};

// Line breaks as the rows show them.
WideString PreviewShown(const PMString& text)
{
    WideString shown(text);
    std::replace(shown.Units().begin(), shown.Units().end(), u'\n', u'\u00b6');
    std::replace(shown.Units().begin(), shown.Units().end(), u'\r', u'\u00b6');
    return shown;
}

}  // namespace

void TBUICleansingOptionsPreviewDialogObserver::AutoAttach()
{
    CDialogObserver::AutoAttach();
    if (GetOwnPanel()) FillPreviewTable();
}

int32 TBUICleansingOptionsPreviewDialogObserver::SplitCleansingOptions(const PMString& options,
                                                                      K2Vector<PMString>& labels,
                                                                      K2Vector<PMString>& optionTexts)
{
    if (options.IsEmpty()) return 0;
    int32 count = 0;
    for (const TBUICleansingListText::Pair& pair : TBUICleansingListText::Read(options)) {
        WideString label = pair.first;
        label.Append(u'=').Append(pair.second);
        WideString text;
        TBUICleansingListText::AppendPair(text, pair.first, pair.second);
        labels.push_back(TBUIUntranslated(PMString(label)));
        optionTexts.push_back(TBUIUntranslated(PMString(text)));
        ++count;
    }
    return count;
}

bool16 TBUICleansingOptionsPreviewDialogObserver::ApplyCleansingOption(const PMString& input,
                                                                      const PMString& optionText, PMString& output)
{
    output = PMString();
    Utils<ITBClassFactory> factory;
    std::unique_ptr<ITBTextOptions> options(factory ? factory->NewTextOptions() : nullptr);
    if (!options) return kFalse;
    options->SetCleansingOptions(optionText);
    options->BuildReplaceSet();
    PMString result;
    if (!options->ApplyCleansing(PMString(), nullptr, input, result)) return kFalse;
    output = result;
    return kTrue;
}

void TBUICleansingOptionsPreviewDialogObserver::FillPreviewTable()
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    InterfacePtr<IStringListData> texts(this, IID_ISTRINGLISTDATA);
    IPanelControlData* panel = GetOwnPanel();
    IControlView* table = panel ? panel->FindWidget(kPreviewTable, 9999) : nullptr;
    InterfacePtr<ITBTableController> model(table, IID_ITBTABLECONTROLLER);
    InterfacePtr<ITBUITableController> controller(table, IID_ITBUITABLECONTROLLER);
    InterfacePtr<IInterfaceFonts> fonts(GetExecutionContextSession(), IID_IINTERFACEFONTS);
    Utils<ITBUtils> tbUtils;
    if (!utils || !texts || !model || !controller || !fonts || !tbUtils) return;
    const K2Vector<PMString>& given = texts->Get();
    const PMString options = given.size() > 0 ? TBUIUntranslated(given[0]) : PMString();
    const PMString sample = given.size() > 1 ? TBUIUntranslated(given[1]) : PMString();

    const PMReal frameWidth = table->GetFrame().Width();
    model->SetFlagValue(15);
    model->SetHeaderHeight(0);
    model->Create(1, 0);
    model->SetColumn(TBUIUntranslated(PMString("some")), static_cast<int32>(std::trunc(frameWidth.GetValue())), 0);
    model->SetColumnEnabled(0, kTrue);

    K2Vector<PMString> labels;
    K2Vector<PMString> optionTexts;
    const int32 pairs = SplitCleansingOptions(options, labels, optionTexts);
    const PMReal wrapWidth = frameWidth - 5.0;
    const InterfaceFontInfo& font = fonts->GetFontInfo(kInterfaceFontSmall);
    TBUIStringWrapper wrapper;
    PMString current = sample;
    for (int32 i = 0; i < pairs; ++i) {
        auto* pairRow = new TBUICleansingOptionsPreviewOptionsRow(WideString(labels[static_cast<size_t>(i)]));
        pairRow->SetOptionNumber(i + 1);
        pairRow->SetExpanded(kTrue);
        model->Append(pairRow);

        PMString result;
        if (!ApplyCleansingOption(current, optionTexts[static_cast<size_t>(i)], result)) result = current;
        result.SetTranslatable(kFalse);
        auto differences = std::make_shared<TBUICleansingOptionsPreviewResultRow::Differences>();
        const std::u16string& before = current.Units();
        const std::u16string& after = result.Units();
        tbUtils->TextDiffhelper(static_cast<int>(before.size()), reinterpret_cast<const unsigned short*>(before.data()),
                                static_cast<int>(after.size()), reinterpret_cast<const unsigned short*>(after.data()),
                                *differences);
        // Each "¶" stands in for one line-break unit, so the differences of the real texts
        // mark the same places in the shown one.
        const auto shown = std::make_shared<const WideString>(PreviewShown(result));
        const std::shared_ptr<const TBUICleansingOptionsPreviewResultRow::Differences> shared = differences;
        K2Vector<PMString> lines;
        const int32 count = wrapper.WrapString(TBUIUntranslated(PMString(*shown)), font, lines, wrapWidth);
        int32 offset = 0;
        for (int32 j = 0; j < std::max<int32>(count, 1); ++j) {
            auto* line = new TBUICleansingOptionsPreviewResultRow(count < 2 ? *shown : WideString(lines[static_cast<size_t>(j)]));
            line->SetLineNumber(j + 1);
            line->SetLineCount(count < 2 ? 1 : count);
            line->SetLineOffset(count < 2 ? 0 : offset);
            line->ShareFullText(shown);
            line->ShareDifferences(shared);
            if (count >= 2) offset += lines[static_cast<size_t>(j)].Units().size();
            model->Append(line);
            auto* stored = new TBUICleansingOptionsPreviewResultRow();
            stored->CopyFrom(*line);
            pairRow->AddStoredResult(stored);
        }
        current = result;
    }

    model->SetSelectionMode(1);
    model->SelectColumn(-1, kFalse);
    model->SelectRow(-1, kFalse);
    model->SetVScrollPosition(0);
    controller->ScrollToTop();
    controller->ForceRedraw(nullptr, kTrue);
}
