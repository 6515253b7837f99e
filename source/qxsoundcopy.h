// The sound tap's copies of 64-bit samples into its ring of floats: each double rounded to the
// nearest float exactly as a plain conversion does, with the widest vectors this processor has,
// since the audio thread pays for every sample while the editor shows the sound.
#pragma once

#include <cstdint>

// Converts `count` doubles from `source` into floats at `target` (the two do not overlap).
using QXToFloatCopy = void (*) (const double* source, float* target, int64_t count);

struct QXToFloatVariant
{
	const char* name;
	QXToFloatCopy copy;
};

// Every variant compiled in that this processor can run, the plain loop first, the fastest last.
// `count` receives how many; the list is static.
const QXToFloatVariant* qxToFloatVariants (int& count);
// The fastest variant this processor can run.
QXToFloatCopy qxBestToFloat ();
