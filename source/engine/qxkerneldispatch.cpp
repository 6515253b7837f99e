#include "source/engine/qxkernel.h"
#include "source/engine/qxkernelentries.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace Steinberg {
namespace Vst {

bool qxKernelSupported (QXKernel kernel)
{
#if QX_KERNELS_X86
	__builtin_cpu_init (); // may be called before the run-time's own constructors
#endif
	switch (kernel)
	{
		case QXKernel::Plain:
		case QXKernel::Portable: return true;
#if QX_KERNELS_X86
		case QXKernel::Sse2: return __builtin_cpu_supports ("sse2");
		case QXKernel::Avx2: return __builtin_cpu_supports ("avx2");
		case QXKernel::Avx512: return __builtin_cpu_supports ("avx512f");
#else
		case QXKernel::Sse2:
		case QXKernel::Avx2:
		case QXKernel::Avx512: return false;
#endif
	}
	return false;
}

QXKernel qxBestKernel ()
{
	for (QXKernel kernel : {QXKernel::Avx512, QXKernel::Avx2, QXKernel::Sse2})
		if (qxKernelSupported (kernel))
			return kernel;
	return QXKernel::Portable;
}

QXKernel qxDefaultKernel ()
{
	if (const char* name = std::getenv ("QX_KERNEL"))
		for (QXKernel kernel : {QXKernel::Plain, QXKernel::Portable, QXKernel::Sse2, QXKernel::Avx2, QXKernel::Avx512})
			if (std::strcmp (name, qxKernelName (kernel)) == 0 && qxKernelSupported (kernel))
				return kernel;
	return qxBestKernel ();
}

QXKernelInfo qxKernelInfo (QXKernel kernel)
{
	if (!qxKernelSupported (kernel))
		return {};
	switch (kernel)
	{
		case QXKernel::Plain: return {};
		case QXKernel::Portable: return {qxRunSegmentPortable, kQXPortableLanes, kQXPortableMaxVectors};
#if QX_KERNELS_X86
		case QXKernel::Sse2: return {qxRunSegmentSse2, 2, kQXSse2MaxVectors};
		case QXKernel::Avx2: return {qxRunSegmentAvx2, 4, kQXAvx2MaxVectors};
		case QXKernel::Avx512: return {qxRunSegmentAvx512, 8, kQXAvx512MaxVectors};
#else
		default: break;
#endif
	}
	return {};
}

const char* qxKernelName (QXKernel kernel)
{
	switch (kernel)
	{
		case QXKernel::Plain: return "plain";
		case QXKernel::Portable: return "portable";
		case QXKernel::Sse2: return "sse2";
		case QXKernel::Avx2: return "avx2";
		case QXKernel::Avx512: return "avx512";
	}
	return "unknown";
}

} // namespace Vst
} // namespace Steinberg
