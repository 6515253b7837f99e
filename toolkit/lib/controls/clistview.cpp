#include "clistview.h"

#include "../cdrawcontext.h"

#include <algorithm>
#include <cmath>

namespace VSTGUI {

namespace {
constexpr CCoord kInset = 1.;     // the frame
constexpr CCoord kTextInset = 8.; // left of each row's text
} // namespace

CListView::CListView (const CRect& rect) : CView (rect), font (getNormalFont ())
{}

void CListView::setRows (std::vector<Row> newRows)
{
	rows = std::move (newRows);
	currentRow = -1;
	highlightedRow = -1;
	firstVisible = 0;
	invalid ();
}

void CListView::setFont (CFontRef f)
{
	font = f ? f : getNormalFont ();
	invalid ();
}

int CListView::getVisibleRowCount () const
{
	const auto fit = static_cast<int> (std::floor ((size.getHeight () - 2. * kInset) / rowHeight));
	return std::max (1, std::min (fit, static_cast<int> (rows.size ())));
}

void CListView::setCurrentRow (int row)
{
	currentRow = row >= 0 && row < static_cast<int> (rows.size ()) ? row : -1;
	highlight (currentRow);
	invalid ();
}

CRect CListView::getRowRect (int row) const
{
	if (row < firstVisible || row >= firstVisible + getVisibleRowCount () || row >= static_cast<int> (rows.size ()))
		return CRect ();
	const CCoord top = size.top + kInset + (row - firstVisible) * rowHeight;
	return CRect (size.left + kInset, top, size.right - kInset, top + rowHeight);
}

int CListView::rowAt (const CPoint& where) const
{
	if (!size.pointInside (where))
		return -1;
	const int row = firstVisible + static_cast<int> (std::floor ((where.y - size.top - kInset) / rowHeight));
	return getRowRect (row).pointInside (where) ? row : -1;
}

void CListView::scrollTo (int first)
{
	const int last = std::max (0, static_cast<int> (rows.size ()) - getVisibleRowCount ());
	first = std::clamp (first, 0, last);
	if (first != firstVisible)
	{
		firstVisible = first;
		invalid ();
	}
}

void CListView::highlight (int row)
{
	if (row < 0 || row >= static_cast<int> (rows.size ()))
		return;
	highlightedRow = row;
	if (row < firstVisible)
		scrollTo (row);
	else if (row >= firstVisible + getVisibleRowCount ())
		scrollTo (row - getVisibleRowCount () + 1);
	invalid ();
}

void CListView::pickRow (int row)
{
	if (row < 0 || row >= static_cast<int> (rows.size ()) || !rows[static_cast<size_t> (row)].enabled)
		return;
	// The pick may remove the list from its parent: it stays whole until the call returns.
	SharedPointer<CListView> keep (this);
	if (pick)
		pick (row);
}

CMouseEventResult CListView::onMouseDown (CPoint& where, const CButtonState& buttons)
{
	if (!(buttons & kLButton))
		return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
	pickRow (rowAt (where));
	return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

bool CListView::onWheel (const CPoint&, const CMouseWheelAxis& axis, const float& distance, const CButtonState&)
{
	if (axis != kMouseWheelAxisY || distance == 0.f)
		return false;
	scrollTo (firstVisible + (distance > 0.f ? -1 : 1));
	return true;
}

int32_t CListView::onKeyDown (VstKeyCode& key)
{
	const int count = static_cast<int> (rows.size ());
	const auto step = [&] (int direction) {
		for (int row = highlightedRow + direction; row >= 0 && row < count; row += direction)
			if (rows[static_cast<size_t> (row)].enabled)
				return highlight (row);
		if (highlightedRow < 0 && count > 0)
			highlight (direction > 0 ? 0 : count - 1);
	};
	switch (key.virt)
	{
		case VKEY_DOWN: step (1); return 1;
		case VKEY_UP: step (-1); return 1;
		case VKEY_RETURN: pickRow (highlightedRow); return 1;
		case VKEY_ESCAPE:
		{
			SharedPointer<CListView> keep (this);
			if (cancel)
				cancel ();
			return 1;
		}
		default: return -1;
	}
}

void CListView::draw (CDrawContext* context)
{
	context->setFillColor (backColor);
	context->drawRect (size, kDrawFilled);
	context->setFont (font);
	const int shown = getVisibleRowCount ();
	for (int row = firstVisible; row < firstVisible + shown && row < static_cast<int> (rows.size ()); ++row)
	{
		const Row& entry = rows[static_cast<size_t> (row)];
		const CRect r = getRowRect (row);
		if (row == highlightedRow && entry.enabled)
		{
			context->setFillColor (highlightColor);
			context->drawRect (r, kDrawFilled);
		}
		if (row == currentRow)
		{
			// A bar at the left marks the current row.
			context->setFillColor (currentColor);
			context->drawRect (CRect (r.left, r.top + 3., r.left + 3., r.bottom - 3.), kDrawFilled);
		}
		if (entry.separatorAbove && row > firstVisible)
		{
			context->setFrameColor (frameColor);
			context->setLineWidth (1.);
			context->drawLine (CPoint (r.left + 4., r.top + 0.5), CPoint (r.right - 4., r.top + 0.5));
		}
		context->setFontColor (!entry.enabled ? disabledFontColor : row == currentRow ? currentColor : fontColor);
		CRect text (r);
		text.left += kTextInset;
		text.right -= 4.;
		context->drawString (entry.title, text, kLeftText);
	}
	if (static_cast<int> (rows.size ()) > shown)
	{
		// How far the list is scrolled: a thin bar at the right.
		const CCoord track = size.getHeight () - 2. * kInset;
		const CCoord length = track * shown / static_cast<CCoord> (rows.size ());
		const CCoord top = size.top + kInset + track * firstVisible / static_cast<CCoord> (rows.size ());
		context->setFillColor (frameColor);
		context->drawRect (CRect (size.right - 4., top, size.right - 1., top + length), kDrawFilled);
	}
	context->setFrameColor (frameColor);
	context->setLineWidth (1.);
	context->drawRect (size, kDrawStroked);
	setDirty (false);
}

} // namespace VSTGUI
