// The block kernels that run the active band filters, and the choice among them at run time.
//
// A vector kernel runs a segment of consecutive active bands as a wavefront: band p of the segment
// works on sample t - lag(p) while the band before it works on sample t - lag(p) + 1, so the
// feedback loops of all its filters are in flight at once. Each lane of a vector holds one filter
// (a lane pair: one band, left then right); every sample still passes through each filter's
// arithmetic in the order of the plain engine, so the results are identical bit for bit.
#pragma once

#include <cstdint>

namespace Steinberg {
namespace Vst {

enum class QXKernel : int32_t
{
	Plain,    // band by band over the whole block, one channel after the other
	Portable, // wavefront over lane pairs in plain C++ (any processor)
	Sse2,     // 2 lanes: one band per vector
	Avx2,     // 4 lanes: two bands per vector
	Avx512,   // 8 lanes: four bands per vector
};

// Active bands p = 0 .. bands - 1 of a segment, in ascending band order: band p sits in vector
// p % vectors, lane pair p / vectors (lanes 2m and 2m + 1: left and right filter). Lanes past the
// last band are padding with zero coefficients; the kernel never lets them reach a real band.
struct QXSegment
{
	int32_t bands {0};
	int32_t vectors {0};
	double* coefs {nullptr};  // per vector five rows of `lanes` doubles: b0, b1, b2, a1, a2
	double* states {nullptr}; // per vector two rows of `lanes` doubles: w1, w2 (read and written)
};

// Filters `count` samples of both work buffers in place through the segment's bands.
using QXSegmentRunner = void (*) (const QXSegment& segment, double* left, double* right, int32_t count);

struct QXKernelInfo
{
	QXSegmentRunner run {nullptr}; // null for the plain kernel and for kernels this machine lacks
	int32_t lanes {0};             // doubles per vector
	int32_t maxVectors {0};        // vectors one segment may use
};

// Whether the kernel is compiled in and this processor can run it. Plain always can.
bool qxKernelSupported (QXKernel kernel);
// The fastest kernel this processor can run.
QXKernel qxBestKernel ();
// The kernel a new engine uses: the one named by the environment variable QX_KERNEL (plain,
// portable, sse2, avx2, avx512) when this processor can run it, for comparing and diagnosing
// through a host; otherwise the fastest.
QXKernel qxDefaultKernel ();
QXKernelInfo qxKernelInfo (QXKernel kernel);
const char* qxKernelName (QXKernel kernel);

} // namespace Vst
} // namespace Steinberg
