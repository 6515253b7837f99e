// Engine benchmarks. Run with --benchmark_repetitions=N --benchmark_report_aggregates_only=true
// on a busy machine and read the medians.
#include "bench/enginebenches.h"
#include "source/engine/qxkernel.h"

#include <benchmark/benchmark.h>

int main (int argc, char** argv)
{
	benchmark::Initialize (&argc, argv);
	if (benchmark::ReportUnrecognizedArguments (argc, argv))
		return 1;
	benchmark::AddCustomContext ("qx_kernel", Steinberg::Vst::qxKernelName (Steinberg::Vst::qxBestKernel ()));
	qxbench::registerThroughputBenches ();
	qxbench::registerParameterChangeBenches ();
	benchmark::RunSpecifiedBenchmarks ();
	benchmark::Shutdown ();
	return 0;
}
