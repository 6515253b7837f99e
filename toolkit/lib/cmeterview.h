// CMeterView: level meters in dB, in groups of two bars (left and right) under a caption each
// ("IN", "OUT"), with a column of level labels after the first group. Each bar shows a level, a
// held peak (a short line) and a clip light above it. It draws what it is given and computes
// nothing; a click on a bar's column (light or bar) reports that bar, a click on the labels
// reports every bar (-1), so that the owner can put the lights out.
#pragma once

#include "ccolor.h"
#include "cfont.h"
#include "cview.h"

#include <functional>
#include <string>
#include <vector>

namespace VSTGUI {

class CMeterView : public CView
{
public:
	struct Bar
	{
		double levelDb {-200.};
		double holdDb {-200.};
		bool clipped {false};
		bool operator== (const Bar& o) const
		{
			return levelDb == o.levelDb && holdDb == o.holdDb && clipped == o.clipped;
		}
	};
	static constexpr int kBarsPerGroup = 2;

	explicit CMeterView (const CRect& size);

	//--- what is drawn: bar i is channel (i % 2) of group (i / 2)
	int getBarCount () const { return static_cast<int> (bars.size ()); }
	// Redraws only when the bar changed, and only what changed: the level and the hold within the
	// bar, the clip light with its column.
	void setBar (int index, const Bar& bar);
	const Bar& getBar (int index) const { return bars.at (static_cast<size_t> (index)); }
	// Sets the first bars (those given) at once: what changed in a group is redrawn as one area,
	// the group's two bars (with their lights when one changed) and the pixel between them.
	void setBars (const std::vector<Bar>& values);
	// The groups' captions, comma-separated ("IN,OUT"); one group per caption.
	void setCaptions (const std::string& commaSeparated);
	const std::string& getCaptions () const { return captions; }
	// Called with the bar clicked, or -1 for all.
	void setClipClickHandler (std::function<void (int)> handler) { clipClicked = std::move (handler); }

	//--- geometry (parent coordinates)
	void setRange (double bottomDb, double topDb);
	double getBottomDb () const { return bottomDb; }
	double getTopDb () const { return topDb; }
	CRect getBarRect (int index) const;
	CRect getClipRect (int index) const;
	CCoord levelToY (double levelDb) const;

	//--- look
	void setLabelWidth (CCoord w)
	{
		labelWidth = w;
		invalid ();
	}
	CCoord getLabelWidth () const { return labelWidth; }
	void setBackColor (const CColor& c) { backColor = c; }
	const CColor& getBackColor () const { return backColor; }
	void setBarColor (const CColor& c) { barColor = c; }
	const CColor& getBarColor () const { return barColor; }
	// The part of a bar above -6 dBFS.
	void setHotColor (const CColor& c) { hotColor = c; }
	const CColor& getHotColor () const { return hotColor; }
	void setClipColor (const CColor& c) { clipColor = c; }
	const CColor& getClipColor () const { return clipColor; }
	void setFontColor (const CColor& c) { fontColor = c; }
	const CColor& getFontColor () const { return fontColor; }
	void setFont (CFontRef f);
	CFontRef getFont () const { return font; }

	void draw (CDrawContext* context) override;
	// Draws only the captions, labels and bars that meet the rectangle.
	void drawRect (CDrawContext* context, const CRect& updateRect) override;
	CMouseEventResult onMouseDown (CPoint& where, const CButtonState& buttons) override;

private:
	CCoord groupWidth () const;
	CCoord groupLeft (int group) const;
	CRect columnRect (int index) const;
	// What a change of the bar redraws: the bar and the pixel above it (the hold's line reaches
	// there), the whole column when the light changed.
	CRect changedRect (int index, bool light) const;
	CRect labelColumn () const;
	void drawArea (CDrawContext* context, const CRect& area);

	std::vector<Bar> bars;
	std::string captions;
	std::vector<std::string> captionList;
	std::function<void (int)> clipClicked;
	double bottomDb {-60.};
	double topDb {0.};
	CCoord labelWidth {16.};
	CColor backColor {12, 14, 17, 255};
	CColor barColor {90, 200, 120, 255};
	CColor hotColor {240, 200, 70, 255};
	CColor clipColor {255, 70, 60, 255};
	CColor fontColor {150, 158, 170, 255};
	SharedPointer<CFontDesc> font;
};

} // namespace VSTGUI
