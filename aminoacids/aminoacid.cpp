/*
 * Counts the amino acid table's entries whose name differs from the undefined marker.
 */
#include "aminoacid.h"

#include <algorithm>

int TAminoAcids::definedCount() const
{
    return int(std::count_if(m_entries.begin(), m_entries.end(), isDefined));
}
