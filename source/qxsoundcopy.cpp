#include "source/qxsoundcopy.h"

#if defined(__x86_64__) || defined(__i386__)
#define QX_COPY_X86 1
#include <immintrin.h>
#endif

namespace {

void toFloatPlain (const double* source, float* target, int64_t count)
{
	for (int64_t n = 0; n < count; ++n)
		target[n] = static_cast<float> (source[n]);
}

#if QX_COPY_X86
// The vector conversions round by the same rounding mode (and flush by the same flags) as the
// plain one; what a vector loop leaves over goes through the plain loop.

__attribute__ ((target ("avx2"))) void toFloatAvx2 (const double* source, float* target, int64_t count)
{
	int64_t n = 0;
	for (; n + 8 <= count; n += 8)
	{
		const __m128 low = _mm256_cvtpd_ps (_mm256_loadu_pd (source + n));
		const __m128 high = _mm256_cvtpd_ps (_mm256_loadu_pd (source + n + 4));
		_mm_storeu_ps (target + n, low);
		_mm_storeu_ps (target + n + 4, high);
	}
	toFloatPlain (source + n, target + n, count - n);
}

// GCC 12 sees the intrinsic's undefined upper half as a value used uninitialised; it is not used.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
__attribute__ ((target ("avx512f"))) void toFloatAvx512 (const double* source, float* target, int64_t count)
{
	int64_t n = 0;
	for (; n + 16 <= count; n += 16)
	{
		const __m256 low = _mm512_cvtpd_ps (_mm512_loadu_pd (source + n));
		const __m256 high = _mm512_cvtpd_ps (_mm512_loadu_pd (source + n + 8));
		const __m512d both =
		    _mm512_insertf64x4 (_mm512_castpd256_pd512 (_mm256_castps_pd (low)), _mm256_castps_pd (high), 1);
		_mm512_storeu_pd (reinterpret_cast<double*> (target + n), both);
	}
	toFloatPlain (source + n, target + n, count - n);
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
#endif

struct Variants
{
	QXToFloatVariant list[3];
	int count {0};

	Variants ()
	{
		list[count++] = {"plain", toFloatPlain};
#if QX_COPY_X86
		__builtin_cpu_init (); // may run before the run-time's own constructors
		if (__builtin_cpu_supports ("avx2"))
			list[count++] = {"avx2", toFloatAvx2};
		if (__builtin_cpu_supports ("avx512f"))
			list[count++] = {"avx512", toFloatAvx512};
#endif
	}
};

const Variants& variants ()
{
	static const Variants all;
	return all;
}

} // namespace

const QXToFloatVariant* qxToFloatVariants (int& count)
{
	count = variants ().count;
	return variants ().list;
}

QXToFloatCopy qxBestToFloat ()
{
	return variants ().list[variants ().count - 1].copy;
}
