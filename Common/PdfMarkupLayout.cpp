/*
 * Turns a tree of parsed markup into positioned text and table frames on a PdfLayoutTarget.
 * Collect and CollectElement walk the tree with the inherited style and gather words, blanks and
 * breaks in a Paragraph; Flush wraps these into measured lines, and EmitLines draws the lines at
 * the target's cursor, starting new pages as needed. A table first sends out the lines waiting
 * before it, then lays out its cells through the same collecting and wrapping and draws row by
 * row. Widths and heights are in the target's unit, font sizes in points. Markup that is not
 * supported is logged and the layout goes on.
 */
#include "PdfMarkupLayout.h"

#include <wx/log.h>
#include <wx/xml/xml.h>

#include <algorithm>

namespace
{
// Helvetica and Helvetica-Bold share these vertical metrics (per em).
constexpr double HelveticaAscent = 0.718;
constexpr double HelveticaDescent = 0.207;
// Height of a line of text per font size.
constexpr double LineSpacing = 1.1;
// Lengths closer than this count as equal.
constexpr double Tolerance = 1e-6;

// The WinAnsi bytes 0x80 to 0x9F that are not Latin-1.
struct WinAnsiSpecial
{
    unsigned long code;
    unsigned char byte;
};
const WinAnsiSpecial WinAnsiSpecials[] = {
    {0x20AC, 0x80}, {0x201A, 0x82}, {0x0192, 0x83}, {0x201E, 0x84}, {0x2026, 0x85},
    {0x2020, 0x86}, {0x2021, 0x87}, {0x02C6, 0x88}, {0x2030, 0x89}, {0x0160, 0x8A},
    {0x2039, 0x8B}, {0x0152, 0x8C}, {0x017D, 0x8E}, {0x2018, 0x91}, {0x2019, 0x92},
    {0x201C, 0x93}, {0x201D, 0x94}, {0x2022, 0x95}, {0x2013, 0x96}, {0x2014, 0x97},
    {0x02DC, 0x98}, {0x2122, 0x99}, {0x0161, 0x9A}, {0x203A, 0x9B}, {0x0153, 0x9C},
    {0x017E, 0x9E}, {0x0178, 0x9F},
};

struct NamedColour
{
    const char* name;
    unsigned long value;
};
const NamedColour HtmlColours[] = {
    {"black", 0x000000}, {"silver", 0xC0C0C0}, {"gray", 0x808080},   {"white", 0xFFFFFF},
    {"maroon", 0x800000}, {"red", 0xFF0000},   {"purple", 0x800080}, {"fuchsia", 0xFF00FF},
    {"green", 0x008000}, {"lime", 0x00FF00},   {"olive", 0x808000},  {"yellow", 0xFFFF00},
    {"navy", 0x000080},  {"blue", 0x0000FF},   {"teal", 0x008080},   {"aqua", 0x00FFFF},
};

// Empty text counts as blank. WriteXml keeps whitespace nodes, so the indentation between table
// tags arrives as text and has to be told apart from stray words.
bool IsBlankText(const wxString& text)
{
    for (wxUniChar ch : text)
        if (ch != ' ' && ch != '\t' && ch != '\n' && ch != '\r')
            return false;
    return true;
}

} // namespace

// Gives exactly one byte per character, which lets AddWord cut the result at any index. The euro
// sign U+20AC becomes 0x80; control characters and characters without a WinAnsi byte become "?".
std::string ToWinAnsi(const wxString& text)
{
    std::string out;
    out.reserve(text.length());
    for (wxUniChar ch : text)
    {
        const unsigned long c = ch.GetValue();
        // Printable ASCII and the upper half of Latin-1 have the same values in WinAnsi.
        if ((c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c <= 0xFF))
        {
            out += static_cast<char>(c);
            continue;
        }
        char byte = '?';
        for (const auto& s : WinAnsiSpecials)
            if (s.code == c)
                byte = static_cast<char>(s.byte);
        out += byte;
    }
    return out;
}

