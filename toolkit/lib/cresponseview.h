// CResponseView: a frequency response drawn over a logarithmic frequency axis (20 Hz to 20 kHz by
// default) and a dB axis, with grid lines and labels. It draws what it is given, a list of
// (frequency in Hz, gain in dB) points, and computes nothing; a dimmed response is drawn faintly
// (an effect switched off). A short note can be shown in a corner (what the response assumes).
//
// Behind the curve it can draw measured spectra on the same frequency axis: the main one (the
// output) as a filled translucent area under a line, a second one (the input) as a dimmer line,
// both on a level axis of their own (dBFS, e.g. 0 at the top to -96 at the bottom) labelled at the
// view's right edge, in the spectrum's colour, beside the curve's dB labels at the left.
#pragma once

#include "ccolor.h"
#include "cfont.h"
#include "cview.h"

#include <string>
#include <vector>

namespace VSTGUI {

class CResponseView : public CView
{
public:
	struct Point
	{
		double frequencyHz;
		double gainDb;
		bool operator== (const Point& o) const { return frequencyHz == o.frequencyHz && gainDb == o.gainDb; }
		bool operator!= (const Point& o) const { return !(*this == o); }
	};
	// The level of a line of points (rising in frequency, not empty) at a frequency: linear in log
	// frequency between its points, its end's level beyond them.
	static double levelAt (const std::vector<Point>& points, double hz);

	explicit CResponseView (const CRect& size);

	// The axes' bounds: the frequency axis lies within kMinFrequency to kMaxFrequency (Hz), the dB
	// axis reaches from kMinDbRange to kMaxDbRange either side of 0 dB. Both keep the grid to a few
	// dozen lines.
	static constexpr double kMinFrequency = 1.;
	static constexpr double kMaxFrequency = 1e6;
	static constexpr double kMinDbRange = 0.1;
	static constexpr double kMaxDbRange = 200.;

	//--- what is drawn
	void setResponse (std::vector<Point> points);
	const std::vector<Point>& getResponse () const { return response; }
	void setDimmed (bool state);
	bool isDimmed () const { return dimmed; }
	void setNote (const std::string& text);
	const std::string& getNote () const { return note; }

	//--- spectra behind the curve: (frequency in Hz, level in dBFS) points, empty for none
	void setSpectra (std::vector<Point> main, std::vector<Point> second);
	const std::vector<Point>& getSpectrum () const { return spectrum; }
	const std::vector<Point>& getSecondSpectrum () const { return secondSpectrum; }
	// The level axis of the spectra (dBFS, bottom to top); labelled at the right edge when set.
	void setSpectrumRange (double bottomDb, double topDb);
	double getSpectrumBottom () const { return spectrumBottom; }
	double getSpectrumTop () const { return spectrumTop; }
	bool hasSpectrumScale () const { return spectrumScale; }
	CCoord levelToY (double levelDb) const;

	//--- axes: frequencies from min to max (Hz, logarithmic), gains from -dbRange to +dbRange; values
	// beyond the bounds above are ignored
	void setFrequencyRange (double minHz, double maxHz);
	double getMinFrequency () const { return minFrequency; }
	double getMaxFrequency () const { return maxFrequency; }
	void setDbRange (double range);
	double getDbRange () const { return dbRange; }
	// Where a frequency or a gain lies (parent coordinates), inside the plot area.
	CCoord frequencyToX (double frequencyHz) const;
	CCoord gainToY (double gainDb) const;
	CRect getPlotRect () const;

	//--- look
	void setBackColor (const CColor& c) { backColor = c; }
	const CColor& getBackColor () const { return backColor; }
	void setGridColor (const CColor& c) { gridColor = c; }
	const CColor& getGridColor () const { return gridColor; }
	void setCurveColor (const CColor& c) { curveColor = c; }
	const CColor& getCurveColor () const { return curveColor; }
	void setFontColor (const CColor& c) { fontColor = c; }
	const CColor& getFontColor () const { return fontColor; }
	void setFont (CFontRef f);
	CFontRef getFont () const { return font; }
	void setLineWidth (CCoord w) { lineWidth = w; }
	CCoord getLineWidth () const { return lineWidth; }
	void setSpectrumColor (const CColor& c) { spectrumColor = c; }
	const CColor& getSpectrumColor () const { return spectrumColor; }
	void setSecondSpectrumColor (const CColor& c) { secondSpectrumColor = c; }
	const CColor& getSecondSpectrumColor () const { return secondSpectrumColor; }

	void draw (CDrawContext* context) override;

private:
	void drawGrid (CDrawContext* context, const CRect& plot);
	void drawSpectrumScale (CDrawContext* context, const CRect& plot);
	void drawSpectra (CDrawContext* context, const CRect& plot);

	std::vector<Point> response;
	bool dimmed {false};
	std::string note;
	std::vector<Point> spectrum;
	std::vector<Point> secondSpectrum;
	double spectrumBottom {-96.};
	double spectrumTop {0.};
	bool spectrumScale {false};
	CColor spectrumColor {64, 156, 255, 255};
	CColor secondSpectrumColor {200, 205, 212, 255};
	double minFrequency {20.};
	double maxFrequency {20000.};
	double dbRange {18.};
	CColor backColor {22, 25, 30, 255};
	CColor gridColor {255, 255, 255, 28};
	CColor curveColor {64, 156, 255, 255};
	CColor fontColor {150, 158, 170, 255};
	SharedPointer<CFontDesc> font;
	CCoord lineWidth {2.};
};

} // namespace VSTGUI
