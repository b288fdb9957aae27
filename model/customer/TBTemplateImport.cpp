// Template frames on the utility boss: each fill and refresh one undo step, and a failed one
// none at all, so that a frame is never left emptied with its labels half written.

#include "ITBTemplateImport.h"
#include "TBAbortableCmdSequenceContext.h"
#include "TBDrevonTemplateImport.h"
#include "TBError.h"
#include "TBUntranslatable.h"
#include "TBXMLClassMapper.h"

#include "commands/ErrorUtils.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IHierarchy.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

namespace {

class TBTemplateImport : public CPMUnknown<ITBTemplateImport> {
public:
    explicit TBTemplateImport(IPMUnknown* boss) : CPMUnknown<ITBTemplateImport>(boss) {}

    ErrorCode FillFrame(const UIDRef& frame, ITBProductGroupWrapper* wrapper, const PMString& fieldSpec,
                        bool16 insertReturn, PMString* error) override
    {
        InterfacePtr<IHierarchy> hierarchy = TextFrame(frame, error);
        if (!hierarchy) return kFailure;
        return Run(PMString("Fill Template Frame", PMString::kDontTranslateDuringCall), error, [&] {
            TBDrevonTemplateImport::ImportIDMSFromField(hierarchy.get(), wrapper, fieldSpec, insertReturn);
        });
    }

    ErrorCode RefreshFrame(const UIDRef& frame, PMString* error) override
    {
        InterfacePtr<IHierarchy> hierarchy = TextFrame(frame, error);
        if (!hierarchy) return kFailure;
        if (!TBDrevonTemplateImport::IsDrevonTemplateFrame(frame)) {
            Tell(error, TBDrevonTemplateImport::Message("0x53500kTBTemplateNotAFrameErrKey", PMString()));
            return kFailure;
        }
        return Run(PMString("Refresh Template Frame", PMString::kDontTranslateDuringCall), error, [&] {
            if (TBDrevonTemplateImport::UpdateIDMSFrame(hierarchy.get())) return;
            PMString dataSource;
            PMString fieldName;
            TBDrevonTemplateImport::GetDataSourceAndFieldNameScriptLabels(hierarchy.get(), dataSource, fieldName);
            throw TBError(kFailure,
                          TBDrevonTemplateImport::Message("0x53500kTBTemplateDataSourceClosedErrKey", dataSource),
                          kTrue);
        });
    }

    bool16 IsTemplateFrame(const UIDRef& frame) override
    {
        return TBDrevonTemplateImport::IsDrevonTemplateFrame(frame);
    }

    bool16 WantsReturnAfterEachSnippet(const UIDRef& frame) override
    {
        InterfacePtr<IHierarchy> hierarchy(frame, IID_IHIERARCHY);
        return hierarchy ? TBDrevonTemplateImport::WantInsertCR(hierarchy.get()) : kFalse;
    }

    int32 GetEntries(const UIDRef& frame, K2Vector<PMString>& entries) override
    {
        entries.clear();
        InterfacePtr<IHierarchy> hierarchy(frame, IID_IHIERARCHY);
        for (int32 n = 0; hierarchy; ++n) {
            const PMString entry = TBDrevonTemplateImport::GetNthScriptLabel(hierarchy.get(), n);
            if (entry.IsEmpty()) break;
            entries.push_back(entry);
        }
        return static_cast<int32>(entries.size());
    }

private:
    static void Tell(PMString* error, const PMString& message)
    {
        if (error) *error = Untranslatable(message);
    }

    static InterfacePtr<IHierarchy> TextFrame(const UIDRef& frame, PMString* error)
    {
        InterfacePtr<IGraphicFrameData> data(frame, IID_IGRAPHICFRAMEDATA);
        InterfacePtr<IHierarchy> hierarchy(frame, IID_IHIERARCHY);
        if (!data || !data->IsTextFrame() || !hierarchy) {
            Tell(error, TBDrevonTemplateImport::Message("0x53500kTBTemplateNoTextFrameErrKey", PMString()));
            return InterfacePtr<IHierarchy>();
        }
        return hierarchy;
    }

    template <typename Work>
    static ErrorCode Run(const PMString& name, PMString* error, const Work& work)
    {
        ErrorCode result = kFailure;
        {
            TBAbortableCmdSequenceContext sequence(kFailure);
            sequence.SetName(name);
            try {
                work();
                sequence.SetState(kSuccess);
                return kSuccess;
            } catch (const TBError& failure) {
                result = failure.GetErrorCode() != 0 ? failure.GetErrorCode() : kFailure;
                Tell(error, failure.GetErrorText());
            } catch (const TBXMLClassMapper::RuleViolationException& violation) {
                Tell(error, violation.GetMessage());
            } catch (...) {
                Tell(error, TBError(__FILE__, __LINE__).GetErrorText());
            }
        }
        // The sequence rolled back what the failed step had done, its commands' codes with it.
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return result;
    }
};

}  // namespace

REGISTER_IMPLEMENTATION(TBTemplateImport, kTBTemplateImportImpl)
