// Engine benchmarks: the plain engine against the kernel a new engine uses (the fastest, or the
// one named by QX_KERNEL). Run with --benchmark_repetitions=N --benchmark_report_aggregates_only=true
// on a busy machine and read the medians.
#include "bench/enginebenches.h"
#include "source/engine/qxkernel.h"

#include <benchmark/benchmark.h>

int main (int argc, char** argv)
{
	benchmark::Initialize (&argc, argv);
	if (benchmark::ReportUnrecognizedArguments (argc, argv))
		return 1;
	benchmark::AddCustomContext ("qx_kernel", Steinberg::Vst::qxKernelName (Steinberg::Vst::qxDefaultKernel ()));
	QXBench::registerThroughputBenches ();
	QXBench::registerParameterChangeBenches ();
	benchmark::RunSpecifiedBenchmarks ();
	benchmark::Shutdown ();
	return 0;
}