// Takes "#rrggbb" or one of the names in the table, ignoring case and surrounding blanks. On
// failure colour is left as it was, so the font element keeps the inherited one.
bool ParseMarkupColour(const wxString& value, unsigned long& colour)
{
    const wxString v = wxString(value).Strip(wxString::both).Lower();
    if (v.length() == 7 && v[0] == '#')
    {
        unsigned long rgb = 0;
        for (size_t i = 1; i < v.length(); ++i)
        {
            const wxUniChar ch = v[i];
            int digit;
            if (ch >= '0' && ch <= '9')
                digit = ch.GetValue() - '0';
            else if (ch >= 'a' && ch <= 'f')
                digit = ch.GetValue() - 'a' + 10;
            else
                return false;
            // For "#ff8000" the value grows from 0xF over 0xFF and 0xFF8 to 0xFF8000. It is kept
            // in a local until all six digits have proved valid.
            rgb = rgb * 16 + digit;
        }
        colour = rgb;
        return true;
    }
    for (const auto& named : HtmlColours)
    {
        if (v == named.name)
        {
            colour = named.value;
            return true;
        }
    }
    return false;
}

PdfMarkupLayout::PdfMarkupLayout(PdfLayoutTarget& target) : m_target(target) {}

// The name of the root is not looked at, only its children. Text outside a p element gathers in
// the same Paragraph, so "a<p>b</p>c" gives three paragraphs; the Flush here picks up the last
// one.
void PdfMarkupLayout::LayOut(const wxXmlNode& root)
{
    const double width = m_target.AreaRight() - m_target.AreaLeft();
    std::vector<Line> lines;
    Paragraph para;
    Collect(root, m_target.BaseStyle(), para, lines, width, true);
    Flush(para, lines, width);
    EmitLines(lines);
}

// Inline elements add to the same para, so text runs on across them. Finished lines go to out,
// which is the page's list at top level and the cell's own list inside a table; topLevel tells the
// two apart.
void PdfMarkupLayout::Collect(const wxXmlNode& node, const PdfTextStyle& style, Paragraph& para,
                              std::vector<Line>& out, double width, bool topLevel)
{
    for (const wxXmlNode* child = node.GetChildren(); child; child = child->GetNext())
    {
        switch (child->GetType())
        {
        case wxXML_TEXT_NODE:
        case wxXML_CDATA_SECTION_NODE:
            AddText(child->GetContent(), style, para);
            break;
        case wxXML_ELEMENT_NODE:
            CollectElement(*child, style, para, out, width, topLevel);
            break;
        default: // comments and processing instructions
            break;
        }
    }
}

void PdfMarkupLayout::CollectElement(const wxXmlNode& node, const PdfTextStyle& style,
                                     Paragraph& para, std::vector<Line>& out, double width,
                                     bool topLevel)
{
    // Bounds the recursion between this method and Collect. A table counts as a level, but its
    // rows and cells do not, because LayOutTable reads them directly.
    if (m_depth >= MaxNesting)
    {
        Unsupported(wxString::Format("elements nested deeper than %d levels", MaxNesting));
        return;
    }
    ++m_depth; // back at the end; nothing below returns early
    const wxString name = node.GetName().Lower();
    wxString value;
    if (name == "p")
    {
        // Ends the text gathered before the paragraph, which must still be wrapped with its own
        // alignment. An empty p has no pieces and adds no line.
        Flush(para, out, width);
        const Align outer = para.align;
        para.align = Align::Left;
        if (node.GetAttribute("align", &value))
        {
            value.MakeLower();
            if (value == "center")
                para.align = Align::Center;
            else if (value == "justify")
                para.align = Align::Justify;
            else if (value != "left")
                Unsupported(wxString::Format("align=\"%s\"", value));
        }
        Collect(node, style, para, out, width, topLevel);
        Flush(para, out, width);
        // Restored only after the Flush, which takes the alignment from para. Text that follows a
        // nested paragraph inside a centred one is centred again.
        para.align = outer;
    }
    else if (name == "font")
    {
        // Changes go to a copy that is handed down to the children, so the style ends with the
        // element. A size or colour that cannot be used leaves the inherited value in place.
        PdfTextStyle inner = style;
        if (node.GetAttribute("size", &value))
        {
            double size = 0.0;
            // ToCDouble expects a decimal point whatever the locale, so "10.5" reads the same
            // everywhere.
            if (value.ToCDouble(&size) && size > 0.0 && size <= 1000.0)
                inner.size = size;
            else
                Unsupported(wxString::Format("font size=\"%s\"", value));
        }
        if (node.GetAttribute("color", &value) && !ParseMarkupColour(value, inner.colour))
            Unsupported(wxString::Format("font color=\"%s\"", value));
        Collect(node, inner, para, out, width, topLevel);
    }
    else if (name == "b")
    {
        PdfTextStyle inner = style;
        inner.bold = true;
        Collect(node, inner, para, out, width, topLevel);
    }
    else if (name == "br")
    {
        // The break carries the style because its font size gives the height of an otherwise empty
        // line.
        AddPiece(Piece::Kind::Break, wxString(), style, para);
    }
    else if (name == "table")
    {
        if (topLevel)
        {
            // The table draws at the cursor at once, so the text before it has to be on the page
            // first.
            Flush(para, out, width);
            EmitLines(out);
            LayOutTable(node, style);
        }
        else
        {
            // The content of a cell is only being measured at this point and has no position yet,
            // while a table draws directly. The inner table is left out with all its content.
            Unsupported("a table inside a table");
        }
    }
    else
    {
        Unsupported("<" + name + ">");
        // Only the tag is ignored; its content is laid out in the surrounding style.
        Collect(node, style, para, out, width, topLevel);
    }
    --m_depth;
}

