#include "KMLStyle.h"

void KMLStyleList::Add(const KMLStyle& style)
{
    const bool indexed = m_indexed == size();
    push_back(style);
    if (indexed)
    {
        m_first.emplace(style.id.ToStdWstring(), &back()); // keeps the first of an id
        ++m_indexed;
    }
}

void KMLStyleList::clear()
{
    std::list<KMLStyle>::clear();
    m_first.clear();
    m_indexed = 0;
}

const KMLStyle* KMLStyleList::First(const wxString& id) const
{
    if (m_indexed == size())
    {
        const auto found = m_first.find(id.ToStdWstring());
        return found == m_first.end() ? nullptr : found->second;
    }
    // Styles were added around Add: walk the list.
    for (const KMLStyle& style : *this)
    {
        if (style.id == id)
            return &style;
    }
    return nullptr;
}

bool KMLStyleList::FindStyle(wxString id, KMLStyle& style) const
{
    // A chain longer than the list must revisit a style: a cycle.
    for (size_t hops = 0; hops <= size(); ++hops)
    {
        const KMLStyle* found = First(id);
        if (!found)
            return false;
        if (found->target.empty())
        {
            style = *found;
            return true;
        }
        id = found->target;
    }
    return false;
}
