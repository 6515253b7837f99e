#include "cresponseview.h"

#include "cdrawcontext.h"
#include "qxnumbers.h"

#include <algorithm>
#include <cmath>

namespace VSTGUI {

namespace {

// Room for the labels: dB at the left, frequencies below.
constexpr CCoord kLabelWidth = 34.;
constexpr CCoord kLabelHeight = 16.;
constexpr CCoord kMargin = 6.;

std::string frequencyLabel (double hz)
{
	return hz >= 1000. ? QXNumbers::general (hz / 1000.) + "k" : QXNumbers::general (hz);
}

} // namespace

double CResponseView::levelAt (const std::vector<Point>& points, double hz)
{
	auto above = std::lower_bound (points.begin (), points.end (), hz,
	                               [] (const Point& p, double f) { return p.frequencyHz < f; });
	if (above == points.end ())
		return points.back ().gainDb;
	if (above == points.begin ())
		return above->gainDb;
	const auto below = above - 1;
	const double t = std::log (hz / below->frequencyHz) / std::log (above->frequencyHz / below->frequencyHz);
	return below->gainDb + t * (above->gainDb - below->gainDb);
}

CResponseView::CResponseView (const CRect& rect) : CView (rect), font (getSmallFont ())
{
	setMouseEnabled (false);
}

void CResponseView::setResponse (std::vector<Point> points)
{
	response = std::move (points);
	invalid ();
}

void CResponseView::setDimmed (bool state)
{
	if (state == dimmed)
		return;
	dimmed = state;
	invalid ();
}

void CResponseView::setNote (const std::string& text)
{
	if (text == note)
		return;
	note = text;
	invalid ();
}

void CResponseView::setSpectra (std::vector<Point> main, std::vector<Point> second)
{
	spectrum = std::move (main);
	secondSpectrum = std::move (second);
	invalid ();
}

void CResponseView::setSpectrumRange (double bottomDb, double topDb)
{
	// Within a few hundred dB, so that its labels stay few.
	if (!(bottomDb >= -kMaxDbRange * 2. && topDb <= kMaxDbRange && topDb > bottomDb))
		return;
	spectrumBottom = bottomDb;
	spectrumTop = topDb;
	spectrumScale = true;
	invalid ();
}

void CResponseView::setFrequencyRange (double minHz, double maxHz)
{
	if (!(minHz >= kMinFrequency && maxHz > minHz && maxHz <= kMaxFrequency))
		return;
	minFrequency = minHz;
	maxFrequency = maxHz;
	invalid ();
}

void CResponseView::setDbRange (double range)
{
	if (!(range >= kMinDbRange && range <= kMaxDbRange))
		return;
	dbRange = range;
	invalid ();
}

void CResponseView::setFont (CFontRef f)
{
	font = f ? f : getSmallFont ();
	invalid ();
}

CRect CResponseView::getPlotRect () const
{
	return CRect (size.left + kLabelWidth, size.top + kMargin, size.right - (spectrumScale ? kLabelWidth : kMargin),
	              size.bottom - kLabelHeight);
}

CCoord CResponseView::levelToY (double levelDb) const
{
	const CRect plot = getPlotRect ();
	const double n =
	    (std::clamp (levelDb, spectrumBottom, spectrumTop) - spectrumBottom) / (spectrumTop - spectrumBottom);
	return plot.bottom - n * plot.getHeight ();
}

CCoord CResponseView::frequencyToX (double frequencyHz) const
{
	const CRect plot = getPlotRect ();
	const double n = std::log (frequencyHz / minFrequency) / std::log (maxFrequency / minFrequency);
	return plot.left + n * plot.getWidth ();
}

CCoord CResponseView::gainToY (double gainDb) const
{
	const CRect plot = getPlotRect ();
	const double n = (gainDb + dbRange) / (2. * dbRange);
	return plot.bottom - n * plot.getHeight ();
}

void CResponseView::drawGrid (CDrawContext* context, const CRect& plot)
{
	context->setLineWidth (1.);
	context->setFont (font);
	context->setFontColor (fontColor);
	context->setFrameColor (gridColor);

	// Decades and their 2 and 5 multiples; labels where they stay apart.
	for (double decade = 1.; decade <= maxFrequency; decade *= 10.)
	{
		for (double step : {1., 2., 5.})
		{
			const double hz = decade * step;
			if (hz < minFrequency || hz > maxFrequency)
				continue;
			const CCoord x = std::floor (frequencyToX (hz)) + 0.5;
			context->drawLine ({x, plot.top}, {x, plot.bottom});
			// Labels at the ends stay inside the view.
			CRect label (x - 20., plot.bottom, x + 20., size.bottom);
			label.offset (std::max (0., size.left - label.left) - std::max (0., label.right - size.right), 0.);
			context->drawString (frequencyLabel (hz), label, kCenterText);
		}
	}
	// dB lines every 6 dB (every 12 when the range is wide), the 0 dB line stronger.
	const double stepDb = dbRange > 24. ? 12. : 6.;
	const int lines = static_cast<int> (std::floor (dbRange / stepDb));
	for (int i = -lines; i <= lines; ++i)
	{
		const double db = i * stepDb;
		const CCoord y = std::floor (gainToY (db)) + 0.5;
		CColor line = gridColor;
		if (db == 0.)
			line.alpha = static_cast<uint8_t> (std::min (255, line.alpha * 3));
		context->setFrameColor (line);
		context->drawLine ({plot.left, y}, {plot.right, y});
		if (std::abs (db) >= dbRange)
			continue; // the edges of the plot carry no label, which would crowd the corners
		const std::string text = (db > 0. ? "+" : "") + QXNumbers::general (db);
		context->drawString (text, CRect (size.left, y - 8., plot.left - 4., y + 8.), kRightText);
	}
}

// Labels every 12 dB at the right edge in the spectrum's colour; the top one names the unit
// (dBFS, at 0 dBFS when the axis ends there) and the bottom edge carries none, which would crowd
// the frequency labels.
void CResponseView::drawSpectrumScale (CDrawContext* context, const CRect& plot)
{
	CColor colour = spectrumColor;
	colour.alpha = 200;
	context->setFont (font);
	context->setFontColor (colour);
	const CCoord left = plot.right + 4.;
	const double top = std::floor (spectrumTop / 12.) * 12.;
	for (double db = top; db > spectrumBottom; db -= 12.)
	{
		const CCoord y = levelToY (db);
		CRect label (left, y - 8., size.right, y + 8.);
		label.offset (0., std::max (0., size.top - label.top));
		context->drawString (db == top && db == 0. ? "dBFS" : QXNumbers::general (db), label, kLeftText);
	}
}

namespace {

// The points of a line without those that lie within a tenth of a pixel of the segment that
// skips them (the tolerance cairo itself flattens curves to): the same line with far fewer joins,
// which cost most of its drawing where a smoothed spectrum runs straight.
std::vector<CPoint> simplified (const std::vector<CPoint>& line)
{
	constexpr double kTolerance = 0.1;
	if (line.size () < 3)
		return line;
	std::vector<CPoint> kept;
	kept.reserve (line.size ());
	kept.push_back (line.front ());
	size_t anchor = 0;
	size_t last = 1; // the farthest point the segment from the anchor may reach so far
	for (size_t next = 2; next < line.size (); ++next)
	{
		const CPoint& a = line[anchor];
		const CPoint& b = line[next];
		const double dx = b.x - a.x;
		const double dy = b.y - a.y;
		const double length = std::hypot (dx, dy);
		bool straight = length > 0.;
		for (size_t i = anchor + 1; i < next && straight; ++i)
		{
			// Distance from the segment's line, and within the segment's length.
			const double px = line[i].x - a.x;
			const double py = line[i].y - a.y;
			const double along = (px * dx + py * dy) / length;
			straight = std::abs (px * dy - py * dx) / length <= kTolerance && along >= 0. && along <= length;
		}
		if (!straight)
		{
			kept.push_back (line[last]);
			anchor = last;
		}
		last = next;
	}
	kept.push_back (line.back ());
	return kept;
}

} // namespace

void CResponseView::drawSpectra (CDrawContext* context, const CRect& plot)
{
	auto lineOf = [this] (const std::vector<Point>& points) {
		std::vector<CPoint> line;
		line.reserve (points.size ());
		for (const Point& p : points)
			if (p.frequencyHz >= minFrequency && p.frequencyHz <= maxFrequency && std::isfinite (p.gainDb))
				line.emplace_back (frequencyToX (p.frequencyHz), levelToY (p.gainDb));
		return simplified (line);
	};
	context->saveGlobalState ();
	context->clipRect (plot);
	context->setLineWidth (1.);
	if (!secondSpectrum.empty ())
	{
		context->setFrameColor (secondSpectrumColor);
		context->drawPolyline (lineOf (secondSpectrum));
	}
	if (!spectrum.empty ())
	{
		// The area under the main spectrum in whole-pixel columns two pixels wide, which meet
		// without overlapping (no seams in a translucent fill).
		CColor fill = spectrumColor;
		fill.alpha = static_cast<uint8_t> (spectrumColor.alpha * 3 / 10);
		context->setFillColor (fill);
		const double span = std::log (maxFrequency / minFrequency);
		std::vector<CRect> columns;
		columns.reserve (static_cast<size_t> (plot.getWidth () / 2.) + 2);
		for (CCoord x = std::floor (plot.left); x < plot.right; x += 2.)
		{
			const double hz = minFrequency * std::exp (span * (x + 1. - plot.left) / plot.getWidth ());
			const CCoord y = std::round (levelToY (levelAt (spectrum, hz)));
			// Columns of the same height side by side are one rectangle.
			if (!columns.empty () && columns.back ().top == y && columns.back ().right == x)
				columns.back ().right = x + 2.;
			else if (y < plot.bottom)
				columns.emplace_back (x, y, x + 2., plot.bottom);
		}
		context->fillRects (columns);
		CColor line = spectrumColor;
		line.alpha = static_cast<uint8_t> (spectrumColor.alpha * 7 / 10);
		context->setFrameColor (line);
		context->drawPolyline (lineOf (spectrum));
	}
	context->restoreGlobalState ();
}

void CResponseView::draw (CDrawContext* context)
{
	context->setFillColor (backColor);
	context->drawRect (size, kDrawFilled);
	const CRect plot = getPlotRect ();
	drawGrid (context, plot);
	if (spectrumScale)
		drawSpectrumScale (context, plot);
	if (!spectrum.empty () || !secondSpectrum.empty ())
		drawSpectra (context, plot);

	if (!response.empty ())
	{
		std::vector<CPoint> line;
		line.reserve (response.size ());
		for (const Point& p : response)
		{
			if (!(p.frequencyHz > 0.) || !std::isfinite (p.gainDb))
				continue;
			// Gains beyond the axis are drawn at its edge.
			const double db = std::clamp (p.gainDb, -dbRange, dbRange);
			line.emplace_back (frequencyToX (p.frequencyHz), gainToY (db));
		}
		context->saveGlobalState ();
		context->clipRect (plot);
		CColor colour = curveColor;
		if (dimmed)
			colour.alpha = static_cast<uint8_t> (colour.alpha / 3);
		context->setFrameColor (colour);
		context->setLineWidth (lineWidth);
		context->drawPolyline (line);
		context->restoreGlobalState ();
	}
	if (!note.empty ())
	{
		context->setFontColor (fontColor);
		context->drawString (note, CRect (plot.left + 6., plot.top + 2., plot.right - 6., plot.top + 18.), kRightText);
	}
	setDirty (false);
}

} // namespace VSTGUI