// Cuts text into alternating runs of words and blanks: "ab  cd" gives a word, one blank piece of
// two spaces and a word. Repeated spaces are kept, a tab counts as one space and a newline is a
// line break.
void PdfMarkupLayout::AddText(const wxString& text, const PdfTextStyle& style, Paragraph& para)
{
    wxString run;
    Piece::Kind runKind = Piece::Kind::Word;
    auto endRun = [&]() {
        if (!run.empty())
            AddPiece(runKind, run, style, para);
        run.clear();
    };
    for (wxUniChar ch : text)
    {
        if (ch == '\n')
        {
            endRun();
            AddPiece(Piece::Kind::Break, wxString(), style, para);
        }
        else if (ch == ' ' || ch == '\t')
        {
            if (runKind != Piece::Kind::Blank)
                endRun();
            // Set after endRun, which still files the old run under the old kind.
            runKind = Piece::Kind::Blank;
            run += ' ';
        }
        else if (ch.GetValue() >= 0x20)
        {
            // A no-break space (U+00A0) falls in this branch and becomes part of the word, so no
            // line is wrapped at it.
            if (runKind != Piece::Kind::Word)
                endRun();
            runKind = Piece::Kind::Word;
            run += ch;
        }
        // other control characters (carriage returns among them) are dropped
    }
    endRun();
}

void PdfMarkupLayout::AddPiece(Piece::Kind kind, const wxString& text, const PdfTextStyle& style,
                               Paragraph& para)
{
    Piece piece;
    piece.kind = kind;
    piece.style = style;
    if (kind != Piece::Kind::Break)
    {
        // The width is measured on the very bytes that are drawn later, so wrapping and drawing
        // agree.
        piece.text = ToWinAnsi(text);
        piece.width = m_target.TextWidth(piece.text, style);
    }
    para.pieces.push_back(std::move(piece));
}

// Fills lines greedily. With a width of 100, a word of 60, a blank of 5 and a word of 50, the
// second word would reach 115, so the line is finished at 60 without its blank and the word starts
// the next one.
void PdfMarkupLayout::Flush(Paragraph& para, std::vector<Line>& out, double width)
{
    if (para.pieces.empty())
        return;
    const std::vector<Piece>& pieces = para.pieces;
    Line line;
    line.align = para.align;
    bool wrapped = false; // the line began where the previous one wrapped
    size_t i = 0;
    while (i < pieces.size())
    {
        const Piece& piece = pieces[i];
        if (piece.kind == Piece::Kind::Break)
        {
            // Only an empty line takes its height from the break. Two breaks in a row therefore
            // give a blank line, while a break at the very end of a paragraph adds none.
            if (line.pieces.empty())
                line.fontSize = std::max(line.fontSize, piece.style.size);
            FinishLine(line, out, false);
            wrapped = false;
            ++i;
            continue;
        }
        if (piece.kind == Piece::Kind::Blank)
        {
            // blanks at the start of a wrapped line disappear in the wrap
            if (!(wrapped && line.pieces.empty()))
            {
                // Blanks are added without a width check and never cause a wrap themselves. Those
                // left at the end of a wrapped line are removed by FinishLine.
                line.pieces.push_back(piece);
                line.width += piece.width;
                line.fontSize = std::max(line.fontSize, piece.style.size);
            }
            ++i;
            continue;
        }
        // A group of words without blanks between them (style changes inside a
        // word) is never broken at the style changes.
        size_t end = i;
        // "ab<b>cd</b>" arrives as two word pieces; their widths are summed so that both move to
        // the next line together.
        double groupWidth = 0.0;
        while (end < pieces.size() && pieces[end].kind == Piece::Kind::Word)
            groupWidth += pieces[end++].width;
        // A line without a word is not finished here, since that would leave an empty line behind.
        // A group wider than a whole line is then cut by AddWord.
        if (line.hasWord && line.width + groupWidth > width + Tolerance)
        {
            FinishLine(line, out, true);
            wrapped = true;
        }
        for (; i < end; ++i)
            AddWord(pieces[i], line, out, width);
    }
    // Finished as not wrapped, so the last line of a justified paragraph is not stretched.
    if (!line.pieces.empty())
        FinishLine(line, out, false);
    // The paragraph is used again for the text that follows; its pieces must not be laid out
    // twice, but its alignment stays.
    para.pieces.clear();
}

