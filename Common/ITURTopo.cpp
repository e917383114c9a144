/*
 * Reads a grid of 16-bit terrain heights into memory and interpolates a height from it for a
 * latitude and longitude. Loading fills the buffer and sets m_loaded only after a complete read;
 * GetHeight depends on that flag and gives 0 until then. A query turns its angles into fractional
 * grid positions, interpolates along four neighbouring rows, then interpolates those four results
 * down the column.
 */
#include "ITURTopo.h"

#include "AppServices.h"
#include "NumberFormat.h"
#include "RegularFile.h"
#include "zwxFileCommon.h"

#include <wx/ffile.h>
#include <wx/log.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

const char* const ITURTopo::FileName = "ITURTopo2019.dat";

namespace
{
// Cubic convolution kernel of ITU-R P.1144 (a = -0.5).
double Kernel(double d)
{
    // The weight is 1 at distance 0 and falls to 0 at distances 1 and 2, so a point exactly on a
    // sample returns that sample.
    if (d <= 1.0)
        return (1.5 * d - 2.5) * d * d + 1.0;
    if (d <= 2.0)
        return ((-0.5 * d + 2.5) * d - 4.0) * d + 2.0;
    return 0.0;
}

// An index one step outside the grid wraps to the other side, as the grid's
// overlapping edge columns expect; anything further is held at the edge.
int WrapIndex(int index, int count)
{
    if (index < 0)
        index += count;
    else if (index >= count)
        index -= count;
    return std::clamp(index, 0, count - 1);
}

void SwapToHostOrder(std::int16_t* heights, size_t count)
{
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    for (size_t i = 0; i < count; ++i)
    {
        // Going through unsigned keeps a negative height's sign bits out of the shift; 0x1234
        // becomes 0x3412, the cast dropping the bits above 16.
        const auto u = static_cast<std::uint16_t>(heights[i]);
        heights[i] = static_cast<std::int16_t>((u >> 8) | (u << 8));
    }
#else
    (void)heights;
    (void)count;
#endif
}
} // namespace

double CubicInterpolate(double s0, double s1, double s2, double s3, double t)
{
    // Midway, at t = 1.5, the weights are -1/16, 9/16, 9/16 and -1/16, so a result can lie
    // slightly outside the range of its samples.
    return s0 * Kernel(std::fabs(t)) + s1 * Kernel(std::fabs(t - 1.0)) + s2 * Kernel(std::fabs(t - 2.0)) +
           s3 * Kernel(std::fabs(t - 3.0));
}

// The heights start uninitialised; m_loaded keeps GetHeight from reading them before a load
// succeeds.
ITURTopo::ITURTopo() : m_heights(new std::int16_t[static_cast<size_t>(Rows) * Columns])
{
}

ITURTopo::~ITURTopo() = default;

bool ITURTopo::LoadTopo()
{
    const wxString path = FindDataFile(FileName);
    if (RegularFile::Missing(path))
    {
        m_loaded = false;
        DataFileNotFoundMessage(FileName);
        return false;
    }
    return LoadTopo(path);
}

bool ITURTopo::LoadTopo(const wxString& path)
{
    // Cleared first because the read overwrites the grid in place: after a short read the old
    // heights are partly gone and must not be used.
    m_loaded = false;
    if (RegularFile::Missing(path))
    {
        FileNotFoundMessage(path);
        return false;
    }
    wxFFile file;
    if (!RegularFile::Open(path, file))
    {
        OpenFailedMessage(path);
        return false;
    }
    const size_t count = static_cast<size_t>(Rows) * Columns;
    const size_t read = std::fread(m_heights.get(), sizeof(std::int16_t), count, file.fp());
    file.Close();
    if (read == count)
    {
        SwapToHostOrder(m_heights.get(), count);
        m_loaded = true;
    }
    else
        wxLogError("Error: incompatible file size\n%s\n", PathForMessage(path));
    return m_loaded;
}

double ITURTopo::Sample(int row, int column) const
{
    return m_heights[static_cast<size_t>(WrapIndex(row, Rows)) * Columns + WrapIndex(column, Columns)];
}

double ITURTopo::GetHeight(double latitude, double longitude) const
{
    if (!m_loaded)
        return 0.0;
    // NaN would pass through the clamp, and converting it to an int index is undefined.
    if (!std::isfinite(latitude) || !std::isfinite(longitude))
        return 0.0;
    latitude = std::clamp(latitude, -90.0, 90.0);
    if (longitude > 180.0)
        longitude -= 360.0;
    // Whole turns are removed here, for example -190 becomes 170.
    if (longitude > 180.0 || longitude < -180.0)
        longitude -= 360.0 * std::floor((longitude + 180.0) / 360.0);

    // Latitude 90 gives y = 1.5 and -90 gives 2161.5, so the four rows used stay within 0 to 2163;
    // longitudes of -180 to 180 likewise keep the columns within 0 to 4323.
    const double y = 1081.5 - 12.0 * latitude;
    const double x = 12.0 * longitude + 2161.5;
    // Both positions are at least 1.5, so truncation equals floor and agrees with the fractions
    // below.
    const int row = static_cast<int>(y);
    const int column = static_cast<int>(x);
    // The added 1 puts the point between the second and third of the four samples, which start one
    // column before the cell.
    const double tx = x - std::floor(x) + 1.0;
    const double ty = y - std::floor(y) + 1.0;

    double across[4];
    for (int i = 0; i < 4; ++i)
    {
        const int r = row - 1 + i;
        across[i] = CubicInterpolate(Sample(r, column - 1), Sample(r, column), Sample(r, column + 1),
                                     Sample(r, column + 2), tx);
    }
    // Interpolated in metres and converted once, so that a height of exactly
    // half a metre rounds up as it should.
    const double metres = CubicInterpolate(across[0], across[1], across[2], across[3], ty);
    return RoundTo(metres / 1000.0, 3);
}
