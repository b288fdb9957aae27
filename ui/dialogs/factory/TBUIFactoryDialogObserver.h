#pragma once
// The factory dialog (332) while it is open: it collects the links of the front document
// when it opens, runs the factory's Lua text over them on Preview without touching the
// document, and shows each link beside what the factory made of it, with how many would
// change.

#include "base/K2Vector.h"
#include "base/PMString.h"
#include "base/IDFile.h"
#include "ui/CDialogObserver.h"

class ITBProject;
class UIDRef;

class TBUIFactoryDialogObserver : public CDialogObserver {
public:
    // The factory script's box, which the controller's OK reads too.
    static constexpr WidgetID kScriptWidgetID{0x146c45};

    explicit TBUIFactoryDialogObserver(IPMUnknown* boss) : CDialogObserver(boss) {}

    void AutoAttach() override;
    void AutoDetach() override;
    void Update(MessageID message, ISubject* subject, PMIID protocol, void* changedBy) override;

    // Rebuilds the table from the shared links; with `affected`, also the count of links the
    // factory would change.
    void FillLinkTable(bool16 affected);
    void PreviewFactory();
    // The drop-down rebuilt: its caption, a separator, the presets of "Adopt Fields", a
    // separator and the new-preset command.
    void FillPresetMenu();
    void LoadPreset();
    void SaveAsPreset();
    // A name a preset may be saved under: one file inside "Adopt Fields", never a path.
    static bool16 IsUsablePresetName(const PMString& name);

    // The project the dialog works on (a reference for the caller), or nil.
    static ITBProject* QueryDialogProject(IPMUnknown* dialog);
    // The front document when it can be walked.
    static bool16 GetFrontDocument(UIDRef& document);

private:
    K2Vector<PMString> fPresetNames;
    K2Vector<IDFile> fPresetFiles;
    PMString fPresetName;
};