void PdfMarkupLayout::AddWord(const Piece& word, Line& line, std::vector<Line>& out, double width)
{
    if (line.width + word.width <= width + Tolerance)
    {
        line.pieces.push_back(word);
        line.hasWord = true;
        line.width += word.width;
        line.fontSize = std::max(line.fontSize, word.style.size);
        return;
    }
    // Wider than what is left of the line: cut it into parts that fit, at
    // least one character on a line of its own.
    std::string rest = word.text;
    // With a width of 30 and characters 10 wide, "abcde" on an empty line is cut into "abc" and
    // "de". The last part stays in the open line, so following text can continue beside it.
    while (!rest.empty())
    {
        size_t take = 0;
        double takenWidth = 0.0;
        for (size_t k = 1; k <= rest.size(); ++k)
        {
            const double w = m_target.TextWidth(rest.substr(0, k), word.style);
            if (line.width + w > width + Tolerance)
                break;
            take = k;
            takenWidth = w;
        }
        // Not even one character fits and no word is on the line, so a new line would not help:
        // one character is taken regardless. If the line does hold a word, it is finished first
        // and the next round starts on an empty one. This guarantees that the loop ends, even in a
        // column narrower than a character.
        if (take == 0 && !line.hasWord)
        {
            take = 1;
            takenWidth = m_target.TextWidth(rest.substr(0, 1), word.style);
        }
        if (take > 0)
        {
            Piece part = word;
            part.text = rest.substr(0, take);
            part.width = takenWidth;
            line.pieces.push_back(part);
            line.hasWord = true;
            line.width += takenWidth;
            line.fontSize = std::max(line.fontSize, word.style.size);
            rest.erase(0, take);
        }
        if (!rest.empty())
            FinishLine(line, out, true);
    }
}

void PdfMarkupLayout::FinishLine(Line& line, std::vector<Line>& out, bool wrapped)
{
    if (wrapped)
    {
        // Blanks at the wrap would shift a centred line and leave a justified one short of the
        // right edge.
        while (!line.pieces.empty() && line.pieces.back().kind == Piece::Kind::Blank)
        {
            line.width -= line.pieces.back().width;
            line.pieces.pop_back();
        }
        // Only wrapped lines are stretched; those ended by a break or by the end of the paragraph
        // keep their natural width.
        line.stretch = line.align == Align::Justify;
    }
    if (line.fontSize <= 0.0)
        line.fontSize = m_target.BaseStyle().size;
    // In millimetres, 12 point text needs 1.1 * 12 * 0.3528, about 4.66. A line height of 6 set on
    // the document wins over that, one of 4 does not.
    line.height =
        std::max(m_target.LineHeight(), LineSpacing * line.fontSize * m_target.UnitsPerPoint());
    const Align align = line.align;
    out.push_back(std::move(line));
    // The moved-from line is replaced before the caller goes on filling it. The alignment belongs
    // to the paragraph and is carried over.
    line = Line();
    line.align = align;
}

void PdfMarkupLayout::EmitLines(std::vector<Line>& lines)
{
    for (const Line& line : lines)
    {
        // The cursor is read for each line, and again after NewPage has moved it. A line already
        // at the top of the area is drawn even if it is too tall, since another page would give it
        // no more room.
        double y = m_target.CursorY();
        if (y + line.height > m_target.AreaBottom() + Tolerance &&
            y > m_target.AreaTop() + Tolerance)
        {
            m_target.NewPage();
            y = m_target.CursorY();
        }
        DrawLine(line, m_target.AreaLeft(), y, m_target.AreaRight() - m_target.AreaLeft());
        m_target.SetCursorY(y + line.height);
    }
    // The same list goes on collecting after a table, so lines already drawn have to leave it.
    lines.clear();
}

