#include "ITURTopo.h"
#include "AppServices.h"
#include "RecordingLog.h"
#include "TestEnv.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>

namespace
{
constexpr int Rows = ITURTopo::Rows;
constexpr int Columns = ITURTopo::Columns;

// A grid file in the data file's layout: little-endian 16-bit heights in
// metres, row-major, northernmost row first.
std::string GridBytes(const std::function<int(int row, int column)>& height, size_t size = ITURTopo::FileBytes)
{
    std::string bytes(ITURTopo::FileBytes, '\0');
    for (int r = 0; r < Rows; ++r)
        for (int c = 0; c < Columns; ++c)
        {
            const auto u = static_cast<std::uint16_t>(static_cast<std::int16_t>(height(r, c)));
            const size_t at = 2 * (static_cast<size_t>(r) * Columns + c);
            bytes[at] = static_cast<char>(u & 0xff);
            bytes[at + 1] = static_cast<char>(u >> 8);
        }
    bytes.resize(size, '\x7f');
    return bytes;
}

// Within each block of 32 x 32 nodes the heights follow one quadratic
// surface of the block's local row and column offsets u and v; the cubic
// kernel reproduces a quadratic exactly wherever the 4 x 4 neighbourhood
// lies inside one block.
double Quadratic(double u, double v)
{
    return 30 * u * u - 20 * v * v + 10 * u * v + 50 * u - 70 * v + 1000;
}

double Local(double position)
{
    return position - 32.0 * std::floor(position / 32.0) - 16.0;
}

int BlockHeight(int row, int column)
{
    return static_cast<int>(Quadratic(Local(row), Local(column)));
}

// Heights rise by one metre per row (a plane, also reproduced exactly).
int RowHeight(int row, int)
{
    return row - 1000;
}

class ITURTopoTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_dir = new wxString(testenv::MakeTempDir("topo"));
        *s_dir += "/";
        ASSERT_TRUE(testenv::WriteBytes(Path("block.dat"), GridBytes(BlockHeight)));
        ASSERT_TRUE(testenv::WriteBytes(Path("rows.dat"), GridBytes(RowHeight)));
    }
    static void TearDownTestSuite()
    {
        delete s_dir;
        s_dir = nullptr;
    }
    static wxString Path(const char* name) { return *s_dir + name; }

    void SetUp() override { RecordingLog::Get().Clear(); }

    // Never on the stack: the grid is large.
    std::unique_ptr<ITURTopo> m_topo = std::make_unique<ITURTopo>();

    static wxString* s_dir;
};

wxString* ITURTopoTest::s_dir = nullptr;
} // namespace

TEST(CubicInterpolate, KernelWeights)
{
    // At t = 1 and t = 2 the samples themselves; half-way the weights
    // -1/16, 9/16, 9/16, -1/16.
    EXPECT_DOUBLE_EQ(CubicInterpolate(3, 5, 7, 11, 1.0), 5);
    EXPECT_DOUBLE_EQ(CubicInterpolate(3, 5, 7, 11, 2.0), 7);
    EXPECT_DOUBLE_EQ(CubicInterpolate(16, 0, 0, 0, 1.5), -1);
    EXPECT_DOUBLE_EQ(CubicInterpolate(0, 16, 0, 0, 1.5), 9);
    EXPECT_DOUBLE_EQ(CubicInterpolate(0, 0, 0, 16, 1.5), -1);
    // Reproduces quadratics exactly: s_i = i^2 at t gives t^2.
    for (double t : {1.0, 1.25, 1.5, 1.8, 2.0})
        EXPECT_NEAR(CubicInterpolate(0, 1, 4, 9, t), t * t, 1e-12) << t;
    // Beyond distance 2 a sample has no weight.
    EXPECT_DOUBLE_EQ(CubicInterpolate(1000, 0, 0, 0, 3.0), 0);
}

TEST_F(ITURTopoTest, NotLoadedGivesZero)
{
    EXPECT_FALSE(m_topo->IsLoaded());
    EXPECT_EQ(m_topo->GetHeight(-33.87, 151.21), 0.0);
    EXPECT_EQ(m_topo->GetHeight(0, 0), 0.0);
}

