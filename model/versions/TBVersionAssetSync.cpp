// The asset bank brought up to date with the asset folder (each slot's asset, named by its
// records' asset field, banked as a library asset), and the items pagination placed for a
// product tagged with the product's slot.

#include "TBVersionData.h"

#include "ITBField.h"
#include "ITBFieldDefinitionList.h"
#include "ITBPaginationHelperUtils.h"
#include "ITBPaginationUtils.h"
#include "ITBPreferenceManager.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProject.h"
#include "TBAbortableCmdSequenceContext.h"
#include "TBError.h"
#include "TBID.h"

#include "base/AFile.h"
#include "base/IDFile.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "user/CAlert.h"
#include "user/ModifierKeys.h"
#include "user/RangeProgressBar.h"

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

PMString SyncText(const std::string& text)
{
    return PMString(text.c_str(), PMString::kDontTranslateDuringCall);
}

// The run's helper, installed for the versions model while it lasts and released at its end.
class InstalledPaginationHelper {
public:
    explicit InstalledPaginationHelper(ITBPaginationHelper* helper) : fHelper(helper)
    {
        TBVersionData::SetPaginationHelper(helper);
    }
    ~InstalledPaginationHelper() { TBVersionData::SetPaginationHelper(nullptr); }
    InstalledPaginationHelper(const InstalledPaginationHelper&) = delete;
    InstalledPaginationHelper& operator=(const InstalledPaginationHelper&) = delete;

    ITBPaginationHelper* Get() const { return fHelper.get(); }

private:
    std::unique_ptr<ITBPaginationHelper> fHelper;
};

// The translated field-not-found message naming the field (the name itself untranslated).
PMString AssetFieldNotFound(const PMString& field)
{
    PMString message("0x53500kTBFieldNotFoundTextKey");
    message.Translate();
    std::string text = message.GetUTF8String();
    const size_t at = text.find("^1");
    if (at != std::string::npos) text.replace(at, 2, field.GetUTF8String());
    return SyncText(text);
}

}  // namespace

