// CListView: a short list of text rows to pick one from, as a popup shows it (a preset list, a
// choice of zoom levels). One row is marked as the current one; rows can be disabled (shown dimmed,
// never picked) and a line can set a group of rows apart. A click on an enabled row, or Return on the highlighted one, picks it; Escape
// cancels. Up and Down move the highlight; the wheel scrolls a list longer than the view.
#pragma once

#include "../ccolor.h"
#include "../cfont.h"
#include "../cview.h"

#include <functional>
#include <string>
#include <vector>

namespace VSTGUI {

class CListView : public CView
{
public:
	struct Row
	{
		std::string title;
		bool enabled {true};
		bool separatorAbove {false}; // a line between this row and the one above (a new group)
	};
	using PickFunction = std::function<void (int row)>;
	using CancelFunction = std::function<void ()>;

	explicit CListView (const CRect& size);

	void setRows (std::vector<Row> rows);
	const std::vector<Row>& getRows () const { return rows; }
	// The row marked as current (-1: none); it starts highlighted and in view.
	void setCurrentRow (int row);
	int getCurrentRow () const { return currentRow; }
	int getHighlightedRow () const { return highlightedRow; }
	int getFirstVisibleRow () const { return firstVisible; }
	int getVisibleRowCount () const;
	// The rectangle of a row (parent coordinates); empty when it is scrolled out of view.
	CRect getRowRect (int row) const;

	// Called with the picked row; the list may be removed from inside the call.
	void setPickFunction (PickFunction f) { pick = std::move (f); }
	void setCancelFunction (CancelFunction f) { cancel = std::move (f); }

	void setRowHeight (CCoord h) { rowHeight = h > 1. ? h : 1.; }
	CCoord getRowHeight () const { return rowHeight; }
	void setFont (CFontRef f);
	void setFontColor (const CColor& c) { fontColor = c; }
	void setDisabledFontColor (const CColor& c) { disabledFontColor = c; }
	void setBackColor (const CColor& c) { backColor = c; }
	void setFrameColor (const CColor& c) { frameColor = c; }
	void setHighlightColor (const CColor& c) { highlightColor = c; }
	void setCurrentColor (const CColor& c) { currentColor = c; }

	CMouseEventResult onMouseDown (CPoint& where, const CButtonState& buttons) override;
	bool onWheel (const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
	              const CButtonState& buttons) override;
	int32_t onKeyDown (VstKeyCode& keyCode) override;
	bool wantsFocus () const override { return true; }
	void draw (CDrawContext* context) override;

private:
	int rowAt (const CPoint& where) const;
	void highlight (int row);
	void scrollTo (int first);
	void pickRow (int row);

	std::vector<Row> rows;
	int currentRow {-1};
	int highlightedRow {-1};
	int firstVisible {0};
	CCoord rowHeight {18.};
	PickFunction pick;
	CancelFunction cancel;
	SharedPointer<CFontDesc> font;
	CColor fontColor {223, 228, 235, 255};
	CColor disabledFontColor {110, 118, 130, 255};
	CColor backColor {27, 31, 38, 255};
	CColor frameColor {58, 66, 78, 255};
	CColor highlightColor {43, 49, 59, 255};
	CColor currentColor {63, 169, 245, 255};
};

} // namespace VSTGUI
