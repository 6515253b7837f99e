// Font descriptions: a family name (through fontconfig), a size in pixels and a style.
#pragma once

#include "vstguibase.h"

#include <string>

namespace VSTGUI {

enum CTxtFace : int32_t
{
	kNormalFace = 0,
	kBoldFace = 1 << 1,
	kItalicFace = 1 << 2,
};

class CFontDesc : public CBaseObject
{
public:
	explicit CFontDesc (const std::string& fontName = "DejaVu Sans", CCoord fontSize = 12.,
	                    int32_t fontStyle = kNormalFace)
	: name (fontName), size (fontSize), style (fontStyle)
	{}

	const std::string& getName () const { return name; }
	CCoord getSize () const { return size; }
	int32_t getStyle () const { return style; }
	void setName (const std::string& n) { name = n; }
	void setSize (CCoord s) { size = s; }
	void setStyle (int32_t s) { style = s; }

private:
	std::string name;
	CCoord size;
	int32_t style;
};

using CFontRef = CFontDesc*;

// The toolkit's standard fonts (DejaVu Sans): 12 px normal, 10 px small, 14 px big.
CFontRef getNormalFont ();
CFontRef getSmallFont ();
CFontRef getBigFont ();

} // namespace VSTGUI
