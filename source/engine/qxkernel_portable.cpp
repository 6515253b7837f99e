// The wavefront kernel in plain C++: a vector is a pair of doubles (one band, left and right),
// for processors without a dedicated kernel.
#include "source/engine/qxkernelentries.h"
#include "source/engine/qxwavefront.h"

namespace Steinberg {
namespace Vst {

namespace {

struct PortablePair
{
	struct V
	{
		double lane[2];
	};
	struct M
	{
		bool lane[2];
	};
	static constexpr int kLanes = 2;
	static constexpr int kMaxVectors = 4;

	static V load (const double* p) { return {{p[0], p[1]}}; }
	static void store (double* p, V v) { p[0] = v.lane[0], p[1] = v.lane[1]; }
	static V zero () { return {{0., 0.}}; }
	static V set1 (double x) { return {{x, x}}; }
	static V add (V a, V b) { return {{a.lane[0] + b.lane[0], a.lane[1] + b.lane[1]}}; }
	static V sub (V a, V b) { return {{a.lane[0] - b.lane[0], a.lane[1] - b.lane[1]}}; }
	static V mul (V a, V b) { return {{a.lane[0] * b.lane[0], a.lane[1] * b.lane[1]}}; }
	static M between (V t, V first, V last)
	{
		return {{t.lane[0] >= first.lane[0] && t.lane[0] <= last.lane[0],
		         t.lane[1] >= first.lane[1] && t.lane[1] <= last.lane[1]}};
	}
	static V select (M m, V a, V b) { return {{m.lane[0] ? a.lane[0] : b.lane[0], m.lane[1] ? a.lane[1] : b.lane[1]}}; }
	struct Pick
	{
		int pair;
	};
	static Pick pick (int pair) { return {pair}; }
	static void storePair (Pick, V v, double* left, double* right) { *left = v.lane[0], *right = v.lane[1]; }
	static V shiftIn (V, double left, double right) { return {{left, right}}; }
};

} // namespace

const int32_t kQXPortableLanes = PortablePair::kLanes;
const int32_t kQXPortableMaxVectors = PortablePair::kMaxVectors;

void qxRunSegmentPortable (const QXSegment& segment, double* left, double* right, int32_t count)
{
	QXWavefront::run<PortablePair> (segment, left, right, count);
}

} // namespace Vst
} // namespace Steinberg
