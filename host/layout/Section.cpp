/*
 * Stores where a section starts and how its pages are numbered. Both setters return early on an
 * equal value and call PreDirty before they change anything.
 */
#include "layout/ISection.h"

#include "base/IPMStream.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"

namespace {

class Section : public CPMUnknown<ISection> {
public:
    explicit Section(IPMUnknown* boss) : CPMUnknown<ISection>(boss) {}

    UID GetStartPageUID() const override { return fStartPage; }
    SectionNumbering GetNumbering() const override { return fNumbering; }

    void SetStartPageUID(UID page) override
    {
        if (page == fStartPage) return;
        PreDirty();
        fStartPage = page;
    }
    void SetNumbering(const SectionNumbering& numbering) override
    {
        if (numbering == fNumbering) return;
        PreDirty();
        fNumbering = numbering;
        // The assignment brings in the caller's prefix, so the prefix is marked again as text not
        // to be translated.
        fNumbering.fPrefix.SetTranslatable(kFalse);
    }

    void ReadWrite(IPMStream* stream, ImplementationID)
    {
        stream->XferReference(fStartPage);
        fNumbering.fPrefix.ReadWrite(stream);
        stream->XferInt32(fNumbering.fStartNumber);
        // The enum travels as an int32 and is put back below when reading.
        int32 style = fNumbering.fStyle;
        stream->XferInt32(style);
        stream->XferBool(fNumbering.fIncludePrefix);
        // Writing ends here, since the fields already hold what was stored.
        if (!stream->IsReading()) return;
        fNumbering.fStyle = static_cast<SectionNumbering::Style>(style);
        fNumbering.fPrefix.SetTranslatable(kFalse);
    }

private:
    UID fStartPage;
    SectionNumbering fNumbering;
};

}  // namespace

REGISTER_HOST_PERSISTENT_IMPLEMENTATION(Section, kSectionImpl)
