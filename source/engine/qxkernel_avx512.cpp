// The wavefront kernel for AVX-512: four bands per 512-bit vector. Compiled with -mavx512f and
// called only when the processor has it; no multiply-add is fused.
#include "source/engine/qxkernelentries.h"
#include "source/engine/qxwavefront.h"

#include <immintrin.h>

namespace Steinberg {
namespace Vst {

namespace {

struct Avx512
{
	using V = __m512d;
	using M = __mmask8;
	static constexpr int kLanes = 8;
	// Sixteen bands a segment: as fast per sample as more, with half the steps a block spends
	// filling and draining the wavefront (which counts in short blocks), and all state in registers.
	static constexpr int kMaxVectors = 4;

	static V load (const double* p) { return _mm512_loadu_pd (p); }
	static void store (double* p, V v) { _mm512_storeu_pd (p, v); }
	static V zero () { return _mm512_setzero_pd (); }
	static V set1 (double x) { return _mm512_set1_pd (x); }
	static V add (V a, V b) { return _mm512_add_pd (a, b); }
	static V sub (V a, V b) { return _mm512_sub_pd (a, b); }
	static V mul (V a, V b) { return _mm512_mul_pd (a, b); }
	static M between (V t, V first, V last)
	{
		return _mm512_cmp_pd_mask (t, first, _CMP_GE_OQ) & _mm512_cmp_pd_mask (t, last, _CMP_LE_OQ);
	}
	static V select (M m, V a, V b) { return _mm512_mask_blend_pd (m, b, a); }
	// The pair moved to lanes 0 and 1 in registers: a store of the whole vector read back in
	// parts would wait for the store to complete.
	using Pick = __m512i;
	static Pick pick (int pair)
	{
		return _mm512_add_epi64 (_mm512_set1_epi64 (2 * pair), _mm512_set_epi64 (0, 0, 0, 0, 0, 0, 1, 0));
	}
	static void storePair (Pick order, V v, double* left, double* right)
	{
		const __m512d moved = _mm512_maskz_permutexvar_pd (0xff, order, v);
		const __m128d both = _mm256_castpd256_pd128 (_mm512_maskz_extractf64x4_pd (0xff, moved, 0));
		_mm_storel_pd (left, both);
		_mm_storeh_pd (right, both);
	}
	// [left, right, history 0 .. history 5]
	static V shiftIn (V history, double left, double right)
	{
		const __m512i order = _mm512_set_epi64 (5, 4, 3, 2, 1, 0, 9, 8);
		return _mm512_permutex2var_pd (history, order, _mm512_castpd128_pd512 (_mm_set_pd (right, left)));
	}
};

} // namespace

const int32_t kQXAvx512MaxVectors = Avx512::kMaxVectors;

void qxRunSegmentAvx512 (const QXSegment& segment, double* left, double* right, int32_t count)
{
	QXWavefront::run<Avx512> (segment, left, right, count);
}

} // namespace Vst
} // namespace Steinberg