void PdfMarkupLayout::DrawLine(const Line& line, double x, double y, double width)
{
    if (line.pieces.empty())
        return;
    const double size = line.fontSize * m_target.UnitsPerPoint();
    const double baseline =
        y + (line.height - (HelveticaAscent + HelveticaDescent) * size) / 2.0 + HelveticaAscent * size;

    double offset = 0.0;
    double extra = 0.0; // added to each blank between words
    if (line.align == Align::Center)
    {
        // A line wider than its area starts at the left edge instead of left of it.
        offset = std::max(0.0, (width - line.width) / 2.0);
    }
    else if (line.stretch)
    {
        // blanks before the first word (a paragraph's indent) keep their width
        int gaps = 0;
        bool seenWord = false;
        for (const Piece& piece : line.pieces)
        {
            if (piece.kind == Piece::Kind::Blank && seenWord)
                ++gaps;
            seenWord = seenWord || piece.kind == Piece::Kind::Word;
        }
        // For a width of 100, a line of 88 and 4 gaps, each gap grows by 3. A line with a single
        // word has no gap and stays at the left, which also avoids a division by zero.
        if (gaps > 0 && width > line.width)
            extra = (width - line.width) / gaps;
    }

    double cx = x + offset;
    if (extra > 0.0)
    {
        bool seenWord = false;
        // Words are drawn one at a time because the added space is not part of any text and has to
        // come from the position.
        for (const Piece& piece : line.pieces)
        {
            if (piece.kind == Piece::Kind::Word)
                m_target.DrawText(cx, baseline, piece.text, piece.style);
            cx += piece.width;
            if (piece.kind == Piece::Kind::Blank && seenWord)
                cx += extra;
            seenWord = seenWord || piece.kind == Piece::Kind::Word;
        }
        return;
    }
    // Pieces of one style are drawn as one text.
    std::string run;
    bool runHasWord = false;
    PdfTextStyle runStyle;
    double runX = cx;
    auto drawRun = [&]() {
        // A run of blanks alone shows nothing and is not drawn; blanks between words of one style
        // go out as part of the text.
        if (runHasWord)
            m_target.DrawText(runX, baseline, run, runStyle);
        run.clear();
        runHasWord = false;
    };
    for (const Piece& piece : line.pieces)
    {
        // The old run has to be drawn before its style and start position are overwritten for the
        // new one.
        if (!run.empty() && piece.style != runStyle)
            drawRun();
        if (run.empty())
        {
            runStyle = piece.style;
            runX = cx;
        }
        run += piece.text;
        runHasWord = runHasWord || piece.kind == Piece::Kind::Word;
        cx += piece.width;
    }
    drawRun();
}