bool16 TBVersionData::SynchronizeAssetBank(const PMString&)
{
    PMString message;
    bool16 success = kFalse;
    try {
        // Each slot's temporary view asks for the same settings: the file is looked at once.
        const ITBPreferenceManager::ReadRun settingsRead;
        PMString ruleError;
        SynchronizeFormattingRules(ruleError);
        CreateMasterPageTemplateAssets();

        Utils<ITBPaginationHelperUtils> module;
        InstalledPaginationHelper helper(
            module ? module->CreatePaginationHelper(GetDocumentRef(), fAssetPath, fLinkedProject) : nullptr);
        if (!helper.Get()) return kFalse;
        // Shift asks for every asset again; on the first run the bank file is read after the
        // map was emptied, so it has no such effect then.
        if (IsShiftKeyPressed() && !fAssetBank.fLibraryAssets.empty()) {
            fAssetBank.fLibraryAssets.clear();
            fAssetBank.fDirty = kTrue;
        }
        if (!fAssetBank.fLoaded) fAssetBank.LoadLibraryAssets();
        if (!Utils<ITBPaginationUtils>()) return kFalse;
        if (fAssetField.IsEmpty()) return kTrue;

        InterfacePtr<ITBFieldDefinitionList> definitions(fLinkedProject, IID_ITBFIELDDEFINITIONLIST);
        if (!definitions) throw TBError(__FILE__, __LINE__);
        if (!definitions->GetByName(fAssetField)) throw TBError(1, AssetFieldNotFound(fAssetField), kTrue);

        K2Vector<PMString> versions;
        GetVersionNames(versions, kTrue);
        if (IsCommonLayerEnabled()) versions.push_back(fBaseVersionName);
        const K2Vector<PMString> slots = fSlotNames;
        std::vector<PMString> names;
        std::unordered_set<PMString> listed;
        std::string conflicts;
        for (const PMString& version : versions)
            for (const PMString& slotName : slots) {
                TBRefCountedList<ITBRecord> records;
                GetSlotRecords(VersionSlot(version, slotName), records);
                PMString assetName;
                bool conflicting = false;
                for (int32 i = 0; i < records.Length(); ++i) {
                    ITBField* field = records.GetAt(i)->GetFieldByName(fAssetField);
                    if (!field) throw TBError(__FILE__, __LINE__);
                    const PMString content = field->GetFormattedContent();
                    if (i == 0)
                        assetName = content;
                    else if (content != assetName)
                        conflicting = true;
                }
                // One line per slot, however many of its records disagree.
                if (conflicting)
                    conflicts += (conflicts.empty() ? "" : "\n") + std::string("multiple styles specified in version ") +
                                 version.GetUTF8String() + ", slot " + slotName.GetUTF8String();
                // A record without an asset names none: there is nothing to look up.
                if (assetName.IsEmpty() || fAssetBank.FindFomattingRuleAssetByName(assetName)) continue;
                if (listed.insert(assetName).second) names.push_back(assetName);
            }

        int32 loaded = 0;
        std::vector<std::string> missing;
        {
            // What the helper places to be captured goes again: the document stays as it was
            // and keeps no undo step of the look-ups.
            TBAbortableCmdSequenceContext lookUps(1);
            RangeProgressBar bar(SyncText("Synchronizing Assets"), 0, static_cast<int32>(names.size()));
            for (size_t i = 0; i < names.size(); ++i) {
                const PMString& name = names[i];
                bar.SetTaskText(name);
                bar.SetPosition(static_cast<int32>(i) + 1);
                // The file's time first: an unchanged asset is not placed to be captured again.
                // A file that is not there has no time.
                PMString file;
                IDTime time;
                const bool16 found = helper.Get()->FindAssetFile(name, file);
                const AFile asset{IDFile(std::filesystem::path(file.GetUTF8String()))};
                if (!found || !asset.GetAttribute(AFile::kModificationTime, time)) {
                    missing.push_back(name.GetUTF8String());
                    continue;
                }
                const VersionFrameCollectionPtr banked = fAssetBank.FindLibraryAssetByName(name);
                if (banked && banked->fTime == time) continue;
                UIDList items(::GetDataBase(this));
                if (!helper.Get()->FindAsset(name, file, items)) {
                    missing.push_back(name.GetUTF8String());
                    continue;
                }
                fAssetBank.fDirty = kTrue;
                if (VersionFrameCollectionPtr stored = fAssetBank.StoreLibraryAsset(name, items, 1, nullptr))
                    stored->fTime = time;
                ++loaded;
            }
            helper.Get()->CleanUp();
        }
        // A bank that did not change would be written as the file holds it already.
        PMString saveError;
        if (fAssetBank.fDirty && fAssetBank.SaveLibraryAssets(&saveError) != kSuccess)
            throw TBError(1, saveError, kTrue);

        std::string report =
            "Synchronize of " + std::to_string(fAssetBank.fLibraryAssets.size()) + " Assets Completed.\n\n";
        if (loaded > 0) report += std::to_string(loaded) + " Loaded\n";
        if (!missing.empty()) {
            report += std::to_string(missing.size()) + " Missing: \n";
            for (size_t i = 0; i < missing.size(); ++i) report += (i > 0 ? "," : "") + missing[i];
        }
        if (!conflicts.empty()) report += "\n" + conflicts;
        message = SyncText(report);
        success = kTrue;
    } catch (const TBError& error) {
        message = error.GetErrorText();
    } catch (...) {
        message = TBError(__FILE__, __LINE__).GetErrorText();
    }
    if (!message.IsEmpty()) {
        message.SetTranslatable(kFalse);
        if (success)
            CAlert::InformationAlert(message);
        else
            CAlert::ErrorAlert(message);
    }
    return success;
}

void TBVersionData::CallbackFromPagination(const UIDList& placedItems, ITBProductGroupWrapper* wrapper)
{
    if (!IsVersioned() || !wrapper) return;
    VersionFrameCollection placed;
    for (int32 i = 0; i < placedItems.Length(); ++i) placed.StoreFrameIfNeeeded(placedItems.GetRef(i), 0);
    ITBRecord* record = wrapper->GetNthSelectedFieldRecord(0);
    if (!record) return;
    PMString slotName;
    ComputeAndValidateSlotForRecordWithThrow(record, slotName);
    placed.SetSlotTag(slotName);
}
