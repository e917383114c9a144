// Terrain heights from the ITU-R P.1511 topography grid (1/12-degree
// spacing), interpolated with the bicubic kernel of ITU-R P.1144.
//
// The data file "ITURTopo2019.dat" holds exactly the grid, no header:
// 2164 rows of 4324 little-endian signed 16-bit heights in metres, the
// northernmost row (90.125 N) first and in each row the westernmost column
// (180.125 W) first; row r lies at latitude (1081.5 - r)/12 and column c at
// longitude (c - 2161.5)/12 degrees (18,714,272 bytes).
//
// The grid is allocated on the heap when the object is made, so an ITURTopo
// itself is small; it is never copied.
#pragma once

#include <wx/string.h>

#include <cstdint>
#include <memory>

class ITURTopo
{
public:
    static constexpr int Rows = 2164;
    static constexpr int Columns = 4324;
    static constexpr size_t FileBytes = sizeof(std::int16_t) * Rows * Columns;

    // The name of the data file, looked up with FindDataFile.
    static const char* const FileName;

    ITURTopo();
    virtual ~ITURTopo();
    ITURTopo(const ITURTopo&) = delete;
    ITURTopo& operator=(const ITURTopo&) = delete;

    // Loads the data file from the program's data folder; returns whether
    // the grid is loaded. Failures are logged.
    bool LoadTopo();
    // Loads the grid from the given file (the data folder's file for
    // LoadTopo).
    bool LoadTopo(const wxString& path);

    bool IsLoaded() const { return m_loaded; }

    // Height in kilometres, rounded to 0.001, at latitude (-90 to 90; beyond
    // is taken as the pole) and longitude (-180 to 360; any other is reduced
    // by whole turns); 0 when no grid is loaded or an argument is not a
    // finite number.
    double GetHeight(double latitude, double longitude) const;

private:
    double Sample(int row, int column) const; // metres

    bool m_loaded = false;
    std::unique_ptr<std::int16_t[]> m_heights; // Rows x Columns, row-major
};

// Cubic convolution (a = -0.5) of four samples at positions 0..3, evaluated
// at t (between 1 and 2 the point lies between s1 and s2).
double CubicInterpolate(double s0, double s1, double s2, double s3, double t);