void PdfMarkupLayout::LayOutTable(const wxXmlNode& table, const PdfTextStyle& style)
{
    wxString value;
    // Only whether the value is above zero matters; it does not change the thickness of the frame.
    long border = 0;
    if (table.GetAttribute("border", &value) && !value.ToLong(&border))
        Unsupported(wxString::Format("table border=\"%s\"", value));
    double padding = 0.0;
    if (table.GetAttribute("cellpadding", &value) && (!value.ToCDouble(&padding) || padding < 0.0))
    {
        Unsupported(wxString::Format("table cellpadding=\"%s\"", value));
        // A negative value has already been stored in padding by the conversion, so it is reset.
        padding = 0.0;
    }

    std::vector<double> widths;
    std::vector<const wxXmlNode*> rows;
    // Shared by rows directly under the table and rows inside tbody, which end up in one list in
    // the order of the markup.
    auto addRow = [&](const wxXmlNode* node) {
        if (node->GetType() == wxXML_ELEMENT_NODE && node->GetName().Lower() == "tr")
            rows.push_back(node);
        else if (node->GetType() == wxXML_ELEMENT_NODE)
            Unsupported("<" + node->GetName() + "> in a table");
        else if (node->GetType() == wxXML_TEXT_NODE && !IsBlankText(node->GetContent()))
            Unsupported("text between table rows");
    };
    for (const wxXmlNode* child = table.GetChildren(); child; child = child->GetNext())
    {
        const wxString name = child->GetName().Lower();
        if (child->GetType() == wxXML_ELEMENT_NODE && name == "colgroup")
        {
            for (const wxXmlNode* col = child->GetChildren(); col; col = col->GetNext())
            {
                if (col->GetType() != wxXML_ELEMENT_NODE)
                    continue;
                double w = 0.0;
                // Widths are taken as lengths in the target's unit and are not scaled to the area.
                if (col->GetName().Lower() == "col" && col->GetAttribute("width", &value) &&
                    value.ToCDouble(&w) && w > 0.0)
                    widths.push_back(w);
                else
                    Unsupported("a column without a width");
            }
        }
        else if (child->GetType() == wxXML_ELEMENT_NODE && name == "tbody")
        {
            for (const wxXmlNode* row = child->GetChildren(); row; row = row->GetNext())
                addRow(row);
        }
        else
        {
            addRow(child);
        }
    }

    auto cellsOf = [](const wxXmlNode* row) {
        std::vector<const wxXmlNode*> cells;
        for (const wxXmlNode* c = row->GetChildren(); c; c = c->GetNext())
            if (c->GetType() == wxXML_ELEMENT_NODE && c->GetName().Lower() == "td")
                cells.push_back(c);
        return cells;
    };
    // Without column widths, the row with the most cells sets the number of columns and the area
    // is shared equally: rows of 2 and 3 cells in an area 190 wide give three columns of 63.33.
    if (widths.empty())
    {
        size_t columns = 0;
        for (const wxXmlNode* row : rows)
            columns = std::max(columns, cellsOf(row).size());
        if (columns == 0)
            return;
        widths.assign(columns, (m_target.AreaRight() - m_target.AreaLeft()) / columns);
    }

    bool extraCellsReported = false;
    for (const wxXmlNode* row : rows)
    {
        for (const wxXmlNode* c = row->GetChildren(); c; c = c->GetNext())
        {
            if (c->GetType() == wxXML_ELEMENT_NODE && c->GetName().Lower() != "td")
                Unsupported("<" + c->GetName() + "> in a table row");
            else if (c->GetType() == wxXML_TEXT_NODE && !IsBlankText(c->GetContent()))
                Unsupported("text between table cells");
        }
        const std::vector<const wxXmlNode*> tds = cellsOf(row);
        if (tds.size() > widths.size() && !extraCellsReported)
        {
            Unsupported("table cells beyond the last column");
            extraCellsReported = true;
        }
        // A row with fewer cells ends early, without frames for the missing ones. A row with no
        // cells takes no height.
        const size_t count = std::min(tds.size(), widths.size());
        if (count == 0)
            continue;
        std::vector<Cell> cells;
        double rowHeight = 0.0;
        for (size_t i = 0; i < count; ++i)
        {
            // All cells of the row are wrapped before anything is drawn, because the tallest one
            // sets the height of every frame. A column of 30 with a padding of 2 leaves 26 for
            // text; the lower bound keeps the width positive when the padding takes up the whole
            // column.
            cells.push_back(LayOutCell(*tds[i], style, std::max(widths[i] - 2.0 * padding, Tolerance)));
            rowHeight = std::max(rowHeight, cells.back().height + 2.0 * padding);
        }
        double y = m_target.CursorY();
        // A row moves to the next page as a whole and is not split. At the top of the area it is
        // drawn whatever its height.
        if (y + rowHeight > m_target.AreaBottom() + Tolerance && y > m_target.AreaTop() + Tolerance)
        {
            m_target.NewPage();
            y = m_target.CursorY();
        }
        double x = m_target.AreaLeft();
        for (size_t i = 0; i < count; ++i)
        {
            if (border > 0)
                m_target.DrawRect(x, y, widths[i], rowHeight);
            double lineY = y + padding;
            for (const Line& line : cells[i].lines)
            {
                // The width must match the one used for wrapping, or centred and justified lines
                // would be placed for a different column.
                DrawLine(line, x + padding, lineY, widths[i] - 2.0 * padding);
                lineY += line.height;
            }
            x += widths[i];
        }
        // Set once the whole row is drawn, so that its cells share the same top; the next row or
        // the text after the table starts here.
        m_target.SetCursorY(y + rowHeight);
    }
}

// Only measures and wraps. It starts with a fresh Paragraph, so alignment from outside the table
// does not reach the cell. The height is the sum of the lines without padding, which LayOutTable
// adds; an empty cell has height 0.
PdfMarkupLayout::Cell PdfMarkupLayout::LayOutCell(const wxXmlNode& td, const PdfTextStyle& style,
                                                  double width)
{
    Cell cell;
    Paragraph para;
    Collect(td, style, para, cell.lines, width, false);
    Flush(para, cell.lines, width);
    for (const Line& line : cell.lines)
        cell.height += line.height;
    return cell;
}

void PdfMarkupLayout::Unsupported(const wxString& what)
{
    wxLogWarning("PDF markup not supported, left out: %s", what);
}
