/*
 * Copies parts of a PlotPanel's drawing state on construction and writes them back on destruction.
 * The panel is held by reference, so it must outlive the changer. Changers of the same state have
 * to end in reverse order of creation, as nested scopes do. The device context is tested at both
 * ends, since a buffer reset in between can drop or create it.
 */
#include "PlotPanelChangers.h"

#include "PlotPanel.h"

PlotPenColourChanger::PlotPenColourChanger(PlotPanel& panel, const wxColour& colour)
    : m_panel(panel), m_pen(panel.m_plotPen.GetColour()),
      m_text(panel.m_dc ? panel.m_dc->GetTextForeground() : wxColour())
{
    m_panel.SetPenColour(colour);
}

PlotPenColourChanger::~PlotPenColourChanger()
{
    m_panel.SetPenColour(m_pen);
    // Comes after SetPenColour, which sets the text colour too and would otherwise leave the text
    // in the pen's colour.
    if (m_panel.m_dc && m_text.IsOk())
        m_panel.m_dc->SetTextForeground(m_text);
}

// SetPenWidth returns the width it replaces, so one call both sets and saves.
PlotPenWidthChanger::PlotPenWidthChanger(PlotPanel& panel, int width)
    : m_panel(panel), m_width(panel.SetPenWidth(width))
{
}

PlotPenWidthChanger::~PlotPenWidthChanger()
{
    m_panel.SetPenWidth(m_width);
}

// GetBrush, despite its name, selects the brush passed and hands back the previous one.
PlotBrushChanger::PlotBrushChanger(PlotPanel& panel, const wxBrush& brush)
    : m_panel(panel), m_brush(panel.GetBrush(brush))
{
}

PlotBrushChanger::~PlotBrushChanger()
{
    m_panel.GetBrush(m_brush);
}

void PlotBrushChanger::Set(const wxBrush& brush)
{
    m_panel.GetBrush(brush);
}

PlotFontChanger::PlotFontChanger(PlotPanel& panel, const wxFont& font)
    : m_panel(panel), m_font(panel.m_plotFont), m_bold(panel.m_fontBold),
      m_sizeFactor(panel.m_fontSizeFactor), m_angle(panel.m_textAngle)
{
    m_panel.SetFont(font);
}

PlotFontChanger::~PlotFontChanger()
{
    if (m_font.IsOk())
        m_panel.SetFont(m_font);
    // Written after SetFont, which changes these three as well.
    m_panel.m_fontBold = m_bold;
    m_panel.m_fontSizeFactor = m_sizeFactor;
    m_panel.m_textAngle = m_angle;
}

PlotTextColourChanger::PlotTextColourChanger(PlotPanel& panel, const wxColour& colour)
    : m_panel(panel), m_background(panel.m_dc ? panel.m_dc->GetTextBackground() : wxColour()),
      m_mode(panel.m_dc ? panel.m_dc->GetBackgroundMode() : wxBRUSHSTYLE_TRANSPARENT)
{
    m_panel.SetTextColour(colour);
}

PlotTextColourChanger::~PlotTextColourChanger()
{
    if (!m_panel.m_dc)
        return;
    if (m_background.IsOk())
        m_panel.m_dc->SetTextBackground(m_background);
    m_panel.m_dc->SetBackgroundMode(m_mode);
}

PlotLogicalFunctionChanger::PlotLogicalFunctionChanger(PlotPanel& panel, wxRasterOperationMode mode)
    : m_panel(panel), m_mode(panel.GetLogicalFunction())
{
    m_panel.SetLogicalFunction(mode);
}

PlotLogicalFunctionChanger::~PlotLogicalFunctionChanger()
{
    // Shapes still pending on the mask are combined under the outgoing mode before the saved one
    // returns.
    m_panel.SetLogicalFunction(m_mode);
}

PlotTextPlacementChanger::PlotTextPlacementChanger(PlotPanel& panel)
    : m_panel(panel), m_angle(panel.m_textAngle), m_hAlign(panel.m_textHAlign), m_vAlign(panel.m_textVAlign)
{
}

// Delegating first saves the old angle before the body overwrites it.
PlotTextPlacementChanger::PlotTextPlacementChanger(PlotPanel& panel, int angle) : PlotTextPlacementChanger(panel)
{
    m_panel.m_textAngle = angle;
}

PlotTextPlacementChanger::~PlotTextPlacementChanger()
{
    m_panel.m_textAngle = m_angle;
    m_panel.m_textHAlign = m_hAlign;
    m_panel.m_textVAlign = m_vAlign;
}
