// Listening to a control's value and edit gestures (VSTGUI's IControlListener).
#pragma once

#include "../cbuttonstate.h"

namespace VSTGUI {

class CControl;

class IControlListener
{
public:
	virtual ~IControlListener () noexcept = default;

	// After a change of the control's value made by the user (not after setValue).
	virtual void valueChanged (CControl* control) = 0;
	virtual int32_t controlModifierClicked (CControl* control, CButtonState button) { return 0; }
	virtual void controlBeginEdit (CControl* control) {}
	virtual void controlEndEdit (CControl* control) {}
	virtual void controlTagWillChange (CControl* control) {}
	virtual void controlTagDidChange (CControl* control) {}
};

} // namespace VSTGUI
