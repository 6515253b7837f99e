// The wavefront kernel for SSE2, which every x86-64 processor has: one band per 128-bit vector.
#include "source/engine/qxkernelentries.h"
#include "source/engine/qxwavefront.h"

#include <emmintrin.h>

namespace Steinberg {
namespace Vst {

namespace {

struct Sse2
{
	using V = __m128d;
	using M = __m128d;
	static constexpr int kLanes = 2;
	// Three vectors of state each; more spill the sixteen registers.
	static constexpr int kMaxVectors = 4;

	static V load (const double* p) { return _mm_loadu_pd (p); }
	static void store (double* p, V v) { _mm_storeu_pd (p, v); }
	static V zero () { return _mm_setzero_pd (); }
	static V set1 (double x) { return _mm_set1_pd (x); }
	static V add (V a, V b) { return _mm_add_pd (a, b); }
	static V sub (V a, V b) { return _mm_sub_pd (a, b); }
	static V mul (V a, V b) { return _mm_mul_pd (a, b); }
	static M between (V t, V first, V last) { return _mm_and_pd (_mm_cmpge_pd (t, first), _mm_cmple_pd (t, last)); }
	static V select (M m, V a, V b) { return _mm_or_pd (_mm_and_pd (m, a), _mm_andnot_pd (m, b)); }
	struct Pick
	{};
	static Pick pick (int) { return {}; }
	static void storePair (Pick, V v, double* left, double* right)
	{
		_mm_storel_pd (left, v);
		_mm_storeh_pd (right, v);
	}
	static V shiftIn (V, double left, double right) { return _mm_set_pd (right, left); }
};

} // namespace

const int32_t kQXSse2MaxVectors = Sse2::kMaxVectors;

void qxRunSegmentSse2 (const QXSegment& segment, double* left, double* right, int32_t count)
{
	QXWavefront::run<Sse2> (segment, left, right, count);
}

} // namespace Vst
} // namespace Steinberg
