#pragma once
// The two 20-pixel strips above a data source panel's column headers: the group path (the
// drill-down through a grouped view, after a home item) and the configuration tabs (one
// per saved configuration of the project, and an add button). Each draw rebuilds the items
// and fits them to the width; the hot indexes survive.

#include "base/BaseTypes.h"
#include "base/K2Vector.h"
#include "base/PMPoint.h"
#include "base/PMRect.h"
#include "base/PMString.h"

class IGraphicsContext;
class IGraphicsPort;
class ITBDSVGroupOptions;
class ITBUIInterfaceColors;
struct InterfaceFontInfo;

struct TBUIGroupPathItem {
    PMString fLabel;
    int32 fX = 0;
    int32 fWidth = 0;
    int16 fTruncated = 0;
    int32 fLevel = -1;  // -1 for the home item
    int32 fReserved = 0;
};

struct TBUIConfigurationTab {
    enum eKind : int16 { kConfiguration = 0, kAddButton = 1 };
    PMString fLabel;
    int32 fX = 0;
    int32 fWidth = 0;
    int16 fTruncated = 0;
    int16 fKind = kConfiguration;
};

class TBUIGroupPathStrip {
public:
    void Build(const ITBDSVGroupOptions& groups, const InterfaceFontInfo& font);
    void Fit(int32 width);
    void Paint(const PMRect& area, IGraphicsPort* port, IGraphicsContext* context, ITBUIInterfaceColors& palette,
               const InterfaceFontInfo& font) const;
    // The item under `where` (from the strip's top left), never the last one: the current level.
    bool16 ItemAt(const PMPoint& where, int32* index) const;

    const K2Vector<TBUIGroupPathItem>& GetItems() const { return fItems; }
    void SetHotIndex(int32 index) { fHot = index; }

private:
    K2Vector<TBUIGroupPathItem> fItems;
    int32 fHot = -1;
};

class TBUIConfigurationTabStrip {
public:
    // Positions are kept from the strip's left edge; tabs start 40 pixels in.
    void Build(const K2Vector<PMString>& names, const InterfaceFontInfo& headerFont);
    void Fit(int32 width);
    // `isCurrent` tells whether a configuration's name matches the view as it is.
    template <class IsCurrent>
    void Paint(const PMRect& area, IGraphicsPort* port, IGraphicsContext* context, ITBUIInterfaceColors& palette,
               const InterfaceFontInfo& font, const InterfaceFontInfo& headerFont, IsCurrent isCurrent) const;
    bool16 TabAt(const PMPoint& where, int32* index) const;
    bool16 GetName(int32 index, PMString& out) const;

    const K2Vector<TBUIConfigurationTab>& GetTabs() const { return fTabs; }
    void SetHotIndex(int32 index) { fHot = index; }

private:
    void PaintTab(const TBUIConfigurationTab& tab, bool highlighted, int32 left, int32 top, IGraphicsPort* port,
                  IGraphicsContext* context, ITBUIInterfaceColors& palette, const InterfaceFontInfo& font,
                  const InterfaceFontInfo& headerFont) const;
    void PaintBand(const PMRect& area, IGraphicsPort* port, ITBUIInterfaceColors& palette) const;

    K2Vector<TBUIConfigurationTab> fTabs;
    int32 fHot = -1;
};

template <class IsCurrent>
void TBUIConfigurationTabStrip::Paint(const PMRect& area, IGraphicsPort* port, IGraphicsContext* context,
                                      ITBUIInterfaceColors& palette, const InterfaceFontInfo& font,
                                      const InterfaceFontInfo& headerFont, IsCurrent isCurrent) const
{
    PaintBand(area, port, palette);
    const int32 left = static_cast<int32>(area.Left().GetValue());
    const int32 top = static_cast<int32>(area.Top().GetValue());
    for (int32 i = 0; i < fTabs.Length(); ++i) {
        const TBUIConfigurationTab& tab = fTabs[static_cast<size_t>(i)];
        const bool highlighted = i == fHot || (tab.fKind == TBUIConfigurationTab::kConfiguration && isCurrent(tab.fLabel));
        PaintTab(tab, highlighted, left, top, port, context, palette, font, headerFont);
    }
}
