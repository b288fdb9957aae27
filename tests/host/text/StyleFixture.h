/*
 * Gives text tests the means to create styles, put them on ranges of the story and read the
 * outcome back. A style made by MakeStyle is named by its UID, which ApplyStyle hands to the
 * story's command factory for one strand. Results can be read in two ways: RunsOf writes only the
 * local overrides of a strand, while SizeAt and FontStyleAt ask for the effective attribute at a
 * position. The readers and ApplyStyle work on the fixture's current story, so a test must make
 * one first; creating styles needs just the document.
 */
#pragma once
// Text tests that look at styles and both strands: makes styles through the style
// commands, writes either strand's runs as the document dumper writes the character
// runs, and reads what text shows.

#include "TextTestFixture.h"

#include "testing/TestAttributes.h"
#include "text/IAttrReport.h"
#include "text/IAttributeStrand.h"
#include "text/IStyleGroupHierarchy.h"
#include "text/IStyleGroupManager.h"
#include "text/ITextAttrRealNumber.h"
#include "text/ITextAttrString.h"
#include "text/StyleUtils.h"

#include <cstdio>
#include <initializer_list>

class StyleTest : public TextTest {
protected:
    // Marked as not to be translated, so style names reach the commands exactly as the test spells
    // them.
    static PMString Str(const char* text) { return PMString(text, PMString::kDontTranslateDuringCall); }
    // "A:B" in the host's path form.
    static PMString Path(const char* uiPath) { return StyleUtils::ToHostPath(Str(uiPath)); }

    IDataBase* DB() const { return fDocument.GetDataBase(); }
    InterfacePtr<IStyleGroupManager> Manager(IStyleInfo::StyleKind kind) const
    {
        return InterfacePtr<IStyleGroupManager>(StyleUtils::QueryStyleGroupManager(DB(), kind));
    }
    // Uses the manager unchecked, so the document must have one for this kind.
    UID RootStyle(IStyleInfo::StyleKind kind) const { return Manager(kind)->GetRootStyleUID(); }

    static AttributeBossList List(std::initializer_list<InterfacePtr<IPMUnknown>> attributes)
    {
        AttributeBossList list;
        for (const InterfacePtr<IPMUnknown>& attribute : attributes) list.ApplyAttribute(attribute);
        return list;
    }
    // An invalid UID for the parent or the group is passed on as it is, for tests that name
    // neither.
    UID MakeStyle(IStyleInfo::StyleKind kind, const char* name,
                  std::initializer_list<InterfacePtr<IPMUnknown>> attributes, UID basedOn = kInvalidUID,
                  UID group = kInvalidUID)
    {
        const AttributeBossList list = List(attributes);
        const UID style = StyleUtils::CreateStyle(DB(), kind, Str(name), group, basedOn, &list);
        // Clears the global error code, so that a refused creation does not carry over into the
        // test's next commands. The returned UID is then all a test has to judge the outcome by.
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return style;
    }

    ErrorCode ApplyStyle(int32 start, int32 length, UID style, ClassID strand, bool16 clearConflicting = kTrue,
                         bool16 clearAll = kFalse)
    {
        return Run(Commands()->ApplyStyleCmd(start, length, style, strand, clearConflicting, clearAll));
    }

    // The effective point size at `at` (0 when none).
    double SizeAt(int32 at) const
    {
        // The cast is not checked at run time: the interface ID asked for and the type cast to
        // must be changed together.
        InterfacePtr<ITextAttrRealNumber> size(static_cast<ITextAttrRealNumber*>(
            StyleUtils::QueryEffectiveAttribute(fStory, at, kTextAttrPointSizeBoss, IID_ITEXTATTRREALNUMBER)));
        return size ? size->Get().GetValue() : 0.0;
    }
    // An empty result can mean either no attribute or one whose string is empty.
    std::string FontStyleAt(int32 at) const
    {
        InterfacePtr<ITextAttrString> style(static_cast<ITextAttrString*>(
            StyleUtils::QueryEffectiveAttribute(fStory, at, kTextAttrFontStyleBoss, IID_ITEXTATTRSTRING)));
        return style ? style->Get().GetUTF8String() : std::string();
    }

    // "run <start> <length>: <class> <description>; ..." per run, as the dumper writes them.
    std::string RunsOf(ClassID strandClass) const
    {
        InterfacePtr<IAttributeStrand> strand(
            static_cast<IAttributeStrand*>(fStory->QueryStrand(strandClass, IID_IATTRIBUTESTRAND)));
        if (!strand) return "no strand";
        std::string out;
        // Each call gives the list at this position and the length of its run, which leads to the
        // next. With runs of 5 and 7 over 12 characters, the position goes 0, 5, 12 and the loop
        // ends.
        for (int32 at = 0; at < strand->GetLength();) {
            int32 length = 0;
            boost::shared_ptr<AttributeBossList> list = strand->GetLocalOverrides(at, &length);
            // A run without length would never move the position forward, so the output stops here
            // instead of looping for ever.
            if (length <= 0) break;
            out += "run " + std::to_string(at) + " " + std::to_string(length) + ":";
            if (!list) out += " none";
            // The list is tested first because a run without overrides comes as a null list,
            // already written as "none".
            for (int32 n = 0; list && n < list->CountBosses(); ++n) {
                InterfacePtr<IAttrReport> report(static_cast<IAttrReport*>(list->QueryBossN(n, IID_IATTRREPORT)));
                PMString description;
                // An attribute without a report still shows its class, followed by an empty
                // description.
                if (report) report->AppendDescription(&description, DB(), list.get());
                char cls[16];
                // "0x", at most eight digits of a 32-bit value and the closing zero take 11 of the
                // 16 bytes.
                std::snprintf(cls, sizeof cls, "0x%X", static_cast<unsigned>(list->GetClassN(n).Get()));
                out += std::string(n ? "; " : " ") + cls + " " + description.GetUTF8String();
            }
            out += "\n";
            at += length;
        }
        return out;
    }
    std::string ParaRuns() const { return RunsOf(kParaAttrStrandBoss); }
};
