// Entry points of the wavefront kernel for each instruction set; qxkerneldispatch.cpp picks one.
#pragma once

#include "source/engine/qxkernel.h"

namespace Steinberg {
namespace Vst {

void qxRunSegmentPortable (const QXSegment& segment, double* left, double* right, int32_t count);
extern const int32_t kQXPortableLanes;
extern const int32_t kQXPortableMaxVectors;

#if defined(__x86_64__) || defined(__i386__)
#define QX_KERNELS_X86 1
void qxRunSegmentSse2 (const QXSegment& segment, double* left, double* right, int32_t count);
void qxRunSegmentAvx2 (const QXSegment& segment, double* left, double* right, int32_t count);
void qxRunSegmentAvx512 (const QXSegment& segment, double* left, double* right, int32_t count);
extern const int32_t kQXSse2MaxVectors;
extern const int32_t kQXAvx2MaxVectors;
extern const int32_t kQXAvx512MaxVectors;
#endif

} // namespace Vst
} // namespace Steinberg
