#include "SatOrbit.h"

#include "AngleConstants.h"
#include "Norad.h"

#include <wx/log.h>

#include <sys/mman.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdint>

SatOrbit::SatOrbit()
    : ThetaG(0.0), count(0), valid(false), propagationFailed(false)
{
}

SatOrbit::~SatOrbit() = default;

namespace
{
// Empties the run. The vectors keep their memory for the next run of the
// same object unless release is set.
void EmptyRun(SatOrbit& run, bool release = false)
{
    run.valid = false;
    run.count = 0;
    run.ThetaG = 0.0;
    for (std::vector<double>* v :
         {&run.x, &run.y, &run.z, &run.t, &run.vx, &run.vy, &run.vz})
    {
        v->clear();
        if (release)
            v->shrink_to_fit();
    }
}

// Number of points of the window, or -1 when the window cannot be run (a
// zero or non-finite step, a step away from the stop time, or more points
// than a 32-bit count holds).
long long PointCount(double start, double stop, double step)
{
    if (!std::isfinite(step) || step == 0.0)
        return -1;
    const double quotient = (stop - start) / step;
    if (!std::isfinite(quotient) || quotient < 0.0 ||
        quotient >= static_cast<double>(INT_MAX) + 1.0)
        return -1;
    return static_cast<long long>(std::floor(quotient));
}

// Asks the kernel for the pages of memory just reserved in one call, instead
// of one page fault per page as the points are written (a fresh process
// pays for every fault). Only whole pages inside the block are asked for;
// the contents do not change. Nothing happens where the kernel cannot.
void PrefaultPages(const double* data, size_t entries)
{
#ifdef MADV_POPULATE_WRITE
    static const std::uintptr_t page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const std::uintptr_t begin = (reinterpret_cast<std::uintptr_t>(data) + page - 1) / page * page;
    const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(data + entries) / page * page;
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
#else
    (void)data;
    (void)entries;
#endif
}
} // namespace

bool SatOrbit::CalcOrbit(Norad& norad, double start, double stop, double step)
{
    EmptyRun(*this);
    propagationFailed = false;
    try
    {
        const long long points = PointCount(start, stop, step);
        if (points < 0)
        {
            wxLogError("Invalid orbit track window.");
            return false;
        }
        const int n = static_cast<int>(points);
        // Room for every point, allocated once (and kept from an earlier
        // run of this object); each entry is written once, by its point.
        for (std::vector<double>* v : {&x, &y, &z, &t, &vx, &vy, &vz})
        {
            const size_t kept = v->capacity();
            v->reserve(static_cast<size_t>(n));
            if (v->capacity() > kept)
                PrefaultPages(v->data(), v->capacity());
        }
        epoch = norad.GetEpoch();

        const double kmPerRadius = norad.XKMPER / norad.AE;
        const double kmsPerRadiusMin = kmPerRadius * norad.XMNPDA / 86400.0;
        int iflag = 1;
        int i = 0;
        double time = start;
        while (std::fabs(time) <= std::fabs(stop) && i < n)
        {
            if (norad.IDEEP == 1)
                norad.SDP4(iflag, time);
            else
                norad.SGP4(iflag, time);
            if (norad.propagationFailed)
            {
                // The model has left its domain (decayed or invalid set):
                // keep the points before this time.
                propagationFailed = true;
                break;
            }
            norad.X *= kmPerRadius;
            norad.Y *= kmPerRadius;
            norad.Z *= kmPerRadius;
            norad.XDOT *= kmsPerRadiusMin;
            norad.YDOT *= kmsPerRadiusMin;
            norad.ZDOT *= kmsPerRadiusMin;
            x.push_back(norad.X);
            y.push_back(norad.Y);
            z.push_back(norad.Z);
            t.push_back(time);
            vx.push_back(norad.XDOT);
            vy.push_back(norad.YDOT);
            vz.push_back(norad.ZDOT);
            ++i;
            count = i;
            valid = true;
            time += step;
        }
        if (i > 0)
        {
            // A run that ended early still has n entries; those past the
            // count are 0.
            if (i < n)
                for (std::vector<double>* v : {&x, &y, &z, &t, &vx, &vy, &vz})
                    v->resize(static_cast<size_t>(n), 0.0);
            ThetaG = norad.ThetaG(norad.EPOCH) * 180.0 / angles::Pi;
            return true;
        }
        EmptyRun(*this);
        return false;
    }
    catch (...)
    {
        EmptyRun(*this, true);
        wxLogError("Not enough memory to calculate the number of Orbit Points "
                   "Specified.");
        return false;
    }
}