TEST_F(ITURTopoTest, LoadFailures)
{
    const wxString missing = Path("missing.dat");
    const wxString shortFile = Path("short.dat");
    ASSERT_TRUE(testenv::WriteBytes(shortFile, GridBytes(BlockHeight, ITURTopo::FileBytes - 1)));
    struct Case
    {
        wxString path;
        wxString message;
    };
    const Case cases[] = {
        {missing, "Error - File not found:\n" + missing},
        {*s_dir, "Error - File not found:\n" + *s_dir}, // a folder is no file
        {shortFile, "Error: incompatible file size\n" + shortFile + "\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path.ToStdString());
        // A failed load after a good one leaves the grid unusable.
        ASSERT_TRUE(m_topo->LoadTopo(Path("block.dat")));
        EXPECT_NE(m_topo->GetHeight(10, 10), 0.0);
        RecordingLog::Get().Clear();
        EXPECT_FALSE(m_topo->LoadTopo(c.path));
        EXPECT_FALSE(m_topo->IsLoaded());
        EXPECT_TRUE(RecordingLog::Get().Contains(wxLOG_Error, c.message)) << RecordingLog::Get().Dump();
        EXPECT_EQ(m_topo->GetHeight(10, 10), 0.0);
    }
}

TEST_F(ITURTopoTest, UnreadableFileIsReported)
{
    if (testenv::IsRoot())
        GTEST_SKIP() << "permissions do not apply to root";
    const wxString locked = Path("locked.dat");
    ASSERT_TRUE(testenv::WriteBytes(locked, GridBytes(BlockHeight)));
    ASSERT_TRUE(wxFileName(locked).SetPermissions(0));
    EXPECT_FALSE(m_topo->LoadTopo(locked));
    EXPECT_TRUE(RecordingLog::Get().Contains(wxLOG_Error, "Error - Failed to open file:\n" + locked));
}

TEST_F(ITURTopoTest, LooksInTheDataFolder)
{
    const wxString expected = FindDataFile("ITURTopo2019.dat");
    ASSERT_FALSE(wxFileExists(expected)) << "no grid file is installed for the tests";
    EXPECT_FALSE(m_topo->LoadTopo());
    EXPECT_FALSE(m_topo->IsLoaded());
    EXPECT_TRUE(RecordingLog::Get().Contains(wxLOG_Error, "Error - File not found:\n" + expected));
    // The message names each place the file was looked for.
    const wxArrayString places = DataFileCandidates("ITURTopo2019.dat");
    ASSERT_EQ(places.size(), 2u);
    EXPECT_TRUE(RecordingLog::Get().Contains(wxLOG_Error, "Error - File not found:\n" + places[0] + "\n" + places[1]))
        << RecordingLog::Get().Dump();
}

TEST_F(ITURTopoTest, LongerFileIsAccepted)
{
    const wxString longFile = Path("long.dat");
    ASSERT_TRUE(testenv::WriteBytes(longFile, GridBytes(BlockHeight, ITURTopo::FileBytes + 1)));
    EXPECT_TRUE(m_topo->LoadTopo(longFile));
    EXPECT_TRUE(RecordingLog::Get().Records().empty()) << RecordingLog::Get().Dump();
    EXPECT_NEAR(m_topo->GetHeight(0, 0), Quadratic(Local(1081.5), Local(2161.5)) / 1000.0, 0.0005);
}

TEST_F(ITURTopoTest, QuadraticSurfaceIsReproduced)
{
    ASSERT_TRUE(m_topo->LoadTopo(Path("block.dat")));
    const double points[][2] = {
        {0, 0},           {-33.87, 151.21}, {27.99, 86.93},   {-37.8136, 144.9631}, {51.48, -0.01},
        {-89.3, 101.1},   {89.1, -179.7},   {12.34, -170.2},  {-60.6, 178.9},       {45.01, 7.69},
        {-15.79, -47.88}, {64.14, -21.94},  {-0.46, 179.61},  {35.68, 139.69},      {-54.8, -68.3},
    };
    int checked = 0;
    for (const auto& p : points)
    {
        const double y = 1081.5 - 12 * p[0];
        const double x = 12 * p[1] + 2161.5;
        const int rowInBlock = static_cast<int>(std::floor(y)) % 32;
        const int columnInBlock = static_cast<int>(std::floor(x)) % 32;
        // The neighbourhood of the point must lie in one block.
        if (rowInBlock < 1 || rowInBlock > 29 || columnInBlock < 1 || columnInBlock > 29)
            continue;
        ++checked;
        const double expected = Quadratic(Local(y), Local(x)) / 1000.0;
        EXPECT_NEAR(m_topo->GetHeight(p[0], p[1]), expected, 0.0005 + 1e-12) << p[0] << " " << p[1];
    }
    EXPECT_GE(checked, 10);
}

TEST_F(ITURTopoTest, GridNodesGiveTheirOwnHeight)
{
    ASSERT_TRUE(m_topo->LoadTopo(Path("block.dat")));
    // Latitudes and longitudes of odd eighths lie exactly on nodes: row
    // 1081.5 - 12 lat, column 12 lon + 2161.5.
    const int eighths[][2] = {{713, 1}, {-3, -3}, {-271, 1209}, {455, -1393}, {-711, 1439}, {-41, 7}};
    for (const auto& e : eighths)
    {
        const double lat = e[0] / 8.0, lon = e[1] / 8.0;
        const int row = static_cast<int>(1081.5 - 12 * lat);
        const int column = static_cast<int>(12 * lon + 2161.5);
        EXPECT_NEAR(m_topo->GetHeight(lat, lon), BlockHeight(row, column) / 1000.0, 1e-12)
            << lat << " " << lon << " row " << row << " column " << column;
    }
    EXPECT_EQ(static_cast<int>(1081.5 - 12 * 89.125), 12); // the worked row
}

TEST_F(ITURTopoTest, HalfwayPointWeightsAllSixteenNeighbours)
{
    ASSERT_TRUE(m_topo->LoadTopo(Path("block.dat")));
    // Latitude 0, longitude 0: t = 1.5 both ways, rows 1080..1083 and columns
    // 2160..2163 with weights -1/16, 9/16, 9/16, -1/16.
    const double w[4] = {-1.0 / 16, 9.0 / 16, 9.0 / 16, -1.0 / 16};
    double sum = 0;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            sum += w[i] * w[j] * BlockHeight(1080 + i, 2160 + j);
    EXPECT_NEAR(m_topo->GetHeight(0, 0), sum / 1000.0, 0.0005 + 1e-12);
}

TEST_F(ITURTopoTest, ArgumentsOutsideTheRanges)
{
    ASSERT_TRUE(m_topo->LoadTopo(Path("block.dat")));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        double lat, lon;         // asked
        double sameLat, sameLon; // gives the height of
    };
    const Case same[] = {
        {12.3, 190, 12.3, -170},      {12.3, 360, 12.3, 0},        {-40.1, 359.9, -40.1, -0.1},
        {95, 20, 90, 20},             {-1000, 20, -90, 20},        {12.3, 370, 12.3, 10},
        {12.3, -190, 12.3, 170},      {12.3, -540.5, 12.3, 179.5}, {12.3, 1e6, 12.3, -80},
    };
    for (const Case& c : same)
        EXPECT_EQ(m_topo->GetHeight(c.lat, c.lon), m_topo->GetHeight(c.sameLat, c.sameLon)) << c.lat << " " << c.lon;
    EXPECT_NE(m_topo->GetHeight(12.3, 10), m_topo->GetHeight(12.3, 11)); // the cases are not trivial
    // Huge, infinite and NaN arguments never index outside the grid.
    for (double v : {nan, inf, -inf})
    {
        EXPECT_EQ(m_topo->GetHeight(v, 10), 0.0);
        EXPECT_EQ(m_topo->GetHeight(10, v), 0.0);
    }
    EXPECT_TRUE(std::isfinite(m_topo->GetHeight(12.3, 1e300)));
    EXPECT_TRUE(std::isfinite(m_topo->GetHeight(-1e300, -1e300)));
    // The grid's edges: the poles and the antimeridian from both sides.
    for (double lat : {90.0, -90.0})
        for (double lon : {-180.0, 180.0, 0.0})
            EXPECT_TRUE(std::isfinite(m_topo->GetHeight(lat, lon)));
}

TEST_F(ITURTopoTest, RoundsHalfUpToMetres)
{
    ASSERT_TRUE(m_topo->LoadTopo(Path("rows.dat")));
    // One metre per row, 0 at row 1000; longitude 33.375 lies on a column, so
    // only the rows are interpolated and half a metre comes out exactly.
    struct Case
    {
        double lat;
        double km;
    };
    const Case cases[] = {
        {(1081.5 - 1000.4) / 12, 0.0},      // 0.4 m
        {(1081.5 - 1000.5) / 12, 0.001},    // 0.5 m, half up
        {(1081.5 - 999.5) / 12, 0.0},       // -0.5 m, half up to 0
        {(1081.5 - 999.4) / 12, -0.001},    // -0.6 m
        {(1081.5 - 1123.0) / 12, 0.123},    // a node
        {(1081.5 - 1000.7) / 12, 0.001},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(m_topo->GetHeight(c.lat, 33.375), c.km, 1e-12) << c.lat;
}
