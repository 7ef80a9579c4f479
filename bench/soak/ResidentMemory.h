/*
 * Samples the process's resident memory and fits a straight line through such samples by running
 * sums alone, so a long measurement adds no memory of its own to what it measures.
 */
#pragma once
#include <unistd.h>

#include <cstdio>

// Resident memory of this process in MiB, from /proc/self/statm.
inline double residentMiB()
{
    long pages = 0, resident = 0;
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (f == nullptr)
        return 0;
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
        resident = 0;
    std::fclose(f);
    return resident * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Least-squares slope of y over x.
class SlopeFit {
public:
    void add(double x, double y)
    {
        ++n;
        sx += x;
        sy += y;
        sxx += x * x;
        sxy += x * y;
    }
    double slope() const
    {
        const double d = n * sxx - sx * sx;
        // With no sample, or just one, the denominator is 0 and the slope is given as 0.
        return d != 0 ? (n * sxy - sx * sy) / d : 0;
    }

private:
    double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
};
