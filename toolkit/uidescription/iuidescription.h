// What a controller can ask of the UI description while views are built.
#pragma once

#include "../lib/cbitmap.h"
#include "../lib/ccolor.h"
#include "../lib/cfont.h"

#include <string>

namespace VSTGUI {

class IController;
class IControlListener;

class IUIDescription
{
public:
	virtual ~IUIDescription () noexcept = default;

	// Named resources (null / false when there is none of that name).
	virtual CBitmap* getBitmap (UTF8StringPtr name) const = 0;
	virtual CFontRef getFont (UTF8StringPtr name) const = 0;
	virtual bool getColor (UTF8StringPtr name, CColor& color) const = 0;
	// The tag registered under the name in <control-tags> (-1 when none), asked through the
	// current controller (IController::getTagForName) while a view tree is being built.
	virtual int32_t getTagForName (UTF8StringPtr name) const = 0;
	// The listener for controls with this control-tag name, from the current controller.
	virtual IControlListener* getControlListener (UTF8StringPtr name) const = 0;
	// The controller in charge of the views now being built (null outside a build).
	virtual IController* getController () const = 0;
	// The description file and the folder that resource paths are relative to.
	virtual const std::string& getFilePath () const = 0;
	virtual std::string getBaseDirectory () const = 0;
};

} // namespace VSTGUI
