#include "cmeterview.h"

#include "cbuttonstate.h"
#include "cdrawcontext.h"
#include "qxnumbers.h"

#include <algorithm>
#include <cmath>

namespace VSTGUI {

namespace {

constexpr CCoord kCaptionHeight = 12.;
constexpr CCoord kClipHeight = 6.;
constexpr CCoord kGap = 2.;
constexpr double kHotDb = -6.;

} // namespace

CMeterView::CMeterView (const CRect& rect) : CView (rect), font (getSmallFont ())
{
	setCaptions ("IN,OUT");
}

void CMeterView::setBar (int index, const Bar& bar)
{
	if (index < 0 || index >= getBarCount () || bars[static_cast<size_t> (index)] == bar)
		return;
	const bool light = bars[static_cast<size_t> (index)].clipped != bar.clipped;
	bars[static_cast<size_t> (index)] = bar;
	invalidRect (changedRect (index, light));
}

void CMeterView::setBars (const std::vector<Bar>& values)
{
	const int count = std::min (getBarCount (), static_cast<int> (values.size ()));
	for (int group = 0; group * kBarsPerGroup < count; ++group)
	{
		CRect changed;
		for (int i = group * kBarsPerGroup; i < std::min (count, (group + 1) * kBarsPerGroup); ++i)
		{
			Bar& bar = bars[static_cast<size_t> (i)];
			const Bar& value = values[static_cast<size_t> (i)];
			if (bar == value)
				continue;
			changed.unite (changedRect (i, bar.clipped != value.clipped));
			bar = value;
		}
		if (!changed.isEmpty ())
			invalidRect (changed);
	}
}

CRect CMeterView::changedRect (int index, bool light) const
{
	CRect changed = light ? columnRect (index) : getBarRect (index);
	changed.top -= 1.;
	return changed;
}

void CMeterView::setCaptions (const std::string& text)
{
	captions = text;
	captionList.clear ();
	size_t start = 0;
	while (true)
	{
		const size_t comma = text.find (',', start);
		captionList.push_back (text.substr (start, comma == std::string::npos ? std::string::npos : comma - start));
		if (comma == std::string::npos)
			break;
		start = comma + 1;
	}
	bars.assign (captionList.size () * kBarsPerGroup, Bar ());
	invalid ();
}

void CMeterView::setRange (double bottom, double top)
{
	// Within a few hundred dB, so that its labels stay few.
	if (!(bottom >= -400. && top <= 200. && top > bottom))
		return;
	bottomDb = bottom;
	topDb = top;
	invalid ();
}

void CMeterView::setFont (CFontRef f)
{
	font = f ? f : getSmallFont ();
	invalid ();
}

// The groups share the width that the label column leaves.
CCoord CMeterView::groupWidth () const
{
	const auto groups = static_cast<CCoord> (captionList.size ());
	return std::floor ((size.getWidth () - labelWidth) / std::max<CCoord> (groups, 1.));
}

CCoord CMeterView::groupLeft (int group) const
{
	return size.left + group * groupWidth () + (group > 0 ? labelWidth : 0.);
}

CRect CMeterView::columnRect (int index) const
{
	const CCoord width = std::floor ((groupWidth () - 1.) / kBarsPerGroup);
	const CCoord left = groupLeft (index / kBarsPerGroup) + (index % kBarsPerGroup) * (width + 1.);
	return CRect (left, size.top + kCaptionHeight, left + width, size.bottom);
}

CRect CMeterView::labelColumn () const
{
	const CCoord left = groupLeft (0) + groupWidth ();
	return CRect (left, size.top, left + labelWidth, size.bottom);
}

CRect CMeterView::getClipRect (int index) const
{
	CRect r = columnRect (index);
	r.bottom = r.top + kClipHeight;
	return r;
}

CRect CMeterView::getBarRect (int index) const
{
	CRect r = columnRect (index);
	r.top += kClipHeight + kGap;
	return r;
}

CCoord CMeterView::levelToY (double levelDb) const
{
	const CRect bar = getBarRect (0);
	const double n = (std::clamp (levelDb, bottomDb, topDb) - bottomDb) / (topDb - bottomDb);
	return bar.bottom - n * bar.getHeight ();
}

void CMeterView::draw (CDrawContext* context)
{
	drawArea (context, size);
}

void CMeterView::drawRect (CDrawContext* context, const CRect& updateRect)
{
	drawArea (context, updateRect);
}

// What lies outside the area is not drawn: the meters change many times a second, a bar at a time,
// and their labels cost more to draw than their bars. The bars' tracks are opaque, so that a label
// reaching into a bar's column is covered there anyway (drawn when they are not), and the captions
// stand above the lights.
void CMeterView::drawArea (CDrawContext* context, const CRect& area)
{
	auto meets = [&area] (const CRect& r) {
		return r.left < area.right && area.left < r.right && r.top < area.bottom && area.top < r.bottom;
	};
	context->setFont (font);
	context->setFontColor (fontColor);
	const CRect captionStrip (size.left, size.top, size.right, size.top + kCaptionHeight + kClipHeight);
	for (size_t group = 0; group < captionList.size () && meets (captionStrip); ++group)
	{
		const CCoord left = groupLeft (static_cast<int> (group));
		// A caption may reach a little beyond a narrow group, never beyond the view.
		CRect caption (left - 6., size.top, left + groupWidth () + 6., size.top + kCaptionHeight);
		caption.offset (std::max (0., size.left - caption.left) - std::max (0., caption.right - size.right), 0.);
		context->drawString (captionList[group], caption, kCenterText);
	}
	// Labels every 12 dB between the first group and the second; none at the bottom edge, where it
	// would stand below the bars.
	if (getBarCount () > 0 && (meets (labelColumn ()) || (backColor.alpha < 255 && meets (size))))
	{
		const CCoord left = groupLeft (0) + groupWidth ();
		for (double db = std::floor (topDb / 12.) * 12.; db > bottomDb; db -= 12.)
		{
			const CCoord y = levelToY (db);
			context->drawString (QXNumbers::general (db), CRect (left, y - 6., left + labelWidth, y + 6.), kCenterText);
		}
	}
	for (int i = 0; i < getBarCount (); ++i)
	{
		if (!meets (columnRect (i)))
			continue;
		const Bar& bar = bars[static_cast<size_t> (i)];
		const CRect clip = getClipRect (i);
		CColor light = clipColor;
		if (!bar.clipped)
			light.alpha = 40;
		context->setFillColor (light);
		context->drawRect (clip, kDrawFilled);

		const CRect track = getBarRect (i);
		context->setFillColor (backColor);
		context->drawRect (track, kDrawFilled);
		if (bar.levelDb > bottomDb)
		{
			const CCoord y = std::round (levelToY (bar.levelDb));
			const CCoord hot = std::round (levelToY (kHotDb));
			context->setFillColor (barColor);
			context->drawRect (CRect (track.left, std::max (y, hot), track.right, track.bottom), kDrawFilled);
			if (y < hot)
			{
				context->setFillColor (hotColor);
				context->drawRect (CRect (track.left, y, track.right, hot), kDrawFilled);
			}
		}
		if (bar.holdDb > bottomDb)
		{
			const CCoord y = std::round (levelToY (bar.holdDb));
			context->setFillColor (bar.holdDb >= kHotDb ? hotColor : fontColor);
			context->drawRect (CRect (track.left, y - 1., track.right, y + 1.), kDrawFilled);
		}
	}
	setDirty (false);
}

CMouseEventResult CMeterView::onMouseDown (CPoint& where, const CButtonState& buttons)
{
	if (!buttons.isLeftButton ())
		return kMouseEventNotHandled;
	int clicked = -1;
	for (int i = 0; i < getBarCount (); ++i)
	{
		CRect column = columnRect (i);
		column.right += 1.; // the pixel between two bars belongs to the one on its left
		if (column.pointInside (where))
			clicked = i;
	}
	if (clipClicked)
		clipClicked (clicked);
	return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

} // namespace VSTGUI
