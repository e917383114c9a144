#include "KMLStyle.h"

bool KMLStyleList::FindStyle(wxString id, KMLStyle& style) const
{
    // A chain longer than the list must revisit a style: a cycle.
    for (size_t hops = 0; hops <= size(); ++hops)
    {
        const_iterator found = begin();
        while (found != end() && found->id != id)
            ++found;
        if (found == end())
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
