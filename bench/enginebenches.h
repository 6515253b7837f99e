// The engine benchmark families, registered at start-up for the kernels this processor can run.
#pragma once

namespace QXBench {

void registerThroughputBenches ();
void registerParameterChangeBenches ();

} // namespace QXBench
