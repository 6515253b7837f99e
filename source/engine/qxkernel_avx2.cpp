// The wavefront kernel for AVX2: two bands per 256-bit vector. Compiled with -mavx2 and called only
// when the processor has it; no multiply-add is fused.
#include "source/engine/qxkernelentries.h"
#include "source/engine/qxwavefront.h"

#include <immintrin.h>

namespace Steinberg {
namespace Vst {

namespace {

struct Avx2
{
	using V = __m256d;
	using M = __m256d;
	static constexpr int kLanes = 4;
	static constexpr int kMaxVectors = 4;

	static V load (const double* p) { return _mm256_loadu_pd (p); }
	static void store (double* p, V v) { _mm256_storeu_pd (p, v); }
	static V zero () { return _mm256_setzero_pd (); }
	static V set1 (double x) { return _mm256_set1_pd (x); }
	static V add (V a, V b) { return _mm256_add_pd (a, b); }
	static V sub (V a, V b) { return _mm256_sub_pd (a, b); }
	static V mul (V a, V b) { return _mm256_mul_pd (a, b); }
	static M between (V t, V first, V last)
	{
		return _mm256_and_pd (_mm256_cmp_pd (t, first, _CMP_GE_OQ), _mm256_cmp_pd (t, last, _CMP_LE_OQ));
	}
	static V select (M m, V a, V b) { return _mm256_blendv_pd (b, a, m); }
	using Pick = int;
	static Pick pick (int pair) { return pair; }
	static void storePair (Pick pair, V v, double* left, double* right)
	{
		const __m128d both = pair == 0 ? _mm256_castpd256_pd128 (v) : _mm256_extractf128_pd (v, 1);
		_mm_storel_pd (left, both);
		_mm_storeh_pd (right, both);
	}
	// [left, right, history 0, history 1]
	static V shiftIn (V history, double left, double right)
	{
		return _mm256_insertf128_pd (_mm256_castpd128_pd256 (_mm_set_pd (right, left)),
		                             _mm256_castpd256_pd128 (history), 1);
	}
};

} // namespace

const int32_t kQXAvx2MaxVectors = Avx2::kMaxVectors;

void qxRunSegmentAvx2 (const QXSegment& segment, double* left, double* right, int32_t count)
{
	QXWavefront::run<Avx2> (segment, left, right, count);
}

} // namespace Vst
} // namespace Steinberg
